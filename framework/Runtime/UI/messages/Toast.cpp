#include "framework/Runtime/UI/messages/Toast.h"

#include "engine/host/Waits.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/asynchronous/Await.h"
#include "framework/execution/Executors.h"

namespace pulselane {
namespace {

Routine DismissInTime(std::shared_ptr<Toast> toast) {
  co_yield WaitForSeconds(toast->Duration());
  toast->Cancel();
}

}  // namespace

void ToastView::Describe(TypeBuilder<ToastView>& type) {
  type.Base<View>().Attribute(UIAttribute("Toast")).Field("Text", &ToastView::Text, TransformPath("p1/p2/Text"));
}

Task<std::shared_ptr<Toast>> Toast::Show(std::string text, float fontSize, float duration,
                                         std::function<void()> callback) {
  const auto opening = UIManager::Ins().OpenAsync<ToastView>();
  const auto opened = co_await opening;
  const auto view = std::dynamic_pointer_cast<ToastView>(opened);
  if (!view) throw FileNotFoundError("Not found the \"ToastView\".");
  auto toast = std::make_shared<Toast>(view, std::move(text), fontSize, duration, std::move(callback));
  toast->Show();
  co_return toast;
}

Toast::Toast(std::shared_ptr<ToastView> view, std::string text, float fontSize, float duration,
             std::function<void()> callback, bool autoHide)
    : view_(std::move(view)),
      text_(std::move(text)),
      fontSize_(fontSize),
      duration_(duration),
      callback_(std::move(callback)),
      autoHide_(autoHide) {
  if (!view_) throw ArgumentNullError("view");
}

void Toast::Show() {
  view_->Show();
  view_->Text->SetText(text_);
  view_->Text->SetFontSize(fontSize_);
  if (autoHide_) Executors::RunOnCoroutineNoReturn(DismissInTime(SharedFrom(this)));
}

void Toast::Cancel() {
  view_->Destroy();
  try {
    if (const auto callback = std::exchange(callback_, nullptr)) callback();
  } catch (...) {
    // A toast is a side note, and must not fail whoever dismisses it.
  }
}

}  // namespace pulselane
