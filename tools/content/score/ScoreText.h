#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/Error.h"

namespace pulselane {

/// A fault in a score. The message reads "file:line: reason".
class ScoreError : public FormatError {
 public:
  ScoreError(const std::filesystem::path& file, int line, std::string_view reason);
};

/// A number that a line may give as `name=value`, with its range and the place where it goes.
struct ScoreSetting {
  std::string_view Name;
  double* Value;
  double Min;
  double Max;
};

/// A line of a score, `keyword word name=value: body`, with the indented lines below it.
struct ScoreLine {
  std::filesystem::path File;
  int Number = 0;
  std::string Keyword;
  std::vector<std::string> Words;
  std::map<std::string, std::string> Settings;
  std::string Body;
  std::vector<ScoreLine> Children;

  [[noreturn]] void Fail(std::string_view reason) const;

  /// The word at `index`; fails, saying that `what` is missing, when there is none.
  const std::string& Word(std::size_t index, std::string_view what) const;

  /// Stores the line's settings. Fails on one that is not listed, not a number or out of its range.
  void ReadSettings(std::initializer_list<ScoreSetting> known) const;

  double ToNumber(std::string_view text, double min, double max) const;

  /// Runs `read`, and gives a FormatError that it throws this line's place.
  template <typename Read>
  auto Blaming(Read read) const {
    try {
      return read();
    } catch (const FormatError& error) {
      Fail(error.what());
    }
  }
};

/// The top-level lines of a score file, with those of the files that it includes in their place.
std::vector<ScoreLine> ReadScoreLines(const std::filesystem::path& file);

/// The non-empty pieces of `text` between separators, without surrounding blanks.
std::vector<std::string> SplitScoreText(std::string_view text, char separator);

}  // namespace pulselane
