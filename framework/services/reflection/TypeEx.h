#pragma once

#include <string_view>

#include "base/object/Any.h"

/// Questions about run-time types.
namespace pulselane::TypeEx {

/// Stands for every enumeration at once where types are listed, as the base type that they all share. No value has
/// this type.
struct EnumBase {};

/// Whether the type, a base of it or an interface of it is a form of the generic definition, such as
/// `TypeOf<Open<ListOf>>()`.
bool IsSubclassOfGenericTypeDefinition(const Type& type, const Type& genericTypeDefinition);

/// The all-zero value of a value type; nothing for any other type.
Any DefaultForType(const Type& targetType);

// Kept on purpose: `EnumBase`, `FindType`, `FindMarkedMethod` and `InvokeMarkedMethod` are shared by the text and
// JSON readers and writers, which look types up by name and call the methods that their attributes mark.

/// The type of this full name: the framework's own, else that of any module, else a number, `bool` or text. Null when
/// there is none.
const Type* FindType(std::string_view fullName);

/// The first method that carries an attribute of the type `marker`, or null.
const MethodInfo* FindMarkedMethod(const Type& type, const Type& marker);

/// Calls that method as a static one. Throws `NullReferenceError` when there is none.
Any InvokeMarkedMethod(const Type& type, const Type& marker, const Any& argument);

}  // namespace pulselane::TypeEx
