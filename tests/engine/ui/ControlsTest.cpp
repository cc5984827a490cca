/*
 * Drives buttons, toggles, sliders, text fields, dropdowns and scroll views with simulated pointer
 * and keyboard input, and checks what they show and which events they raise. The controls come
 * from the Gallery fixture and are looked up by path. Input is fed first and takes effect when the
 * application steps; Raised listens to an event and keeps its values, so a missing or repeated one
 * shows up in the list.
 */
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "tests/engine/ui/Gallery.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

/// Keeps the values that an event is raised with.
template <class T>
struct Raised : std::vector<T> {
  // The handler holds the address of this object, which therefore must stay where it was built.
  // The vector base is constructed before Listening and destroyed after it.
  explicit Raised(Event<T>& event) : Listening(event.Add([this](T value) { this->push_back(value); })) {}
  Subscription Listening;
};

class Controls : public Gallery {
 protected:
  // Text and keys are fed in that order and handled in one step, so the keys act on the text just
  // typed.
  void Type(std::string_view text, std::initializer_list<const char*> keys = {}) {
    Input::Get().FeedText(text);
    for (const char* key : keys) Input::Get().FeedKeyStroke(key);
    app_.Step();
  }
};

TEST_F(Controls, ButtonClicksOnlyWhileItAndItsGroupsAreInteractable) {
  const auto button = Get<Button>("Row/Button");
  const auto group = root_->AddComponent<CanvasGroup>();
  int clicks = 0;
  const auto counting = button->OnClick.Add([&] { ++clicks; });

  Tap(app_, button);
  EXPECT_EQ(clicks, 1);
  button->SetInteractable(false);
  Tap(app_, button);
  // The button is enabled again first, so that the group alone can block the last tap.
  button->SetInteractable(true);
  group->SetInteractable(false);
  Tap(app_, button);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, ToggleFlipsItsMarkAndReportsChangesOnly) {
  const auto toggle = Get<Toggle>("Row/Toggle");
  const Raised values(toggle->OnValueChanged);
  Tap(app_, toggle);
  EXPECT_FALSE(root_->Find("Row/Toggle/Checkmark")->ActiveSelf());
  // The tap has already switched it off, so this changes nothing and raises nothing.
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  EXPECT_TRUE(root_->Find("Row/Toggle/Checkmark")->ActiveSelf());
  EXPECT_THAT(values, ElementsAre(false, true));
}

TEST_F(Controls, SliderFollowsThePointerWithinItsRange) {
  const auto slider = Get<Slider>("Slider");
  EXPECT_EQ(slider->Value(), 15);
  const Raised values(slider->OnValueChanged);

  // Pressing the middle sets 20, halfway between 10 and 30. Moving 120 right adds 5 and puts the
  // knob at 270 + 120 = 390; the vertical movement does not count. The next move hits the upper
  // end at 30, and the one after it raises no further event.
  Press(app_, slider);
  MovePointer(app_, {120, 200}, 1);
  EXPECT_EQ(UiTarget(slider->Knob).Center().x, 390);
  MovePointer(app_, {140, 0}, 1);
  MovePointer(app_, {5, 0}, 1);
  Release(app_);
  // Not a number falls back to the lower end, 10. Switching to whole numbers raises nothing, as 10
  // is already whole, and 11.6 then rounds to 12.
  slider->SetValue(NAN);
  slider->WholeNumbers = true;
  slider->SetValue(11.6f);
  EXPECT_THAT(values, ElementsAre(20, 25, 30, 10, 12));
}

TEST_F(Controls, InputFieldEditsByCharacterUpToItsLimit) {
  const auto field = Get<InputField>("Input");
  const Raised ends(field->OnEndEdit);
  Type("unheard");
  Tap(app_, field);
  // Left puts the caret before b, Backspace removes 文, Home goes to the front and Delete removes
  // a. Each Chinese character takes three bytes but counts as one.
  Type("a中文b", {"Left", "Backspace", "Home", "Delete"});
  EXPECT_EQ(field->Text(), "中b");
  EXPECT_FALSE(field->Placeholder->Owner().ActiveSelf());
  // The caret is still at the front. Four digits join the two characters there, and the limit of 6
  // drops the rest.
  Type("123456", {"Return"});
  Type("unheard");
  EXPECT_EQ(field->TextLabel->Text(), "1234中b");

  // One pixel inside the left edge of the text puts the caret before the first character, so
  // Delete removes the 1.
  TapAt(app_, {ScreenRect(RectOf(*field->TextLabel)).x + 1, UiTarget(field).Center().y});
  Type("", {"Delete"});
  Tap(app_, Get<Button>("Row/Button"));
  Tap(app_, field);
  // Escape drops the x but still ends the edit, which reports the old text once more.
  Type("x", {"Escape"});
  EXPECT_THAT(ends, ElementsAre("1234中b", "234中b", "234中b"));
}

TEST_F(Controls, KeysAndTextOfOneFrameTakeEffectInTheOrderTyped) {
  const auto field = Get<InputField>("Input");
  Tap(app_, field);
  Input::Get().FeedText("ab");
  Input::Get().FeedKeyStroke("Backspace");
  Input::Get().FeedText("c");
  app_.Step();
  // Handling all the text before the keys, or all the keys before the text, would give "ab" or
  // "abc".
  EXPECT_EQ(field->Text(), "ac");
}

TEST_F(Controls, RichInputFieldShowsItsTagsOnlyWhileEditing) {
  const auto field = Get<RichInputField>("RichInput");
  EXPECT_EQ(field->TextLabel->Arranged().LineText(0), U"a bold one");
  Tap(app_, field);
  EXPECT_EQ(field->TextLabel->Arranged().LineText(0), U"a <b>bold</b> one");
}

TEST_F(Controls, DropdownChoosesFromItsListAndClosesOnAClickOutside) {
  const auto dropdown = Get<Dropdown>("Dropdown");
  const Raised values(dropdown->OnValueChanged);
  EXPECT_EQ(dropdown->Caption->Text(), "Hard 困难");

  Tap(app_, dropdown);
  Tap(app_, root_->Find("../DropdownList/Panel/Content/Extreme"));
  EXPECT_EQ(dropdown->Caption->Text(), "Extreme");
  Tap(app_, dropdown);
  // The click outside closes the list and goes no further: the toggle under it stays on, and no
  // second value is raised.
  TapAt(app_, UiTarget(Get<Toggle>("Row/Toggle")).Center());
  EXPECT_FALSE(root_->Find("../DropdownList"));
  EXPECT_TRUE(Get<Toggle>("Row/Toggle")->IsOn());
  EXPECT_THAT(values, ElementsAre(2));

  // Removes the chosen option, so the caption has to move to one that is left.
  dropdown->RemoveOption(2);
  EXPECT_EQ(dropdown->Caption->Text(), "Hard 困难");
  EXPECT_THROW(dropdown->InsertOption(3, {}), ArgumentOutOfRangeError);
}

class Scrolling : public Gallery {
 protected:
  Scrolling() { GrowListTo(30); }
  // Grows as the list scrolls down; 0 is the top, and negative values are stretched beyond it.
  float Scrolled() const { return list_->Content->AnchoredPosition().y; }

  Handle<ScrollView> list_ = Get<ScrollView>("List");
};

TEST_F(Scrolling, ADragTakesThePressFromAButtonAndAWobbleDoesNot) {
  const auto item = list_->Content->GetChild(3)->GetComponent<Button>();
  int clicks = 0;
  const auto counting = item->OnClick.Add([&] { ++clicks; });

  // A movement of 6 pixels still counts as a click and scrolls nothing. The longer drag below
  // takes the press away from the button, and its sideways part is ignored.
  Drag(app_, item, {0, 6});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Scrolled(), 0);
  Drag(app_, item, {30, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_GE(Scrolled(), 180);
  EXPECT_EQ(list_->Content->AnchoredPosition().x, 0);
}

TEST_F(Scrolling, AFlingCoastsUntilTheNextPress) {
  Drag(app_, list_, {0, 100});
  const float released = Scrolled();
  app_.Step(10);
  EXPECT_GT(Scrolled(), released + 50);
  Press(app_, list_);
  const float caught = Scrolled();
  app_.Step(10);
  EXPECT_EQ(Scrolled(), caught);
}

TEST_F(Scrolling, TheEndsStretchAndSpringBackOrHold) {
  Press(app_, list_);
  MovePointer(app_, {0, -110}, 11);
  // A pull of 200 past the end of a view 500 high is damped to (1 - 1 / 1.22) * 500, about 90. The
  // further the pull, the less each pixel moves the list, and it never reaches the full height.
  EXPECT_NEAR(Scrolled(), -(1 - 1 / (200 * 0.55f / 500 + 1)) * 500, 0.1f);
  EXPECT_GT(list_->VerticalNormalizedPosition(), 1);
  Release(app_);
  app_.StepSeconds(1);
  EXPECT_NEAR(Scrolled(), 0, 0.05f);
  EXPECT_EQ(list_->Velocity(), Vector2());

  list_->Movement = ScrollView::MovementType::Clamped;
  Drag(app_, list_, {0, -100});
  EXPECT_NEAR(Scrolled(), 0, 0.05f);
}

TEST_F(Scrolling, WheelScrollbarAndPositionAgree) {
  const auto bar = list_->VerticalScrollbar();
  const Raised positions(list_->OnValueChanged);
  PointAt(app_, UiTarget(list_).Center(), false);
  Input::Get().FeedWheel({0, -2});
  app_.Step(3);
  // Two notches move 240. The content is 2990 high in a view of 500, which leaves a range of 2490.
  // Though three steps have passed, one event was raised, and its y counts down from 1 at the top.
  EXPECT_EQ(Scrolled(), 240);
  EXPECT_NEAR(bar->Value(), 240 / 2490.f, 1e-4f);
  EXPECT_NEAR(bar->Size(), 500 / 2990.f, 1e-4f);
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_NEAR(positions[0].y, 1 - 240 / 2490.f, 1e-4f);

  PointAt(app_, UiTarget(bar->Knob).Center(), true);
  // Taking hold of the knob must not make the list jump; it scrolls when the pointer moves.
  EXPECT_EQ(Scrolled(), 240);
  MovePointer(app_, {0, -400});
  EXPECT_NEAR(Scrolled(), 2490, 0.1f);
  list_->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(Scrolled(), 1245, 0.1f);
}

TEST_F(Controls, AScrollbarTakesRoomOnlyWhenThereIsSomethingToScroll) {
  // Uses the gallery's own short list, since the Scrolling fixture would already have filled it
  // with 30 entries. Once the bar is needed, it takes 20 of the viewport's 960.
  const auto list = Get<ScrollView>("List");
  app_.Step();
  EXPECT_FALSE(list->VerticalScrollbar()->IsActiveAndEnabled());
  EXPECT_EQ(list->Viewport->GetRect().width, 960);
  GrowListTo(6);
  EXPECT_TRUE(list->VerticalScrollbar()->IsActiveAndEnabled());
  EXPECT_EQ(list->Viewport->GetRect().width, 940);
}

}  // namespace
}  // namespace pulselane
