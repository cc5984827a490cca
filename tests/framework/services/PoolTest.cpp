/*
 * Checks plain, asynchronous, prefab and keyed pools through what they hand out and what their
 * callbacks record. Objects are plain numbers or strings from a counting factory where possible,
 * so a value tells when its object was made and whether it was reused. The prefab tests work with
 * real scene objects and need a running headless app.
 */
#include <gmock/gmock.h>

#include "framework/services/pools/AsyncPool.h"
#include "framework/services/pools/PrefabPool.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

TEST(Pools, ReuseTheLatestAndDisposeOnlyWhatIsIn) {
  int made = 0;
  std::vector<int> disposed;
  // The factory makes 1, 2 and 3 ahead. Allocation takes the latest first, so 3 and 2 go out,
  // Dispose sees just the 1 that is still in, and the next request makes 4.
  Pool<int> pool([&] { return ++made; }, 3, {}, {}, [&](int object) { disposed.push_back(object); });
  EXPECT_EQ(pool.Allocate(), 3);
  EXPECT_EQ(pool.Allocate(), 2);
  pool.Dispose();
  EXPECT_THAT(disposed, ElementsAre(1));
  EXPECT_EQ(pool.Allocate(), 4);
}

/// Counts what comes back to it, the objects made ahead included.
class CountingPool : public Pool<int> {
 public:
  // Filling the pool is put off until Init runs in this constructor's body. During the base
  // constructor a virtual call would reach Pool::Free instead of this override, and Freed would
  // not be initialised yet.
  CountingPool() : Pool(DeferInit(), [] { return 1; }, 2, {}, {}, {}) { Init(); }
  void Free(int object) override {
    ++Freed;
    Pool::Free(object);
  }
  int Freed = 0;
};

TEST(Pools, ADerivedFreeSeesTheObjectsMadeAhead) { EXPECT_EQ(CountingPool().Freed, 2); }

TEST(Pools, AnAsyncPoolWaitsOnlyForNewObjects) {
  HeadlessApp app;
  std::vector<int> handedOut;
  AsyncPool<int> pool([] { return std::make_shared<AsyncResult<int>>(); },
                      [&](int object) { handedOut.push_back(object); });
  // A failed creation hands nothing out: the callback records 7 once when its result arrives and
  // once more when the freed 7 is reused without waiting.
  pool.Allocate()->SetException("nothing to hand out");
  pool.Allocate()->SetResult(7);
  pool.Free(7);
  EXPECT_EQ(pool.Allocate()->Result(), 7);
  EXPECT_THAT(handedOut, ElementsAre(7, 7));
}

TEST(Pools, PrefabPoolsSwitchTheirClones) {
  HeadlessApp app;
  const auto parent = SceneObject::Create("Parent")->GetTransform();
  const auto object = SceneObject::Create("Object", parent);
  PrefabPool<> objects(object, 1);
  const auto clone = objects.Allocate();
  EXPECT_TRUE(clone->ActiveSelf() && !object->ActiveSelf() && !clone->GetTransform()->Parent());
  objects.Free(clone);
  EXPECT_FALSE(clone->ActiveSelf());
  objects.Dispose();
  app.Step();
  // Disposing the pool destroys the template, which takes effect by the next step, while the clone
  // that was handed out once lives on.
  EXPECT_TRUE(clone && !object);

  PrefabPool<Transform> components(SceneObject::Create("Component", parent)->GetTransform(), 1);
  // Object is gone by now, so the template is child 0 and the clone made ahead is child 1. In a
  // component pool that clone stays beside its template and is already active.
  EXPECT_TRUE(parent->GetChild(1)->GetSceneObject()->ActiveSelf());
  EXPECT_EQ(components.Allocate(), parent->GetChild(1));
}

TEST(Pools, AKeyedPoolAsksForEachTemplateOnce) {
  HeadlessApp app;
  int asked = 0;
  PrefabPoolWithKey<std::string, Transform> pool([&](const std::string& key) {
    ++asked;
    return SceneObject::Create(key)->GetTransform();
  });
  const auto first = pool.Allocate("a"), second = pool.Allocate("a");
  EXPECT_NE(first, second);
  EXPECT_EQ(asked, 1);
  EXPECT_THROW(pool.Free("b", first), KeyNotFoundError);
  pool.Free("a", first);
  EXPECT_EQ(pool.Allocate("a"), first);
}

TEST(Pools, DisposingAKeyedPoolLetsGoOfEveryKeysFreeObjectsAndOfTheKeys) {
  int made = 0;
  std::vector<std::string> disposed;
  PoolWithKey<std::string, std::string> pool([&](const std::string& key) { return key + std::to_string(++made); }, {},
                                             {}, [&](const std::string& object) { disposed.push_back(object); });
  const std::string a1 = pool.Allocate("a"), a2 = pool.Allocate("a"), b3 = pool.Allocate("b");
  pool.Free("a", a1);
  pool.Free("a", a2);
  pool.Free("b", b3);
  // Takes a2, the latest one freed under this key, which leaves a1 and b3 inside for Dispose.
  const std::string out = pool.Allocate("a");
  pool.Dispose();
  EXPECT_THAT(disposed, testing::UnorderedElementsAre("a1", "b3"));
  EXPECT_EQ(out, "a2");
  EXPECT_THROW(pool.Free("a", out), KeyNotFoundError) << "the keys are forgotten";
  // The factory has made three objects so far, so a fresh fourth one shows that nothing was kept.
  EXPECT_EQ(pool.Allocate("a"), "a4");
}

}  // namespace
}  // namespace pulselane
