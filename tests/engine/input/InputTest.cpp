/*
 * Feeds raw pointer, key, text and wheel input and checks what each stepped frame shows of it.
 * Input is queued until a step. Pointer changes are spread over several frames so that none is
 * lost, whereas keys, text and wheel movement are gathered into one frame and then cleared.
 */
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

TEST(Input, TapsWithinOneFrameAreSeenOneChangeAtATime) {
  HeadlessApp app;
  Input& input = Input::Get();
  input.FeedPointer({1, 1}, false);
  input.FeedPointer({2, 2}, true);
  input.FeedPointer({3, 3}, true);
  input.FeedPointer({4, 4}, false);
  input.FeedPointer({5, 5}, true);
  EXPECT_FALSE(input.PrimaryPointer().Held);

  // A frame takes moves up to and including the next press or release. The move to 1 merges into
  // the press at 2, and the move to 3 into the release at 4. The last row, with nothing left to
  // take, keeps the pointer held without a new press.
  const struct {
    float at;
    bool held, pressed, released;
  } frames[] = {{2, true, true, false}, {4, false, false, true}, {5, true, true, false}, {5, true, false, false}};
  for (const auto& [at, held, pressed, released] : frames) {
    app.Step();
    EXPECT_THAT(input.PrimaryPointer(), FieldsAre(0, Vector2(at), held, pressed, released, testing::_));
  }
}

TEST(Input, FurtherFingersComeAndGo) {
  HeadlessApp app;
  Input& input = Input::Get();
  // A tap that starts and ends before the step still shows as pressed in one frame and released in
  // the next; only then does the pointer leave the list. The list is ordered by index, although
  // finger 1 was fed first.
  input.FeedPointer({7, 8}, true, 1);
  input.FeedPointer({7, 8}, false, 1);
  input.FeedPointer({1, 2}, true);
  app.Step();
  EXPECT_THAT(input.Pointers(), ElementsAre(FieldsAre(0, Vector2(1, 2), true, true, false, testing::_),
                                            FieldsAre(1, Vector2(7, 8), true, true, false, testing::_)));
  app.Step();
  EXPECT_TRUE(input.Pointers().back().Released);
  app.Step();
  EXPECT_EQ(input.Pointers().size(), 1u);
}

TEST(Input, KeysTextAndWheelLastOneFrame) {
  HeadlessApp app;
  Input& input = Input::Get();
  // Fed as a capital and asked for in lower case. The two texts are joined in order, and the wheel
  // steps are added up: 1 + 2 = 3.
  input.FeedKeyStroke("A");
  input.FeedText("你");
  input.FeedText("好");
  input.FeedWheel({0, 1});
  input.FeedWheel({0, 2});
  app.Step();
  EXPECT_TRUE(input.KeyPressed("a"));
  EXPECT_EQ(input.TypedText(), "你好");
  EXPECT_EQ(input.Wheel(), Vector2(0, 3));

  app.Step();
  EXPECT_THAT(input.PressedKeys(), testing::IsEmpty());
  EXPECT_EQ(input.TypedText(), "");
  EXPECT_EQ(input.Wheel(), Vector2(0));
}

}  // namespace
}  // namespace pulselane
