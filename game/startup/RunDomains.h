#pragma once

#include <memory>

#include "game/startup/Domains.h"

namespace pulselane {

class GameCtrl;
struct EnterGameConfig;

/// Kept on purpose: one implementation for both domains that own a run, whose protected steps are its own.
/// Base of the domains that own a run: entering builds it and leaving disposes it, at whatever stage it is. A run that
/// cannot be built is logged, and leads to the main menu with a toast.
class RunDomain : public DomainBase {
 public:
  bool IsLoad() const override { return isLoad_; }
  void BeginExit() override;

 protected:
  /// Registers a new run's context and controller, and builds it.
  Task<> Enter(EnterGameConfig config);

  /// The controller of the present run; null outside the domain.
  const std::shared_ptr<GameCtrl>& Run() const { return gameCtrl_; }
  /// To be called after each wait: throws `OperationCanceledError` when the domain has been left since `run` began.
  void RequireStillOn(const std::shared_ptr<GameCtrl>& run) const;

  /// Everything from the opening of the window until the run counts as loaded.
  virtual Task<> Build(std::shared_ptr<GameCtrl> run, EnterGameConfig config) = 0;
  virtual void CloseWindows() = 0;

 private:
  std::shared_ptr<GameCtrl> gameCtrl_;
  bool isLoad_ = false;
};

/// A song under the in-game window. Its data is an `EnterGameConfig`; it is loaded once the start hint works.
class GameDomain : public RunDomain {
 public:
  static void Describe(TypeBuilder<GameDomain>& type);

  /// Navigates to a run of the song, with the profile's scene and character. A present run is replaced. Kept on
  /// purpose, with `IsBuilding`: the menu, the result and the first entry start runs and wait for them through these.
  static void Play(int songId);

  /// True from the entry until the run is loaded, has failed or has been left: what a waiting overlay waits out.
  static bool IsBuilding();

  void BeginEnter(Any data) override;

 private:
  Task<> Build(std::shared_ptr<GameCtrl> run, EnterGameConfig config) override;
  void CloseWindows() override;
};

/// A practice run under the sensitivity panel. It starts by itself, and is loaded once it has.
class SensitivityDomain : public RunDomain {
 public:
  static void Describe(TypeBuilder<SensitivityDomain>& type);

  void BeginEnter(Any data) override;

 private:
  Task<> Build(std::shared_ptr<GameCtrl> run, EnterGameConfig config) override;
  void CloseWindows() override;
};

}  // namespace pulselane
