/*
 * Checks how a message bus delivers nested, failing and vanished subscriptions, and how contexts
 * look up their entries. Each subscriber made by the bus fixture appends its letter and the
 * received number to one shared trace, so a single string comparison proves who was called and in
 * which order. The context tests cover lookup through a parent and the static table that is keyed
 * by class.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "framework/services/contexts/Context.h"
#include "framework/services/messages/Message.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Hearer : Object {
  static void Describe(TypeBuilder<Hearer>& type) { type.Method("Hear", &Hearer::Hear, SubscriberAttribute("a", "b")); }
  void Hear(int number) const { Reaction(number); }

  std::function<void(int)> Reaction;
};

class MessageBus : public testing::Test {
 protected:
  // The caller has to keep the returned pointer: registering does not keep a hearer alive, and a
  // destroyed one is skipped.
  std::shared_ptr<Hearer> Subscribe(
      char letter, std::function<void(int)> then = [](int) {}) {
    auto hearer = std::make_shared<Hearer>();
    hearer->Reaction = [=, this](int number) {
      trace += fmt::format("{}{} ", letter, number);
      then(number);
    };
    bus.Register(*hearer);
    return hearer;
  }

  HeadlessApp app;
  Message bus;
  std::string trace;
};

// Posting 1 calls x, whose nested post gives x2 y2 and then unregisters y. The outer post still
// delivers y1, because it works on the subscribers it began with; the next post reaches x alone.
TEST_F(MessageBus, PostsNestAndWorkOnTheSubscribersThatTheyBeganWith) {
  std::shared_ptr<Hearer> second;
  const auto first = Subscribe('x', [&](int number) {
    if (number != 1) return;
    bus.Post("b", 2);
    bus.Unregister(*second);
  });
  second = Subscribe('y');
  bus.Post("a", 1);
  bus.Post("a", 3);
  EXPECT_EQ(trace, "x1 x2 y2 y1 x3 ");
}

TEST_F(MessageBus, NeverCallsASubscriberThatHasGoneAndOutlastsOneThatFails) {
  std::shared_ptr<Hearer> second;
  const auto first = Subscribe('x', [&](int) {
    second.reset();
    throw Error("deaf");
  });
  second = Subscribe('y');
  const auto third = Subscribe('z');
  // The second registration of z is logged as an error and does not make it hear twice.
  bus.Register(*third);
  bus.Post("a", 1);
  EXPECT_EQ(trace, "x1 z1 ");
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("Hearer已注册"), HasSubstr("执行方法出错\tHearer\tHear\t")));
}

TEST(Contexts, TheNearestEntryAnswersEvenWhenItIsNothing) {
  HeadlessApp app;
  const auto parent = std::make_shared<Context>();
  Context child(parent);
  parent->Set("a", 1);
  EXPECT_EQ(child.Get<int>("a"), 1);
  EXPECT_FALSE(child.Contains("a", false));
  EXPECT_THROW(child.Get<float>("a"), InvalidCastError);
  // An entry holding nothing still counts as found, so it hides the parent's 1.
  child.Set("a", nullptr);
  EXPECT_FALSE(child.Get("a").HasValue());

  const auto hearer = std::make_shared<Hearer>();
  child.Set(hearer);
  EXPECT_EQ(child.Remove<Hearer>(), hearer);
  EXPECT_EQ(child.Get<Hearer>(), nullptr);
}

TEST(Contexts, TheTableKeysByTheObjectsOwnClassAndKeepsTheFirst) {
  HeadlessApp app;
  // Held as a Context pointer to show that the key is the object's runtime class.
  const std::shared_ptr<Context> first = std::make_shared<PlayerContext>("ann");
  Context::AddContext(first);
  EXPECT_THROW(Context::AddContext(std::make_shared<PlayerContext>("bob")), ArgumentError);
  EXPECT_EQ(Context::GetContext<PlayerContext>()->Username(), "ann");
  Context::RemoveContext<PlayerContext>();
  EXPECT_EQ(Context::GetContext<PlayerContext>(), nullptr);
}

}  // namespace
}  // namespace pulselane
