/*
 * Answers questions about types known only at run time: descent from a generic definition, default
 * values, lookup by full name, and methods marked by an attribute. The descent test recurses up
 * through bases and interfaces, while the default value recurses down through writable members.
 */
#include "framework/services/reflection/TypeEx.h"

#include <algorithm>

#include "base/object/AnyNumber.h"
#include "base/reflection/TypeRegistry.h"
#include "framework/services/reflection/ReflectionExtension.h"

namespace pulselane::TypeEx {

bool IsSubclassOfGenericTypeDefinition(const Type& type, const Type& genericTypeDefinition) {
  if (genericTypeDefinition.Kind() != TypeKind::GenericDefinition) return false;
  if (type == genericTypeDefinition || type.GenericDefinition() == &genericTypeDefinition) return true;
  // A type without a base passes null here, which ends the climb.
  const auto fits = [&](const Type* parent) {
    return parent && IsSubclassOfGenericTypeDefinition(*parent, genericTypeDefinition);
  };
  return fits(type.Base()) || std::ranges::any_of(type.Interfaces(), fits);
}

Any DefaultForType(const Type& targetType) {
  if (!targetType.IsValueType()) return {};
  if (targetType.Kind() == TypeKind::Enum) return targetType.EnumFromInteger(0);

  // A new value need not be zero: a colour starts opaque, and a rotation as the identity.
  Any value = targetType.Create();
  for (const FieldInfo* field : targetType.Fields()) {
    // Static members are no part of the value, and read-only ones keep what `Create` gave them.
    if (field->IsStatic || !field->CanWrite()) continue;
    // A member that starts out empty stays so, which also ends the descent through a type that refers to itself.
    field->Set(value, field->Get(value).HasValue() ? DefaultForType(*field->ValueType) : Any());
  }
  return value;
}

const Type* FindType(std::string_view fullName) {
  const Module* framework = TypeRegistry::Get().FindModule("Framework");
  const Type* found = framework ? framework->Find(fullName) : nullptr;
  if (!found) found = TypeRegistry::Get().Find(fullName);

  // The argument only carries the type `T`; its value is never read. Once something is found, a
  // further call keeps it unless its own name fits.
  const auto consider = [&]<class T>(T) {
    if (TypeOf<T>().FullName() == fullName) found = &TypeOf<T>();
    return found != nullptr;
  };
  return found || AnyNumberType(consider) || consider(bool()) || consider(std::string()) ? found : nullptr;
}

const MethodInfo* FindMarkedMethod(const Type& type, const Type& marker) {
  for (const MethodInfo* method : type.Methods()) {
    // With `false`, a marker on an inherited version of the method does not count.
    if (ReflectionExtension::HasAttribute(*method, marker, false)) return method;
  }
  return nullptr;
}

Any InvokeMarkedMethod(const Type& type, const Type& marker, const Any& argument) {
  const MethodInfo* method = FindMarkedMethod(type, marker);
  if (!method) throw NullReferenceError(type.Name() + " has no method marked " + marker.Name() + ".");
  // The empty `Any` stands where an instance would go, and the pointer with the count 1 presents
  // `argument` as a list of one.
  return method->Invoke(Any(), {&argument, 1});
}

}  // namespace pulselane::TypeEx
