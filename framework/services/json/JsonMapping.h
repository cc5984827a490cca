#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/Json.h"
#include "base/object/Any.h"

namespace pulselane {

/// Makes an instance of `type` from a chart's note or any other parsed value, through the type's description. The
/// records of lists and tables are read by `ToRecord` instead.
///
/// It is lenient as hand-written data needs: unknown members are ignored, a null member gets its default, and a `bool`,
/// `int` or text reads as empty from a value of another kind. A `double` takes any number, and an `int64_t` any whole
/// one, whatever kind the reader gave it; a `float` also takes a numeric string, and an enumeration a name or a number.
/// A value of the wrong shape throws. A type that `ReflectionHelper::CreateInstance` cannot create is logged and gives
/// nothing.
Any ToObject(const Json& value, const Type& type);

/// `T` is a value, or the `shared_ptr` of a class.
template <class T>
T ToObject(const Json& value) {
  return detail::UnboxOrDefault<T>(ToObject(value, TypeOf<T>()));
}

/// Kept on purpose: the game's lists and tables are read by this strict rule rather than by `ToObject`, which would
/// take a mistyped value in hand-written data for an empty one and say nothing.
///
/// The reading of one record of a list or a table, by one rule for all: a member with no field is ignored and a null
/// one keeps its default, but a value of the wrong JSON kind, a number that does not fit its field, and a number or a
/// name that is no value of an enumeration throw `FormatError`, naming the field. So does a record that is no object.
Any ToRecord(const Json& value, const Type& type);

/// Reads the records of a list or a table, one by one as they come, by the rule of `ToRecord`. A record that it refuses
/// is left out, and of two with one ID the earlier; `Problems` says which and why, for the caller to report with the
/// name of the list.
class RecordReader {
 public:
  struct Entry {
    std::string Label;  ///< "record 3", or "record \"Name\"" for the member of an object
    Any Record;
    Json Source;
  };

  /// The ID is the `int` field of that name. A type without one gives no duplicates.
  explicit RecordReader(const Type& type, std::string_view idField = "ID");

  /// `name` is the member's name in an object, and empty for the element of an array.
  void Add(std::string_view name, const Json& value);
  /// The records kept, in the order read.
  std::vector<Entry> Take();

  std::vector<std::string> Problems;

 private:
  const Type& type_;
  const FieldInfo* idField_;
  int count_ = 0;
  std::vector<std::optional<Entry>> entries_;
  std::map<int, std::size_t> indexById_;
};

/// Turns any described value into JSON and back without loss, for data that the program itself stores. Kept on
/// purpose: this is the JSON package's own mapper, which the preference stores and the scripts use.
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
