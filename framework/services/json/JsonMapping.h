#pragma once

#include <functional>

#include "base/json/Json.h"
#include "base/object/Any.h"

namespace pulselane {

/// Makes an instance of `type` from a table row, a chart or any other parsed value, through the type's description.
///
/// It is lenient as hand-written data needs: unknown members are ignored, a null member gets its default, and a `bool`,
/// `int`, `int64_t`, `double` or text reads as empty from a value of another kind. A `float` also takes a numeric
/// string, and an enumeration a name or a number. A value of the wrong shape throws. A type that cannot be created is
/// logged and gives nothing.
Any ToObject(const Json& value, const Type& type);

/// `T` is a value, or the `shared_ptr` of a class.
template <class T>
T ToObject(const Json& value) {
  return detail::UnboxOrDefault<T>(ToObject(value, TypeOf<T>()));
}

/// Turns any described value into JSON and back without loss, for data that the program itself stores.
namespace JsonMapper {

/// An object is written as its writable fields and properties. Throws `FormatError` for one that contains itself.
Json ToJson(const Any& value);

/// Unlike `ToObject`, takes every number type and throws for a value that does not fit its target.
Any FromJson(const Json& value, const Type& type);

/// These replace the way in which one type is written or read, until the application ends.
void RegisterExporter(const Type& type, std::function<Json(const Any&)> exporter);
void RegisterImporter(const Type& type, std::function<Any(const Json&)> importer);

}  // namespace JsonMapper
}  // namespace pulselane
