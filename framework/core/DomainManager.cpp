/*
 * Creates one domain per registered class in `Init` and moves between them in `BeginNavTo`. The
 * domains are stored under the `Name` they report at registration, so `Init` has to run before any
 * navigation can find one.
 */
#include "framework/core/DomainManager.h"

#include <fmt/format.h>

namespace pulselane {
namespace {

// The cast throws `std::bad_cast` for a domain that is not also an `Object`.
const Type& ClassOf(const IDomain& domain) {
  return ReflectionHelper::GetHostType(dynamic_cast<const Object&>(domain));
}

}  // namespace

void IDomain::Describe(TypeBuilder<IDomain>& type) {
  type.Property("Name", &IDomain::Name)
      .Property("IsLoad", &IDomain::IsLoad)
      .Method("BeginEnter", &IDomain::BeginEnter)
      .Method("BeginExit", &IDomain::BeginExit);
}

void DomainAttribute::Describe(TypeBuilder<DomainAttribute>& type) { type.Base<ManagerAttribute>().Constructor<int>(); }

void DomainManager::Describe(TypeBuilder<DomainManager>& type) {
  type.Base<ManagerBase>()
      .Property("CurrentDomain", &DomainManager::CurrentDomain)
      .Method("GetDomain", [](DomainManager& self, int name) { return self.GetDomain(name); })
      .Method("BeginNavTo", [](DomainManager& self, int name, Any data) { self.BeginNavTo(name, std::move(data)); });
}

void DomainManager::Init() {
  for (const ClassData& entry : GetAllClassDatas()) {
    const int tag = entry.Attribute->IntTag();
    const auto domain = CreateInstance<IDomain>(tag);
    const FieldInfo* name = ClassOf(*domain).FindField("Name");
    // The tag is written before `RegisterScreen` reads `Name`. A read-only `Name` keeps its own
    // value, which then becomes the key.
    if (name && name->CanWrite()) name->Set(domain, tag);
    RegisterScreen(domain);
  }
}

void DomainManager::RegisterScreen(std::shared_ptr<IDomain> domain) {
  const int name = domain->Name();
  // If two classes both report 3, the second is refused and this throws.
  if (!domains_.try_emplace(name, std::move(domain)).second) {
    throw ArgumentError(fmt::format("Two domains have the name {}.", name));
  }
}

std::shared_ptr<IDomain> DomainManager::GetDomain(DomainTag name) const {
  for (const auto& [tag, domain] : domains_) {
    if (domain->Name() == name.Value) return domain;
  }
  return nullptr;
}

void DomainManager::BeginNavTo(DomainTag name, Any data) {
  if (current_ && current_->Name() == name.Value) {
    Log::Error("别闹，当前就是" + ClassOf(*current_).Name());
    return;
  }
  const auto found = domains_.find(name.Value);
  if (found == domains_.end()) return;
  const std::shared_ptr<IDomain> next = found->second;
  // If `BeginEnter` throws, the old domain has not been left and stays current.
  next->BeginEnter(std::move(data));
  if (current_) current_->BeginExit();
  current_ = next;
}

}  // namespace pulselane
