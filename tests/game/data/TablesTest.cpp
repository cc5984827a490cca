/*
 * Loads small JSON texts into the game's static tables and checks what lookups return, throw or
 * log. The tables are reached through static calls but live with the HeadlessApp: a second load
 * under the same app changes nothing, while a new app starts with unloaded tables. A test
 * therefore builds its app before it loads, and builds a fresh one for each further content.
 * Warnings are read back from the app's log.
 */
#include <gmock/gmock.h>

#include "engine/ui/graphics/Label.h"
#include "game/data/GameConfig.h"
#include "game/data/tables/Language.h"
#include "game/data/tables/Tables.h"
#include "game/startup/Launch.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ScopedVariable.h"

namespace pulselane {
namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Both records share the key "play", so a lookup by key has to choose one (the later, ID 2), while
// a lookup by ID still reaches the first.
constexpr char kTexts[] = R"({
  "a": {"ID": 1, "Key": "play", "English": "Old"},
  "b": {"ID": 2, "Key": "play", "ChineseSimple": "开始", "ChineseTraditional": "開始", "English": "Play"}})";

TEST(DataTable, IsLoadedOnceAndKeepsTheLaterOfTwoRecords) {
  HeadlessApp app;
  EXPECT_EQ(OtherConfig::GetById(1), nullptr);

  // One text covers four cases. ID 1 occurs twice and the later "7" wins with a warning; the
  // unknown member "Other" passes without one; "z" has no Value and reads as nullopt; "w" has a
  // number where text is expected and is left out. That leaves the IDs 1 and 2.
  OtherConfig::Load(R"({"x": {"ID": 1, "Value": "5"}, "y": {"ID": 1, "Value": "7", "Other": 0}, "z": {"ID": 2},
    "w": {"ID": 4, "Value": 5}})");
  // Ignored, as the table is already loaded: ID 1 stays 7 instead of 9, ID 3 is never found, and
  // no third warning appears.
  OtherConfig::Load(R"({"x": {"ID": 1, "Value": "9"}, "y": {"ID": 3}})");

  EXPECT_EQ(OtherConfig::Data()->size(), 2u);
  EXPECT_THAT(app.Log.Warnings(),
              testing::ElementsAre(HasSubstr("record \"y\" has the ID 1 of record \"x\""),
                                   AllOf(HasSubstr("OtherConfig"), HasSubstr("\"w\" is left out: \"Value\""))));
  EXPECT_EQ(OtherConfig::Int(1), 7);
  EXPECT_EQ(OtherConfig::GetById(2)->Value, std::nullopt);
  EXPECT_EQ(OtherConfig::GetById(3), nullptr);
}

TEST(DataTable, AnEmptyObjectIsAnEmptyTableAndTheNamesOfMembersPlayNoPart) {
  {
    HeadlessApp app;
    TrackData::Load("{}");
    EXPECT_TRUE(TrackData::Data()->empty());
    EXPECT_EQ(TrackData::GetById(1), nullptr);
  }
  std::vector<std::vector<std::pair<int, std::string>>> tables;
  // The IDs stay the same while the member names are letters, then numbers that run against the
  // IDs, then two names that differ by a trailing space. The records have to come out identical,
  // in the order of their IDs.
  for (const char* text : {R"({"a": {"ID": 1, "Path": "Five"}, "b": {"ID": 2, "Path": "Nine"}})",
                           R"({"2": {"ID": 1, "Path": "Five"}, "1": {"ID": 2, "Path": "Nine"}})",
                           R"({"same": {"ID": 1, "Path": "Five"}, "same ": {"ID": 2, "Path": "Nine"}})"}) {
    HeadlessApp app;
    TrackData::Load(text);
    auto& records = tables.emplace_back();
    for (const auto& [id, record] : *TrackData::Data()) records.emplace_back(id, record.Path);
  }
  EXPECT_EQ(tables[0], (std::vector<std::pair<int, std::string>>{{1, "Five"}, {2, "Nine"}}));
  EXPECT_EQ(tables[1], tables[0]);
  EXPECT_EQ(tables[2], tables[0]);
}

TEST(DataTable, SaysWhatIsWrongWithItsContent) {
  HeadlessApp app;
  EXPECT_THROW(NoteData::Load("[]"), FormatError);
  OtherConfig::Load(R"({"x": {"ID": 2, "Value": "1.5"}})");

  // The value is kept as text and converted when it is read, so "1.5" loads without complaint,
  // serves as a float and fails only when an int is asked for.
  EXPECT_EQ(OtherConfig::Float(2), 1.5f);
  EXPECT_THAT([] { OtherConfig::Int(2); }, ThrowsMessage<FormatError>(HasSubstr("OtherConfig 2")));
  EXPECT_THAT([] { NoteData::Require(3); }, ThrowsMessage<KeyNotFoundError>(HasSubstr("NoteData has no record 3")));
}

TEST(Localisation, TheSystemLanguagePicksTheColumn) {
  const struct {
    const char* Locale;
    const char* Text;
  } cases[] = {{"zh", "开始"}, {"zh_CN", "开始"}, {"zh_TW", "開始"}, {"ja_JP", "Play"}, {"en_GB", "Play"}};
  for (const auto& [locale, text] : cases) {
    // Declared before the app, so the variable is set when the app starts and is restored only
    // after the app is gone.
    const ScopedVariable language("LANGUAGE", locale);
    HeadlessApp app;
    LanguageData::Load(kTexts);
    EXPECT_EQ(LanguageData::GetStr("play"), text) << locale;
  }
}

TEST(Localisation, AMissingTextIsEmptyAndLogged) {
  const ScopedVariable language("LANGUAGE", "en");
  HeadlessApp app;
  LanguageData::Load(kTexts);

  EXPECT_EQ(LanguageData::GetStr(1), "Old");
  EXPECT_EQ(LanguageData::Key2Data().find("play")->second->ID, 2);
  EXPECT_EQ(LanguageData::GetStr("stop"), "");
  EXPECT_EQ(LanguageData::GetStr(3), "");
  EXPECT_THAT(app.Log.Warnings(), testing::ElementsAre(HasSubstr("key=\tstop"), HasSubstr("id=\t3")));
}

TEST(Localisation, TheComponentFillsEitherKindOfLabel) {
  const ScopedVariable language("LANGUAGE", "en");
  // The module makes the type Language known under its name, which the "components" object of the
  // resource below uses.
  HeadlessApp app({.Modules = {{.Name = "Texts", .Types = {&TypeOf<Language>()}}}});
  LanguageData::Load(kTexts);
  for (const std::string kind : {"Label", "RichLabel"}) {
    app.WriteResource(kind + ".json",
                      R"({"rect": {}, "components": {"Language": {"Key": "play"}, ")" + kind + "\": {}}}");
    EXPECT_EQ(app.Instantiate(kind)->GetComponent<TextGraphic>()->Text(), "Play") << kind;
  }
}

TEST(GameConfig, TheEditionPicksTheSongList) {
  HeadlessApp app;
  app.WriteResource("Config/GameConfig.json", R"({"NineSongListUri": "nine", "NineAndFiveSongListUri": "mixed"})");
  EXPECT_EQ(GameConfig::Get().SongListUri(), "mixed");
  // The edition is looked up at the call: the same loaded configuration now gives the other
  // address.
  Launch::SetIsNine(true);
  EXPECT_EQ(GameConfig::Get().SongListUri(), "nine");
}

}  // namespace
}  // namespace pulselane
