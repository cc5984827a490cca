/*
 * Breaks score files into ScoreLine records and gives these the means to check themselves.
 * Includes are followed recursively into one shared list, so readers see a single run of top-level
 * lines, each still carrying its own file and number. Those two are what Fail puts into its
 * message.
 */
#include "tools/content/score/ScoreText.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"

namespace pulselane {
namespace {

// The opened file has depth 0, and a file at depth 8 may include no more. This is what ends a
// circle of includes.
constexpr int kDeepestInclude = 8;

// Only the first colon divides the line, so a body may hold more of them. The first word is the
// keyword, and a setting given twice keeps its last value.
ScoreLine ParseLine(const std::filesystem::path& file, int number, std::string_view content) {
  ScoreLine line{file, number};
  const std::size_t colon = content.find(':');
  if (colon != content.npos) line.Body = Trim(content.substr(colon + 1));
  for (const std::string& word : SplitScoreText(content.substr(0, colon), ' ')) {
    if (line.Keyword.empty()) {
      line.Keyword = word;
    } else if (const std::size_t equals = word.find('='); equals != word.npos) {
      line.Settings[word.substr(0, equals)] = word.substr(equals + 1);
    } else {
      line.Words.push_back(word);
    }
  }
  return line;
}

void AppendLines(const std::filesystem::path& file, int depth, std::vector<ScoreLine>& lines) {
  bool inBlock = false;
  int number = 0;
  for (const std::string& row : Split(ReadFile(file), '\n')) {
    ++number;
    const std::string_view content = Trim(std::string_view(row).substr(0, row.find("//")));
    // Skipped before inBlock is touched, so blank and comment lines do not end a block.
    if (content.empty()) continue;
    ScoreLine line = ParseLine(file, number, content);
    if (row[0] == ' ' || row[0] == '\t') {
      // False at the start of a file and after an include, when lines.back() would be missing or
      // belong to another file.
      if (!inBlock) line.Fail("an indented line must follow the line that it belongs to");
      lines.back().Children.push_back(std::move(line));
      continue;
    }
    inBlock = line.Keyword != "include";
    if (inBlock) {
      lines.push_back(std::move(line));
      continue;
    }
    const auto included = file.parent_path() / line.Word(0, "a file name");
    if (!FileExists(included)) line.Fail(fmt::format("there is no file {}", included.string()));
    if (depth == kDeepestInclude) line.Fail("the files include each other");
    AppendLines(included, depth + 1, lines);
  }
}

}  // namespace

ScoreError::ScoreError(const std::filesystem::path& file, int line, std::string_view reason)
    : FormatError(fmt::format("{}:{}: {}", file.string(), line, reason)) {}

void ScoreLine::Fail(std::string_view reason) const { throw ScoreError(File, Number, reason); }

const std::string& ScoreLine::Word(std::size_t index, std::string_view what) const {
  if (index >= Words.size()) Fail(fmt::format("'{}' needs {}", Keyword, what));
  return Words[index];
}

void ScoreLine::ReadSettings(std::initializer_list<ScoreSetting> known) const {
  for (const auto& [name, value] : Settings) {
    // Only settings present on the line are written, so the caller's defaults or inherited values
    // survive.
    const auto setting = std::ranges::find(known, name, &ScoreSetting::Name);
    if (setting == known.end()) Fail(fmt::format("'{}' has no setting '{}'", Keyword, name));
    *setting->Value = ToNumber(value, setting->Min, setting->Max);
  }
}

double ScoreLine::ToNumber(std::string_view text, double min, double max) const {
  const auto value = TryParseNumber<double>(text);
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!value || !(*value >= min && *value <= max)) {
    Fail(fmt::format("'{}' is not a number from {} to {}", text, min, max));
  }
  return *value;
}

std::vector<ScoreLine> ReadScoreLines(const std::filesystem::path& file) {
  std::vector<ScoreLine> lines;
  AppendLines(file, 0, lines);
  return lines;
}

std::vector<std::string> SplitScoreText(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  for (const auto& piece : Split(text, separator)) {
    if (const std::string_view trimmed = Trim(piece); !trimmed.empty()) pieces.emplace_back(trimmed);
  }
  return pieces;
}

}  // namespace pulselane
