#include "framework/Runtime/UI/binds/BindFactory.h"

#include <algorithm>

namespace pulselane {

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
