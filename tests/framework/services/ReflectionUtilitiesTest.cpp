/*
 * Checks the helpers that reach members, attributes and interfaces by name or type, and the calls
 * that do nothing when their target is not set. Types are visible to reflection through their
 * Describe functions, so what a test can find depends on what Purse and BigPurse register there.
 * Lookups that miss return an empty value and leave a log entry, while wrong arguments and null
 * targets throw.
 */
#include <gmock/gmock.h>

#include "framework/services/reflection/FuncOrActionOrEventExtension.h"
#include "framework/services/reflection/ReflectionExtension.h"
#include "framework/services/reflection/TypeEx.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane::ReflectionExtension {
namespace {

using testing::ElementsAre;

class Saved : public Attribute {};

template <class T>
struct IHolder {
  // Records which open generic this type comes from, and with which argument. The test for generic
  // definitions relies on it to get from IHolder<int> to Open<IHolder>.
  static void Describe(TypeBuilder<IHolder>& type) { type.template Generic<IHolder, T>(); }
  virtual ~IHolder() = default;
  virtual T Held() const = 0;
};

struct Purse : Object, IHolder<int> {
  // Registers two different functions as "Twice" on purpose, so that a lookup by that name is
  // ambiguous. The names given here are the ones to search for: the field is "coins", not Coins.
  static void Describe(TypeBuilder<Purse>& type) {
    type.Interface<IHolder<int>>()
        .Attribute(Saved())
        .Field("coins", &Purse::Coins)
        .Property("History", &Purse::History)
        .Method("Add", &Purse::Add, Saved())
        .Method("Twice", &Purse::Add)
        .Method("Twice", &Purse::Held);
  }
  int Held() const override { return Coins; }
  int Add(int coins) { return Coins += coins; }
  std::vector<int> History() const { return {0, Coins}; }

  int Coins = 0;
};

struct BigPurse : Purse {
  // Registers Add again without the Saved attribute, so on BigPurse the attribute is found just
  // when the search includes the base.
  static void Describe(TypeBuilder<BigPurse>& type) { type.Base<Purse>().Method("Add", &Purse::Add); }
};

TEST(Reflection, ReachesInheritedMembersByName) {
  const LogCapture log;
  Any purse = TypeOf<BigPurse>().Create();
  SetFieldByReflect(purse, "coins", 3);
  // The field was set to 3 and Add returns the new sum, 3 + 4 = 7. History then holds 0 and 7, and
  // index 1 picks the 7.
  EXPECT_EQ(InvokeByReflect(purse, "Add", {4}).As<int>(), 7);
  EXPECT_EQ(GetPropertyByReflect(purse, "History", 1).As<int>(), 7);

  EXPECT_FALSE(InvokeByReflect(purse, "Missing").HasValue());
  // A field is not found as a property, although the name exists.
  EXPECT_FALSE(GetPropertyByReflect(purse, "coins").HasValue());
  SetFieldByReflect(purse, "gems", 1);
  SetPropertyByReflect(purse, "Gems", 1);
  // A missing field is an error when set as a field, but an ordinary message with the same wording
  // when set as a property.
  EXPECT_THAT(log.Errors(), ElementsAre("BigPurse 找不到字段 gems"));
  EXPECT_THAT(log.Messages(), ElementsAre("BigPurse 找不到字段 Gems"));

  EXPECT_THROW(SetFieldByReflect(purse, "coins", "many"), ArgumentError);
  // The same unsuitable argument surfaces as InvocationError from a method call and as
  // ArgumentError from a field.
  EXPECT_THROW(InvokeByReflect(purse, "Add", {"many"}), InvocationError);
  EXPECT_THROW(InvokeByReflect(purse, "Twice"), AmbiguousMatchError);
  EXPECT_THROW(GetFieldByReflect(nullptr, "coins"), NullReferenceError);
}

TEST(Reflection, LooksThroughBasesAndInterfaces) {
  const Type& type = TypeOf<BigPurse>();
  EXPECT_TRUE(TypeEx::IsSubclassOfGenericTypeDefinition(type, TypeOf<Open<IHolder>>()));
  // IHolder<int> is already closed, so it does not count as a generic definition even though
  // BigPurse implements it.
  EXPECT_FALSE(TypeEx::IsSubclassOfGenericTypeDefinition(type, TypeOf<IHolder<int>>()));
  EXPECT_FALSE(TypeEx::IsSubclassOfGenericTypeDefinition(type, TypeOf<Open<ListOf>>()));
  EXPECT_TRUE(OOPExtension::ImplementsInterface<IHolder<int>>(type.Create()));
  // An interface is not taken to implement itself.
  EXPECT_FALSE(OOPExtension::ImplementsInterface<IHolder<int>>(TypeOf<IHolder<int>>()));
  for (const bool inherit : {false, true}) {
    // Saved sits on Purse and on its Add, so in both checks the expected answer equals the inherit
    // flag.
    EXPECT_EQ(HasAttribute(type, TypeOf<Saved>(), inherit), inherit);
    EXPECT_EQ(GetFirstAttribute<Saved>(*type.FindMethod("Add"), inherit) != nullptr, inherit);
  }
}

TEST(Reflection, TheDefaultOfAValueTypeIsAllZero) {
  // The quaternion is all zero and not the identity rotation. Strings and classes have no zero
  // value of their own and give an empty Any.
  const std::pair<const Type*, Any> cases[] = {{&TypeOf<int>(), 0},
                                               {&TypeOf<Vector3>(), Vector3(0)},
                                               {&TypeOf<Color>(), Color::Clear()},
                                               {&TypeOf<Quaternion>(), Quaternion(0, 0, 0, 0)},
                                               {&TypeOf<std::string>(), Any()},
                                               {&TypeOf<BigPurse>(), Any()}};
  for (const auto& [type, zero] : cases) EXPECT_TRUE(TypeEx::DefaultForType(*type) == zero) << type->Name();
}

TEST(Reflection, FindsTheScriptModulesOrSaysWhichIsMissing) {
  // The editor module is left out, so asking for it has to return null and log its name once.
  HeadlessApp app({.Modules = {{.Name = "GamePlay"}}});
  EXPECT_EQ(GetGameScriptAssembly()->Name, "GamePlay");
  EXPECT_EQ(GetEditorScriptAssembly(), nullptr);
  EXPECT_EQ(app.Log.Count("GamePlay-Editor"), 1);
}

TEST(GracefulCalls, SkipWhatIsNotSet) {
  using EventActionExtension::InvokeGracefully;
  int sum = 0;
  const std::function<void(int, int)> add = [&](int a, int b) { sum += a + b; };
  EXPECT_TRUE(InvokeGracefully(add, 1, 2));
  EXPECT_TRUE(InvokeGracefully(add, std::vector<Any>{3, 4}));
  // A list of arguments must match the parameter count. The call fails before add runs, so the sum
  // stays at 3 + 7 = 10.
  EXPECT_THROW(InvokeGracefully(add, std::vector<Any>{3}), ArgumentError);
  EXPECT_EQ(sum, 10);
  EXPECT_FALSE(InvokeGracefully(std::function<void()>()));
  // An unset function that should return a value gives that type's default instead.
  EXPECT_EQ(InvokeGracefully(std::function<int()>()), 0);

  Event<int> changed;
  EXPECT_TRUE(InvokeGracefully(changed, 1)) << "an event without listeners is there all the same";
  EXPECT_FALSE(InvokeGracefully(static_cast<const Event<int>*>(nullptr), 1));
  const Subscription adding = changed.Add([&](int value) { sum += value; });
  EXPECT_TRUE(InvokeGracefully(&changed, 5));
  // The earlier posts of 1 had no listener to count them, so only the 5 is added to 10.
  EXPECT_EQ(sum, 15);
}

}  // namespace
}  // namespace pulselane::ReflectionExtension
