/*
 * Owns the application and runs it frame by frame, turning paths and simple gestures into input
 * and reading the scene back as JSON. Pointer changes are only stored; StepOnce feeds them to the
 * game, moves the clock if the host is a headless one, and then steps the application. The waiting
 * methods are all built on StepUntil, which keeps running frames until a condition holds. Paths
 * are resolved from the UI root one segment at a time, and a tap first checks that the press would
 * reach its object.
 */
#include "tools/playtest/Driver.h"

#include <thread>

#include <SDL_keyboard.h>
#include <fmt/format.h>

#include "base/Debug.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "engine/host/Clock.h"
#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/pictures/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "game/startup/RunDomains.h"
#include "tools/playtest/Snapshot.h"

namespace pulselane {
namespace {

using RealClock = std::chrono::steady_clock;

Handle<Transform> UiRoot() {
  const auto root = Scene::Get().Find("UIRoot");
  return root ? root->GetTransform() : nullptr;
}

// For "#2" the counter reads 2, 1 and 0 at the first three active children, and the third is
// returned. An inactive child fails the first test and leaves the counter alone. A lookup by name
// finds inactive children too, which lets callers ask whether an object is hidden.
Handle<Transform> ChildOf(const Transform& parent, std::string_view segment) {
  auto place = segment.starts_with('#') ? TryParseNumber<int>(segment.substr(1)) : std::nullopt;
  for (Transform* child : parent.Children()) {
    if (place ? child->Owner().ActiveSelf() && (*place)-- == 0 : child->Name() == segment) return child;
  }
  return nullptr;
}

Vector2 CentreOf(const SceneObject& object) {
  RectTransform* rect = object.GetTransform()->AsRect();
  if (!rect) return object.GetTransform()->Position();
  // Corners 0 and 2 lie opposite each other, so their mean is the centre even when the rectangle
  // is rotated.
  const auto corners = rect->WorldCorners();
  return (corners[0] + corners[2]) / 2.0f;
}

/// A press on a control's caption lands on the control, and that counts.
bool PressReaches(Vector2 position, const SceneObject& object) {
  if (EventSystem::Get().Reaches(position, object)) return true;
  const auto control = object.GetComponentInParent<Selectable>();
  return control && EventSystem::Get().HitTest(position) == control->GetSceneObject();
}

}  // namespace

// The log listener is in place before the application is built, so errors logged during startup
// count as well.
Driver::Driver(const GameOptions& options, const std::function<void(ApplicationSettings&)>& adjust,
               std::unique_ptr<Host> host)
    : log_(Debug::Listen([this](LogLevel level, std::string_view) { errors_ += level == LogLevel::Error; })) {
  ApplicationSettings settings = SettingsFor(options);
  if (adjust) adjust(settings);
  if (!host) host = std::make_unique<HeadlessHost>();
  // The pointer is taken before the host moves into the application, which owns it from then on.
  // It is null for a host of another kind, and StepOnce then leaves the clock alone.
  steppedHost_ = dynamic_cast<HeadlessHost*>(host.get());
  application_ = std::make_unique<Application>(std::move(host), std::move(settings));
  StartGame(options);
  lastFrameAt_ = RealClock::now();
}

// Members go in reverse order of declaration: the application quits while the log subscription and
// the error counter still exist.
Driver::~Driver() = default;

void Driver::Step(int frames, double frameMs) {
  if (frames < 0 || frameMs < 0) throw ArgumentOutOfRangeError("Time cannot run backwards.");
  for (int frame = 0; frame < frames && !HasQuit(); ++frame) StepOnce(frameMs);
}

void Driver::StepOnce(double frameMs) {
  Input::Get().FeedPointer(pointerPosition_, pointerDown_);
  if (steppedHost_) AdvanceClock(frameMs);
  application_->Step();
}

void Driver::AdvanceClock(double frameMs) {
  // Background work needs real time, so frames wait for it only while there is some; otherwise
  // they run as fast as they can. The wait counts from the previous frame: if 10 ms of a 16.7 ms
  // frame have already passed, it sleeps for about 6.7 ms.
  if (application_->IsBusy()) {
    std::this_thread::sleep_until(lastFrameAt_ + std::chrono::duration<double, std::milli>(frameMs));
  }
  lastFrameAt_ = RealClock::now();
  steppedHost_->Advance(frameMs / 1000);
}

bool Driver::StepUntil(const std::function<bool()>& condition, double seconds) {
  // The condition is tested once before each frame, so one that already holds costs no frame. The
  // limit counts nominal frame time, not real time: one second is about 60 frames. It also
  // advances after the game has quit, when Step does nothing, so the loop still ends.
  for (double elapsedMs = 0; !condition(); elapsedMs += kFrameMs) {
    if (elapsedMs > seconds * 1000) return false;
    Step();
  }
  return true;
}

void Driver::Await(const std::function<bool()>& condition, std::string_view what, double seconds) {
  if (StepUntil(condition, seconds)) return;
  throw TimeoutError(fmt::format("Waited in vain for {}. The state is {}", what, State().Write()));
}

void Driver::AwaitIdle() {
  int quietFrames = 0;
  const auto hasSettled = [&] {
    // This counts frames only because StepUntil calls the condition once per frame. Six idle
    // checks in a row are needed, since one piece of work may start another a frame later.
    quietFrames = application_->IsBusy() ? 0 : quietFrames + 1;
    return quietFrames > 5;
  };
  Await(hasSettled, "the background work to end");
}

void Driver::AwaitHint() {
  Await([this] { return IsHintUp(); }, "the start hint");
  // Work that is still running can bring the waiting overlay up after the first wait, so the hint
  // is awaited again once the game is idle.
  AwaitIdle();
  Await([this] { return IsHintUp(); }, "the waiting overlay to close");
}

// The hint object itself is not looked at, so this can still be true once the song is running.
bool Driver::IsHintUp() const {
  return IsCurrentDomain(DomainEnum::Game) && !GameDomain::IsBuilding() && !Find("Window_Await");
}

void Driver::StartSong() {
  const auto guide = Require("Window_Game/Guide");
  if (guide->ActiveInHierarchy()) Tap("Window_Game/Guide/BtnGuide");
  // The guide's button waits to see whether a second click follows.
  Await([&] { return !guide->ActiveInHierarchy(); }, "the guide to close");
  Tap("Window_Game/HandleHint/CloseHintBtn");
}

void Driver::SetPointer(Vector2 position, bool down) {
  pointerPosition_ = position;
  pointerDown_ = down;
}

void Driver::Tap(std::string_view path) {
  const auto object = Require(path);
  if (!object->ActiveInHierarchy()) throw InvalidOperationError(fmt::format("{} is hidden.", path));
  const Vector2 centre = CentreOf(*object);
  if (!PressReaches(centre, *object)) {
    const auto cover = EventSystem::Get().HitTest(centre);
    throw InvalidOperationError(cover ? fmt::format("{} is covered by {}.", path, cover->Name())
                                      : fmt::format("{} is hidden, or does not catch the pointer.", path));
  }
  // A finger that is still down has to be lifted before it can press.
  pointerDown_ = false;
  // The extra frame lets the game see the release; without it the press below would only continue
  // the old one.
  if (Input::Get().PrimaryPointer().Held) Step();
  // Press and release need a frame each, because a step feeds only the last position and state
  // that were set.
  for (const bool down : {true, false}) {
    SetPointer(centre, down);
    Step();
  }
}

void Driver::PressKey(std::string_view name) {
  const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
  if (key == SDLK_UNKNOWN) throw ArgumentError(fmt::format("There is no key \"{}\".", name));
  // SDL finds names in any case, and asking it for the name again gives its own spelling: "escape"
  // is fed as "Escape".
  Input::Get().FeedKeyStroke(SDL_GetKeyName(key));
}

void Driver::Type(std::string_view text) { Input::Get().FeedText(text); }

void Driver::SetPaused(bool paused) {
  application_->SetFocused(!paused);
  application_->SetPaused(PauseReason::Background, paused);
}

Handle<SceneObject> Driver::Find(std::string_view path) const {
  Handle<Transform> found = UiRoot();
  for (const std::string& segment : Split(path, '/')) {
    // After a segment that is not found, the rest are skipped and the result is empty, as it is
    // without a UI root.
    if (found) found = ChildOf(*found, segment);
  }
  return found ? found->GetSceneObject() : nullptr;
}

Handle<SceneObject> Driver::Require(std::string_view path) const {
  if (auto object = Find(path)) return object;
  throw KeyNotFoundError(fmt::format("There is no object {}.", path));
}

std::vector<Driver::Control> Driver::Controls() const {
  std::vector<Control> controls;
  for (const auto& control : UiRoot()->Owner().GetComponentsInChildren<Selectable>()) {
    const SceneObject& object = *control->GetSceneObject();
    const Vector2 centre = CentreOf(object);
    // Only the centre is tried, so a control whose centre is covered is left out even if its edge
    // could be pressed.
    if (PressReaches(centre, object)) controls.push_back({object.Name(), centre});
  }
  return controls;
}

Json Driver::Get(std::string_view path) const {
  const auto object = Require(path);
  Json answer = Json::Object{{"active", object->ActiveInHierarchy()}};
  if (const auto label = object->GetComponent<TextGraphic>()) answer.Set("text", label->Text());
  if (const auto input = object->GetComponent<TextInput>()) answer.Set("text", input->Text());
  if (const auto image = object->GetComponent<Image>(); image && image->Fill != FillMethod::None) {
    answer.Set("fill", Snapshot::Number(image->FillAmount()));
  }
  return answer;
}

Json Driver::State() const {
  Json::Array windows;
  // Without a UI root the list of windows stays empty, so a failed wait can report the state at
  // such a moment too.
  if (const auto root = UiRoot()) {
    for (const Transform* window : root->Children()) windows.emplace_back(window->Name());
  }
  return Json::Object{{"frame", Clock::FrameCount()},
                      {"domain", Snapshot::Domain()},
                      {"windows", std::move(windows)},
                      {"objects", static_cast<int>(Scene::Get().ObjectCount())},
                      {"errors", errors_.load()},
                      {"songs", Snapshot::Songs()},
                      {"profile", Snapshot::Profile()},
                      {"run", Snapshot::Run()},
                      {"quit", HasQuit()}};
}

void Driver::Shot(const std::filesystem::path& file) const { Renderer::Get().Screenshot()->SavePng(file); }

}  // namespace pulselane
