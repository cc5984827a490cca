/*
 * Expands the placeholders of a format text in one scan from left to right. Text outside braces is
 * copied as it is, and a placeholder is split into index, width and number format, turned into
 * text and padded. A bad placeholder comes back as an empty result, and the scanning loop alone
 * throws, so the error quotes the whole format text.
 */
#include "base/text/Format.h"

#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/object/AnyNumber.h"
#include "base/text/Numbers.h"
#include "base/text/Utf8.h"

namespace pulselane {
namespace {

[[noreturn]] void ThrowMalformed(std::string_view format) {
  throw FormatError(fmt::format("The format text \"{}\" is malformed or lacks an argument.", format));
}

/// The text before the first separator and the text after it, if there is a separator.
std::pair<std::string_view, std::optional<std::string_view>> Cut(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return {text, std::nullopt};
  return {text.substr(0, at), text.substr(at + 1)};
}

std::string TextOf(const Any& value, std::string_view numberFormat) {
  std::string text;
  return VisitNumber(value, [&](auto number) { text = NumberText(number, numberFormat); }) ? text : value.ToString();
}

std::string Padded(const std::string& text, int width) {
  // The width counts characters rather than bytes, and taking the larger of width and length keeps
  // the unsigned subtraction from wrapping when the text is already too long.
  const std::size_t length = CharacterCount(text);
  const std::string padding(std::max<std::size_t>(std::abs(width), length) - length, ' ');
  return width < 0 ? text + padding : padding + text;
}

/// Nothing when the placeholder is malformed.
std::optional<std::string> Expand(std::string_view placeholder, Arguments arguments) {
  // The colon is cut first so that commas in the number format stay there: "0,8:#,##0" gives index
  // 0, width 8 and format "#,##0".
  const auto [place, numberFormat] = Cut(placeholder, ':');
  const auto [indexText, widthText] = Cut(place, ',');
  const auto index = TryParseNumber<std::size_t>(indexText);
  const auto width = TryParseNumber<short>(widthText.value_or("0"));
  if (!index || !width || *index >= arguments.size()) return std::nullopt;
  return Padded(TextOf(arguments[*index], numberFormat.value_or("")), *width);
}

}  // namespace

std::string FormatArguments(std::string_view format, Arguments arguments) {
  std::string text;
  for (std::string_view rest = format; !rest.empty();) {
    const char next = rest.front();
    rest.remove_prefix(1);
    if (next != '{' && next != '}') {
      text += next;
    } else if (rest.starts_with(next)) {
      text += next;
      rest.remove_prefix(1);
    } else {
      const auto [placeholder, after] = Cut(rest, '}');
      // A lone "}" and a "{" that is never closed both end up without an expansion.
      const auto expanded = next == '{' && after ? Expand(placeholder, arguments) : std::nullopt;
      if (!expanded) ThrowMalformed(format);
      text += *expanded;
      rest = *after;
    }
  }
  return text;
}

}  // namespace pulselane
