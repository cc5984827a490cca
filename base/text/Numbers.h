#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Numbers as text, the same in every locale.

namespace pulselane {

/// The standard integer and floating-point types; not `bool` or `char`.
template <class T>
concept Numeric = std::is_arithmetic_v<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

/// The shortest text that reads back as the same number: "3", "0.1", "1E+20", "NaN", "-Infinity".
///
/// A `format` is a letter with an optional digit count: D (zero-padded integer), X (hexadecimal integer), F (fixed),
/// N (fixed, thousands grouped), P (percent), E (exponent), G or R (general). Or it is a picture such as "00", "0.0#"
/// or "#,##0 pts", where "0" is a digit and "#" a digit that may be left out. Halves round away from zero. Throws
/// `FormatError` for a letter that does not fit the number.
template <Numeric T>
std::string NumberText(T number, std::string_view format = {});

/// Reads a decimal number with an optional sign, ignoring white space around it. Throws `FormatError` for any other
/// text and `OverflowError` for a number that does not fit.
template <Numeric T>
T ParseNumber(std::string_view text);

template <Numeric T>
std::optional<T> TryParseNumber(std::string_view text);

/// "True" or "False".
std::string_view BoolText(bool flag);

/// Reads "true" or "false" in any case, ignoring white space around it.
std::optional<bool> TryParseBool(std::string_view text);

}  // namespace pulselane
