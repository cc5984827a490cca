/*
 * Describes a few small types to the reflection system, then creates, reads, changes and calls
 * them through Any and Type alone. The Describe functions register the members, and TypeOf gives
 * the Type that finds them by name. Any carries the values in between and refuses to hand them out
 * as a wrong type. A last test covers the conversion between Euler angles and rotations.
 */
#include <map>

#include <gmock/gmock.h>

#include "base/Error.h"
#include "base/Event.h"
#include "base/math/Math.h"
#include "base/reflection/TypeBuilder.h"

namespace pulselane {
namespace {

// The gap between 0 and 5 leaves values without a name: 2 is written as "2", while 5 is written as
// "Wild".
enum class Mood { Calm, Wild = 5 };

struct Note : Attribute {
  explicit Note(std::string text) : Text(std::move(text)) {}
  std::string Text;
};

struct IVoice {
  virtual ~IVoice() = default;
  virtual std::string Say(int times) const = 0;
  static void Describe(TypeBuilder<IVoice>& type) { type.Method("Say", &IVoice::Say); }
};

struct Animal : Object {
  Mood Temper = Mood::Calm;
  std::shared_ptr<Animal> Friend;
  Event<> Fed;
  static void Describe(TypeBuilder<Animal>& type) {
    type.Field("Temper", &Animal::Temper, Note("felt")).Field("Friend", &Animal::Friend).Field("Fed", &Animal::Fed);
  }
};

// The Animal and IVoice parts of a Dog lie at different addresses, so a cast between them has to
// adjust the pointer.
struct Dog : Animal, IVoice {
  Dog() = default;
  explicit Dog(const std::string& word) : Word(word) {}
  std::string Say(int times) const override { return std::to_string(times) + Word; }
  std::string Word = "woof";

  // Word is given a getter and no setter, which is why setting it later throws. Say is not listed
  // here but comes from the interface.
  static void Describe(TypeBuilder<Dog>& type) {
    type.Base<Animal>()
        .Interface<IVoice>()
        .Attribute(Note("loyal"))
        .Constructor<const std::string&>()
        .Property("Word", [](const Dog& dog) { return dog.Word; })
        .StaticMethod("NameOf", [](const Type& other) { return other.Name(); });
  }
};

// Puppy::Describe names the function inherited from Dog, which takes a TypeBuilder for Dog, so
// Puppy has no description of its own.
struct Puppy : Dog {};

TEST(Any, ValuesComeOutOnlyAsTheirOwnType) {
  EXPECT_EQ(Any(3).As<int>(), 3);
  EXPECT_EQ(Any("text").As<std::string>(), "text");
  EXPECT_EQ(Any().As<std::optional<int>>(), std::nullopt);
  // A null pointer counts as no value, whatever type it points to.
  EXPECT_FALSE(Any(std::shared_ptr<Dog>()).HasValue());
  EXPECT_THROW(Any(3).As<float>(), InvalidCastError);
  EXPECT_THROW(Any().As<int>(), InvalidCastError);
  EXPECT_TRUE(Any(3) == Any(3));
  // Equality compares types too: an int and a long of the same value differ.
  EXPECT_FALSE(Any(3) == Any(3L));
}

TEST(Any, ObjectsComeOutAsAnyBaseOrInterface) {
  const std::shared_ptr<IVoice> voice = std::make_shared<Dog>();
  // The Any is made from an interface pointer, yet it gives out an Animal. What counts is the
  // object's real class, Dog, which is also why Puppy is refused.
  const Any held = voice;
  EXPECT_EQ(held.As<std::shared_ptr<Animal>>()->Temper, Mood::Calm);
  EXPECT_EQ(held.As<std::shared_ptr<IVoice>>(), voice);
  EXPECT_THROW(held.As<std::shared_ptr<Puppy>>(), InvalidCastError);
  EXPECT_EQ(*Any(std::make_shared<int>(4)).As<std::shared_ptr<int>>(), 4);
}

TEST(Any, Texts) {
  const std::pair<Any, std::string> cases[] = {
      {0.1f, "0.1"}, {true, "True"},          {Mood::Wild, "Wild"},           {static_cast<Mood>(2), "2"},
      {nullptr, ""}, {&TypeOf<Dog>(), "Dog"}, {Vector2(1, 2.5f), "(1, 2.5)"}, {std::make_shared<Dog>(), "Dog"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(value.ToString(), text);
  EXPECT_EQ(Any(1e20).ToString(), "1E+20");  // as numbers are written everywhere else
}

TEST(Type, InheritsMembersEvenWithoutADescriptionOfItsOwn) {
  const Type& puppy = TypeOf<Puppy>();
  EXPECT_TRUE(puppy.IsAssignableTo(TypeOf<IVoice>()));
  EXPECT_FALSE(TypeOf<Animal>().IsAssignableTo(puppy));
  // Attributes lists just the type's own, so Note is missing here; the inherited search on the
  // next line finds it at Dog.
  EXPECT_EQ(puppy.Attributes().Find<Note>(), nullptr);
  EXPECT_EQ(puppy.FindInheritedAttribute<Note>()->Text, "loyal");

  Any pet = puppy.Create();
  EXPECT_EQ(pet.GetType(), puppy);
  puppy.FindField("Temper")->Set(pet, Mood::Wild);
  EXPECT_EQ(pet.Ref<Animal>().Temper, Mood::Wild);
  // The field yields the event inside the object, not a copy, as the equal addresses show.
  EXPECT_EQ(puppy.FindField("Fed")->Get(pet).Find<Event<>>(), &pet.Ref<Animal>().Fed);
  EXPECT_THROW(puppy.FindField("Word")->Set(pet, "yip"), InvalidOperationError);
}

TEST(Type, CallsPickAndCheckTheirArguments) {
  const Any word[] = {"yap"}, number[] = {2}, type[] = {&TypeOf<Mood>()};
  Any dog = TypeOf<Dog>().Create(word);
  EXPECT_EQ(TypeOf<Dog>().FindMethod("Say")->Invoke(dog, number).As<std::string>(), "2yap");
  // A static method needs no target, so an empty Any will do. Say with an empty target throws
  // instead.
  EXPECT_EQ(TypeOf<Dog>().FindMethod("NameOf")->Invoke({}, type).As<std::string>(), "Mood");
  EXPECT_THROW(TypeOf<Dog>().FindMethod("Say")->Invoke(dog, word), ArgumentError);
  EXPECT_THROW(TypeOf<Dog>().FindMethod("Say")->Invoke({}, number), NullReferenceError);
  EXPECT_THROW(TypeOf<Dog>().Create(number), MissingMemberError);
}

TEST(Type, CollectionsAreFilledWithoutKnowingTheirContainer) {
  const Type& type = TypeOf<std::map<int, std::vector<Mood>>>();
  const Type& list = *type.GenericArguments()[1];
  EXPECT_EQ(list.GenericDefinition()->Name(), "ListOf");

  Any moods = list.Create(), table = type.Create();
  const Type& mood = *list.GenericArguments()[0];
  // A list takes no key, so the key argument stays empty. The enum value is built from the integer
  // behind its name, here 5.
  list.AddEntry(moods, {}, mood.EnumFromInteger(mood.FindEnumMember("Wild")->Value));
  type.AddEntry(table, 7, moods);
  // A key that is already present is an error and does not replace the entry.
  EXPECT_THROW(type.AddEntry(table, 7, moods), ArgumentError);
  EXPECT_THAT((table.As<std::map<int, std::vector<Mood>>>().at(7)), testing::ElementsAre(Mood::Wild));
}

TEST(Math, EulerAnglesSurviveTheRoundTrip) {
  // Angles above 180 must come back unchanged: 350 returned as -10 is the same rotation but would
  // fail the comparison.
  for (const Vector3& angles : {Vector3(10, 20, 30), Vector3(350, 200, 90), Vector3(90, 45, 0)}) {
    EXPECT_LT(glm::distance(ToEuler(FromEuler(angles)), angles), 0.1f);
  }
  EXPECT_LT(glm::distance(FromEuler({0, 0, 90}) * Vector3(1, 0, 0), Vector3(0, 1, 0)), 1e-5f);
}

}  // namespace
}  // namespace pulselane
