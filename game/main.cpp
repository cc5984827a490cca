/*
 * Parses the command line, which may end the program at once with an exit code, and otherwise
 * starts the game on the desktop host.
 */
#include "engine/host/DesktopHost.h"
#include "game/startup/CommandLine.h"

int main(int argc, char** argv) {
  using namespace pulselane;
  CommandLine commandLine("pulselane", "A rhythm game: drag the character onto the lanes to meet the notes.");
  if (const auto exitCode = commandLine.Parse(argc, argv)) return *exitCode;

  const GameOptions& options = commandLine.Options();
  return RunOnDesktop("Pulselane", SettingsFor(options), [&] { StartGame(options); });
}
