#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text/DateTime.h"
#include "base/text/Format.h"

/// Operations on text. Positions count characters, not bytes. The namespace goes on in TextToValue.h and ValueToText.h.
namespace pulselane::StringExtention {

bool IsNullOrEmpty(std::optional<std::string_view> text);
bool IsNullOrEmptyR(std::optional<std::string_view> text);
bool IsNotNullAndEmpty(std::optional<std::string_view> text);
/// Whether the text holds more than white space.
bool IsTrimNotNullAndEmpty(std::string_view text);
bool HasChinese(std::string_view text);
/// Only the blank counts.
bool HasSpace(std::string_view text);

/// Both keep empty parts.
std::vector<std::string> Split(std::string_view text, char splitSymbol);
std::vector<std::string> SplitAndTrim(std::string_view text, std::initializer_list<char> separators);

/// Both drop the empty entries and then trim the rest.
std::string ToCSV(const std::vector<std::string>& values);
std::vector<std::string> ArrayFromCSV(std::string_view values);

/// These three throw `ArgumentOutOfRangeError` for an empty text.
std::string UppercaseFirst(std::string_view text);
std::string LowercaseFirst(std::string_view text);
/// "playerHealthMax" becomes "Player Health Max".
std::string ToSpacedCamelCase(std::string_view text);

std::string ToUnixLineEndings(std::string_view text);

std::string Append(std::string_view text, std::string_view toAppend);
std::string AddPrefix(std::string_view text, std::string_view toPrefix);

template <class... Args>
std::string FillFormat(std::string_view format, const Args&... args) {
  return Format(format, args...);
}

template <class... Args>
std::string AppendFormat(std::string_view text, std::string_view toAppend, const Args&... args) {
  return Append(text, Format(toAppend, args...));
}

/// These give the default for a text that does not parse. Kept on purpose: numbers and dates are read in the
/// invariant form, the same in every locale.
int ToInt(std::string_view text, int defaultValue = 0);
float ToFloat(std::string_view text, float defaultValue = 0);
DateTime ToDateTime(std::string_view text, DateTime defaultValue = kZeroDate);

/// Removes each target in turn, in one pass each. Throws `ArgumentError` for an empty target.
std::string RemoveString(std::string_view text, std::initializer_list<std::string_view> targets);
/// Throws `ArgumentOutOfRangeError` when `startAt` lies outside the text.
std::string ReplaceFirst(std::string_view input, std::string_view oldValue, std::string_view newValue, int startAt = 0);

/// These give the whole text when a marker is missing. `behined` is looked for from the start of the text, and throws
/// `ArgumentOutOfRangeError` when it comes before the end of `front`.
std::string FindBetween(std::string_view text, std::string_view front, std::string_view behined);
std::string FindAfter(std::string_view text, std::string_view front);
/// The part after the last "/".
std::string LastWord(std::string_view url);

void Example();

}  // namespace pulselane::StringExtention
