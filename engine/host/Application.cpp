#include "engine/host/Application.h"

#include <csignal>
#include <random>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/Global.h"
#include "base/System.h"
#include "base/async/Continuation.h"
#include "base/async/ThreadPool.h"
#include "base/files/Files.h"
#include "engine/EngineModule.h"
#include "engine/host/AsyncOperation.h"
#include "engine/host/Clock.h"
#include "engine/host/Random.h"
#include "engine/host/RoutineRunner.h"
#include "engine/scene/BehaviourList.h"
#include "engine/scene/Scene.h"

namespace pulselane {
namespace {

ApplicationSettings WithDefaults(ApplicationSettings settings) {
  if (settings.DataFolder.empty()) settings.DataFolder = Application::DefaultDataFolder();
  settings.DataFolder = std::filesystem::absolute(settings.DataFolder);
  if (settings.StreamingFolder.empty()) settings.StreamingFolder = Application::ContentFolder() / "streaming";
  settings.Modules.insert(settings.Modules.begin(), EngineModule());
  return settings;
}

}  // namespace

std::filesystem::path Application::DefaultDataFolder() {
  const std::filesystem::path home = EnvironmentVariable("HOME");
  const std::filesystem::path dataHome = EnvironmentVariable("XDG_DATA_HOME");
  return (dataHome.is_absolute() ? dataHome : home / ".local/share") / "pulselane";
}

Application::Application(std::unique_ptr<Host> host, ApplicationSettings settings)
    : host_(std::move(host)), settings_(WithDefaults(std::move(settings))), startedAt_(host_->Now()) {
  if (current_) throw InvalidOperationError("An application is running already.");
  current_ = this;
  // Under a limit of the file size a write would end the program; ignored, it fails with EFBIG, as a full disk's does,
  // and every writer handles that.
  std::signal(SIGXFSZ, SIG_IGN);

  // Made first, so that they outlive every slot that may use them as it goes.
  TypeRegistry::Get();
  ThreadPool::Get();
  Clock::Get();
  BehaviourList::Get();
  RoutineRunner::Get();
  Scene::Get();
  Random::Seed(settings_.Seed ? *settings_.Seed : std::random_device()());

  try {
    StartModules();
  } catch (...) {
    End();
    throw;
  }
}

Application::~Application() { End(); }

Application& Application::Get() {
  if (!current_) throw InvalidOperationError("No application is running.");
  return *current_;
}

void Application::StartModules() {
  for (const Module& module : settings_.Modules) TypeRegistry::Get().Add(module);
  for (const Module& module : settings_.Modules) {
    if (module.Start) module.Start();
  }
}

void Application::Run() {
  while (!quitRequested_) Step();
}

void Application::Step() {
  Clock& clock = Clock::Get();
  BehaviourList& behaviours = BehaviourList::Get();

  host_->PollEvents(*this);
  clock.BeginFrame();
  TakePosted();

  RunPhase(FramePhase::Input);
  RunPhase(FramePhase::UiEvents);
  while (clock.TakeFixedStep()) behaviours.FixedUpdate();
  behaviours.StartNew();
  behaviours.Update();
  RunPhase(FramePhase::Loads);
  RunPosted();
  RoutineRunner::Get().Step();
  RunPhase(FramePhase::Tweens);
  RunPhase(FramePhase::Animation);
  behaviours.LateUpdate();
  RunPhase(FramePhase::Layout);
  RunPhase(FramePhase::ImmediateUi);
  behaviours.ImmediateUi();
  host_->Present();

  Scene::Get().EndFrame();
  behaviours.Compact();
  RunPhase(FramePhase::EndOfFrame);
  GiveBackWhatLoadsLeft();
}

// Loads decode pictures, sound and documents, and free most of that once they are done; freed small blocks stay paged
// in until the heap is trimmed. That happens once all background work has ended, in frames that nobody watches, on a
// thread of its own, so that it is not taken for a load. A load during a trim gets a trim of its own after it.
void Application::GiveBackWhatLoadsLeft() {
  if (IsBusy()) {
    loadedSinceTrim_ = true;
    return;
  }
  if (!loadedSinceTrim_ || isTrimming_ || !(*unwatchedHolders_ > 0 || IsPaused())) return;
  loadedSinceTrim_ = false;
  isTrimming_ = true;
  if (!trimming_.joinable()) trimming_ = std::jthread([this](std::stop_token stop) { TrimWhenAsked(stop); });
  {
    const std::lock_guard lock(trimMutex_);
    trimWanted_ = true;
  }
  trimAsked_.notify_one();
}

void Application::TrimWhenAsked(std::stop_token stop) {
  std::unique_lock lock(trimMutex_);
  while (trimAsked_.wait(lock, stop, [this] { return trimWanted_; })) {
    trimWanted_ = false;
    lock.unlock();
    host_->TrimHeap();
    isTrimming_ = false;
    lock.lock();
  }
}

void Application::SetPaused(PauseReason reason, bool paused) {
  const bool wasPaused = IsPaused();
  const unsigned bit = 1u << static_cast<unsigned>(reason);
  pauseReasons_ = paused ? pauseReasons_ | bit : pauseReasons_ & ~bit;
  if (IsPaused() == wasPaused) return;
  Clock::Get().SetPaused(paused);
  BehaviourList::Get().Pause(paused);
  Debug::GuardEach(PauseChanged, paused);
}

void Application::SetFocused(bool focused) {
  if (std::exchange(focused_, focused) != focused) BehaviourList::Get().Focus(focused);
}

Subscription Application::Subscribe(FramePhase phase, std::function<void()> work) {
  return phases_[static_cast<std::size_t>(phase)].Add(std::move(work));
}

void Application::RunPhase(FramePhase phase) const { Debug::GuardEach(phases_[static_cast<std::size_t>(phase)]); }

void Application::Post(std::function<void()> work) {
  const std::scoped_lock lock(postedMutex_);
  posted_.push_back(std::move(work));
}

void Application::TakePosted() {
  const std::scoped_lock lock(postedMutex_);
  dueThisFrame_.swap(posted_);
}

void Application::RunPosted() {
  for (const auto& work : dueThisFrame_) Debug::Guard(work);
  dueThisFrame_.clear();
}

bool Application::IsBusy() const {
  // In this order: a job posts before it ends.
  if (AsyncOperation::AnyPending() || !ThreadPool::Get().IsIdle()) return true;
  const std::scoped_lock lock(postedMutex_);
  return !posted_.empty();
}

std::filesystem::path Application::ContentFolder() { return ExecutableFolder().parent_path() / "content"; }

std::vector<std::filesystem::path> Application::ResourceFolders() const {
  auto folders = settings_.ExtraResourceFolders;
  folders.push_back(ContentFolder() / "resources");
  folders.push_back(ContentFolder() / "generated");
  return folders;
}

// First everyone is told, then the other threads end, and only then is anything that they could touch freed.
void Application::End() {
  BehaviourList::Get().Quit();
  Debug::GuardEach(Quitting);
  playing_ = false;
  ThreadPool::Get().Shutdown();
  if (trimming_.joinable()) {
    trimming_.request_stop();
    trimming_.join();
  }

  const auto dropPendingWork = [this] {
    TakePosted();
    dueThisFrame_.clear();
    RoutineRunner::Get().Clear();
    Continuation::AbandonAll();
  };
  dropPendingWork();
  Scene::Get().Clear();
  dropPendingWork();  // what the destruction hooks started
  DestroyGlobals();
  posted_.clear();
  DestroyGlobals();  // those that the last destructors revived
  current_ = nullptr;
}

}  // namespace pulselane
