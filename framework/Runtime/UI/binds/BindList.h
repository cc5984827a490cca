#pragma once

#include "framework/Runtime/UI/Wrap/BindTool.h"
#include "framework/Runtime/UI/Wrap/DefaultBindList.h"
#include "framework/Runtime/UI/binds/BaseBind.h"
#include "framework/Runtime/UI/observables/ObservableList.h"

namespace pulselane {

/// Mirrors a list into a component or its wrapper or, when neither takes lists, into copies of the component.
template <class TComponent, class TData>
class BindList final : public BaseBind {
 public:
  using BaseBind::BaseBind;
  using CopyCallback = std::function<void(const Handle<TComponent>& copy, const TData& item)>;

  void Reset(const Handle<TComponent>& component, const ObservableList<TData>& list, CopyCallback onCreate,
             CopyCallback onDestroy) {
    auto mirror = BindTool::FindBindListFunc<TData>(container_, component);
    if (!mirror) mirror = MirrorInCopies(component, std::move(onCreate), std::move(onDestroy));
    listeners_[0] = list.AddListener(mirror);
    mirror(CollectionChange::Reset, TData(), -1);
    for (int index = 0; const TData& item : std::vector(list.Items())) mirror(CollectionChange::Add, item, index++);
  }

  /// Kept on purpose: copies go with the bind that made them, as each binding pass would otherwise add a full set.
  void Clear() override {
    BaseBind::Clear();
    if (copies_) std::exchange(copies_, nullptr)->End();
  }

 private:
  typename IBindList<TData>::Handler MirrorInCopies(const Handle<TComponent>& component, CopyCallback onCreate,
                                                    CopyCallback onDestroy) {
    copies_ = std::make_shared<DefaultBindList>(component);
    return [copies = copies_, onCreate, onDestroy](CollectionChange kind, const TData& item, int index) {
      const auto withItem = [&item](const CopyCallback& callback) {
        return [&item, &callback](const Handle<Component>& copy) {
          if (callback) callback(copy.As<TComponent>(), item);
        };
      };
      copies->Apply(kind, index, withItem(onCreate), withItem(onDestroy));
    };
  }

  std::shared_ptr<DefaultBindList> copies_;
};

}  // namespace pulselane
