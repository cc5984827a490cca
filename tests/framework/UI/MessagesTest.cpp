/*
 * Opens dialogs and toasts through their static calls, works them with taps, cancels and elapsed
 * time, and checks what is on screen and which callbacks ran. Opening is asynchronous, so the
 * tests pass the returned task to Shown, which steps the app until the message is up. Dialog
 * answers collect in one vector, where a second answer from the same dialog would show up as an
 * extra entry.
 */
#include "engine/ui/UiSpace.h"
#include "engine/ui/controls/Button.h"
#include "framework/Runtime/UI/messages/AlertDialog.h"
#include "framework/Runtime/UI/messages/Toast.h"
#include "tests/framework/UI/ViewFixture.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Messages : public ViewFixture {
 protected:
  Messages() {
    Ui().CheckType(TypeOf<AlertDialogView>());
    Ui().CheckType(TypeOf<ToastView>());
  }

  // Steps once more after the task is done, so that the view has had a frame before a test taps or
  // measures it. The expectation is not fatal: after a timeout Result is still called.
  template <class T>
  T Shown(Task<T> task) {
    EXPECT_TRUE(app.StepUntil([&] { return task.IsDone(); }));
    app.Step();
    return task.Result();
  }

  std::vector<int> answers;
  const AlertDialog::ClickCallback note = [this](int which) { answers.push_back(which); };
  // A point outside the dialog's panel, for taps beside it.
  const Vector2 corner{10, 10};
};

TEST_F(Messages, EachButtonOfADialogAnswersWithItsCodeAndClosesIt) {
  for (const auto button :
       {&AlertDialogView::ConfirmButton, &AlertDialogView::NeutralButton, &AlertDialogView::CancelButton}) {
    const auto dialog = Shown(AlertDialog::ShowMessage("Sure?", "Quit", "Yes", "Later", "No", false, note));
    const auto view = dialog->GetView();
    EXPECT_THAT(TextsIn(view->Go()), ElementsAre("Quit", "Sure?", "No", "Later", "Yes"));
    // The dialog was opened with the cancel flag off, so a tap beside the panel leaves it open.
    TapAt(app, corner);
    EXPECT_FALSE(view->Vm<AlertDialogVM>().Closed.Value());
    view->Binding.Reset();  // the buttons' listeners are the view's own, not binds
    Tap(app, (*view).*button);
    // Cancelling a dialog that has already closed must not answer again: the three rounds leave
    // exactly 1, 0 and -1.
    dialog->Cancel();
    EXPECT_FALSE(view->Go());
    EXPECT_TRUE(view->Vm<AlertDialogVM>().Closed.Value());
    EXPECT_EQ(view->Vm<AlertDialogVM>().Result(), answers.back());
  }
  EXPECT_THAT(answers, ElementsAre(1, 0, -1));
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Messages, ATapOutsideThePanelCancelsWhenThatIsAskedFor) {
  const auto view = Shown(AlertDialog::ShowMessage("Saved", "", "OK", "", "", true, note))->GetView();
  // The empty title and the empty button captions yield no texts.
  EXPECT_THAT(TextsIn(view->Go()), ElementsAre("Saved", "OK"));
  TapAt(app, UiTarget(view->Message).Center());
  EXPECT_THAT(answers, IsEmpty());
  TapAt(app, corner);
  EXPECT_THAT(answers, ElementsAre(-1));
}

TEST_F(Messages, ADialogClosesEvenWhenItsCallbackFails) {
  const auto dialog = Shown(AlertDialog::ShowMessage("a", "b", "c", [](int) { throw FormatError("no"); }));
  auto wait = dialog->WaitForClosed();
  EXPECT_TRUE(wait.KeepWaiting());
  // The callback's error reaches whoever cancels, yet the dialog must be closed by then, or those
  // waiting for it would wait for good.
  EXPECT_THROW(dialog->Cancel(), FormatError);
  EXPECT_FALSE(wait.KeepWaiting());
  EXPECT_TRUE(dialog->GetView()->IsEnded());
}

TEST_F(Messages, AContentViewAppearsInsideTheDialogAndEndsWithIt) {
  const auto content = Finish(Ui().CreateView<ToastView>());
  const auto view = Shown(AlertDialog::ShowMessage(content, "Look", "OK", "", "", false, nullptr));
  // The content keeps its own object and is moved below the panel, so ending the dialog ends it
  // too.
  EXPECT_EQ(view->Go()->Find("Panel/Content/Toast"), content->Go());
  view->Cancel();
  EXPECT_TRUE(content->IsEnded());
}

TEST_F(Messages, EachToastGoesOnceInItsOwnTime) {
  int dismissals = 0;
  const auto failing = [&] {
    ++dismissals;
    throw FormatError("dropped");
  };
  const auto cancelled = Shown(Toast::Show("Never mind", 50, 1, failing));
  const auto plain = Shown(Toast::Show("Hello"));
  const auto slow = Shown(Toast::Show("Slow", 36, 30, failing));
  EXPECT_EQ(cancelled->GetView()->Text->FontSize(), 50);
  // Cancelling runs the callback right away, and its error does not reach the caller. When the
  // toast's one second is over, the callback must not run again, so the count is still 1 below.
  cancelled->Cancel();
  app.StepSeconds(1.5);
  EXPECT_FALSE(cancelled->GetView()->Go());
  EXPECT_THAT(TextsIn(plain->GetView()->Go()), ElementsAre("Hello"));
  app.StepSeconds(0.6);
  EXPECT_FALSE(plain->GetView()->Go());
  EXPECT_EQ(dismissals, 1);
  // Two long steps of 15 seconds use up the slow toast's 30 without simulating each frame.
  app.Step(2, 15);
  EXPECT_FALSE(slow->GetView()->Go());
  EXPECT_EQ(dismissals, 2);
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Messages, ToastsThatAreUpTogetherStandOneAboveTheOther) {
  const auto first = Shown(Toast::Show("First", 36, 1));
  const auto second = Shown(Toast::Show("A second toast\nof two lines", 36, 3));
  const auto third = Shown(Toast::Show("Third", 36, 3));
  app.Step();
  const auto panel = [](const std::shared_ptr<Toast>& toast) { return ScreenRect(*toast->GetView()->Panel); };
  // Kept by value, because the first toast will be gone when the second is compared with its
  // place.
  const Rect place = panel(first);
  EXPECT_GT(panel(second).y, place.Max().y);
  EXPECT_GT(panel(third).y, panel(second).Max().y);

  app.StepSeconds(1);
  EXPECT_FALSE(first->GetView()->Go());
  EXPECT_NEAR(panel(second).y, place.y, 1) << "the toasts above move down into the room that a toast leaves";
  EXPECT_GT(panel(third).y, panel(second).Max().y);
}

}  // namespace
}  // namespace pulselane
