/*
 * Keeps named values in each context, and contexts by key in one shared table. Reads go through
 * Lookup, which climbs the chain of parents, while Set and Remove touch the local entries alone.
 * The static operations all work on the ContextTable that Table() hands out.
 */
#include "framework/services/contexts/Context.h"

#include "base/Error.h"
#include "base/Global.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/contexts/ApplicationContext.h"

namespace pulselane {
namespace {

// The application's context stands apart from the keyed ones, so GetContext finds it only if it
// was also added under a key.
struct ContextTable {
  std::shared_ptr<ApplicationContext> OfApplication = std::make_shared<ApplicationContext>();
  std::map<std::string, std::shared_ptr<Context>> ByKey;
};

ContextTable& Table() { return Global<ContextTable>::Get(); }

}  // namespace

void Context::Describe(TypeBuilder<Context>& type) {
  using Name = const std::string&;
  // Lambdas pick one overload each, as the bare name of an overloaded method would be ambiguous;
  // they also drop the default arguments, so cascade is a plain parameter here.
  type.Method("Contains", [](Context& self, Name name, bool cascade) { return self.Contains(name, cascade); })
      .Method("Get", [](Context& self, Name name, bool cascade) { return self.Get(name, cascade); })
      .Method("Set", [](Context& self, Name name, Any value) { self.Set(name, std::move(value)); })
      .Method("Remove", [](Context& self, Name name) { return self.Remove(name); })
      .StaticMethod("AddContext", [](std::shared_ptr<Context> context) { AddContext(context); })
      .StaticMethod("AddContext", [](Name key, std::shared_ptr<Context> context) { AddContext(key, context); })
      .StaticMethod("GetContext", [](Name key) { return GetContext(key); })
      .StaticMethod("RemoveContext", [](Name key) { RemoveContext(key); })
      .StaticMethod("GetApplicationContext", &Context::GetApplicationContext);
}

bool Context::Contains(const std::string& name, bool cascade) {
  return entries_.contains(name) || (cascade && contextBase_ && contextBase_->Contains(name, cascade));
}

Any Context::Get(const std::string& name, bool cascade) { return Lookup(name, cascade); }

Any Context::Lookup(const std::string& name, bool cascade) const {
  // An entry that holds an empty Any still ends the search, so it hides a parent's value of the
  // same name.
  if (const auto entry = entries_.find(name); entry != entries_.end()) return entry->second;
  return cascade && contextBase_ ? contextBase_->Lookup(name, cascade) : Any();
}

// After the swap the old value sits in the parameter and dies only once the new one is in place.
void Context::Set(const std::string& name, Any value) { std::swap(entries_[name], value); }

Any Context::Remove(const std::string& name) {
  const auto entry = entries_.extract(name);
  return entry ? entry.mapped() : Any();
}

void Context::AddContext(const std::string& key, std::shared_ptr<Context> context) {
  if (!Table().ByKey.try_emplace(key, std::move(context)).second) {
    throw ArgumentError("A context with the key '" + key + "' has already been added.");
  }
}

void Context::AddContext(const std::shared_ptr<Context>& context) {
  if (!context) throw NullReferenceError("The context to add is null.");
  // The name comes from the object's runtime class, so a second context of the same class throws
  // unless it is added under a key of its own.
  AddContext(ReflectionHelper::GetHostType(*context).Name(), context);
}

std::shared_ptr<Context> Context::GetContext(const std::string& key) {
  const auto entry = Table().ByKey.find(key);
  return entry == Table().ByKey.end() ? nullptr : entry->second;
}

// Taken out first: what goes with the context may look into the table.
void Context::RemoveContext(const std::string& key) { const auto removed = Table().ByKey.extract(key); }

std::shared_ptr<ApplicationContext> Context::GetApplicationContext() { return Table().OfApplication; }

void Context::SetApplicationContext(std::shared_ptr<ApplicationContext> context) {
  Table().OfApplication = std::move(context);
}

}  // namespace pulselane
