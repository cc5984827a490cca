#include "base/reflection/Type.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeName.h"

namespace pulselane {
namespace detail {

/// The types of compiled classes. They are facts about the program, not state, so they outlive applications.
class CompiledTypes {
 public:
  static CompiledTypes& Get() {
    static CompiledTypes types;
    return types;
  }

  const Type& Find(const std::type_info& id) {
    const std::scoped_lock lock(mutex_);
    return *EntryOf(id).Value;
  }

  const Type& Describe(const std::type_info& id, void (*describe)(TypeDefinition&), std::atomic<const Type*>& cache) {
    const std::scoped_lock lock(mutex_);
    Entry& entry = EntryOf(id);
    if (!std::exchange(entry.Described, true)) {
      TypeDefinition definition{.FullName = entry.Value->FullName()};
      ++depth_;
      describe(definition);
      --depth_;
      entry.Value->Define(std::move(definition));
    }
    // Inside another description, this type may refer to that unfinished one.
    if (depth_ == 0) cache.store(entry.Value.get(), std::memory_order_release);
    return *entry.Value;
  }

 private:
  struct Entry {
    std::unique_ptr<Type> Value;
    bool Described = false;
  };

  Entry& EntryOf(const std::type_info& id) {
    Entry& entry = entries_[id];
    if (!entry.Value) entry.Value = std::make_unique<Type>(TypeDefinition{.FullName = ReadableName(id)});
    return entry;
  }

  std::recursive_mutex mutex_;
  std::unordered_map<std::type_index, Entry> entries_;
  int depth_ = 0;
};

const Type& FindCompiledType(const std::type_info& id) { return CompiledTypes::Get().Find(id); }

const Type& DescribeCompiledType(const std::type_info& id, void (*describe)(TypeDefinition&),
                                 std::atomic<const Type*>& cache) {
  return CompiledTypes::Get().Describe(id, describe, cache);
}

void ThrowDuplicateKey(const Any& key) {
  throw ArgumentError(fmt::format("An entry with the key '{}' has already been added.", key.ToString()));
}

}  // namespace detail

namespace {

std::string SimpleName(std::string_view fullName) {
  std::string name;
  int depth = 0;
  for (const char letter : fullName) {
    if (letter == '<' || letter == '>') {
      depth += letter == '<' ? 1 : -1;
    } else if (depth == 0 && letter == '.') {
      name.clear();
    } else if (depth == 0) {
      name += letter;
    }
  }
  return name;
}

}  // namespace

Any FieldInfo::Get(const Any& target) const { return Getter(target); }

void FieldInfo::Set(Any& target, const Any& value) const {
  if (!Setter) throw InvalidOperationError(fmt::format("{}.{} is read-only.", DeclaringType->Name(), Name));
  Setter(target, value);
}

Any MethodInfo::Invoke(Any& target, Arguments arguments) const {
  if (!Accepts(arguments))
    throw ArgumentError(fmt::format("The arguments do not fit {}.{}.", DeclaringType->Name(), Name));
  return Body(target, arguments);
}

Any MethodInfo::Invoke(Any&& target, Arguments arguments) const { return Invoke(target, arguments); }

void Type::Define(TypeDefinition definition) {
  definition_ = std::move(definition);
  name_ = SimpleName(definition_.FullName);
  for (auto& field : definition_.Fields) field.DeclaringType = this;
  for (auto& method : definition_.Methods) method.DeclaringType = this;
  for (auto& constructor : definition_.Constructors) constructor.DeclaringType = this;
}

bool Type::IsValueType() const {
  return Kind() == TypeKind::Primitive || Kind() == TypeKind::Enum || Kind() == TypeKind::Struct;
}

bool Type::IsAssignableTo(const Type& other) const {
  return this == &other || (Base() && Base()->IsAssignableTo(other)) ||
         std::ranges::any_of(Interfaces(), [&](const Type* interface) { return interface->IsAssignableTo(other); });
}

bool Type::IsInstance(const Any& value) const {
  if (!value.HasValue()) return false;
  return definition_.IsInstance ? definition_.IsInstance(value) : value.GetType().IsAssignableTo(*this);
}

std::vector<const FieldInfo*> Type::Fields() const {
  auto fields = Base() ? Base()->Fields() : std::vector<const FieldInfo*>();
  for (const auto& field : definition_.Fields) fields.push_back(&field);
  return fields;
}

const FieldInfo* Type::FindField(std::string_view name) const {
  const auto own = std::ranges::find(definition_.Fields, name, &FieldInfo::Name);
  if (own != definition_.Fields.end()) return &*own;
  return Base() ? Base()->FindField(name) : nullptr;
}

std::vector<const MethodInfo*> Type::Methods() const {
  std::vector<const MethodInfo*> methods;
  methods.reserve(definition_.Methods.size());
  for (const auto& method : definition_.Methods) methods.push_back(&method);
  const auto inheritFrom = [&](const Type& parent) {
    for (const MethodInfo* inherited : parent.Methods()) {
      const bool overridden = std::ranges::any_of(methods, [&](const MethodInfo* method) {
        return method->Name == inherited->Name && method->Parameters == inherited->Parameters;
      });
      if (!overridden) methods.push_back(inherited);
    }
  };
  if (Base()) inheritFrom(*Base());
  for (const Type* interface : Interfaces()) inheritFrom(*interface);
  return methods;
}

const MethodInfo* Type::FindMethod(std::string_view name) const {
  const auto methods = Methods();
  const auto found = std::ranges::find(methods, name, &MethodInfo::Name);
  return found == methods.end() ? nullptr : *found;
}

Any Type::Create(Arguments arguments) const {
  Any noTarget;
  for (const auto& constructor : definition_.Constructors) {
    if (constructor.Accepts(arguments)) return constructor.Body(noTarget, arguments);
  }
  throw MissingMemberError(fmt::format("{} has no constructor for these {} arguments.", FullName(), arguments.size()));
}

const EnumMember* Type::FindEnumMember(std::string_view name) const {
  const auto found = std::ranges::find(definition_.EnumMembers, name, &EnumMember::Name);
  return found == definition_.EnumMembers.end() ? nullptr : &*found;
}

// An enumeration that was added at run time has no compiled form: its values are plain ints.
const Type& Type::EnumUnderlyingType() const {
  RequireKind(Kind() == TypeKind::Enum, "an enumeration");
  return definition_.EnumUnderlyingType ? *definition_.EnumUnderlyingType : TypeOf<int>();
}

Any Type::EnumFromInteger(std::int64_t value) const {
  RequireKind(Kind() == TypeKind::Enum, "an enumeration");
  return definition_.EnumFromInteger ? definition_.EnumFromInteger(value) : Any(static_cast<int>(value));
}

std::int64_t Type::EnumToInteger(const Any& value) const {
  RequireKind(Kind() == TypeKind::Enum, "an enumeration");
  return definition_.EnumToInteger ? definition_.EnumToInteger(value) : value.As<int>();
}

void Type::AddEntry(Any& collection, const Any& key, const Any& value) const {
  RequireKind(definition_.AddEntry, "a collection");
  definition_.AddEntry(collection, key, value);
}

void Type::ForEachEntry(const Any& collection, const std::function<void(const Any&, const Any&)>& visit) const {
  RequireKind(definition_.ForEachEntry, "a collection");
  definition_.ForEachEntry(collection, visit);
}

std::string Type::TextOf(const Any& value) const {
  if (definition_.TextOf) return definition_.TextOf(value);
  if (Kind() != TypeKind::Enum) return FullName();
  const std::int64_t number = EnumToInteger(value);
  const auto member = std::ranges::find(definition_.EnumMembers, number, &EnumMember::Value);
  return member == definition_.EnumMembers.end() ? std::to_string(number) : member->Name;
}

void Type::RequireKind(bool fits, std::string_view wanted) const {
  if (!fits) throw InvalidOperationError(fmt::format("{} is not {}.", FullName(), wanted));
}

}  // namespace pulselane
