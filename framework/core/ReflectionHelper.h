#pragma once

#include <memory>
#include <string_view>

#include "base/object/Any.h"

/// Finds classes and makes their instances, whether they are compiled or interpreted.
namespace pulselane::ReflectionHelper {

/// The class with this full name in the hot-update module or else in the game module; null when neither has one.
const Type* GetType(std::string_view name);

/// Throws `MissingMemberError` when no constructor fits, and `ArgumentNullError` when the name is no class's.
/// Kept on purpose: only the lookups by name read the framework's settings, so the forms that are given a type work
/// without them.
Any CreateInstance(const Type& type, Arguments arguments = {});
Any CreateInstance(std::string_view name, Arguments arguments = {});

template <class T>
std::shared_ptr<T> CreateInstance(Arguments arguments = {}) {
  return CreateInstance(TypeOf<T>(), arguments).template As<std::shared_ptr<T>>();
}

/// The class by which the framework keys an object: for one that stands for an interpreted instance, that instance's.
const Type& GetHostType(const Object& object);

/// Kept on purpose: the interpreter's classes are `Type`s of the one registry, and it sees compiled classes through
/// their own `Type`, without wrappers or descriptions of its own, so a type is its own host type and there is no form
/// for an interpreter's description of a type.
inline const Type* GetHostType(const Type* type) { return type; }

}  // namespace pulselane::ReflectionHelper
