/*
 * Runs typed commands and keeps a short transcript of them. Each frame ReadKeys edits `line_` and
 * hands it to Execute on Return; Draw then shows the result if the console is visible. Execute
 * prints the line and its reply, while Reply splits the words, converts them to the types the
 * command declares and runs it. Errors along that path end up as reply text.
 */
#include "engine/device/Console.h"

#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/Global.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Utf8.h"
#include "engine/host/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/ImmediateUi.h"

namespace pulselane {
namespace {

constexpr std::size_t kTranscriptLines = 16;
constexpr std::string_view kToggleKey = "`";
// In the order of Console::Argument.
constexpr std::string_view kTypeNames[] = {"integer", "number", "true|false", "text"};

/// Throws FormatError for a quote that is not closed.
std::vector<std::string> SplitWords(std::string_view line) {
  // For example, `say "two words" 3` gives say, two words and 3. A quote counts only at the start
  // of a word, and "" gives an empty word.
  std::vector<std::string> words;
  while (!(line = TrimStart(line)).empty()) {
    const bool quoted = line.front() == '"';
    if (quoted) line.remove_prefix(1);
    const std::size_t end = line.find_first_of(quoted ? "\"" : kWhiteSpace);
    if (quoted && end == line.npos) throw FormatError("A quote is not closed.");
    words.emplace_back(line.substr(0, end));
    // Steps over the closing quote or space as well. At the end of the line there is none, and
    // `npos + 1` would wrap to 0 and never shorten the line.
    line.remove_prefix(end == line.npos ? line.size() : end + 1);
  }
  return words;
}

// The type of `argument` picks the parser. A word that does not parse leaves it unchanged; text
// always fits.
template <class T>
bool ParseInto(T& argument, const std::string& word) {
  std::optional<T> parsed;
  if constexpr (Numeric<T>) {
    parsed = TryParseNumber<T>(word);
  } else if constexpr (std::same_as<T, bool>) {
    parsed = TryParseBool(word);
  } else {
    parsed = word;
  }
  if (parsed) argument = *parsed;
  return parsed.has_value();
}

}  // namespace

Console::Console() {
  frame_ = ImmediateUi::Subscribe([this] {
    // Keys come first, so that what they change is drawn in the same frame.
    ReadKeys();
    if (visible_) Draw();
  });
  Register("help", "Lists the commands", [this] {
    for (const auto& [name, command] : commands_) Print(fmt::format("{} - {}", Usage(name), command.Description));
  });
}

Console& Console::Get() { return Global<Console>::Get(); }

std::string Console::Execute(std::string_view line) {
  // Also guarantees Reply at least one word, which it takes as the name without checking.
  if (Trim(line).empty()) return {};
  Print(fmt::format("> {}", line));
  std::string reply;
  try {
    reply = Reply(line);
  } catch (const std::exception& error) {
    // Catches what the command itself throws as well as a quote left open.
    reply = fmt::format("Failed: {}", error.what());
  }
  Print(reply);
  return reply;
}

void Console::SetVisible(bool visible) {
  visible_ = visible;
  // Cleared on hiding and showing alike, so a half-typed line does not come back.
  line_.clear();
}

std::string Console::Reply(std::string_view line) {
  const std::vector<std::string> words = SplitWords(line);
  const std::string& name = words.front();
  const auto found = commands_.find(name);
  if (found == commands_.end()) return fmt::format("Unknown command \"{}\". Type help for the list.", name);

  // A copy, which takes the arguments and lets the action replace its own command.
  auto [description, arguments, run] = found->second;
  // One more for the name: a command with two parameters needs three words.
  if (words.size() != arguments.size() + 1) return fmt::format("Usage: {}", Usage(name));
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = words[i + 1];
    // The alternative that the variant already holds sets the type to parse. The command runs only
    // after every word has fitted.
    const bool fits = std::visit([&](auto& argument) { return ParseInto(argument, word); }, arguments[i]);
    if (!fits) return fmt::format("\"{}\" does not fit. Usage: {}", word, Usage(name));
  }
  run(arguments);
  return "Done.";
}

std::string Console::Usage(const std::string& name) const {
  std::string usage = name;
  for (const Argument& parameter : commands_.at(name).Parameters)
    usage += fmt::format(" <{}>", kTypeNames[parameter.index()]);
  return usage;
}

void Console::Print(std::string_view text) {
  // Split first, so that the limit counts lines, not calls: a reply of 20 lines leaves its last
  // 16.
  for (std::string& line : Split(text, '\n')) transcript_.push_back(std::move(line));
  while (transcript_.size() > kTranscriptLines) transcript_.pop_front();
}

void Console::ReadKeys() {
  const Input& input = Input::Get();
  if (input.KeyPressed(kToggleKey)) SetVisible(!visible_);
  if (!visible_) return;

  for (const auto& [key, text] : input.Typing()) {
    // Return may run a command that hides the console, and Escape hides it; the keys typed after
    // that are dropped.
    if (!visible_) return;
    // Keeps the key that opens the console out of the line, so a command cannot contain that
    // character.
    line_ += Replace(text, kToggleKey, "");
    // Removes a whole character, not a byte: "aé" is three bytes long in UTF-8 and shrinks to one.
    if (EqualsIgnoringCase(key, "Backspace") && !line_.empty())
      line_.resize(FirstCharacters(line_, CharacterCount(line_) - 1).size());
    // The line is emptied before the command runs, so nothing the command does to `line_` is
    // overwritten afterwards.
    if (EqualsIgnoringCase(key, "Return") || EqualsIgnoringCase(key, "Keypad Enter")) Execute(std::exchange(line_, {}));
    if (EqualsIgnoringCase(key, "Escape")) SetVisible(false);
  }
}

void Console::Draw() const {
  // The top 40% of the screen. At 1320 by 1000 that is 1320 by 400, with a font size of 40 and a
  // label of 1240 by 360.
  const Vector2 panel = Application::Get().ScreenSize() * Vector2(1, 0.4f);
  const float fontSize = panel.x / 33;
  ImmediateUi::Box({0, 0, panel.x, panel.y}, {0.02f, 0.02f, 0.05f, 0.9f});
  ImmediateUi::SetFontSize(fontSize);
  ImmediateUi::Label({fontSize, 0, panel.x - 2 * fontSize, panel.y - fontSize},
                     fmt::format("{}\n> {}_", Join(transcript_, "\n"), line_), Alignment::BottomLeft);
}

}  // namespace pulselane
