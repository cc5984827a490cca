#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace pulselane {
namespace detail {

/// Values from 0 up to this get their names from the compiler; others are named with `TypeBuilder::Value`.
inline constexpr int kScannedEnumValues = 32;

// The signature ends in "Value = Scope::Name]" for a member and in "Value = (Scope)7]" for any other number.
template <auto Value>
constexpr auto EnumValueName() {
  std::string_view text = __PRETTY_FUNCTION__;
  text.remove_suffix(1);
  const auto separator = text.find_last_of(": )");
  return text[separator] == ')' ? std::string_view() : text.substr(separator + 1);
}

template <class E>
inline constexpr auto kEnumNames = []<int... Value>(std::integer_sequence<int, Value...>) {
  return std::array{EnumValueName<static_cast<E>(Value)>()...};
}
(std::make_integer_sequence<int, kScannedEnumValues>());

}  // namespace detail

/// The member name of a small enumeration's value; empty when it has none.
template <class E>
requires std::is_enum_v<E>
constexpr std::string_view EnumName(E value) {
  const auto index = static_cast<std::size_t>(value);
  return index < detail::kEnumNames<E>.size() ? detail::kEnumNames<E>[index] : std::string_view();
}

}  // namespace pulselane
