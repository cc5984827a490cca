/*
 * Runs tweens against simulated time and checks the values they set, the callbacks they run and
 * how they end. The fixture supplies a target transform, Pass to advance time in a single step,
 * and Note to build callbacks that append to a shared list whose order the tests compare. Times
 * are chosen so that a step may end in the middle of a tween, exactly at its end or beyond it.
 */
#include <gmock/gmock.h>

#include "engine/scene/RectTransform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/graphics/Image.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

class Tweens : public testing::Test {
 protected:
  // Takes one step however long the time, so a tween or a sequence must cope with a step that
  // crosses its end.
  void Pass(double seconds) { app.Step(1, seconds); }
  std::function<void()> Note(std::string what) {
    return [this, what] { notes.push_back(what); };
  }
  static Handle<Image> EmptyImage() {
    const auto image = SceneObject::Create("Image", {}, TypeOf<RectTransform>())->AddComponent<Image>();
    image->SetFillAmount(0);
    return image;
  }

  // Declared before app and so destroyed after it, because callbacks from Note write to this list.
  std::vector<std::string> notes;
  HeadlessApp app;
  Handle<Transform> target = SceneObject::Create("Target")->GetTransform();
};

TEST_F(Tweens, EaseShapesTheWayAndTheEndIsExact) {
  // Values at t = 0.75 on a way of 100: InQuad gives 0.75² = 0.5625, OutQuad 1 - 0.25² = 0.9375
  // and InOutQuad 1 - 2 * 0.25² = 0.875. OutBack overshoots the target before it settles.
  const std::pair<Ease, float> cases[] = {{Ease::Linear, 75},
                                          {Ease::InQuad, 56.25f},
                                          {Ease::OutQuad, 93.75f},
                                          {Ease::InOutQuad, 87.5f},
                                          {Ease::OutBack, 106.41f}};
  for (const auto& [ease, atThreeQuarters] : cases) {
    target->SetPosition({});
    const Tween tween = Tween::Move(target, {100, 0.1f, 0}, 1).SetEase(ease);
    Pass(0.75);
    EXPECT_NEAR(target->Position().x, atThreeQuarters, 0.01);
    Pass(0.4);
    // Compared exactly, although the step ran 0.15 past the end: the last update must set the
    // target value itself, not a rounded or overshot one.
    EXPECT_EQ(target->Position(), Vector3(100, 0.1f, 0));
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(Tweens, AxesMoveIndependentlyInWorldSpace) {
  target->SetParent(SceneObject::Create("Parent")->GetTransform());
  target->Parent()->SetPosition({10, 10, 10});
  // The target starts at 10 on each axis in the world. X arrives after 1 second, Y has no duration
  // and arrives in the same step, and Z is halfway from 10 to 50.
  Tween::MoveX(target, 0, 1);
  Tween::MoveY(target, 2, 0);
  Tween::MoveZ(target, 50, 2).SetEase(Ease::Linear);
  Pass(1);
  EXPECT_EQ(target->Position(), Vector3(0, 2, 30));
}

TEST_F(Tweens, AFullTurnGoesAllTheWayRoundAndCanRestartItself) {
  std::function<void()> spin = [&] {
    // A turn of 360 degrees ends in the orientation it began with, so blending orientations would
    // not move at all; the angles have to be blended. The callback starts the next turn from
    // within the completion of this one.
    Tween::LocalRotate(target, {0, 0, 360}, 1).SetEase(Ease::Linear).OnComplete(spin);
  };
  spin();
  for (int turn = 0; turn < 3; ++turn) {
    Pass(0.75);
    EXPECT_NEAR(target->LocalEulerAngles().z, 270, 0.01);
    Pass(0.25);
  }
}

TEST_F(Tweens, KillLeavesTheValueAndRunsNoCallback) {
  const auto image = EmptyImage();
  const Tween tween = Tween::Tint(image, {1, 0, 0, 0}, 1).OnComplete(Note("done"));
  Pass(0.5);
  tween.Kill();
  Pass(1);
  tween.Kill();
  Tween().Kill();
  // The default ease has covered 0.75 of the way after half the time, so the channels that go from
  // 1 to 0 stop at 0.25.
  EXPECT_EQ(image->GetColor(), (Color{1, 0.25f, 0.25f, 0.25f}));
  EXPECT_THAT(notes, ElementsAre());
}

TEST_F(Tweens, ASequenceRunsItsStepsInTurnWithoutLosingTime) {
  const auto first = EmptyImage(), second = EmptyImage();
  Tween::Sequence()
      .Append(Tween::Fill(first, 1, 0.5f).OnComplete(Note("first")))
      .Append(Tween::Fill(second, 1, 0.5f).SetEase(Ease::Linear).OnComplete(Note("second")))
      .OnStepComplete(Note("step"))
      .OnComplete(Note("all"));
  // A sequence without steps runs neither callback, so "empty" must not turn up in the notes.
  Tween::Sequence().OnStepComplete(Note("empty")).OnComplete(Note("empty"));
  Pass(0.25);
  EXPECT_EQ(first->FillAmount(), 0.75f);
  EXPECT_EQ(second->FillAmount(), 0);
  // The first step ends at 0.5 seconds and this pass reaches 0.75. The remaining 0.25 goes to the
  // second step at once, which brings it to half.
  Pass(0.5);
  EXPECT_EQ(second->FillAmount(), 0.5f);
  Pass(0.5);
  EXPECT_THAT(notes, ElementsAre("first", "step", "second", "step", "all"));
}

TEST_F(Tweens, OnlyAFreshTweenCanJoinASequence) {
  const Tween begun = Tween::MoveX(target, 1, 1);
  Pass(0.5);
  const Tween sequence = Tween::Sequence();
  EXPECT_THROW(sequence.Append(begun), ArgumentError);
  EXPECT_THROW(sequence.Append(sequence), ArgumentError);
  // The tween passed in is fresh here; the call fails because begun is not a sequence.
  EXPECT_THROW(begun.Append(Tween::MoveY(target, 1, 1)), InvalidOperationError);
}

TEST_F(Tweens, EndSilentlyWithTheirTarget) {
  Tween::MoveX(target, 1, 1).OnComplete(Note("single"));
  const Tween sequence =
      Tween::Sequence().Append(Tween::MoveY(target, 1, 1)).OnStepComplete(Note("step")).OnComplete(Note("all"));
  Pass(0.5);
  DestroyImmediate(target->GetSceneObject());
  // The sequence ends together with its target, without waiting for a step.
  EXPECT_FALSE(sequence.IsActive());
  Pass(1);
  EXPECT_THAT(notes, ElementsAre());
  EXPECT_THAT(app.Log.Errors(), ElementsAre());
}

TEST_F(Tweens, ACallbackMayFailOrKillOthers) {
  Tween victim;
  Tween::MoveX(target, 1, 1).OnComplete([&] {
    victim.Kill();
    throw Error("broken callback");
  });
  // Assigned after the callback has captured it by reference, so the callback sees this tween. All
  // three tweens are due in the same step: the kill stops Y before it moves, and the exception
  // does not keep Z from arriving.
  victim = Tween::MoveY(target, 1, 1);
  Tween::MoveZ(target, 1, 1);
  Pass(1);
  // A second pass shows that the failed callback is not run again.
  Pass(1);
  EXPECT_EQ(target->Position(), Vector3(1, 0, 1));
  EXPECT_EQ(app.Log.Count("broken callback"), 1);
}

}  // namespace
}  // namespace pulselane
