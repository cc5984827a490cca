#pragma once

#include <memory>

#include "framework/services/contexts/Context.h"
#include "framework/services/messages/Message.h"

namespace pulselane {

class GameCtrl;

/// What the pieces of one run share: its bus and, by type, its `GameCtrl`, `PlayerModel` and `TrackModel`.
class GameContext : public Context {
 public:
  /// Posted with a `bool`: whether the song was played to its end.
  static constexpr char kGameEnd[] = "GameEnd";
  /// Posted without arguments, for every judgement that leaves the player without health.
  static constexpr char kPlayerDead[] = "PlayerDead";

  /// Null outside a run.
  static std::shared_ptr<GameContext> Current();
  /// Throws `InvalidOperationError` outside a run.
  static std::shared_ptr<GameContext> Require();

  pulselane::Message& Message() const { return *message_; }

 private:
  std::shared_ptr<pulselane::Message> message_ = std::make_shared<pulselane::Message>();
};

/// The way back to a run's controller for whatever must not keep it alive. Like a handle, it tests false once the
/// controller has gone, and throws `NullReferenceError` if used then.
class RunHandle {
 public:
  /// Empty outside a run.
  static RunHandle Current();

  explicit operator bool() const { return !run_.expired(); }
  std::shared_ptr<GameCtrl> operator->() const;

 private:
  std::weak_ptr<GameCtrl> run_;
};

}  // namespace pulselane
