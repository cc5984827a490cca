#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "base/Event.h"
#include "base/reflection/TypeRegistry.h"
#include "engine/host/Host.h"

namespace pulselane {

/// The kind of device that the application reports running on.
enum class Platform {
  MacEditor = 0,
  Mac = 1,
  Windows = 2,
  WindowsEditor = 7,
  Ios = 8,
  Android = 11,
  Linux = 13,
  LinuxEditor = 16,
};

/// The places in the frame where the engine's systems work, in order. `Application::Step` shows what lies between.
enum class FramePhase { Input, UiEvents, Loads, Tweens, Animation, Layout, ImmediateUi, EndOfFrame };

/// Why the application is paused. It resumes when no reason is left.
enum class PauseReason { Background, Advertising };

/// What a program decides about its application.
struct ApplicationSettings {
  /// Added after the engine's own, and started in this order.
  std::vector<Module> Modules;
  /// Where everything that is stored goes. By default "pulselane" in the XDG data directory.
  std::filesystem::path DataFolder;
  /// Searched before the built-in resource folders.
  std::vector<std::filesystem::path> ExtraResourceFolders;
  /// By default the one that the build made.
  std::filesystem::path StreamingFolder;
  Platform ReportedPlatform = Platform::Linux;
  /// By default each run differs.
  std::optional<std::uint64_t> Seed;
};

/// The running program: it owns the host, runs the frames and, when it is destroyed, ends everything in order. There
/// is one at a time, and the thread that makes it is the main thread.
class Application {
 public:
  Application(std::unique_ptr<Host> host, ApplicationSettings settings);
  ~Application();

  /// Throws `InvalidOperationError` when there is none.
  static Application& Get();

  /// Runs frames until `Quit`.
  void Run();

  /// Runs one frame. While the application is paused frames go on, but no game time passes in them.
  void Step();

  /// Makes this frame the last. Any thread may call it.
  void Quit() { quitRequested_ = true; }
  bool IsQuitRequested() const { return quitRequested_; }

  /// False once the application has begun to end.
  bool IsPlaying() const { return playing_; }

  bool IsPaused() const { return pauseReasons_ != 0; }
  void SetPaused(PauseReason reason, bool paused);
  bool IsFocused() const { return focused_; }
  void SetFocused(bool focused);

  /// Held while the frames drawn are watched by no one, as in a pause or on a screen that waits for a tap; the
  /// application's own pause counts as such a time. Only then is the heap trimmed of what loads left, as a trim holds
  /// the allocator's lock for tens of milliseconds, which every thread that allocates then waits for. The frames are
  /// watched again once no token is left. Main thread only; a token may outlive the application.
  class UnwatchedFrames {
   public:
    UnwatchedFrames(UnwatchedFrames&&) noexcept = default;
    UnwatchedFrames& operator=(UnwatchedFrames&&) noexcept = default;
    ~UnwatchedFrames() {
      if (holders_) --*holders_;
    }

   private:
    friend class Application;
    explicit UnwatchedFrames(std::shared_ptr<int> holders) : holders_(std::move(holders)) { ++*holders_; }

    std::shared_ptr<int> holders_;
  };
  [[nodiscard]] UnwatchedFrames LeaveFramesUnwatched() { return UnwatchedFrames(unwatchedHolders_); }

  /// For the engine's systems; raised after the behaviours' hooks, so that it sees what they did.
  Event<bool> PauseChanged;
  Event<> Quitting;

  /// Calls `work` in that phase of every frame. Its failure is logged and the frame goes on.
  Subscription Subscribe(FramePhase phase, std::function<void()> work);

  /// Has `work` run on the main thread, among the finished loads of the next frame that begins. Any thread may call
  /// it. What is still waiting at the end is dropped.
  void Post(std::function<void()> work);

  /// Whether a load, a request, a pool job or posted work is under way.
  bool IsBusy() const;

  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  double Uptime() const { return host_->Now() - startedAt_; }
  Host& GetHost() const { return *host_; }
  Vector2 ScreenSize() const { return host_->ScreenSize(); }
  Platform GetPlatform() const { return settings_.ReportedPlatform; }

  /// It may not exist yet.
  const std::filesystem::path& DataFolder() const { return settings_.DataFolder; }
  const std::filesystem::path& StreamingFolder() const { return settings_.StreamingFolder; }
  /// In the order in which they are searched.
  std::vector<std::filesystem::path> ResourceFolders() const;
  /// All that the build put beside the programs.
  static std::filesystem::path ContentFolder();
  /// Where the data goes when the settings name no folder: `$XDG_DATA_HOME/pulselane`, or under `~/.local/share`.
  static std::filesystem::path DefaultDataFolder();

 private:
  void StartModules();
  void RunPhase(FramePhase phase) const;
  void TakePosted();
  void RunPosted();
  void GiveBackWhatLoadsLeft();
  void TrimWhenAsked(std::stop_token stop);
  void End();

  static inline Application* current_ = nullptr;

  std::unique_ptr<Host> host_;
  ApplicationSettings settings_;
  std::thread::id mainThread_ = std::this_thread::get_id();
  double startedAt_;
  std::array<Event<>, static_cast<std::size_t>(FramePhase::EndOfFrame) + 1> phases_;

  mutable std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> dueThisFrame_;

  std::atomic<bool> quitRequested_ = false;
  std::atomic<bool> playing_ = true;
  unsigned pauseReasons_ = 0;
  bool focused_ = true;
  std::shared_ptr<int> unwatchedHolders_ = std::make_shared<int>(0);
  bool loadedSinceTrim_ = true;  // the start-up is the first load
  // The trims run on a thread of their own, one at a time, each when the main thread asks for one.
  std::atomic<bool> isTrimming_ = false;
  std::mutex trimMutex_;
  std::condition_variable_any trimAsked_;
  bool trimWanted_ = false;
  std::jthread trimming_;
};

}  // namespace pulselane
