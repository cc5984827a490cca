/*
 * Checks the helper functions for delayed calls, components, transforms, vectors and rectangles in
 * a headless scene. Most helpers return the object they changed, so the tests nest the calls, and
 * the innermost one runs first. Several helpers come in two forms, and the graceful one accepts
 * objects that are already destroyed while the other throws. Expected positions are worked out
 * from small parent offsets and scales, and orders of visiting are collected as strings of node
 * names.
 */
#include <gmock/gmock.h>

#include "framework/services/reflection/ClassExtention.h"
#include "framework/services/scene/ComponentExtension.h"
#include "framework/services/scene/RectTransformExtension.h"
#include "framework/services/scene/TransformExtension.h"
#include "framework/services/scene/Vector3Extension.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using namespace GameObjectExtension;
using namespace TransformExtension;
using testing::ElementsAre;

Handle<Transform> Node(std::string name, const Handle<Transform>& parent = {}) {
  return SceneObject::Create(std::move(name), parent)->GetTransform();
}

TEST(Delay, RunsLaterUnlessItsOwnerIsGone) {
  HeadlessApp app;
  const auto owner = app.Add<Behaviour>();
  std::string ran;
  Delay(owner, [&] { ran += "a"; });
  Delay(owner, 0.5f, [&] { ran += "b"; });
  // A missing callback is ignored without an error.
  Delay(owner, 0, nullptr);
  Delay(
      owner, 1, [&] { ran += "c"; }, true);
  EXPECT_EQ(ran, "");
  app.Step();
  EXPECT_EQ(ran, "a");
  app.StepSeconds(0.6);
  // About 0.6 seconds have passed: b is done, and c, due after 1 second, is dropped silently with
  // its owner. The later call with the dead owner is the one that logs a message.
  DestroyGameObj(owner);
  app.StepSeconds(1);
  Delay(owner, [&] { ran += "d"; });
  EXPECT_EQ(ran, "ab");
  EXPECT_EQ(app.Log.Count("obj is null, not call delay"), 1);
  EXPECT_THAT(app.Log.Errors(), testing::IsEmpty());
}

TEST(SceneExtensions, OnlyGracefulFormsAcceptWhatIsGone) {
  HeadlessApp app;
  const auto root = Node("root");
  const auto child = Node("child", root);
  Node("other", root);
  const auto added = GetOrAddComponent<Behaviour>(root->GetSceneObject());
  EXPECT_TRUE(GetOrAddComponent(root->GetSceneObject(), TypeOf<Behaviour>()) == added);
  HideChildTransByPath(root, "child");
  EXPECT_FALSE(child->Owner().ActiveSelf());

  DestroyAllChild(root->GetSceneObject());
  app.Step();
  EXPECT_EQ(root->ChildCount(), 0);
  // A handle to a destroyed object is not itself null, so this check does not tell whether the
  // object is still there.
  EXPECT_FALSE(ClassExtention::IsNull(child));
  DestroyGameObjGracefully(child);
  ObjectExtension::DestroySelfGracefully(child);
  EXPECT_THROW(ObjectExtension::DestroySelf(child), NullReferenceError);
  EXPECT_THROW(ShowChildTransByPath(root, "child"), NullReferenceError);
  EXPECT_THROW(Layer(root, "no such layer"), ArgumentOutOfRangeError);
}

TEST(TransformExtension, ChangesOnlyTheNamedCoordinatesInTheNamedSpace) {
  HeadlessApp app;
  const auto parent = LocalScale(Position(Node("parent"), 10, 20, 30), 2);
  // World z 40 under a parent at 30 with scale 2 is local 5, and local y 1 is world 22. The next
  // line moves world x from 10 to 14, which is local 2.
  const auto child = LocalPositionY(PositionZ(Node("child", parent), 40), 1);
  PositionX(child, [](float x) { return x + 4; });
  EXPECT_EQ(GetLocalPosition(child), Vector3(2, 1, 5));
  EXPECT_EQ(GetPosition(child), Vector3(14, 22, 40));
  // The form with two numbers sets x and y and leaves z at 4; the parent's scale of 2 doubles all
  // three.
  EXPECT_EQ(GetLossyScale(LocalScale(LocalScaleZ(child, 4), 2, 3)), Vector3(4, 6, 8));

  const auto twin = Node("twin");
  CopyDataFromTrans(twin, child);
  EXPECT_EQ(GetPosition(AsRootTransform(twin)), Vector3(14, 22, 40));
  SetParentIdentically(twin, parent);
  // The twin gives up its own offset and sits exactly on the parent. Identity then resets it in
  // world space, so it lands on the origin although its parent is elsewhere.
  EXPECT_EQ(GetPosition(twin), Vector3(10, 20, 30));
  EXPECT_EQ(GetPosition(Identity(twin)), Vector3(0));
}

TEST(TransformExtension, EachSearchAndWalkHasItsOrder) {
  HeadlessApp app;
  const auto root = Node("r");
  // The long branch a/b/x is created before the shallow x, so a depth-first search meets the deep
  // node first and a search by levels meets the shallow one.
  const auto deep = Node("x", Node("b", Node("a", root)));
  const auto shallow = Node("x", root);
  EXPECT_TRUE(FindInAllChild(root, "x") == shallow);
  EXPECT_TRUE(FindChildRecursion(root, "X", StringComparison::OrdinalIgnoreCase) == deep);
  EXPECT_FALSE(FindChildRecursion(root, "X"));
  EXPECT_TRUE(FindChildRecursion(root, [](const auto& node) { return node->ChildCount() == 0; }) == deep);
  EXPECT_THAT(app.Log.Messages(), ElementsAre("Hit x"));
  EXPECT_TRUE(SeekTrans(root, "b/x") == deep);
  EXPECT_TRUE(FindByPath(root, "a.b.x") == deep);
  EXPECT_EQ(GetPathFromTarget(deep, GetRootParent(deep)), "a/b/x");
  // The target is no ancestor of the node, so the path runs up to the top and includes the root's
  // name, which is left out when the root is the target.
  EXPECT_EQ(GetPathFromTarget(deep, shallow), "r/a/b/x");

  std::string order;
  // Starts with an entry to show that the list is replaced: no "r" appears in the result.
  std::vector<Handle<Transform>> descendants{root};
  GetAllChildRecursion(root, descendants);
  for (const auto& node : descendants) order += node->Name();
  ComponentExtension::GetAllChild(root, [&](const auto& node) { order += node->Name(); });
  // The first walk names a node before its children and gives "abxx"; the second names the
  // children first and gives "xbax".
  EXPECT_EQ(order, "abxxxbax");
}

TEST(Vector3Extension, SumsSquaresExactlyAndDrawsWithinTheRange) {
  HeadlessApp app;
  // 4097 squared needs more digits than a float has; the sum with 1 fits again.
  EXPECT_EQ(Vector3Extension::SqrDistance({4097, 1, 0}, Vector3(0)), 16'785'410.f);
  const Vector3 centre(10, -20, 30);
  for (int draw = 0; draw < 100; ++draw) {
    // The range holds for each axis separately, so the offsets fill a cube and may be longer than
    // 2 along its diagonal.
    const Vector3 offset = glm::abs(Vector3Extension::GetRandomVector3(centre, 2) - centre);
    EXPECT_LE(std::max({offset.x, offset.y, offset.z}), 2);
  }
}

TEST(RectTransformExtension, MovesEdgesAndMeasuresWithTheChildren) {
  using namespace RectTransformExtension;
  HeadlessApp app;
  const auto rectBelow = [](const Handle<Transform>& parent) {
    return SceneObject::Create("rect", parent, TypeOf<RectTransform>())->GetComponent<RectTransform>();
  };
  const auto root = rectBelow({});
  const auto rect = SetTop(SetRight(SetBottom(SetLeft(rectBelow(root), -110), -120), 10), 20);
  // Right and top are distances inward from the edge, so they are stored with their sign turned.
  EXPECT_EQ(rect->OffsetMax(), Vector2(-10, -20));
  AnchorPosX(rectBelow(rect), 100);
  // The hidden child lies far above and must not count; otherwise the height would grow beyond
  // 100.
  ActiveHide(AnchorPosY(rectBelow(rect), 500));
  // The rectangle is 100 wide, from -110 to -10, and the visible child moved by 100 extends it to
  // 90.
  EXPECT_EQ(GetWorldSize(rect), Vector2(200, 100));
  // This is the middle of the extended area: x is halfway between -110 and 90, y halfway between
  // -120 and -20.
  EXPECT_EQ(GetPosInRootTrans(rect, root), Vector2(-10, -70));
}

}  // namespace
}  // namespace pulselane
