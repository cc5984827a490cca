/*
 * Turns lines of text into calls on the driver and each outcome into one line of JSON. Serve
 * splits off the first word as the command, and Execute picks the branch that reads the remaining
 * words and calls the driver. Malformed words and failing calls both arrive in Serve as
 * exceptions, which become error answers, so one bad line doesn't end the session.
 */
#include "tools/playtest/Protocol.h"

#include <cmath>
#include <istream>
#include <ostream>

#include <fmt/format.h>

#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "tools/playtest/Driver.h"

namespace pulselane {
namespace {

/// A command's line, taken apart from the left.
class Words {
 public:
  // Only a view is kept, so the line must outlive this object unchanged; the words handed out
  // point into it too.
  explicit Words(std::string_view line) : rest_(line) {}

  bool IsEmpty() const { return Trim(rest_).empty(); }

  std::string_view Next(std::string_view what) {
    Require(what);
    rest_ = TrimStart(rest_);
    // With no further blank the search gives npos, and substr takes all that is left. The blank
    // after a word stays in rest_, where Verbatim expects it.
    const std::string_view word = rest_.substr(0, rest_.find_first_of(kWhiteSpace));
    rest_.remove_prefix(word.size());
    return word;
  }

  template <Numeric T>
  T Number(std::string_view what) {
    const std::string_view word = Next(what);
    const auto number = TryParseNumber<T>(word);
    if (!number || !std::isfinite(*number)) throw FormatError(fmt::format("\"{}\" is not {}.", word, what));
    return *number;
  }

  /// True for `yes` and false for `no`.
  bool Choice(std::string_view yes, std::string_view no) {
    const std::string what = fmt::format("\"{}\" or \"{}\"", yes, no);
    const std::string_view word = Next(what);
    if (word != yes && word != no) throw FormatError(fmt::format("\"{}\" is not {}.", word, what));
    return word == yes;
  }

  /// The rest of the line, for a name that may hold blanks.
  std::string_view Rest(std::string_view what) const {
    Require(what);
    return Trim(rest_);
  }

  /// All that follows the one blank after the last word.
  std::string_view Verbatim() const { return rest_.substr(std::min<std::size_t>(1, rest_.size())); }

  void End() const {
    if (!IsEmpty()) throw FormatError(fmt::format("\"{}\" is too much for this command.", Trim(rest_)));
  }

 private:
  void Require(std::string_view what) const {
    if (IsEmpty()) throw FormatError(fmt::format("Expected {}.", what));
  }

  std::string_view rest_;
};

void Step(Driver& driver, Words words) {
  const int frames = words.Number<int>("a number of frames");
  // "step 3" asks for three frames of kFrameMs, "step 3 20" for three of 20 ms.
  const double frameMs = words.IsEmpty() ? Driver::kFrameMs : words.Number<double>("a number of milliseconds");
  // Checked before the driver is called, so that a line with surplus words changes nothing.
  words.End();
  driver.Step(frames, frameMs);
}

void Pointer(Driver& driver, Words words) {
  const float x = words.Number<float>("an x position");
  const float y = words.Number<float>("a y position");
  const bool down = words.Choice("down", "up");
  words.End();
  driver.SetPointer({x, y}, down);
}

void Pause(Driver& driver, Words words) {
  const bool paused = words.Choice("on", "off");
  words.End();
  driver.SetPaused(paused);
}

/// The members of the answer that follow "ok".
Json Execute(Driver& driver, std::string_view command, Words words) {
  if (command == "get") return driver.Get(words.Rest("a path"));
  if (command == "state") {
    words.End();
    return driver.State();
  }

  if (command == "step") {
    Step(driver, words);
  } else if (command == "pointer") {
    Pointer(driver, words);
  } else if (command == "tap") {
    driver.Tap(words.Rest("a path"));
  } else if (command == "pause") {
    Pause(driver, words);
  } else if (command == "key") {
    driver.PressKey(words.Rest("a key's name"));
  } else if (command == "type") {
    // Unlike Rest, this keeps outer blanks: with two blanks after "type", the text starts with the
    // second.
    driver.Type(words.Verbatim());
  } else if (command == "shot") {
    driver.Shot(words.Rest("a file name"));
  } else if (command != "quit") {
    // "quit" falls through to the empty object; ending the loop is left to Serve.
    throw FormatError(fmt::format("There is no command \"{}\".", command));
  }
  return Json::Object();
}

}  // namespace

void Serve(Driver& driver, std::istream& commands, std::ostream& answers) {
  bool quit = false;
  for (std::string line; !quit && std::getline(commands, line);) {
    std::string text;
    try {
      Words words(TrimEnd(line, "\r"));
      const std::string_view command = words.Next("a command");
      // The loop tests this only after the answer is written, so "quit" is answered as well.
      quit = command == "quit";
      const Json result = Execute(driver, command, words);
      Json answer = Json::Object{{"ok", true}};
      for (const auto& [name, value] : result.AsObject()) answer.Set(name, value);
      text = answer.Write();
    } catch (const std::exception& error) {
      text = Json(Json::Object{{"ok", false}, {"error", error.what()}}).Write();
    }
    // Written outside the try, once the text is complete, so a failure can't leave half an answer.
    // The flush lets a caller wait for it before sending more.
    answers << text << '\n' << std::flush;
  }
}

}  // namespace pulselane
