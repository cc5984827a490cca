/*
 * Runs a game on a temporary folder for the tests: starts it, moves between its screens and reads
 * its state and events back. The data folder is chosen once, so a second Start finds what the
 * first game stored there. StartToHint, StartToMenu and EnterSong return only after waiting for
 * their screen, while Start does not wait.
 */
#include "tests/game/GameTest.h"

#include "base/files/Files.h"
#include "base/text/Strings.h"
#include "engine/device/Analytics.h"
#include "game/startup/RunDomains.h"

namespace pulselane {

GameTest::GameTest() { options_.DataFolder = folder_.Path() / "data"; }

void GameTest::Start() {
  // A game that still runs is ended before another one opens the same data folder.
  Quit();
  game_.emplace(options_, [&](ApplicationSettings& settings) {
    settings.Seed = 1;
    settings.ExtraResourceFolders = {folder_.Path() / "resources"};
  });
}

void GameTest::StartToHint() {
  Start();
  AwaitHint();
}

void GameTest::StartToMenu() {
  StartToHint();
  // This only begins the navigation, so the wait after it is needed.
  DomainManager::Ins().BeginNavTo(DomainEnum::MainScene);
  AwaitMenu();
}

void GameTest::EnterSong(int songId) {
  GameDomain::Play(songId);
  AwaitHint();
}

void GameTest::AwaitMenu() {
  Await([&] { return IsOpen("Window_Main") && IsOpen("Window_TopInfo"); }, "the main menu");
  AwaitIdle();
}

void GameTest::AwaitWindow(std::string_view name, double seconds) {
  Await([&] { return IsOpen(name); }, name, seconds);
}

std::vector<std::string> GameTest::Windows() const {
  const Json windows = State("windows");
  std::vector<std::string> names;
  for (const Json& name : windows.AsArray()) names.push_back(name.AsString());
  return names;
}

Json GameTest::State(std::string_view path) const {
  const Json state = game_->State();
  const Json* value = &state;
  // Goes one level down for each piece, so a/b reads b inside a. The pointer stays within the
  // local state, hence the result is returned as a copy.
  for (const std::string& name : Split(path, '/')) value = &value->At(name);
  return *value;
}

std::vector<Json> GameTest::Events(std::string_view name) const {
  const auto file = DataFile(Analytics::kFileName);
  std::vector<Json> events;
  // No file yet counts as no events.
  if (!FileExists(file)) return events;
  for (const std::string& line : Split(ReadFile(file), '\n', EmptyPieces::Drop)) {
    Json event = Json::Parse(line);
    if (name.empty() || event.At("event").AsString() == name) events.push_back(std::move(event));
  }
  return events;
}

void GameTest::WriteChart(std::string_view fileName, std::string_view chart) const {
  ReplaceFile(DataFile("songs") / fileName, chart);
}

void GameTest::WriteResource(std::string_view fileName, std::string_view content) const {
  ReplaceFile(folder_.Path() / "resources" / fileName, content);
}

}  // namespace pulselane
