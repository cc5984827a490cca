/*
 * Starts a driver from the command line, then either serves commands from standard input or lets
 * the monkey play and prints its result.
 */
#include <iostream>

#include "base/Error.h"
#include "game/startup/CommandLine.h"
#include "tools/playtest/Driver.h"
#include "tools/playtest/Monkey.h"
#include "tools/playtest/Protocol.h"

int main(int argc, char** argv) try {
  using namespace pulselane;
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> monkeyFrames;
  CommandLine commandLine("playtest", "Runs the game without a window, by commands read from standard input.");
  commandLine.RequireDataFolder();
  commandLine.AddNumber("--seed", seed, "Makes the game's random choices repeatable");
  commandLine.AddNumber("--monkey", monkeyFrames, "Reads no commands, but plays at random for that many frames");
  if (const auto exitCode = commandLine.Parse(argc, argv)) return *exitCode;

  Driver driver(commandLine.Options(), [&](ApplicationSettings& settings) { settings.Seed = seed; });
  // Tests whether the option was given, not its value: "--monkey 0" still reads no commands.
  // Without a seed the monkey takes 0, while the settings' seed stays unset.
  if (monkeyFrames) {
    std::cout << Monkey(driver, seed.value_or(0)).Run(*monkeyFrames).Write() << '\n';
  } else {
    Serve(driver, std::cin, std::cout);
  }
  return 0;
} catch (const std::exception& error) {
  // Goes to standard error, which keeps standard output to JSON.
  std::cerr << "playtest: " << pulselane::ErrorText(error) << '\n';
  return 1;
}
