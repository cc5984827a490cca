#include "framework/Runtime/UI/messages/Toast.h"

#include "base/Global.h"
#include "engine/host/Waits.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/asynchronous/Await.h"
#include "framework/execution/Executors.h"

namespace pulselane {
namespace {

/// Between two toasts that are up together, in UI units.
constexpr float kToastGap = 24;

/// The toasts in the order in which they were made.
std::vector<std::weak_ptr<ToastView>>& ToastsUp() {
  return Global<std::vector<std::weak_ptr<ToastView>>, ToastView>::Get();
}

Routine DismissInTime(std::shared_ptr<Toast> toast) {
  co_yield WaitForSeconds(toast->Duration());
  toast->Cancel();
}

}  // namespace

void ToastView::Describe(TypeBuilder<ToastView>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("Toast"))
      .Field("Text", &ToastView::Text, TransformPath("p1/p2/Text"))
      .Field("Panel", &ToastView::Panel, TransformPath("p1"));
}

void ToastView::Start() { ToastsUp().push_back(WeakFrom(this)); }

// The panels' heights are those of the last layout, so a toast that came in the same frame is allowed for a frame
// later.
void ToastView::StandAboveEarlierToasts() const {
  auto& toasts = ToastsUp();
  std::erase_if(toasts, [](const auto& toast) {
    const auto view = toast.lock();
    return !view || view->IsEnded();
  });
  if (!Panel) return;
  float below = 0;
  for (const auto& toast : toasts) {
    const auto view = toast.lock();
    if (view.get() == this) break;
    if (view->Panel) below += view->Panel->GetRect().height + kToastGap;
  }
  Panel->SetAnchoredPosition({Panel->AnchoredPosition().x, below});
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
  if (!view_) throw ArgumentNullError("view");  // kept on purpose: at once, not when it is shown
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
