/*
 * Drives the game with weighted random moves and checks in between that it is still healthy. Run
 * repeats MakeMove and CheckForErrors, and now and then lets the game settle, compares its screen
 * with a fixed list and looks for a way back to the menu. All choices come from one random
 * generator, so adding, removing or reordering a draw changes everything that follows for a given
 * seed. Moves are noted before they are made, and a failure throws with the latest notes and the
 * game's state.
 */
#include "tools/playtest/Monkey.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "engine/host/Clock.h"
#include "tools/playtest/Bot.h"
#include "tools/playtest/Snapshot.h"

namespace pulselane {
namespace {

constexpr std::size_t kRememberedMoves = 25;
constexpr int kMovesPerScreenCheck = 15;
constexpr int kScreenChecksPerWayOut = 4;
/// Far more than any wait takes, so that a loaded machine is no fault.
constexpr double kPatienceSeconds = 120;
constexpr int kQuietFrames = 5;
constexpr double kCountdownSeconds = 4;
// Three times the driver's usual frame, so the 4000 frames that PlayOn may draw cover 200 seconds
// of game time.
constexpr double kHurriedFrameMs = 50;

/// The controls that lead towards the menu, the most direct first.
constexpr std::array<std::string_view, 4> kWaysOut{"BtnConfirm", "BackBtn", "PauseBtn", "BtnGuide"};
/// The controls that set a song going.
constexpr std::array<std::string_view, 3> kWaysOn{"ResumeBtn", "BtnGuide", "CloseHintBtn"};

/// Everything that the game may show when it is at rest: the domain, the run's state and the windows.
constexpr std::string_view kSoundScreens[] = {
    "MainScene/: Window_Main Window_TopInfo",
    "MainScene/: Window_Main Window_AdjustSongDelay Window_TopInfo",
    "Sensitivity/Prepare: Window_Sensitivity",
    "Sensitivity/NormalTime: Window_Sensitivity",
    "Sensitivity/DropTime: Window_Sensitivity",
    "Sensitivity/Pause: Window_Sensitivity",
    "Game/Prepare: Window_Game",
    "Game/NormalTime: Window_Game",
    "Game/DropTime: Window_Game",
    "Game/Pause: Window_Game Window_Pause",
    "Game/Pause: Window_Game Window_Countdown",
    "Game/Pause: Window_Game Window_Resurgence",
    "Game/Pause: Window_Over",
    "Game/End: Window_Over",
};

/// Empty when there is no run.
std::string RunState() {
  const Json run = Snapshot::Run();
  return run.IsNull() ? "" : run.At("state").AsString();
}

bool IsPlaying() {
  const std::string state = RunState();
  return state == "NormalTime" || state == "DropTime";
}

}  // namespace

Json Monkey::Run(std::uint64_t frames) {
  const auto first = Clock::FrameCount();
  // Frames are counted by the game's clock, whichever method ran them. A move is not cut short, so
  // the total can exceed the request.
  while (static_cast<std::uint64_t>(Clock::FrameCount() - first) < frames) {
    MakeMove();
    CheckForErrors();
    // One move in 15 on average leads to a screen check, and one check in 4 to the menu, which
    // makes about one return in 60 moves.
    if (Between(1, kMovesPerScreenCheck) > 1) continue;
    CheckScreen();
    if (Between(1, kScreenChecksPerWayOut) == 1) FindWayToMenu();
  }
  // The closing checks do not depend on a draw, so even a short run ends with a full check.
  CheckScreen();
  FindWayToMenu();
  CheckForErrors();

  Json::Object presses;
  for (const auto& [control, count] : presses_) presses.emplace(control, count);
  return Json::Object{{"frames", Clock::FrameCount() - first}, {"presses", std::move(presses)}};
}

void Monkey::MakeMove() {
  static constexpr std::pair<void (Monkey::*)(), int> kMovesAndPercentages[] = {
      {&Monkey::TapControl, 45}, {&Monkey::TapAnywhere, 10}, {&Monkey::Drag, 10}, {&Monkey::PressKey, 3},
      {&Monkey::SwitchAway, 6},  {&Monkey::Stall, 6},        {&Monkey::Wait, 14}, {&Monkey::PlayOn, 6}};
  // A draw of 50 becomes 5 after TapControl's 45 and -5 after TapAnywhere's 10, so TapAnywhere is
  // chosen. The percentages have to add up to 100; with less, the highest draws would make no
  // move.
  int draw = Between(1, 100);
  for (const auto& [move, percentage] : kMovesAndPercentages) {
    draw -= percentage;
    if (draw <= 0) return (this->*move)();
  }
}

void Monkey::TapControl() {
  const std::vector<Driver::Control> controls = driver_.Controls();
  // With nothing to press, a frame still runs, so the game can get on to a screen that has
  // controls.
  if (controls.empty()) return driver_.Step();
  const Driver::Control& control = controls[Between(0, static_cast<int>(controls.size()) - 1)];
  Note("tap " + control.Name);
  // Only these presses are reported; taps at random places and those made by TapUntil are not
  // counted.
  ++presses_[control.Name];
  Tap(control.Centre);
}

void Monkey::TapAnywhere() {
  const Vector2 position = Anywhere();
  Note(fmt::format("tap at {}, {}", position.x, position.y));
  Tap(position);
}

void Monkey::Drag() {
  const Vector2 from = Anywhere();
  const Vector2 to = Anywhere();
  const int frames = MostlyFew(40);
  Note(fmt::format("drag from {}, {} to {}, {} in {} frames", from.x, from.y, to.x, to.y, frames));
  for (int frame = 0; frame <= frames; ++frame) {
    // MostlyFew gives at least 1, so the division is sound. The loop includes both ends: 4 frames
    // of drag feed 5 positions, at 0, 0.25, 0.5, 0.75 and 1.
    driver_.SetPointer(glm::mix(from, to, static_cast<float>(frame) / static_cast<float>(frames)), true);
    driver_.Step();
  }
  // Sometimes the finger stays down through the next move.
  driver_.SetPointer(to, Between(1, 4) == 1);
}

void Monkey::PressKey() {
  static constexpr std::array kKeys{"Escape", "Return", "Space", "Tab", "Backspace", "Left", "Up", "A"};
  const std::string key = kKeys[Between(0, kKeys.size() - 1)];
  Note("key " + key);
  driver_.PressKey(key);
  driver_.Step();
}

void Monkey::SwitchAway() {
  // Taking 1 off gives 0 to 29 frames, so the game may also be sent away and brought back with no
  // frame in between.
  const int frames = MostlyFew(30) - 1;
  Note(fmt::format("background for {} frames", frames));
  driver_.SetPaused(true);
  driver_.Step(frames);
  if (Between(1, 4) == 1) TapControl();
  driver_.SetPaused(false);
}

// Lengths are multiples of 20 ms, up to 300 ms while something loads and up to 20 seconds
// otherwise.
void Monkey::Stall() {
  // A frame takes its length in real time while something loads.
  const int milliseconds = 20 * MostlyFew(Application::Get().IsBusy() ? 15 : 1000);
  Note(fmt::format("a frame of {} ms", milliseconds));
  driver_.Step(1, milliseconds);
}

void Monkey::Wait() {
  const int frames = MostlyFew(500);
  Note(fmt::format("wait {} frames", frames));
  driver_.Step(frames);
}

// Random taps pause a song long before it is won or lost, so this is what reaches the revive offer and the result.
void Monkey::PlayOn() {
  if (RunState().empty() || !TapUntil(kWaysOn, IsPlaying, kCountdownSeconds)) return;
  const bool well = Between(0, 1) == 1;
  const int frames = Between(1, 4000);
  Note(fmt::format("play {} for up to {} frames", well ? "well" : "badly", frames));
  // A new Bot may start in the middle of a song: on its first search it skips the notes that are
  // already behind.
  if (well) return Bot(driver_).Play(frames, kHurriedFrameMs);
  for (int frame = 0; frame < frames && IsPlaying(); ++frame) driver_.Step(1, kHurriedFrameMs);
}

void Monkey::CheckForErrors() const {
  // The driver counts from its construction and does not reset, so an error logged before Run
  // fails the first check.
  if (driver_.State().At("errors").AsInt() > 0) Fail("An error was logged.");
  if (driver_.HasQuit()) Fail("The game has quit.");
}

void Monkey::CheckScreen() {
  Note("rest");
  driver_.SetPointer({}, false);
  int quietFrames = 0;
  const auto isAtRest = [&] {
    const Application& application = Application::Get();
    // An empty list of windows counts as waiting, since the screen could not be judged without
    // one.
    const bool isWaiting = application.IsBusy() || application.IsPaused() || driver_.Find("Window_Await") ||
                           driver_.Find("Window_Loading") || Windows().empty();
    quietFrames = isWaiting ? 0 : quietFrames + 1;
    return quietFrames > kQuietFrames;
  };
  if (!driver_.StepUntil(isAtRest, kPatienceSeconds)) Fail("The game keeps the player waiting.");

  // Gives, for example, "Game/Pause: Window_Game Window_Pause", or nothing after the slash when
  // there is no run. The match is exact, including the order of the windows, so a new window or a
  // new order needs its own entry in kSoundScreens.
  const std::string screen =
      fmt::format("{}/{}: {}", Snapshot::Domain().AsString(), RunState(), fmt::join(Windows(), " "));
  if (std::ranges::count(kSoundScreens, screen) == 0) Fail(fmt::format("The screen makes no sense: {}.", screen));
}

void Monkey::FindWayToMenu() {
  Note("make for the menu");
  // The menu counts as reached when a press would land on SetBtn, so a menu with something over
  // that button does not.
  const auto isInMenu = [&] { return std::ranges::count(driver_.Controls(), "SetBtn", &Driver::Control::Name) > 0; };
  if (!TapUntil(kWaysOut, isInMenu, kPatienceSeconds)) Fail("No way leads to the menu.");
}

bool Monkey::TapUntil(std::span<const std::string_view> names, const std::function<bool()>& goal, double seconds) {
  const auto tapOnce = [&] {
    if (goal()) return true;
    const std::vector<Driver::Control> controls = driver_.Controls();
    // The search goes through the names first, so their order decides and not that of the
    // controls: with BackBtn and PauseBtn both in reach, BackBtn is tapped.
    const auto name = std::ranges::find_first_of(names, controls, {}, {}, &Driver::Control::Name);
    if (name != names.end()) Tap(std::ranges::find(controls, *name, &Driver::Control::Name)->Centre);
    return false;
  };
  // Each tap runs 2 to 5 frames of its own, which the time limit does not count.
  return driver_.StepUntil(tapOnce, seconds);
}

std::vector<std::string> Monkey::Windows() const {
  const Json state = driver_.State();
  std::vector<std::string> names;
  for (const Json& name : state.At("windows").AsArray()) names.push_back(name.AsString());
  // A toast may lie over any screen, and would otherwise keep it from matching the list.
  std::erase(names, "Toast");
  return names;
}

void Monkey::Tap(Vector2 position) {
  driver_.SetPointer(position, true);
  driver_.Step(MostlyFew(4));
  driver_.SetPointer(position, false);
  driver_.Step();
}

void Monkey::Note(std::string_view move) {
  // Dropping the oldest note first keeps the list at 25.
  if (lastMoves_.size() == kRememberedMoves) lastMoves_.pop_front();
  lastMoves_.push_back(fmt::format("  frame {}, over {}: {}", Clock::FrameCount(), fmt::join(Windows(), " "), move));
}

void Monkey::Fail(std::string_view fault) const {
  throw Error(fmt::format("{}\nThe state is {}\nThe last moves were:\n{}", fault, driver_.State().Write(),
                          fmt::join(lastMoves_, "\n")));
}

int Monkey::Between(int least, int most) { return std::uniform_int_distribution(least, most)(random_); }

int Monkey::MostlyFew(int most) {
  // The exponent lies from 0 up to but not including 1, so the power runs from 1 to just below
  // most + 1 and is cut down to a whole number. For 1000, an exponent of 0.5 gives 31, so about
  // half of the draws are 31 or less.
  return static_cast<int>(std::pow(most + 1, std::uniform_real_distribution()(random_)));
}

Vector2 Monkey::Anywhere() {
  constexpr int kMargin = 20;
  const glm::ivec2 screen = Application::Get().ScreenSize();
  return {Between(-kMargin, screen.x + kMargin), Between(-kMargin, screen.y + kMargin)};
}

}  // namespace pulselane
