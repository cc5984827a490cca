/*
 * Turns numbers into text and back without consulting the user's locale. General, exponent and
 * hexadecimal output comes from fmt, while the other letters and the pictures spell the number out
 * as decimal digits, round those and lay them out in one drawing function, so they round alike.
 * Reading goes through a single routine that returns an error code, which the throwing and the
 * optional-returning parsers each translate.
 */
#include "base/text/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/text/Strings.h"

namespace pulselane {
namespace {

/// A finite number as decimal digits. Rounding these rounds what a reader would see: 2.675 becomes 2.68.
struct Decimal {
  template <Numeric T>
  explicit Decimal(T number) {
    char buffer[400];  // Room for any double in fixed notation.
    std::to_chars_result written{};
    if constexpr (std::floating_point<T>) {
      written = std::to_chars(buffer, std::end(buffer), number, std::chars_format::fixed);
    } else {
      written = std::to_chars(buffer, std::end(buffer), number);
    }
    Negative = buffer[0] == '-';
    Digits = TrimStart({buffer, written.ptr}, "-");
    // An integer has no point, so `Point` becomes the digit count and the erase below removes
    // nothing; 2.675 becomes "2675" with `Point` 1.
    Point = std::min(Digits.find('.'), Digits.size());
    Digits.erase(Point, 1);
  }

  // Moves the point instead of multiplying, which could bring in binary rounding errors: 0.5 is
  // "05" with `Point` 1 and becomes "050" with `Point` 3.
  void ScaleToPercent() {
    Point += 2;
    Digits.resize(std::max(Digits.size(), Point), '0');
  }

  // Cuts or zero-fills the digits to exactly `decimals` places and carries a half upwards by hand.
  // For 2.675 and two places, the dropped 5 turns "267" into "268".
  void Round(std::size_t decimals) {
    const std::size_t kept = Point + decimals;
    bool carry = kept < Digits.size() && Digits[kept] >= '5';
    Digits.resize(kept, '0');
    for (auto digit = Digits.rbegin(); carry && digit != Digits.rend(); ++digit) {
      carry = *digit == '9';
      *digit = carry ? '0' : static_cast<char>(*digit + 1);
    }
    // The carry ran through every digit: 9.99 to one place goes from "99" to "00", then to "100"
    // with `Point` 2, which is 10.0.
    if (carry) {
      Digits.insert(Digits.begin(), '1');
      ++Point;
    }
    // A number that rounds to zero loses its sign, so -0.04 to one place is drawn as 0.0.
    if (Trim(Digits, "0").empty()) Negative = false;
  }

  bool Negative;
  std::string Digits;
  std::size_t Point;  ///< How many digits stand before the decimal point.
};

/// How to lay out the digits of a number.
struct Picture {
  std::size_t WholeDigits = 1;
  std::size_t MinDecimals = 0;
  std::size_t MaxDecimals = 0;
  bool Grouped = false;
  std::string_view Prefix = {};
  std::string_view Suffix = {};
};

// The prefix and suffix are views into `format`, which must outlive the result. "0.0#" gives one
// whole digit and one to two decimals; without a "0" among the decimals, `rfind` yields npos and
// adding 1 wraps to a minimum of 0.
Picture ReadPicture(std::string_view format) {
  const std::size_t first = format.find_first_of("0#.");
  if (first == std::string_view::npos) throw FormatError(fmt::format("\"{}\" is not a number format.", format));
  const std::size_t end = std::min(format.find_first_not_of("0#.,", first), format.size());
  const std::string_view digits = format.substr(first, end - first);
  const std::string_view whole = digits.substr(0, digits.find('.'));
  const std::string_view decimals = TrimStart(digits.substr(whole.size()), ".");
  return {.WholeDigits = static_cast<std::size_t>(std::ranges::count(whole, '0')),
          .MinDecimals = decimals.rfind('0') + 1,
          .MaxDecimals = decimals.size(),
          .Grouped = Contains(whole, ","),
          .Prefix = format.substr(0, first),
          .Suffix = format.substr(end)};
}

// `number` is a copy, since scaling and rounding change it. Scaling comes first, so 0.1234 as a
// percentage with one decimal keeps enough digits to give 12.3.
std::string Draw(Decimal number, const Picture& picture) {
  if (Contains(picture.Prefix, "%") || Contains(picture.Suffix, "%")) number.ScaleToPercent();
  number.Round(picture.MaxDecimals);
  const std::string_view digits = number.Digits;

  std::string whole = fmt::format("{:0>{}}", TrimStart(digits.substr(0, number.Point), "0"), picture.WholeDigits);
  if (picture.Grouped) {
    // Works from the right so that earlier positions stay valid: "1234567" gets commas at 4 and
    // then at 1, and "123" gets none.
    for (auto at = std::ssize(whole) - 3; at > 0; at -= 3) whole.insert(whole.begin() + at, ',');
  }
  const std::string decimals = fmt::format("{:0<{}}", TrimEnd(digits.substr(number.Point), "0"), picture.MinDecimals);
  return fmt::format("{}{}{}{}{}{}", number.Negative ? "-" : "", picture.Prefix, whole, decimals.empty() ? "" : ".",
                     decimals, picture.Suffix);
}

template <Numeric T>
std::string ShortestText(T number) {
  std::string text = fmt::to_string(number);
  std::ranges::replace(text, 'e', 'E');
  return text;
}

template <Numeric T>
std::string LetterText(T number, char letter, std::optional<std::size_t> count) {
  const std::size_t decimals = count.value_or(2);
  const auto real = static_cast<double>(number);
  switch (letter) {
    case 'F':
    case 'f': return Draw(Decimal(number), {.MinDecimals = decimals, .MaxDecimals = decimals});
    case 'N':
    case 'n': return Draw(Decimal(number), {.MinDecimals = decimals, .MaxDecimals = decimals, .Grouped = true});
    case 'P':
    case 'p': return Draw(Decimal(number), {.MinDecimals = decimals, .MaxDecimals = decimals, .Suffix = " %"});
    case 'E': return fmt::format("{:.{}E}", real, count.value_or(6));
    case 'e': return fmt::format("{:.{}e}", real, count.value_or(6));
    case 'G':
    case 'g': return count > 0U ? fmt::format("{:.{}G}", real, *count) : ShortestText(number);
    case 'R':
    case 'r': return ShortestText(number);
    default: break;
  }
  if constexpr (std::integral<T>) {
    const std::size_t width = std::max<std::size_t>(count.value_or(1), 1);
    // The unsigned type of the same size makes a negative number show its two's complement bits: a
    // 32-bit -1 with X gives FFFFFFFF.
    const auto bits = static_cast<std::make_unsigned_t<T>>(number);
    if (letter == 'D' || letter == 'd') return Draw(Decimal(number), {.WholeDigits = width});
    if (letter == 'X') return fmt::format("{:0{}X}", bits, width);
    if (letter == 'x') return fmt::format("{:0{}x}", bits, width);
  }
  throw FormatError(fmt::format("\"{}\" is not a format for the number {}.", letter, number));
}

template <Numeric T>
std::errc ReadNumber(std::string_view text, T& number) {
  text = Trim(text);
  // `from_chars` rejects a plus sign, so one is dropped here, but "+-5" keeps it and fails.
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // All of the text must be consumed, so "12px" is invalid, while "300" for an `unsigned char` is
  // consumed and reports that it is out of range.
  return end == text.data() + text.size() ? error : std::errc::invalid_argument;
}

}  // namespace

template <Numeric T>
std::string NumberText(T number, std::string_view format) {
  if constexpr (std::floating_point<T>) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
  }
  if (format.empty()) return ShortestText(number);

  const std::string_view count = format.substr(1);
  // The letter form wins over a picture: "x00" is hexadecimal with count 0, not a prefix and two
  // digits.
  if (IsAsciiLetter(format.front()) && count.size() <= 2 && std::ranges::all_of(count, IsAsciiDigit)) {
    return LetterText(number, format.front(), TryParseNumber<std::size_t>(count));
  }
  return Draw(Decimal(number), ReadPicture(format));
}

template <Numeric T>
T ParseNumber(std::string_view text) {
  T number{};
  const std::errc error = ReadNumber(text, number);
  if (error == std::errc::result_out_of_range) throw OverflowError(fmt::format("The number {} is out of range.", text));
  if (error != std::errc{}) throw FormatError(fmt::format("\"{}\" is not a valid number.", text));
  return number;
}

template <Numeric T>
std::optional<T> TryParseNumber(std::string_view text) {
  T number{};
  return ReadNumber(text, number) == std::errc{} ? std::optional(number) : std::nullopt;
}

// The templates are defined in this source file, so other files can link only against the types
// instantiated below; a new numeric type needs a line here.
#define PULSELANE_INSTANTIATE(T)                        \
  template std::string NumberText(T, std::string_view); \
  template T ParseNumber(std::string_view);             \
  template std::optional<T> TryParseNumber(std::string_view)

PULSELANE_INSTANTIATE(signed char);
PULSELANE_INSTANTIATE(unsigned char);
PULSELANE_INSTANTIATE(short);
PULSELANE_INSTANTIATE(unsigned short);
PULSELANE_INSTANTIATE(int);
PULSELANE_INSTANTIATE(unsigned);
PULSELANE_INSTANTIATE(long);
PULSELANE_INSTANTIATE(unsigned long);
PULSELANE_INSTANTIATE(long long);
PULSELANE_INSTANTIATE(unsigned long long);
PULSELANE_INSTANTIATE(float);
PULSELANE_INSTANTIATE(double);

#undef PULSELANE_INSTANTIATE

std::string_view BoolText(bool flag) { return flag ? "True" : "False"; }

std::optional<bool> TryParseBool(std::string_view text) {
  for (const bool flag : {true, false}) {
    if (EqualsIgnoringCase(Trim(text), BoolText(flag))) return flag;
  }
  return std::nullopt;
}

}  // namespace pulselane
