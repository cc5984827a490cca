/*
 * Runs an application on a headless host whose clock moves by hand: each step advances the host by
 * one frame's length and then steps the application. The other waits are built from that single
 * step, so frame count and stepped time stay in line. The constructor puts a temporary resource
 * folder at the head of the search list, and the template helpers look keys up through the same
 * resource system.
 */
#include "tests/support/HeadlessApp.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "base/Error.h"
#include "base/files/Files.h"
#include "engine/assets/Resources.h"
#include "framework/FrameworkModule.h"

namespace pulselane {
HeadlessApp::HeadlessApp(ApplicationSettings settings) {
  settings.Modules.insert(settings.Modules.begin(), FrameworkModule());
  settings.ExtraResourceFolders.insert(settings.ExtraResourceFolders.begin(), folder_ / "resources");
  if (settings.DataFolder.empty()) settings.DataFolder = folder_ / "data";
  if (!settings.Seed) settings.Seed = 1;
  auto host = std::make_unique<HeadlessHost>();
  // The application takes ownership of the host two lines down, so the raw pointer is taken first.
  // It is valid only while the application lives, so nothing may step after `End`.
  host_ = host.get();
  application_ = std::make_unique<Application>(std::move(host), std::move(settings));
}

void HeadlessApp::Step(int frames, double frameSeconds) {
  for (int frame = 0; frame < frames; ++frame) {
    host_->Advance(frameSeconds);
    application_->Step();
  }
}

// Rounds to whole frames: 0.5 seconds give 30 steps, while 0.02 seconds are 1.2 frames and give
// one.
void HeadlessApp::StepSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

bool HeadlessApp::StepUntil(const std::function<bool()>& condition, double timeout) {
  using Seconds = std::chrono::duration<double>;
  const auto realDeadline = std::chrono::steady_clock::now() + Seconds(timeout);
  const double steppedDeadline = host_->Now() + timeout;
  // The condition is tested before the first step, so one that already holds costs no frame.
  while (!condition()) {
    const bool late = host_->Now() > steppedDeadline;
    if (late && std::chrono::steady_clock::now() > realDeadline) return false;
    // Once late, only another thread can still bring the condition about.
    if (late || application_->IsBusy()) std::this_thread::sleep_for(Seconds(kFrame));
    Step();
  }
  return true;
}

void HeadlessApp::WriteResource(std::string_view fileName, std::string_view content) const {
  ReplaceFile(folder_ / "resources" / fileName, content);
}

Handle<SceneObject> HeadlessApp::Instantiate(const std::string& key, const Handle<Transform>& parent) const {
  const auto original = Resources::Load<Template>(key);
  if (!original) throw FileNotFoundError("There is no template " + key);
  return original->Instantiate(parent);
}

}  // namespace pulselane
