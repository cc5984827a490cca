/*
 * Opens a message dialog and carries its single answer back to the caller. The ShowMessage forms
 * end in OpenDialog, a coroutine that opens the view, joins it with a view model in an AlertDialog
 * and shows it. OnVmChange fills in the texts and connects the buttons. Presses and Cancel meet in
 * Button_OnClick, which lets the view model run the callback and set Closed, and then destroys the
 * view. WaitForClosed watches that same Closed property, so the view model is the state that links
 * the screen with the waiting code.
 */
#include "framework/Runtime/UI/messages/AlertDialog.h"

#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Label.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/asynchronous/Await.h"
#include "framework/execution/Executors.h"
#include "framework/services/log/Log.h"

namespace pulselane {
namespace {

/// Runs `last` whether or not `first` fails.
void RunBoth(std::invocable auto first, std::invocable auto last) {
  try {
    first();
  } catch (...) {
    // If `last` throws here too, its exception is the one that leaves and the one from `first` is
    // lost.
    last();
    throw;
  }
  last();
}

// Empty text hides the label's whole object, and a later text that is not empty shows it again. A
// missing label is skipped, so a layout may leave it out.
void ShowText(const Handle<RichLabel>& label, const std::string& text) {
  if (!label) return;
  label->GetSceneObject()->SetActive(!text.empty());
  label->SetText(text);
}

// An empty string switches its part off: the label is hidden, or the button is neither shown nor
// connected. The shorter ShowMessage forms rely on this by passing "" for the buttons that they do
// not offer.
std::shared_ptr<AlertDialogVM> NewViewModel(std::string message, std::string title, std::string confirm,
                                            std::string neutral, std::string cancel, bool canceledOnTouchOutside,
                                            AlertDialog::ClickCallback click) {
  auto viewModel = std::make_shared<AlertDialogVM>();
  viewModel->Message.SetValue(std::move(message));
  viewModel->Title.SetValue(std::move(title));
  viewModel->ConfirmButtonText.SetValue(std::move(confirm));
  viewModel->NeutralButtonText.SetValue(std::move(neutral));
  viewModel->CancelButtonText.SetValue(std::move(cancel));
  viewModel->CanceledOnTouchOutside.SetValue(canceledOnTouchOutside);
  viewModel->Click = std::move(click);
  return viewModel;
}

// The parameters are taken by value, so they live in the coroutine and outlast the wait for the
// view. `view` is declared outside the try block so that the handler can still destroy it.
AlertDialog::Shown OpenDialog(std::shared_ptr<View> contentView, std::shared_ptr<AlertDialogVM> viewModel) {
  std::shared_ptr<View> view;
  try {
    const auto opening = AlertDialog::GetUIViewLocator().OpenAsync<AlertDialogView>();
    view = co_await opening;
    // A view of another class becomes null in the cast. The AlertDialog constructor then throws,
    // and the handler below destroys the view that was opened.
    auto dialog =
        std::make_shared<AlertDialog>(std::dynamic_pointer_cast<AlertDialogView>(view), contentView, viewModel);
    dialog->Show();
    co_return dialog;
  } catch (...) {
    // Kept on purpose: the content-view form cleans up and logs too, as a dialog that failed half-way could never be
    // closed.
    if (view) view->Destroy();
    Log::Error(std::current_exception());
    throw;
  }
}

}  // namespace

void AlertDialogVM::OnClick(int which) {
  // The result is stored first, so it is already in place when the callback runs and when Closed
  // changes. Closed is set even if the callback throws, which lets a waiter go on.
  result_ = which;
  RunBoth([&] { Click ? Click(which) : void(); }, [&] { Closed.SetValue(true); });
}

// The paths tie each field to an object by its place in the dialog's hierarchy, so moving or
// renaming an object there needs the same change here.
void AlertDialogView::Describe(TypeBuilder<AlertDialogView>& type) {
  type.Base<View>()
      .Attribute(UIAttribute("AlertDialog"))
      .Field("Title", &AlertDialogView::Title, TransformPath("Panel/Title"))
      .Field("Message", &AlertDialogView::Message, TransformPath("Panel/Content/Message"))
      .Field("Content", &AlertDialogView::Content, TransformPath("Panel/Content"))
      .Field("ConfirmButton", &AlertDialogView::ConfirmButton, TransformPath("Panel/ButtonGroup/Confirm"))
      .Field("NeutralButton", &AlertDialogView::NeutralButton, TransformPath("Panel/ButtonGroup/Neutral"))
      .Field("CancelButton", &AlertDialogView::CancelButton, TransformPath("Panel/ButtonGroup/Cancel"))
      .Field("OutsideButton", &AlertDialogView::OutsideButton, TransformPath("Background"));
}

// Reads the model's values once and adds no listeners to them, so the model should be filled in
// before it is given to the view.
void AlertDialogView::OnVmChange() {
  const auto& vm = Vm<AlertDialogVM>();
  ShowText(Message, vm.Message);
  ShowText(Title, vm.Title);
  OfferButton(ConfirmButton, vm.ConfirmButtonText, AlertDialog::BUTTON_POSITIVE);
  OfferButton(CancelButton, vm.CancelButtonText, AlertDialog::BUTTON_NEGATIVE);
  OfferButton(NeutralButton, vm.NeutralButtonText, AlertDialog::BUTTON_NEUTRAL);

  CanceledOnTouchOutside = vm.CanceledOnTouchOutside;
  if (!CanceledOnTouchOutside || !OutsideButton) return;
  OutsideButton->GetSceneObject()->SetActive(true);
  OutsideButton->SetInteractable(true);
  // A touch outside gives the same code as the cancel button, so the callback cannot tell the two
  // apart.
  clicks_.push_back(OutsideButton->OnClick.Add([this] { Button_OnClick(AlertDialog::BUTTON_NEGATIVE); }));
}

void AlertDialogView::OfferButton(const Handle<Button>& button, const std::string& text, int which) {
  if (!button) return;
  button->GetSceneObject()->SetActive(!text.empty());
  if (text.empty()) return;
  clicks_.push_back(button->OnClick.Add([this, which] { Button_OnClick(which); }));
  ShowText(button->GetComponentInChildren<RichLabel>(), text);
}

// Kept on purpose: only the first press or `Cancel` counts; a later one would run the callback again for a dialog that
// is gone.
void AlertDialogView::Button_OnClick(int which) {
  // The flag is set before the callback runs, so a callback that calls Cancel returns at once. For
  // a confirm press the order is: flag, result, callback, Closed, Destroy. Listeners to Closed
  // therefore run before the view is destroyed, and a callback that throws still gets its dialog
  // removed.
  if (std::exchange(answered_, true)) return;
  RunBoth([&] { Vm<AlertDialogVM>().OnClick(which); }, [&] { Destroy(); });
}

void AlertDialogView::Cancel() { Button_OnClick(AlertDialog::BUTTON_NEGATIVE); }

AlertDialog::Shown AlertDialog::ShowMessage(std::string message, std::string title, std::string buttonText,
                                            ClickCallback clickCallback) {
  return ShowMessage(std::move(message), std::move(title), std::move(buttonText), "", std::move(clickCallback));
}

AlertDialog::Shown AlertDialog::ShowMessage(std::string message, std::string title, std::string confirmButtonText,
                                            std::string cancelButtonText, ClickCallback clickCallback) {
  // This form has no neutral button, and touching outside does not cancel it.
  return ShowMessage(std::move(message), std::move(title), std::move(confirmButtonText), "",
                     std::move(cancelButtonText), false, std::move(clickCallback));
}

AlertDialog::Shown AlertDialog::ShowMessage(std::string message, std::string title, std::string confirmButtonText,
                                            std::string neutralButtonText, std::string cancelButtonText,
                                            bool canceledOnTouchOutside, ClickCallback clickCallback) {
  return ShowMessage(NewViewModel(std::move(message), std::move(title), std::move(confirmButtonText),
                                  std::move(neutralButtonText), std::move(cancelButtonText), canceledOnTouchOutside,
                                  std::move(clickCallback)));
}

// The caller may keep the model and follow Closed on it. A null model is only noticed after the
// view has opened, which is then destroyed as the open fails.
AlertDialog::Shown AlertDialog::ShowMessage(std::shared_ptr<AlertDialogVM> viewModel) {
  return OpenDialog(nullptr, std::move(viewModel));
}

Task<std::shared_ptr<AlertDialogView>> AlertDialog::ShowMessage(
    std::shared_ptr<View> contentView, std::string title, std::string confirmButtonText, std::string neutralButtonText,
    std::string cancelButtonText, bool canceledOnTouchOutside, ClickCallback clickCallback) {
  // The message is empty, so its label is hidden and the content view stands in its place.
  auto opening = OpenDialog(contentView, NewViewModel("", title, confirmButtonText, neutralButtonText, cancelButtonText,
                                                      canceledOnTouchOutside, clickCallback));
  // This waits until the dialog is shown, not until it is answered.
  const auto dialog = co_await opening;
  co_return dialog->GetView();
}

UIManager& AlertDialog::GetUIViewLocator() { return UIManager::Ins(); }

AlertDialog::AlertDialog(std::shared_ptr<AlertDialogView> view, std::shared_ptr<AlertDialogVM> viewModel)
    : AlertDialog(std::move(view), nullptr, std::move(viewModel)) {}

AlertDialog::AlertDialog(std::shared_ptr<AlertDialogView> view, std::shared_ptr<View> contentView,
                         std::shared_ptr<AlertDialogVM> viewModel)
    : view_(std::move(view)), contentView_(std::move(contentView)), viewModel_(std::move(viewModel)) {
  // Kept on purpose: a dialog without its view or model fails here, which fails the open, rather than when shown.
  if (!view_) throw ArgumentNullError("view");
  // The parameters have been moved from by now, so the checks look at the members.
  if (!viewModel_) throw ArgumentNullError("viewModel");
}

// The model comes first and the dialog's own Show last, so texts, buttons and any content view are
// in place when it appears.
void AlertDialog::Show() {
  view_->SetVm(viewModel_);
  // Kept on purpose: a content view becomes the dialog's sub view, shown in its content, rather than the dialog
  // becoming a sub view of it and leaving its own content empty.
  if (contentView_) {
    view_->AddSubView(contentView_);
    contentView_->Go()->GetTransform()->SetParent(view_->Content->GetTransform(), false);
    contentView_->Show();
  }
  view_->Show();
}

WaitWhile AlertDialog::WaitForClosed() {
  // The condition holds the view model and not this object, so the wait stays valid after the
  // AlertDialog is gone.
  return Executors::WaitWhile([viewModel = viewModel_] { return !viewModel->Closed.Value(); });
}

}  // namespace pulselane
