/*
 * Exercises the life of scene objects: deferred and immediate destruction, cloning, unloading, and
 * the placement of transforms. Probe writes its hooks to the application's log, and the tests
 * compare that log to prove the order of events. Each test creates its HeadlessApp first, since
 * the objects it makes live in that application's scene.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

/// Logs its hooks, and carries members of every kind that cloning has to redirect.
class Probe : public Behaviour {
 public:
  // Puts a handle inside a struct inside a vector, so cloning has to follow described types below
  // the top level to find it.
  struct Link {
    Handle<Transform> To;
    static void Describe(TypeBuilder<Link>& type) { type.Field("To", &Link::To); }
  };

  // WhenDestroyed is not described here, so it is no part of the field list that the type system
  // sees.
  static void Describe(TypeBuilder<Probe>& type) {
    type.Base<Behaviour>().Field("Number", &Probe::Number).Field("Other", &Probe::Other).Field("Links", &Probe::Links);
  }

  int Number = 0;
  Handle<SceneObject> Other;
  std::vector<Link> Links;
  std::function<void()> WhenDestroyed;

 private:
  // The line ends in Number, which reveals whether the fields were already set when the hook ran:
  // "create Leaf2" rather than "create Leaf0".
  void Note(std::string_view hook) { Debug::Log(fmt::format("{} {}{}", hook, Name(), Number)); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override {
    Note("destroy");
    // An empty std::function throws when called, and most probes leave this one unset.
    if (WhenDestroyed) WhenDestroyed();
  }
};

TEST(Scene, ADestroyedObjectThrowsInsteadOfCrashing) {
  HeadlessApp app;
  const auto probe = app.Add<Probe>();
  const auto child = SceneObject::Create("Child", probe->GetTransform());
  // Shared ownership keeps the component's memory alive past its destruction, so the component
  // itself has to notice that it is dead; an expired handle cannot do it here.
  const auto heldByACoroutine = SharedFrom(probe.Get());

  Destroy(probe->GetSceneObject());
  // Destroy waits for the next step, so both handles still hold until then. The child goes down
  // with its parent.
  EXPECT_TRUE(probe && child);
  app.Step();
  EXPECT_FALSE(probe || child);
  EXPECT_THROW(child->SetActive(false), NullReferenceError);
  EXPECT_THROW(heldByACoroutine->GetTransform(), NullReferenceError);
  EXPECT_THAT(app.Log.Messages(), ElementsAre("create Probe0", "enable Probe0", "disable Probe0", "destroy Probe0"));
}

TEST(Scene, DestructionHooksMayDestroyAndCreateFreely) {
  HeadlessApp app;
  const std::size_t before = Scene::Get().ObjectCount();
  const auto parent = SceneObject::Create("Parent");
  const auto probe = SceneObject::Create("Child", parent->GetTransform())->AddComponent<Probe>();
  // Runs while the child is being torn down, and attacks that from three sides: a new object below
  // the dying one, the destruction of its parent, and its own destruction again. The final count
  // proves that the orphan did not survive either.
  probe->WhenDestroyed = [&] {
    SceneObject::Create("Orphan", probe->GetTransform());
    DestroyImmediate(parent);
    DestroyImmediate(probe);
  };
  DestroyImmediate(probe->GetSceneObject());
  app.Step();
  EXPECT_EQ(Scene::Get().ObjectCount(), before);
  EXPECT_THAT(app.Log.Errors(), ElementsAre());
}

TEST(Scene, InstantiatingSetsEveryFieldBeforeAnyHookAndRedirectsHandles) {
  HeadlessApp app;
  const auto outsider = SceneObject::Create("Outsider");
  const auto prototype = SceneObject::CreatePrototype("Root");
  const auto leaf = SceneObject::Create("Leaf", prototype->GetTransform());
  leaf->SetActive(false);
  leaf->AddComponent<Probe>()->Number = 2;
  const auto source = prototype->AddComponent<Probe>();
  source->Number = 1;
  source->Other = leaf;
  source->Links = {{leaf->GetTransform()}, {outsider->GetTransform()}};

  const auto copy = Instantiate(source);
  // Adding components to the prototype logged nothing, so these lines come from the copy alone.
  // The create hooks run before any enable hook, and the inactive leaf is created but not enabled.
  EXPECT_THAT(app.Log.Messages(), ElementsAre("create Root1", "create Leaf2", "enable Root1"));
  EXPECT_EQ(copy->Other, copy->GetSceneObject()->Find("Leaf"));
  // A handle to something inside the cloned tree points to its counterpart in the copy, while a
  // handle to the outside stays as it was.
  EXPECT_EQ(copy->Links[0].To, copy->Other->GetTransform());
  EXPECT_EQ(copy->Links[1].To, outsider->GetTransform());

  // The new copy is placed under its own source. One child, the leaf, shows that it was not cloned
  // into itself.
  EXPECT_EQ(Instantiate(copy, copy->GetTransform())->GetTransform()->ChildCount(), 1);

  // With two probes on one object, the result must be the counterpart of the one passed in, not
  // the first of its type, whose Number is 1.
  const auto second = prototype->AddComponent<Probe>();
  second->Number = 3;
  EXPECT_EQ(Instantiate(second)->Number, 3);
}

TEST(Scene, UnloadingSparesKeptRoots) {
  HeadlessApp app;
  const auto kept = SceneObject::Create("Kept"), lost = SceneObject::Create("Lost");
  kept->KeepAcrossScenes();
  Scene::Get().Unload();
  EXPECT_EQ(Scene::Get().Find("Kept"), kept);
  EXPECT_FALSE(lost);
}

TEST(Transform, ReparentingKeepsEitherTheWorldOrTheLocalPlacement) {
  HeadlessApp app;
  const auto parent = SceneObject::Create("Parent")->GetTransform();
  parent->SetWorldPlacement({{10, 0, 0}, FromEuler({0, 0, 90}), Vector3(2)});
  // Keeping the local placement sends (1, 0, 0) through the parent: scaled to (2, 0, 0), turned to
  // (0, 2, 0), moved to (10, 2, 0).
  for (const auto& [keepWorld, position] : {std::pair(true, Vector3(1, 0, 0)), std::pair(false, Vector3(10, 2, 0))}) {
    const auto child = SceneObject::Create("Child")->GetTransform();
    child->SetPosition({1, 0, 0});
    child->SetParent(parent, keepWorld);
    EXPECT_LT(glm::distance(child->Position(), position), 1e-4f) << child->Position();
    // The child now hangs below the parent, so this would close a loop.
    EXPECT_THROW(parent->SetParent(child), ArgumentError);
  }
}

TEST(RectTransform, FollowsItsParentByItsAnchors) {
  HeadlessApp app;
  const auto makeRect = [](const Handle<Transform>& parent) {
    return SceneObject::Create("Rect", parent, TypeOf<RectTransform>())->GetComponent<RectTransform>();
  };
  const auto parent = makeRect(nullptr), topBar = makeRect(parent);
  topBar->SetAnchorMin({0, 1});
  topBar->SetAnchorMax({1, 1});
  topBar->SetOffsetMin({10, -30});
  topBar->SetOffsetMax({-10, 0});

  // The parent now spans -200 to 200 by -100 to 100. The bar is anchored to the whole top edge, so
  // its offsets give x from -200 + 10 to 200 - 10 and y from 100 - 30 to 100. It was set up before
  // this size and has to follow.
  parent->SetSizeDelta({400, 200});
  EXPECT_EQ(topBar->WorldCorners()[0], Vector3(-190, 70, 0));
  EXPECT_EQ(topBar->WorldCorners()[2], Vector3(190, 100, 0));
  topBar->SetPosition({0, 0, 0});
  // The anchors lie at y = 100, so a bar centred on the origin is 100 below them.
  EXPECT_EQ(topBar->AnchoredPosition(), Vector2(0, -100));
}

}  // namespace
}  // namespace pulselane
