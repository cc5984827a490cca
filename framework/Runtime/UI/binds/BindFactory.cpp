#include "framework/Runtime/UI/binds/BindFactory.h"

#include <algorithm>

#include <fmt/format.h>

#include "framework/services/log/Log.h"

namespace pulselane {

void detail::ReportMissingWrapper(BindType direction, const Handle<Object>& component, const Type& data) {
  const bool oneWay = direction == BindType::OnWay;
  Log::Assert(false, fmt::format("{0} can not found wrapper , check if the folder(Runtime/UI/Wrap) has {1} wrapper or "
                                 "{1} implements {2}<{3}> interface",
                                 oneWay ? "_propChangeCb != null ," : "",
                                 component ? component->GetType().Name() : std::string("null"),
                                 oneWay ? "IFieldChangeCb" : "IComponentEvent", data.Name()));
}

void BindFactory::Reset() {
  // Ending item views runs their hooks, which may come back here.
  for (auto& bind : std::exchange(binds_, {})) {
    bind->Clear();
    cacheBinds_.push_back(std::move(bind));
  }
}

std::unique_ptr<BaseBind> BindFactory::TakeFromPool(const std::type_info& bindClass) {
  const auto found = std::ranges::find_if(cacheBinds_, [&](const auto& bind) { return typeid(*bind) == bindClass; });
  if (found == cacheBinds_.end()) return nullptr;
  auto bind = std::move(*found);
  cacheBinds_.erase(found);
  return bind;
}

}  // namespace pulselane
