#pragma once

#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/Event.h"

namespace pulselane {

/// The developer console, shown over the game by the backquote key. Main thread only.
///
///     Console::Get().Register("coin", "Adds coins", [](int amount) { ... });
class Console {
 public:
  Console();
  static Console& Get();

  /// The action's parameters may be int, float, bool and std::string. It replaces any command of the same name, and
  /// is kept for as long as the application runs.
  template <class Action>
  void Register(std::string name, std::string description, Action action) {
    RegisterTyped(std::move(name), std::move(description), std::function(std::move(action)));
  }

  /// Runs one line: a command and its arguments, parted by blanks; double quotes keep blanks in an argument. Returns
  /// the reply, which for bad input or a failed action says what went wrong.
  std::string Execute(std::string_view line);

  /// The latest lines typed and their replies, oldest first.
  const std::deque<std::string>& Transcript() const { return transcript_; }

 private:
  using Argument = std::variant<int, float, bool, std::string>;

  struct Command {
    std::string Description;
    std::vector<Argument> Parameters;  // A value of each parameter's type.
    std::function<void(std::span<const Argument>)> Run;
  };

  template <class... Parameters>
  void RegisterTyped(std::string name, std::string description, std::function<void(Parameters...)> action) {
    auto run = [action = std::move(action)](std::span<const Argument> arguments) {
      [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
        action(std::get<std::decay_t<Parameters>>(arguments[kIndex])...);
      }
      (std::index_sequence_for<Parameters...>());
    };
    commands_[std::move(name)] = {std::move(description), {Argument(std::decay_t<Parameters>{})...}, std::move(run)};
  }

  std::string Reply(std::string_view line);
  std::string Usage(const std::string& name) const;
  void Print(std::string_view text);
  void SetVisible(bool visible);
  void ReadKeys();
  void Draw() const;

  std::map<std::string, Command> commands_;
  std::deque<std::string> transcript_;
  std::string line_;
  bool visible_ = false;
  Subscription frame_;
};

}  // namespace pulselane
