#pragma once

#include <map>
#include <optional>
#include <string>

#include "base/Event.h"

namespace pulselane {

/// A message for the player to see later.
struct Notification {
  std::string Title;
  std::string Text;
  std::string SmallIcon;
  std::string LargeIcon;
  std::string CustomData;  ///< Handed back when the player returns through it.
};

/// Local notifications, which last as long as the application runs. One that falls due is written to the log; when
/// that happens while the player is away, their return counts as coming through it. Main thread only.
class Notifications {
 public:
  Notifications();
  static Notifications& Get();

  Event<const Notification&> Delivered;

  /// Starts afresh, forgetting the notification that the player came through. Scheduled ones stay.
  void Initialize() { openedWith_.reset(); }
  /// The delay is in real time, which goes on while the application is paused.
  void Schedule(Notification notification, double delaySeconds);
  /// The custom data of the notification that brought the player back, if one did.
  const std::optional<std::string>& OpenedWith() const { return openedWith_; }

 private:
  void DeliverDue();

  std::multimap<double, Notification> scheduled_;
  std::optional<std::string> openedWith_;
  Subscription frame_;
};

}  // namespace pulselane
