/*
 * Tests, splits, joins, recases and searches text, and reads numbers and dates with a fallback.
 * Nothing is kept between calls, and the results own their characters. Changes of case and the
 * start position go by whole UTF-8 characters, while the searches work on bytes.
 */
#include "framework/services/text/StringExtention.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Utf8.h"

namespace pulselane::StringExtention {
namespace {

// The first character may take several bytes; it is cut off whole, so `change` gets all of them.
std::string ChangeFirst(std::string_view text, std::string (*change)(std::string_view)) {
  if (text.empty()) throw ArgumentOutOfRangeError("An empty text has no first character.");
  const std::string_view first = FirstCharacters(text, 1);
  return change(first).append(text.substr(first.size()));
}

std::vector<std::string> Trimmed(std::vector<std::string> parts) {
  for (std::string& part : parts) part = std::string(Trim(part));
  return parts;
}

}  // namespace

bool IsNullOrEmpty(std::optional<std::string_view> text) { return !text || text->empty(); }

bool IsNullOrEmptyR(std::optional<std::string_view> text) { return IsNullOrEmpty(text); }

bool IsNotNullAndEmpty(std::optional<std::string_view> text) { return !IsNullOrEmpty(text); }

bool IsTrimNotNullAndEmpty(std::string_view text) { return !Trim(text).empty(); }

bool HasChinese(std::string_view text) {
  return std::ranges::any_of(DecodeUtf8(text), [](char32_t c) { return c >= U'\u4E00' && c <= U'\u9FA5'; });
}

bool HasSpace(std::string_view text) { return Contains(text, " "); }

// The qualifier matters: a bare `Split` would find this function again and recurse without end.
std::vector<std::string> Split(std::string_view text, char splitSymbol) { return pulselane::Split(text, splitSymbol); }

std::vector<std::string> SplitAndTrim(std::string_view text, std::initializer_list<char> separators) {
  const std::string_view any =
      separators.size() == 0 ? kWhiteSpace : std::string_view(separators.begin(), separators.end());
  std::string uniform(text);
  // Rewriting every separator as the first lets one split serve them all: for ',' and ';', "a;
  // b,c" becomes "a, b,c" and gives "a", "b" and "c".
  for (const char separator : any) std::ranges::replace(uniform, separator, any.front());
  return Trimmed(Split(uniform, any.front()));
}

std::string ToCSV(const std::vector<std::string>& values) {
  std::vector<std::string> entries = values;
  // Runs before the trimming, so a blank entry survives as an empty one: "a", "" and " " give
  // "a,".
  std::erase(entries, "");
  return Join(Trimmed(std::move(entries)), ",");
}

std::vector<std::string> ArrayFromCSV(std::string_view values) {
  return Trimmed(pulselane::Split(values, ',', EmptyPieces::Drop));
}

std::string UppercaseFirst(std::string_view text) { return ChangeFirst(text, ToUpper); }

std::string LowercaseFirst(std::string_view text) { return ChangeFirst(text, ToLower); }

std::string ToSpacedCamelCase(std::string_view text) {
  std::string spaced;
  for (const char32_t character : DecodeUtf8(UppercaseFirst(text))) {
    const std::string letter = EncodeUtf8({&character, 1});
    // A letter that lowering changes is a capital. It gets a blank before it unless it comes first
    // or a blank is already there, so "HPMax" gives "H P Max".
    if (!spaced.empty() && spaced.back() != ' ' && ToLower(letter) != letter) spaced += ' ';
    spaced += letter;
  }
  return spaced;
}

// Pairs go first, since replacing "\r" first would turn each "\r\n" into two line ends.
std::string ToUnixLineEndings(std::string_view text) { return Replace(Replace(text, "\r\n", "\n"), "\r", "\n"); }

std::string Append(std::string_view text, std::string_view toAppend) { return std::string(text).append(toAppend); }

std::string AddPrefix(std::string_view text, std::string_view toPrefix) { return std::string(toPrefix).append(text); }

int ToInt(std::string_view text, int defaultValue) { return TryParseNumber<int>(text).value_or(defaultValue); }

float ToFloat(std::string_view text, float defaultValue) { return TryParseNumber<float>(text).value_or(defaultValue); }

DateTime ToDateTime(std::string_view text, DateTime defaultValue) {
  return TryParseDateTime(text).value_or(defaultValue);
}

std::string RemoveString(std::string_view text, std::initializer_list<std::string_view> targets) {
  std::string rest(text);
  // Order counts, as a later target can match text joined by an earlier removal: "acbd" without
  // "c", then "ab", leaves "d".
  for (const std::string_view target : targets) rest = Replace(rest, target, "");
  return rest;
}

std::string ReplaceFirst(std::string_view input, std::string_view oldValue, std::string_view newValue, int startAt) {
  if (startAt < 0 || std::cmp_greater(startAt, CharacterCount(input))) {
    throw ArgumentOutOfRangeError("The start lies outside the text.");
  }
  std::string text(input);
  // Turns the character position into a byte offset, as `find` needs: in "éa", a start of 1
  // becomes byte 2.
  const std::size_t found = text.find(oldValue, FirstCharacters(input, static_cast<std::size_t>(startAt)).size());
  if (found != std::string::npos) text.replace(found, oldValue.size(), newValue);
  return text;
}

std::string FindBetween(std::string_view text, std::string_view front, std::string_view behined) {
  const std::size_t found = text.find(front);
  if (found == std::string_view::npos) return std::string(text);
  const std::size_t start = found + front.size();
  const std::size_t end = text.find(behined);
  if (end == std::string_view::npos) return std::string(text);
  // In "a[b]c" the front "[" ends at 2 and "]" lies at 3, giving "b". Equal non-empty markers are
  // found at the same place, so they throw.
  if (end < start) {
    throw ArgumentOutOfRangeError(fmt::format("\"{}\" comes before the end of \"{}\".", behined, front));
  }
  return std::string(text.substr(start, end - start));
}

std::string FindAfter(std::string_view text, std::string_view front) {
  const std::size_t found = text.find(front);
  return std::string(found == std::string_view::npos ? text : text.substr(found + front.size()));
}

// Without a "/", `rfind` gives npos, which plus 1 wraps to 0 and keeps the whole text.
std::string LastWord(std::string_view url) { return std::string(url.substr(url.rfind('/') + 1)); }

void Example() {
  for (const std::optional<std::string_view> text : {std::optional<std::string_view>(), {""}, {"text"}}) {
    Debug::Log(BoolText(IsNullOrEmpty(text)));
  }
  Debug::Log(Append("appended", "1"));
}

}  // namespace pulselane::StringExtention
