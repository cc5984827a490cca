#pragma once

#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/Strings.h"
#include "framework/services/text/TextToValue.h"

/// Writing values in the style that TextToValue.h reads.
namespace pulselane::StringExtention {

/// Marks the static method that gives the text of an instance of its type.
class ToString : public Attribute {};

/// Vectors as "(1,2)", pairs as "a:1", collections with commas, enumerations by name, and the rest through their
/// `ToString` method or their ordinary text. Nothing, and an enumeration value without a name, give the empty text.
std::string ConverToString(const Any& value);

std::string Vector2ToString(const Vector2& value);
std::string Vector3ToString(const Vector3& value);
std::string Vector4ToString(const Vector4& value);
std::string QuaternionToString(const Quaternion& value);
/// Red, green and blue from 0 to 1, which is not the form that `ParseColor` reads.
std::string ColorToString(const Color& value);

template <std::ranges::range Range>
std::string Join(const Range& source, std::string_view separator) {
  return pulselane::Join(source | std::views::transform([](const auto& element) { return ConverToString(element); }),
                         separator);
}

template <std::ranges::range List>
std::string ListConvertToString(const List& value, char split1 = Spriter1) {
  return StringExtention::Join(value, {&split1, 1});
}

template <std::ranges::range Array>
std::string ArrConvertToString(const Array& value, char split1 = Spriter1) {
  return ListConvertToString(value, split1);
}

template <class Key, class Value>
std::string KVPConvertToString(const std::pair<Key, Value>& value, char split1 = Spriter2) {
  return ConverToString(value.first) + split1 + ConverToString(value.second);
}

template <std::ranges::range Dictionary>
std::string DictConvertToString(const Dictionary& value, char split1 = Spriter1, char split2 = Spriter2) {
  const auto pairs =
      value | std::views::transform([split2](const auto& pair) { return KVPConvertToString(pair, split2); });
  return pulselane::Join(pairs, {&split1, 1});
}

bool CanConvertToString(const Type& type);
/// No text when the `ToString` method gives none. Throws `NullReferenceError` for a type without such a method.
std::optional<std::string> ToStringableObjectConvertToString(const Any& obj, const Type& type);

/// The types that take part in text conversion by themselves: the numbers, text and bool, the vectors, the rotation and
/// the colour, then the open dictionary, pair and list, `TypeEx::EnumBase` and the open array.
const std::vector<const Type*>& convertableTypes();

/// Whether the type is built in or both reads and writes itself. Collections count only as generic definitions, and
/// enumerations only as `TypeEx::EnumBase`.
bool IsConvertableType(const Type& type);
inline bool IsStruct(const Type& type) { return type.Kind() == TypeKind::Struct; }

}  // namespace pulselane::StringExtention
