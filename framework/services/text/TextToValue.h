#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/collections/OrderedMap.h"
#include "base/math/Math.h"
#include "base/object/Any.h"

/// Reading values from the short texts of tables: "3", "(1,2,3)", "a, b", "hp:10, mp:5".
namespace pulselane::StringExtention {

inline constexpr char Spriter1 = ',';  ///< Between elements.
inline constexpr char Spriter2 = ':';  ///< Between a key and its value.
inline constexpr char FBracket1 = '(';
inline constexpr char BBracket1 = ')';

/// Marks the static method that makes an instance of its type from a text.
class FromString : public Attribute {};

/// The text as a number, `bool`, vector, rotation, colour, collection or type with a `FromString` method. A whole
/// number is rounded to the nearest, and an enumeration is read and given as its number. It never throws: an empty or
/// bad text gives the type's own default, and only a type that cannot be read at all gives `defaultValue`.
Any TryGetValue(std::string_view value, const Type* type, const Any& defaultValue);
Any GetValue(std::string_view value, const Type* type);

/// Turns the number of an enumeration into its member; leaves anything else as it is.
Any AsMemberOf(const Type& type, const Any& value);

template <class T>
T TryGetValue(std::string_view value, const T& defaultValue) {
  if (value.empty()) return defaultValue;
  return detail::UnboxOrDefault<T>(AsMemberOf(TypeOf<T>(), TryGetValue(value, &TypeOf<T>(), defaultValue)));
}

template <class T>
T GetValue(std::string_view value) {
  return detail::UnboxOrDefault<T>(AsMemberOf(TypeOf<T>(), GetValue(value, &TypeOf<T>())));
}

/// The brackets are optional. After a failure the result holds the components that were read, and zeros.
bool ParseVector2(std::string_view text, Vector2& result, char spriter = Spriter1);
bool ParseVector3(std::string_view text, Vector3& result, char spriter = Spriter1);
bool ParseVector4(std::string_view text, Vector4& result, char spriter = Spriter1);
bool ParseQuaternion(std::string_view text, Quaternion& result, char spriter = Spriter1);
/// Four channels from 0 to 255, in nine characters or more. A failure gives transparent black.
bool ParseColor(std::string_view text, Color& result, char spriter = Spriter1);

/// Drops the empty entries and trims the rest.
std::vector<std::string> ParseList(std::string_view text, char listSpriter = Spriter1);
/// Skips what is no pair. The first entry of a key wins.
OrderedMap<std::string, std::string> ParseMap(std::string_view text, char keyValueSpriter = Spriter2,
                                              char mapSpriter = Spriter1);

/// A random number from a range such as "1.5~3", or the one number that the text holds.
float GetRandom(std::string_view text);

bool CanConvertFromString(const Type& type);
/// Throws `NullReferenceError` for a type without a `FromString` method.
Any ParseFromStringableObject(std::string_view text, const Type& type);

/// The type of a name such as "int", "Vector3[]", "List<float>" or "Dictionary<string, int>", or of a full name. Null
/// when there is none.
const Type* GetTypeByString(std::string_view name);

}  // namespace pulselane::StringExtention
