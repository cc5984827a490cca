/*
 * Checks how pointer input becomes events on UI objects: what a point hits, the order in which
 * handlers hear of a gesture, and what a dying or throwing handler, a pause or a second finger
 * does to it. AddProbe shows a square whose Probe appends a word per event to the fixture's
 * heard_, and the tests feed gestures in pixels and compare that string. The last test counts the
 * clicks of an immediate-mode button instead.
 */
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ImmediateUi.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/support/Ui.h"

namespace pulselane {
namespace {

/// Writes down the pointer events of its object, and can misbehave in one of them.
class Probe : public Component, public PressHandler, public HoverHandler, public DragHandler {
 public:
  explicit Probe(std::string& heard) : heard_(heard) {}

  void OnPointerDown(const PointerEvent&) override { Note("down"); }
  void OnPointerUp(const PointerEvent&) override { Note("up"); }
  void OnPointerClick(const PointerEvent&) override { Note("click"); }
  void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
  void OnPointerExit(const PointerEvent&) override { Note("exit"); }
  void OnBeginDrag(const PointerEvent&) override { Note("begin"); }
  void OnDrag(const PointerEvent&) override { Note("drag"); }
  void OnEndDrag(const PointerEvent&) override { Note("end"); }

  std::string DiesIn;
  std::string ThrowsIn;

 private:
  void Note(const std::string& event) {
    // Written before the object dies or throws, so the last word names the event that did it.
    heard_ += event + ' ';
    if (event == DiesIn) DestroyImmediate(GetSceneObject());
    if (event == ThrowsIn) throw Error("handler failed");
  }

  std::string& heard_;
};

class Pointing : public testing::Test {
 protected:
  std::string HitAt(Vector2 fromCenter) const {
    const auto hit = EventSystem::Get().HitTest(kCenter + fromCenter);
    return hit ? hit->Name() : "";
  }
  Handle<Probe> AddProbe() {
    heard_.clear();
    return ShowUi(app_, R"({"rect": {}, "children": [
      {"name": "Face", "rect": {"SizeDelta": 200}, "components": {"Image": {"CatchesPointer": true}}}]})")
        ->AddComponent<Probe>(heard_);
  }

  const Vector2 kCenter{270, 480};
  // Outlives app_, which is declared after it, because each Probe keeps a reference to this
  // string.
  std::string heard_;
  HeadlessApp app_;
};

TEST_F(Pointing, TheHitIsTheFrontMostCatcherThatIsNotClippedOrLetThrough) {
  const auto root = ShowUi(app_, R"({
    "name": "Back", "rect": {"SizeDelta": 800}, "components": {"Image": {"CatchesPointer": true}}, "children": [
      {"name": "Diamond", "rect": {"SizeDelta": 200, "LocalEulerAngles": [0, 0, 45]}, "components": {"Button": {}}},
      {"name": "Mask", "rect": {"AnchoredPosition": [300, 0]}, "components": {"ClipMask": {}}, "children": [
        {"name": "Clipped", "rect": {"SizeDelta": 400}, "components": {"Button": {}}}]},
      {"name": "Hidden", "active": false, "rect": {"SizeDelta": 800}, "components": {"Button": {}}},
      {"name": "Flat", "rect": {"SizeDelta": 800, "LocalScale": 0}, "components": {"Button": {}}},
      {"name": "Decoration", "rect": {"SizeDelta": 800}, "components": {"Image": {}}}]})");
  const struct {
    // In pixels, at two units each. The Diamond's side is 100, so its corners reach 70.7 along the
    // axes: (65, 0) is on it and (45, 45) is not. The mask ends 25 above its centre, so (150, 50)
    // falls through to Back, although Clipped itself reaches that far.
    Vector2 at;
    const char* hit;
  } cases[] = {{{0, 0}, "Diamond"},   {{65, 0}, "Diamond"}, {{45, 45}, "Back"},
               {{150, 0}, "Clipped"}, {{150, 50}, "Back"},  {{0, 250}, ""}};
  for (const auto& [at, hit] : cases) EXPECT_EQ(HitAt(at), hit) << at;

  const auto front = ShowUi(app_, R"({"name": "Front", "rect": {}, "components": {"Button": {}}})");
  EXPECT_EQ(HitAt({}), "Front");
  // At equal order the canvas shown later lies in front; a higher order beats that.
  root->GetComponentInParent<Canvas>()->SetSortingOrder(1);
  EXPECT_EQ(HitAt({}), "Diamond");
  root->AddComponent<CanvasGroup>()->SetBlocksPointer(false);
  EXPECT_EQ(HitAt({}), "Front");

  EXPECT_FALSE(EventSystem::Get().IsPointerOverUi());
  PointAt(app_, kCenter, false);
  EXPECT_TRUE(EventSystem::Get().IsPointerOverUi());
}

TEST_F(Pointing, EventsReachTheNearestHandlerInOrder) {
  const auto probe = AddProbe();
  Tap(app_, probe);
  EXPECT_EQ(std::exchange(heard_, {}), "enter down up click ");
  Drag(app_, probe, {80, 0}, 2);
  // The drag goes by 40 pixels, still within the half width of 50, and then to 80, outside it: so
  // exit comes between the drags and no click follows. Enter is missing because the tap left the
  // pointer there.
  EXPECT_EQ(heard_, "down begin drag exit drag up end ");
}

TEST_F(Pointing, AHandlerMayDestroyItsObjectOrFail) {
  for (const std::string event : {"enter", "down", "begin", "drag", "up", "click", "end"}) {
    // Leaves the old spot, so that the next probe hears its own enter. The 30 pixel drag then ends
    // on the square, and so brings a click too.
    PointAt(app_, {}, false);
    const auto probe = AddProbe();
    probe->DiesIn = event;
    Drag(app_, probe, {30, 0}, 2);
    EXPECT_FALSE(probe);
    EXPECT_THAT(heard_, testing::EndsWith(event + ' '));
  }
  EXPECT_THAT(app_.Log.Errors(), testing::IsEmpty());

  const auto probe = AddProbe();
  probe->ThrowsIn = "up";
  Tap(app_, probe);
  EXPECT_EQ(heard_, "enter down up click ");
  EXPECT_EQ(app_.Log.Count("handler failed"), 1);
}

TEST_F(Pointing, APauseEndsThePressWithoutAClickAndIgnoresThePointer) {
  const auto probe = AddProbe();
  Press(app_, probe);
  app_->SetPaused(PauseReason::Advertising, true);
  Release(app_);
  Tap(app_, probe);
  Press(app_, probe);
  app_->SetPaused(PauseReason::Advertising, false);
  Release(app_);
  EXPECT_EQ(heard_, "enter down up exit ");
}

TEST_F(Pointing, ASecondFingerTapsWhileTheFirstIsDownElsewhere) {
  AddProbe();
  PointAt(app_, {10, 10}, true);
  for (const bool down : {true, false}) {
    Input::Get().FeedPointer(kCenter, down, 1);
    app_.Step();
  }
  EXPECT_EQ(heard_, "enter down up click exit ");
}

TEST_F(Pointing, AnImmediateButtonFiresOnceForAPressThatBeginsAndEndsOnIt) {
  struct Panel : Behaviour {
    void OnImmediateUi() override { Clicks += ImmediateUi::Button({0, 0, 100, 40}, "Go"); }
    int Clicks = 0;
  };
  const auto panel = app_.Add<Panel>();
  app_.Step();
  // Immediate rectangles measure y down from the top, pointers up from the bottom: on a screen 960
  // high, 940 is 20 below the top and hits, while 20 would hit only if the axes agreed.
  TapAt(app_, {50, 940});
  TapAt(app_, {50, 20});
  PointAt(app_, {200, 940}, true);
  PointAt(app_, {50, 940}, false);
  EXPECT_EQ(panel->Clicks, 1);
}

}  // namespace
}  // namespace pulselane
