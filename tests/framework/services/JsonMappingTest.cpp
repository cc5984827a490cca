#include <gmock/gmock.h>

#include "framework/services/json/JsonHelper.h"
#include "framework/services/json/JsonMapping.h"
#include "framework/services/reflection/CollectionTypes.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using namespace testing;

enum class Difficulty { Easy, Hard };

struct Song : Object {
  static void Describe(TypeBuilder<Song>& type) {
    type.Property("Id", &Song::DoubledId)
        .Field("Id", &Song::Id)
        .Field("Title", &Song::Title)
        .Field("Level", &Song::Level)
        .Field("Lanes", &Song::Lanes)
        .Field("Next", &Song::Next);
  }

  int DoubledId() const { return Id * 2; }

  int Id = -1;
  std::optional<std::string> Title = "untitled";
  Difficulty Level = Difficulty::Easy;
  std::vector<std::vector<int>> Lanes;
  std::shared_ptr<Song> Next;
};

struct NeedsArguments : Object {
  explicit NeedsArguments(int) {}
};

template <class T>
T Mapped(std::string_view text) {
  return ToObject<T>(Json::Parse(text));
}

TEST(JsonMapping, ALeafTakesItsOwnKindAndNumbersThatFit) {
  const std::pair<const char*, Any> cases[] = {{"3", 3},
                                               {"3.5", 0},
                                               {"\"3\"", 0},
                                               {"3", std::int64_t{3}},
                                               {"1e10", std::int64_t{10'000'000'000}},
                                               {"3.5", std::int64_t{0}},
                                               {"1e19", std::int64_t{0}},
                                               {"3", 3.0},
                                               {"3", 3.f},
                                               {"\"2.5\"", 2.5f},
                                               {"1", false},
                                               {"\"Hard\"", Difficulty::Hard},
                                               {"1", Difficulty::Hard}};
  for (const auto& [text, expected] : cases) {
    EXPECT_TRUE(ToObject(Json::Parse(text), expected.GetType()) == expected)
        << text << " as " << expected.GetType().Name();
  }
  EXPECT_EQ(Mapped<std::optional<std::string>>("3"), std::nullopt);
}

TEST(JsonMapping, FillsAClassByMemberName) {
  const auto song = Mapped<std::shared_ptr<Song>>(
      R"({"Id": 4, "Unknown": [], "Level": "Hard", "Lanes": [[1, 2], []], "Next": {"Id": null, "Title": null}})");
  EXPECT_EQ(song->Id, 4);
  EXPECT_EQ(song->Title, "untitled");
  EXPECT_EQ(song->Level, Difficulty::Hard);
  EXPECT_THAT(song->Lanes, ElementsAre(ElementsAre(1, 2), IsEmpty()));
  EXPECT_EQ(song->Next->Id, 0);
  EXPECT_EQ(song->Next->Title, std::nullopt);
}

TEST(JsonMapping, DictionariesReadTheirKeysFromTheNames) {
  using ByInt = OrderedMap<int, bool>;
  EXPECT_EQ(Mapped<ByInt>(R"({"2": true, "1": false})"), (ByInt{{2, true}, {1, false}}));
  EXPECT_THAT((Mapped<std::map<bool, int>>(R"({"true": 1})")), IsEmpty());
  EXPECT_THROW(Mapped<ByInt>(R"({"1": true, "01": true})"), ArgumentError);
  EXPECT_THROW(Mapped<ByInt>(R"({"x": true})"), FormatError);
}

TEST(JsonMapping, OnlyAFailureToCreateIsSwallowed) {
  HeadlessApp app;
  EXPECT_THROW(Mapped<float>("true"), FormatError);
  EXPECT_THROW(Mapped<float>("1e300"), OverflowError);
  EXPECT_THROW(Mapped<Difficulty>("\"hard\""), ArgumentError);
  EXPECT_THROW(Mapped<short>("1"), InvalidCastError);
  EXPECT_THROW(Mapped<std::vector<int>>("{}"), InvalidCastError);
  EXPECT_THROW(Mapped<std::vector<int>>("[null]"), NullReferenceError);

  EXPECT_EQ(Mapped<std::shared_ptr<NeedsArguments>>("{}"), nullptr);
  EXPECT_THAT(app.Log.Errors(), ElementsAre("not support parse type NeedsArguments", HasSubstr("MissingMemberError")));
}

TEST(JsonMapping, MapsTypesThatWereMadeAtRunTime) {
  HeadlessApp app;
  const Type mode({.FullName = "Script.Mode", .Kind = TypeKind::Enum, .EnumMembers = {{"On", 1}}});
  const Any modes = ToObject(Json::Parse(R"([1, "On"])"), CollectionTypes::List(mode));
  EXPECT_EQ(JsonMapper::ToJson(modes).Write(), "[1,0]");
}

TEST(JsonMapper, ReadsBackWhatItWroteAndRefusesWhatDoesNotFit) {
  using Scores = std::map<Difficulty, std::vector<std::uint64_t>>;
  const Any values[] = {Scores{{Difficulty::Hard, {1, UINT64_MAX}}}, Color32{1, 2, 3, 4}, Vector2(0.1f, -2),
                        std::vector<Any>{1, "a", 2.5, nullptr}};
  for (const Any& value : values) {
    const std::string text = JsonMapper::ToJson(value).Write();
    EXPECT_TRUE(JsonMapper::FromJson(Json::Parse(text), value.GetType()) == value) << text;
  }
  EXPECT_THROW(JsonMapper::FromJson(3.5, TypeOf<int>()), FormatError);
  EXPECT_THROW(JsonMapper::FromJson(300, TypeOf<std::uint8_t>()), OverflowError);

  const auto loop = std::make_shared<Song>();
  TypeOf<Song>();
  loop->Next = loop;
  EXPECT_THROW(JsonMapper::ToJson(loop), FormatError);
  loop->Next = nullptr;
}

TEST(JsonHelper, RegistersTheFormsOfEngineTypesOnce) {
  HeadlessApp app;
  JsonHelper::Register();
  EXPECT_EQ(JsonMapper::ToJson(RectOffset{1, 2, 3, 4}).Write(), R"({"top":3,"left":1,"bottom":4,"right":2})");
  EXPECT_EQ(JsonMapper::ToJson(Bounds{{1, 2, 3}, {}}).Write(),
            R"({"center":{"x":1.0,"y":2.0,"z":3.0},"size":{"x":0.0,"y":0.0,"z":0.0}})");
  const Json name = JsonMapper::ToJson(&TypeOf<Transform>());
  EXPECT_EQ(JsonMapper::FromJson(name, TypeOf<Type>()).As<const Type*>(), &TypeOf<Transform>());
  EXPECT_FALSE(JsonMapper::FromJson("Nothing", TypeOf<Type>()).HasValue());

  JsonMapper::RegisterExporter(TypeOf<Rect>(), [](const Any&) { return "mine"; });
  JsonHelper::Register();
  EXPECT_EQ(JsonMapper::ToJson(Rect()), Json("mine"));
}

TEST(JsonHelper, EditsAndWritesMembers) {
  Json value = Json::Parse(R"({"a": "x", "b": null})");
  JsonHelper::AddField(value, "c", std::vector{1});
  EXPECT_THROW(JsonHelper::AddField(value, "b", 1), ArgumentError);
  EXPECT_EQ(JsonHelper::GetJsonStrField(value, "a"), "x");
  EXPECT_EQ(JsonHelper::GetJsonStrField(value, "b"), std::nullopt);
  JsonHelper::RemoveField(value, "a");

  JsonWriter writer;
  writer.BeginObject();
  JsonHelper::WriteProperty(writer, "md5", JsonHelper::GetMD5("a"));
  JsonHelper::WriteProperty(writer, "value", value);
  writer.EndObject();
  EXPECT_EQ(writer.Text(), R"({"md5":"0cc175b9c0f1b6a831c399e269772661","value":{"b":null,"c":[1]}})");
}

}  // namespace
}  // namespace pulselane
