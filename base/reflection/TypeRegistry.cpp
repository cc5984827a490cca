#include "base/reflection/TypeRegistry.h"

#include <algorithm>

#include "base/Global.h"

namespace pulselane {

const Type* Module::Find(std::string_view fullName) const {
  const auto found = std::ranges::find(Types, fullName, &Type::FullName);
  return found == Types.end() ? nullptr : *found;
}

TypeRegistry& TypeRegistry::Get() { return Global<TypeRegistry>::Get(); }

const Module& TypeRegistry::Add(Module module) {
  const std::scoped_lock lock(mutex_);
  return modules_.emplace_back(std::move(module));
}

const Module* TypeRegistry::FindModule(std::string_view name) const {
  const std::scoped_lock lock(mutex_);
  const auto found = std::ranges::find(modules_, name, &Module::Name);
  return found == modules_.end() ? nullptr : &*found;
}

const Type* TypeRegistry::Find(std::string_view fullName) const {
  const std::scoped_lock lock(mutex_);
  for (const Module& module : modules_) {
    if (const Type* type = module.Find(fullName)) return type;
  }
  return nullptr;
}

const Type& TypeRegistry::Adopt(std::unique_ptr<Type> type) {
  const std::scoped_lock lock(mutex_);
  return *adopted_.emplace_back(std::move(type));
}

}  // namespace pulselane
