#pragma once

#include <concepts>
#include <type_traits>
#include <utility>

namespace pulselane {
namespace detail {

template <class T, template <class...> class Template>
inline constexpr bool kIsInstanceOf = false;
template <template <class...> class Template, class... Args>
inline constexpr bool kIsInstanceOf<Template<Args...>, Template> = true;

// The standard containers declare == whatever their elements are, so the elements have to be asked.
template <class T>
constexpr bool CanCompare() {
  if constexpr (kIsInstanceOf<T, std::pair>) {
    return CanCompare<typename T::first_type>() && CanCompare<typename T::second_type>();
  } else if constexpr (!requires(const T& value) { static_cast<bool>(value == value); }) {
    return false;
  } else if constexpr (requires { requires !std::same_as<typename T::value_type, T>; }) {
    return CanCompare<typename T::value_type>();
  } else {
    return true;
  }
}

}  // namespace detail

/// `T` is `Template<...>`.
template <class T, template <class...> class Template>
concept InstanceOf = detail::kIsInstanceOf<T, Template>;

/// Two `T`s can really be compared with ==.
template <class T>
concept Comparable = detail::CanCompare<T>();

}  // namespace pulselane
