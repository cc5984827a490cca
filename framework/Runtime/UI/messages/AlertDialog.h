#pragma once

#include <functional>
#include <string>

#include "base/async/Task.h"
#include "engine/host/Waits.h"
#include "framework/Runtime/UI/views/View.h"

namespace pulselane {

class RichLabel;
class UIManager;

/// What an alert dialog shows, and which of its buttons was pressed. An empty text hides its label or button.
class AlertDialogVM : public ViewModel {
 public:
  using ClickCallback = std::function<void(int which)>;

  /// The code of the last button pressed; 0 until then.
  virtual int Result() const { return result_; }
  /// Runs `Click` and then sets `Closed`, also when `Click` fails.
  virtual void OnClick(int which);

  ObservableProperty<std::string> Title;
  ObservableProperty<std::string> Message;
  ObservableProperty<std::string> ConfirmButtonText;
  ObservableProperty<std::string> NeutralButtonText;
  ObservableProperty<std::string> CancelButtonText;
  ObservableProperty<bool> CanceledOnTouchOutside;
  ClickCallback Click;
  ObservableProperty<bool> Closed;

 private:
  int result_ = 0;
};

/// The window of an `AlertDialog`.
class AlertDialogView : public View {
 public:
  static void Describe(TypeBuilder<AlertDialogView>& type);

  UILevel GetUILevel() const override { return UILevel::Pop; }
  bool IsSingle() const override { return false; }

  /// Hands the first press to the view model and destroys the view, also when that fails.
  virtual void Button_OnClick(int which);
  virtual void Cancel();

  Handle<RichLabel> Title;
  Handle<RichLabel> Message;
  Handle<SceneObject> Content;
  Handle<Button> ConfirmButton;
  Handle<Button> NeutralButton;
  Handle<Button> CancelButton;
  Handle<Button> OutsideButton;
  bool CanceledOnTouchOutside = false;

 protected:
  void OnVmChange() override;

 private:
  void OfferButton(const Handle<Button>& button, const std::string& text, int which);

  bool answered_ = false;
  /// The buttons' listeners, which go with the view, not with its binds.
  std::vector<Subscription> clicks_;
};

/// A message with up to three buttons. The tasks of `ShowMessage` complete when it is shown, not when it is closed.
class AlertDialog {
 public:
  using ClickCallback = AlertDialogVM::ClickCallback;
  using Shown = Task<std::shared_ptr<AlertDialog>>;

  static constexpr int BUTTON_POSITIVE = 1;
  static constexpr int BUTTON_NEGATIVE = -1;
  static constexpr int BUTTON_NEUTRAL = 0;

  static Shown ShowMessage(std::string message, std::string title, std::string buttonText, ClickCallback clickCallback);
  static Shown ShowMessage(std::string message, std::string title, std::string confirmButtonText,
                           std::string cancelButtonText, ClickCallback clickCallback);
  static Shown ShowMessage(std::string message, std::string title, std::string confirmButtonText,
                           std::string neutralButtonText, std::string cancelButtonText, bool canceledOnTouchOutside,
                           ClickCallback clickCallback);
  static Shown ShowMessage(std::shared_ptr<AlertDialogVM> viewModel);

  /// Shows `contentView` in the message's place, and destroys it with the dialog.
  static Task<std::shared_ptr<AlertDialogView>> ShowMessage(std::shared_ptr<View> contentView, std::string title,
                                                            std::string confirmButtonText,
                                                            std::string neutralButtonText, std::string cancelButtonText,
                                                            bool canceledOnTouchOutside, ClickCallback clickCallback);

  static UIManager& GetUIViewLocator();

  AlertDialog(std::shared_ptr<AlertDialogView> view, std::shared_ptr<AlertDialogVM> viewModel);
  AlertDialog(std::shared_ptr<AlertDialogView> view, std::shared_ptr<View> contentView,
              std::shared_ptr<AlertDialogVM> viewModel);
  virtual ~AlertDialog() = default;

  /// Kept on purpose: named so, as `View` names the class.
  const std::shared_ptr<AlertDialogView>& GetView() const { return view_; }

  void Show();
  void Cancel() { view_->Cancel(); }
  virtual WaitWhile WaitForClosed();

 private:
  std::shared_ptr<AlertDialogView> view_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<AlertDialogVM> viewModel_;
};

}  // namespace pulselane
