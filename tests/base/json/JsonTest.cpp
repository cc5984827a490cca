/*
 * Parses and writes JSON to fix the number kinds, the order of members, the error positions and
 * the limit on nesting. Most tests compare a parsed value, or its written text, with what is
 * expected, so parser and writer check each other. The rest cover access by key and kind.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/json/Json.h"

namespace pulselane {
namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// A depth of 2 gives "[[]]".
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(Json, ANumberTakesTheNarrowestKindThatFits) {
  // Whole numbers go to 32 bits, then 64, then double: 9223372036854775808 is one above the
  // largest 64-bit value. A point or an exponent makes a double even of a whole value, as in 3.0
  // and 1e2.
  const std::pair<const char*, Json> cases[] = {{"2147483647", INT32_MAX},
                                                {"-2147483648", INT32_MIN},
                                                {"2147483648", std::int64_t{2147483648}},
                                                {"-9223372036854775808", INT64_MIN},
                                                {"9223372036854775808", 9223372036854775808.0},
                                                {"3.0", 3.0},
                                                {"1e2", 100.0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(Json::Parse(text), value) << text;
}

TEST(Json, ParseEachHandsOverTheTopLevelEntriesWhole) {
  for (const char* text : {R"([1, {"a": [2, {}]}, []])", R"({"z": 1, "y": {"a": [2, {}]}, "x": []})"}) {
    Json entries;
    // Append turns the empty value into an array. An object hands over its values without their
    // keys and in the order of the text, so both inputs give the same result.
    Json::ParseEach(text, [&](const Json& entry) { entries.Append(entry); });
    EXPECT_EQ(entries.Write(), R"([1,{"a":[2,{}]},[]])");
  }
  for (const char* text : {"1", "null", "[1,"}) EXPECT_THROW(Json::ParseEach(text, [](const Json&) {}), FormatError);
}

TEST(Json, WritesBackWhatItReadInTheSameOrder) {
  const std::string text = R"({"z":[1,2.0,1E+20,null,true],"a\n":{"歌":"\"\\\u0001"},"e":{},"l":[]})";
  // A byte order mark and a leading space are skipped. Control characters are written as escapes,
  // other characters such as 歌 as they are.
  EXPECT_EQ(Json::Parse("\xEF\xBB\xBF " + text).Write(), text);
  // The last value of a repeated key wins but keeps the place of the first.
  EXPECT_EQ(Json::Parse(R"({"a":1,"b":2,"a":[3]})").Write(), R"({"a":[3],"b":2})");
  EXPECT_EQ(Json::Parse(R"({"a":[1,{}],"b":0})").Write(JsonStyle::Pretty),
            "{\n    \"a\": [\n        1,\n        {}\n    ],\n    \"b\": 0\n}");
  // JSON has no form for NaN, so writing it fails.
  EXPECT_THROW(Json(std::nan("")).Write(), FormatError);
}

TEST(Json, AParseErrorTellsWhere) {
  // Columns count from 1: the "x" of "[1] x" is at 5. Empty text reports column 0.
  const std::pair<std::string, const char*> cases[] = {{"", "line 1, column 0"},
                                                       {"{\n  \"a\": 1,\n}", "line 3, column 1"},
                                                       {"[1] x", "line 1, column 5"},
                                                       {std::string("[1]\0x", 5), "zero byte"},
                                                       {"\"\xFF\"", "UTF-8"},
                                                       {Nested(129), "column 129: nested deeper than 128"},
                                                       {std::string(1'000'000, '['), "nested deeper"}};
  for (const auto& [text, message] : cases) {
    EXPECT_THAT([&] { Json::Parse(text); }, ThrowsMessage<FormatError>(HasSubstr(message)));
  }
  EXPECT_EQ(Json::Parse(Nested(128)).Write(), Nested(128));
}

TEST(Json, ReadsAnObjectOfManyMembers) {
  std::string text = "{";
  for (int i = 0; i < 100'000; ++i) text += fmt::format("\"k{0}\":{0},", i);
  // The closing brace overwrites the last comma.
  text.back() = '}';
  const Json value = Json::Parse(text);
  EXPECT_EQ(value.AsObject().size(), 100'000U);
  EXPECT_EQ(value.At("k76543").AsInt(), 76543);
}

TEST(Json, AccessorsWidenNumbersAndRefuseOtherKinds) {
  Json value;
  // Set turns the empty value into an object, so the Append below is refused.
  value.Set("n", 3);
  EXPECT_EQ(value.At("n").AsLong(), 3);
  EXPECT_EQ(value.At("n").AsDouble(), 3.0);
  EXPECT_EQ(value.Find("m"), nullptr);
  EXPECT_THROW(value.At("m"), KeyNotFoundError);
  EXPECT_THROW(value.Append(1), InvalidCastError);
  // Numbers widen but do not narrow: an int reads as a long or a double, while 3.5 does not read
  // as an int.
  EXPECT_THROW(Json(3.5).AsInt(), InvalidCastError);
}

}  // namespace
}  // namespace pulselane
