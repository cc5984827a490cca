/*
 * Plays pointer input into widgets on a headless app and checks which events, page turns and
 * movements come out. The custom button tests write the name of each event into one string and
 * take it after each gesture, so order and repetition count as much as presence. Timing comes from
 * stepping the app, not from waiting. The scroll tests work out pointer distances from the size of
 * the content.
 */
#include <gmock/gmock.h>

#include "engine/render/Material.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "framework/Runtime/UI/widgets/CustomButton.h"
#include "framework/Runtime/UI/widgets/ScrollRects.h"
#include "tests/support/Ui.h"

namespace pulselane {
namespace {

class CustomButtons : public testing::Test {
 protected:
  CustomButtons() {
    // Pairs each event with the word it leaves in the log. The array ends with the constructor, so
    // the listeners below copy the name instead of referring to it.
    const std::pair<Event<>*, std::string> events[] = {
        {&button->OnClick, "plain"},    {&button->OnSingleClick, "single"}, {&button->OnDoubleClick, "double"},
        {&button->OnLongClick, "long"}, {&button->OnLongPress, "hold"},     {&button->OnDown, "down"},
        {&button->OnUp, "up"},
    };
    for (const auto& event : events) event.first->Add([this, name = event.second] { heard += name + " "; }).Detach();
  }

  // Empties the log as it reads it, so each expectation covers just what happened since the one
  // before.
  std::string TakeHeard() { return std::exchange(heard, {}); }

  std::string heard;
  // Must stand before the button, whose initializer already uses it. Members are built in the
  // order of declaration.
  HeadlessApp app;
  const Handle<CustomButton> button = ShowUi(app, R"({"rect": {"SizeDelta": 300},
      "components": {"Image": {}, "CustomButton": {}},
      "children": [{"name": "Caption", "rect": {}, "components": {"RichLabel": {"Text": "Go"}}}]})")
                                          ->GetComponent<CustomButton>();
};

TEST_F(CustomButtons, QuickClicksPairUpIntoDoubleClicks) {
  // Each row waits for its pause and then taps once. The tap right after the button appears gives
  // "plain". A tap 0.2 seconds after a single one makes a double, and that uses the pair up: the
  // next, again after 0.2, is single and starts a new pair. After 0.4 seconds the pair no longer
  // forms.
  const struct {
    double pause;
    const char* events;
  } clicks[] = {
      {0, "down up plain "},    {1, "down up single "},          {0.2, "down up double single "},
      {0.2, "down up single "}, {0.2, "down up double single "}, {0.4, "down up single "},
  };
  for (const auto& [pause, events] : clicks) {
    app.StepSeconds(pause);
    Tap(app, button);
    EXPECT_EQ(TakeHeard(), events) << pause;
  }
  // The click event is the single click now, for listeners that come late too.
  button->OnClick.Add([this] { heard += "late "; }).Detach();
  app.StepSeconds(1);
  Tap(app, button);
  EXPECT_EQ(TakeHeard(), "down up single late ");
}

TEST_F(CustomButtons, AHoldRepeatsUntilItEndsOrLeavesTheButton) {
  Press(app, button);
  app.StepSeconds(0.9);
  EXPECT_EQ(TakeHeard(), "down ");
  // The first hold comes between 0.9 and 1.1 seconds of pressing, and by 1.8 seconds there are
  // three. The release then gives both a long and a single click.
  app.StepSeconds(0.9);
  Release(app);
  EXPECT_EQ(TakeHeard(), "hold hold hold up long single ");

  Press(app, button);
  app.StepSeconds(1.1);
  // Leaves the button with the pointer still down. The second that follows adds no further hold,
  // and the release gives "long" but no "single".
  PointAt(app, {5, 5}, true);
  app.StepSeconds(1);
  Release(app);
  EXPECT_EQ(TakeHeard(), "down hold up long ");
}

TEST_F(CustomButtons, AGreyButtonIsSilentUntilItIsNormalAgain) {
  const auto image = button->GetComponent<Image>();
  Press(app, button);
  // The argument does not switch grey off: false turns the button grey too, and SetNormal is what
  // undoes it. Coming in mid-press, it silences the release as well as the later tap.
  button->SetGray(false);
  Release(app);
  app.StepSeconds(2);
  Tap(app, button);
  EXPECT_EQ(TakeHeard(), "down ");
  EXPECT_EQ(image->GetMaterial()->Shader, ShaderKind::Grey);

  button->SetNormal();
  // Works through the label in the child object, whose text goes from "Go" to "Go!".
  button->SetText(button->Text() + "!");
  Tap(app, button);
  EXPECT_EQ(TakeHeard(), "down up single ");
  EXPECT_EQ(image->GetMaterial(), nullptr);
  EXPECT_EQ(button->Text(), "Go!");
}

TEST(CustomButton, TheGreyMaterialComesWithTheFirstButtonToStart) {
  HeadlessApp app;
  const auto object = SceneObject::Create("Button");
  const auto image = object->AddComponent<Image>();
  const auto button = object->AddComponent<CustomButton>();
  // The component is added but has not started before the first step, so there is no grey material
  // to put on yet. The same call works one frame later.
  button->SetGray(true);
  EXPECT_EQ(image->GetMaterial(), nullptr);
  app.Step();
  button->SetGray(true);
  ASSERT_TRUE(image->GetMaterial());
  EXPECT_EQ(image->GetMaterial()->Shader, ShaderKind::Grey);
}

TEST(RefreshScrollRect, OnlyADragThatEndsFarPastAnEndTurnsThePage) {
  HeadlessApp app;
  const auto scroll = ShowUi(app, R"({"rect": {"SizeDelta": 500},
      "components": {"RefreshScrollRect": {"Movement": "Unrestricted", "Inertia": false}},
      "children": [{"name": "Content", "rect": {"SizeDelta": [500, 1000]}}]})")
                          ->GetComponent<RefreshScrollRect>();
  std::string pages;
  scroll->PageUp = [&] { pages += "up"; };
  scroll->PageDown = [&] { pages += "down"; };
  // Furthest is where the drag goes first and last is where it ends. Ending at 1.31 turns the page
  // and 1.29 does not; going out to -0.4 but coming back to -0.2 turns nothing, so the end
  // decides.
  const struct {
    float furthest, last;
    const char* pages;
  } drags[] = {{-0.31f, -0.31f, "up"}, {1.31f, 1.31f, "down"}, {-0.4f, -0.2f, ""}, {1.29f, 1.29f, ""}};
  for (const auto& drag : drags) {
    Press(app, scroll);
    // Starts the drag. The loop reads the position afresh before each move, so what these 40
    // pixels did to the content does not add to the target.
    MovePointer(app, {0, 40});
    for (const float position : {drag.furthest, drag.last}) {
      // The content travels 500 units, or 250 pixels, from one end to the other.
      MovePointer(app, {0, (scroll->VerticalNormalizedPosition() - position) * 250});
    }
    // The page must not turn while the pointer is still down.
    EXPECT_EQ(pages, "");
    Release(app);
    EXPECT_EQ(std::exchange(pages, {}), drag.pages) << drag.furthest;
  }
}

TEST(SynergeticScrollRect, ADragMovesTheOuterViewOnceThatIsSet) {
  HeadlessApp app;
  const auto root = ShowUi(app, R"({"rect": {"SizeDelta": 800}, "components": {"ScrollView": {}}, "children": [
      {"name": "Content", "rect": {"SizeDelta": [800, 3000]}, "children": [
        {"name": "Inner", "rect": {"SizeDelta": 500},
         "components": {"SynergeticScrollRect": {"Horizontal": true, "Vertical": false}},
         "children": [{"name": "Content", "rect": {"SizeDelta": [3000, 500]}}]}]}]})");
  const auto outer = root->GetComponent<ScrollView>();
  const auto inner = root->GetComponentInChildren<SynergeticScrollRect>();
  // Without an outer view, the upward part of this diagonal drag is lost: the inner view scrolls
  // sideways and the outer one stays at 0.
  Drag(app, inner, {60, 60});
  EXPECT_GT(inner->Content->AnchoredPosition().x, 50);
  EXPECT_EQ(outer->Content->AnchoredPosition().y, 0);
  inner->SetFatherScrollRect(outer);
  Drag(app, inner, {60, 60});
  EXPECT_GT(outer->Content->AnchoredPosition().y, 50);
  // The end of the drag has to be passed on as well, or the outer view would go on believing it is
  // being dragged.
  EXPECT_FALSE(outer->IsDragging());
}

TEST(Empty4Raycast, CatchesThePointer) {
  HeadlessApp app;
  // There is no image on the object, yet the hit test has to return it.
  const auto shield = ShowUi(app, R"({"rect": {"SizeDelta": 300}, "components": {"Empty4Raycast": {}, "UIMark": {}}})");
  EXPECT_EQ(EventSystem::Get().HitTest(UiTarget(shield).Center()), shield);
}

}  // namespace
}  // namespace pulselane
