#include "engine/device/Notifications.h"

#include <fmt/format.h>

#include "base/Debug.h"
#include "base/Global.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"

namespace pulselane {

Notifications::Notifications() : frame_(Application::Get().Subscribe(FramePhase::Loads, [this] { DeliverDue(); })) {}

Notifications& Notifications::Get() { return Global<Notifications>::Get(); }

void Notifications::Schedule(Notification notification, double delaySeconds) {
  scheduled_.emplace(Clock::RealTime() + (delaySeconds > 0 ? delaySeconds : 0), std::move(notification));
}

void Notifications::DeliverDue() {
  const double now = Clock::RealTime();
  while (!scheduled_.empty() && scheduled_.begin()->first < now) {
    const Notification due = std::move(scheduled_.extract(scheduled_.begin()).mapped());
    if (!Application::Get().IsFocused()) openedWith_ = due.CustomData;
    Debug::Log(fmt::format("Notification: {}: {}", due.Title, due.Text));
    Delivered.Invoke(due);
  }
}

}  // namespace pulselane
