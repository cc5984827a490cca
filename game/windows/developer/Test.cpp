/*
 * Logs the data folder at start, then passes a notification's data from the focus handler to the
 * immediate-mode label through one shared string.
 */
#include "game/windows/developer/Test.h"

#include "base/Debug.h"
#include "engine/device/Notifications.h"
#include "engine/host/Application.h"
#include "engine/ui/ImmediateUi.h"

namespace pulselane {
namespace {

constexpr double kNotificationDelaySeconds = 10;

}  // namespace

void Test::Describe(TypeBuilder<Test>& type) { type.Base<Behaviour>().Field("val", &Test::val); }

void Test::Start() { Debug::Log(Application::Get().DataFolder().string()); }

void Test::OnImmediateUi() { ImmediateUi::Label({100, 100, 200, 200}, val); }

void Test::OnFocus(bool focused) {
  auto& notifications = Notifications::Get();
  if (focused) {
    // Without a value the text becomes empty, so that the data of an earlier notification does not
    // stay on screen.
    val = notifications.OpenedWith().value_or("");
    Debug::Log(val);
    notifications.Initialize();
  } else {
    notifications.Schedule({.Title = "标题",
                            .Text = "内容",
                            .SmallIcon = "icon_small",
                            .LargeIcon = "icon_large",
                            .CustomData = "我是从通知进来的"},
                           kNotificationDelaySeconds);
  }
}

}  // namespace pulselane
