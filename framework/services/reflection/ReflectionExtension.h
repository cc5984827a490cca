#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"
#include "base/object/Any.h"

namespace pulselane {

struct Module;

/// A method that was called by name failed, or did not take the arguments. The cause is nested in it.
class InvocationError : public Error {
 public:
  using Error::Error;
};

/// A name fits several methods.
class AmbiguousMatchError : public Error {
 public:
  using Error::Error;
};

/// The name of a type.
namespace GenericExtention {

template <class T>
const std::string& GetTypeName() {
  return TypeOf<T>().FullName();
}

void Example();

}  // namespace GenericExtention

/// Interface tests.
namespace OOPExtension {

/// An interface implements nothing, not even those that it extends.
template <class Interface>
bool ImplementsInterface(const Type& type) {
  const Type& wanted = TypeOf<Interface>();
  return type.Kind() != TypeKind::Interface && wanted.Kind() == TypeKind::Interface && type.IsAssignableTo(wanted);
}

template <class Interface>
bool ImplementsInterface(const Any& obj) {
  return ImplementsInterface<Interface>(obj.GetType());
}

void Example();

}  // namespace OOPExtension

/// The described instance members of an object, by name. Nothing in place of the object is a `NullReferenceError`.
namespace ReflectionExtension {

/// These give nothing when there is no such member.
Any InvokeByReflect(Any obj, std::string_view methodName, const std::vector<Any>& args = {});
Any GetFieldByReflect(const Any& obj, std::string_view fieldName);
/// With an `index`, the entry of the list or dictionary that the property holds.
Any GetPropertyByReflect(const Any& obj, std::string_view propertyName, const Any& index = {});

/// These log a missing member, and throw `ArgumentError` for a value of the wrong type.
void SetFieldByReflect(Any& obj, std::string_view fieldName, const Any& value);
void SetPropertyByReflect(Any& obj, std::string_view propertyName, const Any& value);

/// The attributes of a type or member and, with `inherit`, then those that it has in the base types. Kept on purpose:
/// public, as `HasAttribute` and `GetFirstAttribute` are templates that any caller instantiates.
AttributeList GetAttributes(const Type& type, bool inherit);
AttributeList GetAttributes(const FieldInfo& field, bool inherit);
AttributeList GetAttributes(const MethodInfo& method, bool inherit);

template <class Member>
bool HasAttribute(const Member& member, const Type& attributeType, bool inherit) {
  for (const auto& attribute : GetAttributes(member, inherit)) {
    if (attributeType.IsInstance(attribute)) return true;
  }
  return false;
}

template <class A, class Member>
const A* GetFirstAttribute(const Member& member, bool inherit) {
  return GetAttributes(member, inherit).template Find<A>();
}

/// The game module that the settings name, and the one of that name plus "-Editor". These log an error and give null
/// when it is not loaded.
const Module* GetGameScriptAssembly();
const Module* GetEditorScriptAssembly();

void Example();

}  // namespace ReflectionExtension
}  // namespace pulselane
