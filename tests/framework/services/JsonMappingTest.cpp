#include <fmt/format.h>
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
  for (const char* name : {"\"hard\"", "\" Hard\""}) EXPECT_THROW(Mapped<Difficulty>(name), ArgumentError) << name;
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

struct Record {
  static void Describe(TypeBuilder<Record>& type) {
    type.Field("ID", &Record::ID)
        .Field("Name", &Record::Name)
        .Field("Big", &Record::Big)
        .Field("Small", &Record::Small)
        .Field("Ratio", &Record::Ratio)
        .Field("On", &Record::On)
        .Field("Level", &Record::Level)
        .Field("Lanes", &Record::Lanes);
  }

  int ID = 0;
  std::string Name;
  std::int64_t Big = 0;
  std::uint8_t Small = 0;
  float Ratio = 0;
  bool On = false;
  Difficulty Level = Difficulty::Easy;
  std::vector<int> Lanes;
};

TEST(JsonMapping, ARecordTakesOnlyValuesOfItsFieldsKindsThatFit) {
  const struct {
    const char* Members;
    const char* Fault;  ///< Empty for a record that is read.
  } cases[] = {
      {R"("ID": 3, "Name": "a", "Big": 1099511627776, "Small": 255, "Ratio": 2, "On": true, "Lanes": [1])", ""},
      {R"("Level": "Hard", "Unknown": {}, "Name": null, "ID": 3.0)", ""},
      {R"("Level": 1)", ""},
      {R"("ID": "1")", R"("ID" holds a string where int belongs)"},
      {R"("ID": 1099511627776)", R"("ID" holds 1099511627776, which does not fit int)"},
      {R"("ID": 1.5)", R"("ID" holds 1.5, which does not fit int)"},
      {R"("Small": 256)", R"("Small" holds 256, which does not fit)"},
      {R"("Ratio": "2.5")", R"("Ratio" holds a string where float belongs)"},
      {R"("Ratio": 1e300)", R"("Ratio" holds 1E+300, which does not fit float)"},
      {R"("On": "yes")", R"("On" holds a string where bool belongs)"},
      {R"("On": 1)", R"("On" holds a number where bool belongs)"},
      {R"("Name": 7)", R"("Name" holds a number where string belongs)"},
      {R"("Level": 7)", R"("Level" holds 7, which names no value of Difficulty)"},
      {R"("Level": -1)", R"("Level" holds -1, which names no value of Difficulty)"},
      {R"("Level": "hard")", R"("Level" holds "hard", which is no member of Difficulty)"},
      {R"("Level": true)", R"("Level" holds a boolean where Difficulty belongs)"},
      {R"("Lanes": {})", R"("Lanes" holds an object where)"},
      {R"("Lanes": [1, "2"])", R"("Lanes" holds a string where int belongs)"},
  };
  for (const auto& [members, fault] : cases) {
    const Json record = Json::Parse(fmt::format("{{{}}}", members));
    if (*fault == '\0') {
      EXPECT_NO_THROW(ToRecord(record, TypeOf<Record>())) << members;
    } else {
      EXPECT_THAT([&] { ToRecord(record, TypeOf<Record>()); }, ThrowsMessage<FormatError>(HasSubstr(fault))) << members;
    }
  }
  EXPECT_EQ(ToRecord(Json::Parse(R"({"Level": 1, "ID": 3.0})"), TypeOf<Record>()).As<Record>().Level, Difficulty::Hard);
  EXPECT_THROW(ToRecord(Json::Parse("[]"), TypeOf<Record>()), FormatError);
}

TEST(JsonMapping, AReaderOfRecordsLeavesOutTheFaultyAndTheEarlierOfOneId) {
  RecordReader reader(TypeOf<Record>());
  const Json records =
      Json::Parse(R"([{"ID": 1, "Name": "first"}, {"ID": "2"}, 3, {"ID": 4}, {"ID": 1, "Name": "again"}])");
  for (const Json& record : records.AsArray()) reader.Add("", record);
  reader.Add("named", Json::Parse(R"({"ID": 5, "On": 1})"));
  const auto kept = reader.Take();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].Label, "record 4");
  EXPECT_EQ(kept[1].Record.As<Record>().Name, "again");
  EXPECT_EQ(kept[1].Source, records.AsArray()[4]);
  EXPECT_THAT(reader.Problems, ElementsAre(HasSubstr("record 2 is left out: \"ID\" holds a string"),
                                           HasSubstr("record 3 is left out: it is a number"),
                                           HasSubstr("record 5 has the ID 1 of record 1"),
                                           HasSubstr("record \"named\" is left out: \"On\"")));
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
