/*
 * Reads and writes dotted version numbers, with the last two parts optional in both directions.
 */
#include "base/text/Version.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

namespace pulselane {

Version Version::Parse(std::string_view text) {
  std::vector<std::optional<int>> parts;
  for (const std::string& piece : Split(text, '.')) parts.push_back(TryParseNumber<int>(piece));
  const auto isBad = [](std::optional<int> part) { return !part || *part < 0; };
  // `Split` keeps empty pieces, so "1..2" has a part that fails to parse and is refused.
  if (parts.size() < 2 || parts.size() > 4 || std::ranges::any_of(parts, isBad)) {
    throw FormatError(fmt::format("\"{}\" is not a version number.", text));
  }
  // Fills up with absent parts once the count has been checked, so "1.2" gets neither `Build` nor
  // `Revision`.
  parts.resize(4);
  return {*parts[0], *parts[1], parts[2], parts[3]};
}

std::string Version::ToString() const {
  std::string text = fmt::format("{}.{}", Major, Minor);
  if (Build) text += fmt::format(".{}", *Build);
  if (Build && Revision) text += fmt::format(".{}", *Revision);
  return text;
}

}  // namespace pulselane
