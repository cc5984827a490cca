#pragma once

#include "framework/Runtime/UI/binds/BindFactory.h"
#include "framework/Runtime/UI/binds/ViewListBinds.h"

namespace pulselane {

/// A view's bind factory, which can also show lists of view models through item views.
class UIBindFactory : public BindFactory {
 public:
  using BindFactory::BindFactory;

  /// One `TView` per element, following every change. `root` is a transform whose single child is the items' template,
  /// or a `LoopScrollList`, which only has views for the cells in sight.
  template <std::derived_from<View> TView, class TRoot>
  void BindViewList(const ViewModelList& list, const Handle<TRoot>& root) {
    BindViewList(list, root, TypeOf<TView>());
  }

  /// One `TView` on each child of `root`, with the element at its position. Later changes are not followed. `pattern`
  /// names the children, as in "item[?]".
  template <std::derived_from<View> TView>
  void BindIpairs(const ViewModelList& list, const Handle<Transform>& root, std::string_view pattern) {
    BindIpairs(list, root, pattern, TypeOf<TView>());
  }

  // The same for a class of view that is only known at run time. One that is no view is logged and binds nothing.
  void BindViewList(const ViewModelList& list, const Handle<Transform>& root, const Type& view);
  void BindViewList(const ViewModelList& list, const Handle<LoopScrollList>& root, const Type& view);
  void BindIpairs(const ViewModelList& list, const Handle<Transform>& root, std::string_view pattern, const Type& view);

  /// Binds the selected index both ways, and the options if they are given.
  void BindDropDown(const Handle<Dropdown>& dropdown, ObservableProperty<int>& index);
  void BindDropDown(const Handle<Dropdown>& dropdown, ObservableProperty<int>& index,
                    const ObservableList<DropdownOption>& options);
};

}  // namespace pulselane
