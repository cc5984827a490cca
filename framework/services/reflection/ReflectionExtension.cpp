/*
 * Reads, writes and calls an object's instance members by name, collects attributes up the chain
 * of base types, and looks up the two script modules. Field and property access share one lookup:
 * on a miss the getters return an empty value, while the setters write a log entry. The attribute
 * functions recurse towards the base and append what they find, so the nearest attributes come
 * first.
 */
#include "framework/services/reflection/ReflectionExtension.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "base/Debug.h"
#include "framework/core/AssemblyManager.h"
#include "framework/core/FrameworkRuntimeConfig.h"

namespace pulselane::ReflectionExtension {
namespace {

enum class Access { Field, Property };

// The kind must match as well as the name, so a field and a property of the same name stay apart.
// Static members never match.
const FieldInfo* FindMember(const Any& obj, std::string_view name, Access access) {
  const auto fields = obj.GetType().Fields();
  // From the back, so that a derived class's member hides an inherited one.
  const auto found = std::find_if(fields.rbegin(), fields.rend(), [&](const FieldInfo* field) {
    return field->Name == name && !field->IsStatic && field->IsProperty == (access == Access::Property);
  });
  return found == fields.rend() ? nullptr : *found;
}

Any GetMember(const Any& obj, std::string_view name, Access access) {
  const FieldInfo* member = FindMember(obj, name, access);
  return member ? member->Get(obj) : Any();
}

void SetMember(Any& obj, std::string_view name, const Any& value, Access access, LogLevel levelIfMissing) {
  const FieldInfo* member = FindMember(obj, name, access);
  if (!member) return Debug::Write(levelIfMissing, fmt::format("{} 找不到字段 {}", obj.GetType().Name(), name));
  // An empty value skips the type test and goes to `Set` as it is. A member that cannot be written
  // throws whatever the value.
  if (!member->CanWrite() || (value.HasValue() && !member->ValueType->IsInstance(value))) {
    throw ArgumentError(fmt::format("{}.{} does not take this value.", obj.GetType().Name(), name));
  }
  member->Set(obj, value);
}

Any EntryOf(const Any& collection, const Any& index) {
  std::optional<Any> entry;
  // The callback cannot end the walk, so a later equal key would replace an earlier one. The
  // optional keeps an entry that holds an empty value apart from no entry at all.
  collection.GetType().ForEachEntry(collection, [&](const Any& key, const Any& value) {
    if (key == index) entry.emplace(value);
  });
  if (!entry) throw ArgumentOutOfRangeError(fmt::format("The property has no entry '{}'.", index.ToString()));
  return *entry;
}

// `own` is taken by value, so the list stored in the type description is not extended.
AttributeList Joined(AttributeList own, const AttributeList& inherited) {
  own.insert(own.end(), inherited.begin(), inherited.end());
  return own;
}

// With a `GameDllName` of "Game", the suffix "-Editor" asks for the module "Game-Editor".
const Module* FindScripts(std::string_view suffix) {
  const std::string name = ConfigBase::Require<FrameworkRuntimeConfig>().GameDllName + std::string(suffix);
  const Module* module = AssemblyManager::GetAssembly(name);
  if (!module) Debug::LogError(fmt::format("The module \"{}\" is not loaded.", name));
  return module;
}

}  // namespace

Any InvokeByReflect(Any obj, std::string_view methodName, const std::vector<Any>& args) {
  std::vector<const MethodInfo*> methods = obj.GetType().Methods();
  std::erase_if(methods, [&](const MethodInfo* method) { return method->IsStatic || method->Name != methodName; });
  if (methods.empty()) return {};

  const std::string name = fmt::format("{}.{}", obj.GetType().Name(), methodName);
  // Only the name is counted, so the arguments do not choose between overloads. This is thrown
  // outside the `try`, and so reaches the caller without being wrapped as an `InvocationError`.
  if (methods.size() > 1) throw AmbiguousMatchError(name + " has several overloads.");
  try {
    return methods.front()->Invoke(obj, args);
  } catch (const std::exception& error) {
    // This must run inside the handler, because it attaches the exception being handled as the
    // nested cause.
    std::throw_with_nested(InvocationError(fmt::format("{} failed: {}", name, ErrorText(error))));
  }
}

Any GetFieldByReflect(const Any& obj, std::string_view fieldName) { return GetMember(obj, fieldName, Access::Field); }

Any GetPropertyByReflect(const Any& obj, std::string_view propertyName, const Any& index) {
  const Any value = GetMember(obj, propertyName, Access::Property);
  // An empty property gives an empty value even with an index; only a property that holds
  // something can throw for a missing entry.
  return value.HasValue() && index.HasValue() ? EntryOf(value, index) : value;
}

void SetFieldByReflect(Any& obj, std::string_view fieldName, const Any& value) {
  SetMember(obj, fieldName, value, Access::Field, LogLevel::Error);
}

void SetPropertyByReflect(Any& obj, std::string_view propertyName, const Any& value) {
  SetMember(obj, propertyName, value, Access::Property, LogLevel::Message);
}

AttributeList GetAttributes(const Type& type, bool inherit) {
  // For C derived from B derived from A, the list holds the attributes of C, then B, then A.
  return inherit && type.Base() ? Joined(type.Attributes(), GetAttributes(*type.Base(), true)) : type.Attributes();
}

AttributeList GetAttributes(const FieldInfo& field, bool inherit) {
  // The search starts above the declaring type, and the match then repeats it from its own
  // declaring type. It ends where there is no base or no field of that name.
  const Type* base = inherit ? field.DeclaringType->Base() : nullptr;
  const FieldInfo* inherited = base ? base->FindField(field.Name) : nullptr;
  return inherited ? Joined(field.Attributes, GetAttributes(*inherited, true)) : field.Attributes;
}

AttributeList GetAttributes(const MethodInfo& method, bool inherit) {
  if (const Type* base = inherit ? method.DeclaringType->Base() : nullptr) {
    for (const MethodInfo* inherited : base->Methods()) {
      // The parameters must match too, or an unrelated overload would add its attributes. Only the
      // first match is followed, as it continues the search upwards itself.
      if (inherited->Name == method.Name && inherited->Parameters == method.Parameters) {
        return Joined(method.Attributes, GetAttributes(*inherited, true));
      }
    }
  }
  return method.Attributes;
}

const Module* GetGameScriptAssembly() { return FindScripts(""); }

const Module* GetEditorScriptAssembly() { return FindScripts("-Editor"); }

}  // namespace pulselane::ReflectionExtension
