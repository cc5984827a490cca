#include "framework/Runtime/UI/binds/UIBindFactory.h"

#include "engine/ui/controls/Dropdown.h"
#include "framework/Runtime/UI/views/View.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

bool CheckIsView(const Type& type) {
  const bool isView = type.IsAssignableTo(TypeOf<View>());
  if (!isView) Log::Error(type.FullName(), "no subclass of View");
  return isView;
}

}  // namespace

void UIBindFactory::BindViewList(const ViewModelList& list, const Handle<Transform>& root, const Type& view) {
  if (CheckIsView(view)) Make<pulselane::BindViewList>(list, root, view);
}

void UIBindFactory::BindViewList(const ViewModelList& list, const Handle<LoopScrollList>& root, const Type& view) {
  if (CheckIsView(view)) Make<BindLoopViewList>(list, root, view);
}

void UIBindFactory::BindIpairs(const ViewModelList& list, const Handle<Transform>& root, std::string_view pattern,
                               const Type& view) {
  Make<BindIpairsViewList>(list, pattern, root, view);
}

void UIBindFactory::BindDropDown(const Handle<Dropdown>& dropdown, ObservableProperty<int>& index) {
  TwoWayBind(dropdown, index);
}

void UIBindFactory::BindDropDown(const Handle<Dropdown>& dropdown, ObservableProperty<int>& index,
                                 const ObservableList<DropdownOption>& options) {
  // Kept on purpose: options first, as a dropdown holds its index to the options that it has, and would clamp an index
  // set before them.
  BindList(dropdown, options);
  BindDropDown(dropdown, index);
}

}  // namespace pulselane
