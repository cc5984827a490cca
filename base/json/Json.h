#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/collections/OrderedMap.h"

namespace pulselane {

/// `None` is both a value that was never set and JSON's null. A whole number is an `Int` when it fits 32 bits.
enum class JsonKind { None, Object, Array, String, Int, Long, Double, Boolean };

/// On one line, or indented for people to read.
enum class JsonStyle { Compact, Pretty };

/// Comments are no part of JSON, but hand-written files want them.
enum class JsonComments { Refused, Allowed };

/// A JSON value. Objects keep their members in order. Reading a value as a kind that it is not throws
/// `InvalidCastError`.
class Json {
 public:
  using Object = OrderedMap<std::string, Json>;
  using Array = std::vector<Json>;

  /// Deeper nesting is a parse error, so code may recurse over any parsed value.
  static constexpr int kMaxDepth = 128;

  /// Throws `FormatError`, naming the line and column. Of two members with one name the last wins.
  static Json Parse(std::string_view text, JsonComments comments = JsonComments::Refused);
  /// Hands over the elements of an array, or the member values of an object, one by one as they are read, so that a
  /// long list is never in memory whole. Throws `FormatError` for any other value too.
  static void ParseEach(std::string_view text, const std::function<void(const Json&)>& visit);
  /// The same with each member's name, which is empty for the elements of an array. What was handed over before a
  /// syntax error stays handed over, so a damaged file still yields the entries that precede the damage.
  using MemberVisitor = std::function<void(std::string_view name, const Json& entry)>;
  static void ParseEachMember(std::string_view text, const MemberVisitor& visit);

  Json() = default;
  Json(Object members) : value_(std::move(members)) {}
  Json(Array elements) : value_(std::move(elements)) {}
  Json(std::string text) : value_(std::move(text)) {}
  Json(std::string_view text) : value_(std::string(text)) {}
  Json(const char* text) : value_(std::string(text)) {}
  Json(std::int32_t number) : value_(number) {}
  Json(std::int64_t number) : value_(number) {}
  Json(double number) : value_(number) {}
  Json(bool flag) : value_(flag) {}

  JsonKind Kind() const { return static_cast<JsonKind>(value_.index()); }
  bool IsNull() const { return Kind() == JsonKind::None; }
  bool IsObject() const { return Kind() == JsonKind::Object; }
  bool IsArray() const { return Kind() == JsonKind::Array; }
  bool IsString() const { return Kind() == JsonKind::String; }
  bool IsInt() const { return Kind() == JsonKind::Int; }
  bool IsLong() const { return Kind() == JsonKind::Long; }
  bool IsDouble() const { return Kind() == JsonKind::Double; }
  bool IsBool() const { return Kind() == JsonKind::Boolean; }
  bool IsNumber() const { return IsInt() || IsLong() || IsDouble(); }

  const Object& AsObject() const;
  Object& AsObject();
  const Array& AsArray() const;
  Array& AsArray();
  const std::string& AsString() const;
  bool AsBool() const;
  std::int32_t AsInt() const;
  /// Takes an `Int` as well.
  std::int64_t AsLong() const;
  /// These take any number.
  double AsDouble() const;
  float AsFloat() const { return static_cast<float>(AsDouble()); }

  /// The member of that name; null when there is none or this is no object.
  const Json* Find(std::string_view name) const;
  /// Throws `KeyNotFoundError`, naming the member, when the object lacks it.
  const Json& At(std::string_view name) const;
  /// Adds or replaces a member. A value that is not yet set becomes an object.
  void Set(std::string name, Json value);
  /// Adds an element. A value that is not yet set becomes an array.
  void Append(Json element);

  /// The value as JSON text. Throws `FormatError` for a number that is not finite.
  std::string Write(JsonStyle style = JsonStyle::Compact) const;
  /// A string's own text, and the JSON text of anything else.
  std::string ToString() const;

  bool operator==(const Json& other) const;

 private:
  template <JsonKind kKind>
  const auto& Get() const;

  // In the order of JsonKind.
  std::variant<std::monostate, Object, Array, std::string, std::int32_t, std::int64_t, double, bool> value_;
};

}  // namespace pulselane
