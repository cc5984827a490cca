/*
 * Runs the text helpers and the conversions between texts and typed values through tables of
 * inputs and expected results. Lane and Shade are plain enumerations, and Percent is a type with
 * its own parser and writer. A read that fails in GetValue or TryGetValue gives a fallback and a
 * warning instead of throwing, so the tests check the log beside the value and set up a
 * HeadlessApp or a LogCapture before they convert.
 */
#include <gmock/gmock.h>

#include "framework/services/reflection/CollectionTypes.h"
#include "framework/services/reflection/TypeEx.h"
#include "framework/services/text/StringExtention.h"
#include "framework/services/text/ValueToText.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane::StringExtention {
namespace {

using testing::ElementsAre;

constexpr std::string_view kParseFailed = "字符转换 解析失败，返回默认值";

enum class Lane { Left, Middle, Right };
// One byte wide, so 256 is a number that Shade cannot hold.
enum class Shade : std::uint8_t { Dark, Light };

struct Percent {
  static void Describe(TypeBuilder<Percent>& type) {
    type.StaticMethod("Parse", &Parse, FromString()).StaticMethod("Write", &Write, ToString());
  }
  // stoi stops at the first character that is no digit, so 40% gives 40, and it throws when the
  // text has no number in front, as with x.
  static Percent Parse(const std::string& text) { return {std::stoi(text)}; }
  static std::string Write(const Percent& percent) { return std::to_string(percent.Value) + "%"; }

  int Value = 0;
};

TEST(StringExtention, ReshapesTextByCharacters) {
  // Positions count characters, not bytes: ReplaceFirst starts at character 2, the 曲, so the X
  // before it stays. RemoveString does not look again at what it joins: aabb- loses its inner ab
  // and the dash, and the ab that forms is kept. FindBetween gives the whole text back when a
  // marker is absent.
  const std::pair<std::string, const char*> cases[] = {{UppercaseFirst("école"), "École"},
                                                       {LowercaseFirst("ÉCOLE"), "éCOLE"},
                                                       {ToSpacedCamelCase("playerHealth MaxÉ"), "Player Health Max É"},
                                                       {ToUnixLineEndings("a\r\nb\rc\n"), "a\nb\nc\n"},
                                                       {ToCSV({"a", "", " b "}), "a,b"},
                                                       {RemoveString("aabb-", {"ab", "-"}), "ab"},
                                                       {ReplaceFirst("歌X曲Xc", "X", "Y", 2), "歌X曲Yc"},
                                                       {FindBetween("key=[value]", "[", "]"), "value"},
                                                       {FindBetween("key=value]", "[", "]"), "key=value]"},
                                                       {FindBetween("a[b", "[", "]"), "a[b"},
                                                       {FindAfter("name", ":"), "name"},
                                                       {LastWord("a/b/"), ""},
                                                       {AppendFormat("{0}", "{0:00}", 7), "{0}07"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
  EXPECT_THAT(ArrayFromCSV("a,, ,b "), ElementsAre("a", "", "b"));
  EXPECT_THAT(SplitAndTrim("a ;b,, c", {',', ';'}), ElementsAre("a", "b", "", "c"));
  EXPECT_TRUE(HasChinese("a歌"));
  EXPECT_FALSE(HasChinese("éあ"));
  // A fraction is refused here and gives the default, while TryGetValue rounds it to an int.
  EXPECT_EQ(ToInt("12.5", -1), -1);
  EXPECT_EQ(ToDateTime("soon"), kZeroDate);
  EXPECT_THROW(UppercaseFirst(""), ArgumentOutOfRangeError);
  EXPECT_THROW(ReplaceFirst("歌", "a", "b", 2), ArgumentOutOfRangeError);
  // A closing marker that comes before the opening one throws, and so does one marker used for
  // both ends.
  for (const auto& [text, marker] : {std::pair("]key=[value]", "["), std::pair("'a'", "'")}) {
    EXPECT_THROW(FindBetween(text, marker, marker == std::string_view("[") ? "]" : marker), ArgumentOutOfRangeError);
  }
}

TEST(TextToValue, ReadsTheAskedTypeOrWarnsAndGivesZero) {
  // The numbers sit at the limits: 2.5 rounds to the even 2, 9007199254740993 is 2^53 + 1 and
  // would change if it passed through a double, 255.5 rounds to 256 and no longer fits a byte, and
  // 9223372036854775808 is one above the largest int64. An empty text gives zero without a
  // warning. In a map the first of two equal keys wins.
  const struct {
    const char* text;
    Any expected;
    bool fails = false;
  } cases[] = {{"3.7", 4},
               {"2.5", 2},
               {"1e3", 1000},
               {"", 0},
               {"9007199254740993", std::int64_t{9007199254740993}},
               {" TRUE ", true},
               {"(1,2,3)", Vector3(1, 2, 3)},
               {"1,2", Vector3(0)},
               {"0,0,1,0", Quaternion(0, 0, 0, 1)},
               {"255,0,0,255", Color{1, 0, 0, 1}},
               {"0,0,0,9", Color::Clear()},
               {"", Color::Clear()},
               {"a:1,,b:2,a:3,c", OrderedMap<std::string, int>{{"a", 1}, {"b", 2}}},
               {"2,, 0", std::vector{Lane::Right, Lane::Left}},
               {"1, b", std::vector<Any>{"1", "b"}},
               {"abc", 0, true},
               {"nan", 0, true},
               {"255.5", std::uint8_t{0}, true},
               {"9223372036854775808", std::int64_t{0}, true}};
  for (const auto& [text, expected, fails] : cases) {
    const LogCapture log;
    // The type comes from the expected value. A failed read gives the zero of that type, so the
    // default passed here must not come back.
    const Any value = TryGetValue(text, &expected.GetType(), "unused");
    EXPECT_TRUE(value == expected) << text << " gave " << ConverToString(value);
    EXPECT_EQ(log.Count(kParseFailed), fails) << text;
  }
}

TEST(TextToValue, EnumerationsOwnParsersAndUnknownTypes) {
  HeadlessApp app;
  // Asked by a Type pointer, an enumeration comes back as its underlying number; asked by template
  // argument, as the enumeration itself.
  EXPECT_EQ(GetValue("2", &TypeOf<Lane>()).As<int>(), 2);
  EXPECT_EQ(GetValue<Lane>("2"), Lane::Right);
  EXPECT_EQ(GetValue("1", &TypeOf<Shade>()).As<std::uint8_t>(), 1);
  EXPECT_EQ(GetValue<Shade>("1"), Shade::Light);
  EXPECT_EQ(GetValue<Shade>("0.6"), Shade::Light);
  EXPECT_EQ(GetValue<Percent>("40%").Value, 40);
  // Parse throws on x, and the result is a zero Percent, not the 5 passed in. Rect has no
  // conversion at all, and there the passed value does come back.
  EXPECT_EQ(TryGetValue("x", Percent{5}).Value, 0);
  EXPECT_EQ(TryGetValue("x", Rect{1, 2, 3, 4}), (Rect{1, 2, 3, 4}));
  EXPECT_EQ(GetValue<Shade>("256"), Shade::Dark);
  // In order these come from x as a Percent, x as a Rect and 256 as a Shade; the reads before them
  // give no warning.
  EXPECT_THAT(app.Log.Warnings(), ElementsAre(kParseFailed, "字符转换 没有适合的转换类型，返回默认值", kParseFailed));
  EXPECT_THROW(ParseFromStringableObject("x", TypeOf<Rect>()), NullReferenceError);

  Vector3 partial;
  EXPECT_FALSE(ParseVector3("1;x;3", partial, ';'));
  // Parsing stops at the x, so the 1 is already stored and the 3 is not.
  EXPECT_EQ(partial, Vector3(1, 0, 0));
  EXPECT_EQ(GetRandom("4"), 4);
  // The bounds may come in either order: 5~2 draws from 2 to 5, which is 3.5 give or take 1.5.
  EXPECT_NEAR(GetRandom("5~2"), 3.5, 1.5);
}

TEST(TextToValue, ANamedTypeCanBeReadAndWrittenBack) {
  HeadlessApp app;
  // A List drops the empty entry, and an array keeps it as 0. The keys 1 and 01 differ as texts
  // but are the same int, and the result of that dictionary is written as an empty text.
  const struct {
    const char *type, *text, *written;
  } cases[] = {{"List<int>", "1.6,,3", "2,3"},
               {" int[] ", "1.6,,3", "2,0,3"},
               {"Dictionary<string, List<float>>", "a:1.5,b:2", "a:1.5,b:2"},
               {"Dictionary<int,bool>", "1:true,01:true", ""}};
  for (const auto& [type, text, written] : cases) {
    EXPECT_EQ(ConverToString(GetValue(text, GetTypeByString(type))), written) << type;
  }
  EXPECT_EQ(app.Log.Count("1.6  int"), 1) << "lists log their entries, arrays do not";
  GetValue("7", &TypeOf<std::vector<Any>>());
  EXPECT_EQ(app.Log.Count("7  " + TypeOf<std::string>().Name()), 1) << "an untyped list reads its entries as texts";
  EXPECT_EQ(GetTypeByString("List<int>"), GetTypeByString("List< int >"));
  // Only the framework's types and the core ones are found by their full names.
  EXPECT_EQ(GetTypeByString(TypeOf<Transform>().FullName()), nullptr);
  EXPECT_EQ(GetTypeByString("List<int>[]"), GetTypeByString("List<int>"));

  // The last brackets give the rank and what stands before them is the element, so int[][,] has
  // rank 2 and the element int[].
  const struct {
    const char* name;
    int rank;
    const char* element;
  } ranks[] = {{"int[,]", 2, "int"}, {"float[,,]", 3, "float"}, {"int[][,]", 2, "int[]"}};
  for (const auto& [name, rank, element] : ranks) {
    const Type* array = GetTypeByString(name);
    ASSERT_TRUE(array) << name;
    EXPECT_EQ(CollectionTypes::Rank(*array), rank) << name;
    EXPECT_EQ(array->GenericArguments()[0], GetTypeByString(element)) << name;
  }
  EXPECT_EQ(GetTypeByString("int[,]"), &CollectionTypes::Array(TypeOf<int>(), 2));
  // The cases above may have logged failures already, so the checks below count only the increase.
  const int failures = app.Log.Count(kParseFailed);
  EXPECT_FALSE(GetValue("1,2", GetTypeByString("int[,]")).HasValue());
  EXPECT_EQ(app.Log.Count(kParseFailed), failures + 1) << "a text gives no array of two dimensions";
  EXPECT_FALSE(GetValue("2,0", &CollectionTypes::Array(TypeOf<Lane>(), 1)).HasValue());
  EXPECT_EQ(app.Log.Count(kParseFailed), failures + 2) << "an array of a type from elsewhere is not read";
  for (const char* name : {"", "List<", "List<what>", "Dictionary<int>", "[]", "int[x]", "int[", "int]", "int[]]"})
    EXPECT_EQ(GetTypeByString(name), nullptr);
}

TEST(ValueToText, WritesNestedValues) {
  // A colour is written without its alpha and an enumeration by its name, so a value that has no
  // name, such as Lane{9}, gives an empty text.
  const std::pair<Any, const char*> cases[] = {{nullptr, ""},
                                               {Color::White(), "(1,1,1)"},
                                               {Quaternion(), "(0,0,0,1)"},
                                               {std::vector<Vector2>{{1, 2.5f}, {3, 4}}, "(1,2.5),(3,4)"},
                                               {std::map<Lane, bool>{{Lane::Left, true}}, "Left:True"},
                                               {std::pair(1, Percent{7}), "1:7%"},
                                               {Lane{9}, ""}};
  for (const auto& [value, text] : cases) EXPECT_EQ(ConverToString(value), text);
  EXPECT_EQ(DictConvertToString(std::map<int, int>{{1, 2}, {3, 4}}, ';', '='), "1=2;3=4");
  // False does not mean that a text cannot be read as the type: Lane and lists are both read in
  // the tests above.
  const std::pair<const Type*, bool> convertable[] = {{&TypeOf<Percent>(), true},
                                                      {&TypeOf<int>(), true},
                                                      {&TypeOf<std::uint16_t>(), true},
                                                      {&TypeOf<Color>(), true},
                                                      {&TypeOf<Color32>(), false},
                                                      {&TypeOf<std::vector<int>>(), false},
                                                      {&TypeOf<TypeEx::EnumBase>(), true},
                                                      {&TypeOf<Lane>(), false},
                                                      {&TypeOf<char>(), false}};
  for (const auto& [type, expected] : convertable) EXPECT_EQ(IsConvertableType(*type), expected) << type->Name();
}

}  // namespace
}  // namespace pulselane::StringExtention
