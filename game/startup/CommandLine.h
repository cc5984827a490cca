#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/startup/GameOptions.h"

namespace CLI {
class App;
}

namespace pulselane {

/// The command line of a program that runs the game.
class CommandLine {
 public:
  CommandLine(const std::string& program, const std::string& description);
  ~CommandLine();

  /// An option of the program's own. `target` must outlive `Parse`.
  void AddNumber(const std::string& name, std::optional<std::uint64_t>& target, const std::string& description);
  void RequireDataFolder();

  /// Gives an exit code when the program should end: after the help, the version or a message about a bad option.
  std::optional<int> Parse(int argc, const char* const* argv);

  const GameOptions& Options() const { return options_; }

 private:
  GameOptions options_;
  std::unique_ptr<CLI::App> parser_;
};

}  // namespace pulselane
