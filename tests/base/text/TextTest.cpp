/*
 * Pins down the text helpers: UTF-8 coding, string operations, number formats, placeholders and
 * dates. Most tests are tables of input and expected text, followed by input that must be refused.
 * Some functions throw on bad text, while those whose names begin with Try return an empty
 * optional.
 */
#include <gmock/gmock.h>

#include "base/Error.h"
#include "base/text/DateTime.h"
#include "base/text/Format.h"
#include "base/text/Numbers.h"
#include "base/text/Strings.h"
#include "base/text/Utf8.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

// The four characters take 1, 2, 3 and 4 bytes, ten in all. Counts and limits are in characters,
// not bytes.
TEST(Utf8, CodesSequencesOfEveryLength) {
  EXPECT_TRUE(DecodeUtf8("aé歌🎵") == U"aé歌🎵");
  EXPECT_EQ(EncodeUtf8(U"aé歌🎵"), "aé歌🎵");
  EXPECT_EQ(CharacterCount("aé歌🎵"), 4U);
  EXPECT_EQ(FirstCharacters("aé歌🎵", 3), "aé歌");
  EXPECT_EQ(FirstCharacters("é", 3), "é");
}

TEST(Utf8, EachMalformedByteBecomesAReplacement) {
  // In order: a lone continuation byte, a cut sequence, an overlong form, a surrogate, a value
  // above U+10FFFF and a byte that UTF-8 never uses. The cut one gives two replacements, one for
  // each byte, and a following "a" must survive.
  for (const std::string bad : {"\x80", "\xE6\xAD", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xFF"}) {
    const std::u32string replaced(bad.size(), kReplacementCharacter);
    EXPECT_TRUE(DecodeUtf8(bad) == replaced);
    EXPECT_TRUE(DecodeUtf8(bad + "a") == replaced + U"a");
  }
}

TEST(Strings, SplitTrimReplaceAndChangeCase) {
  EXPECT_THAT(Split(",a,,b", ','), ElementsAre("", "a", "", "b"));
  EXPECT_THAT(Split("a::::b::", "::", EmptyPieces::Drop), ElementsAre("a", "b"));
  EXPECT_EQ(Trim(" \t\n"), "");
  EXPECT_EQ(Trim(" a b\r\n"), "a b");
  // The text is gone through once: removing the inner "ab" leaves a new "ab", which is not
  // replaced again.
  EXPECT_EQ(Replace("aabb", "ab", ""), "ab");
  EXPECT_THROW(Replace("a", "", "b"), ArgumentError);
  EXPECT_EQ(ToUpper("éa歌"), "ÉA歌");
}

TEST(Numbers, TextFollowsTheFormat) {
  // The double nearest to 2.675 lies slightly below it, yet the result is 2.68, so rounding starts
  // from the short decimal form. Halves go away from zero, as -2.5 to -3, and a result of zero
  // loses its minus sign. INT64_MIN is included because its positive counterpart does not fit in
  // 64 bits.
  const std::pair<std::string, const char*> cases[] = {{NumberText(0.1f), "0.1"},
                                                       {NumberText(3.0), "3"},
                                                       {NumberText(1e20), "1E+20"},
                                                       {NumberText(-HUGE_VAL, "F2"), "-Infinity"},
                                                       {NumberText(2.675, "F2"), "2.68"},
                                                       {NumberText(-2.5f, "f0"), "-3"},
                                                       {NumberText(-0.001, "F"), "0.00"},
                                                       {NumberText(999999.996, "N"), "1,000,000.00"},
                                                       {NumberText(INT64_MIN, "N0"), "-9,223,372,036,854,775,808"},
                                                       {NumberText(0.5, "P0"), "50 %"},
                                                       {NumberText(-7, "D3"), "-007"},
                                                       {NumberText(-1, "X"), "FFFFFFFF"},
                                                       {NumberText(10, "x2"), "0a"},
                                                       {NumberText(5, "00"), "05"},
                                                       {NumberText(1.5, "0.0##"), "1.5"},
                                                       {NumberText(0.1234, "0.#%"), "12.3%"},
                                                       {NumberText(12345, "#,##0 pts"), "12,345 pts"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
  // The value is far smaller than 99 decimals can show, so the long text holds only zeros and must
  // still parse.
  EXPECT_EQ(ParseNumber<double>(NumberText(-5e-324, "F99")), 0);
  EXPECT_THROW(NumberText(1.5, "D"), FormatError);
}

TEST(Numbers, ParsingTakesTheWholeTextOrFails) {
  EXPECT_EQ(ParseNumber<int>(" +42\n"), 42);
  EXPECT_EQ(ParseNumber<float>("-1.5E2"), -150);
  for (const char* text : {"", "12.5", "1 2", "+-1", "0x10", "1,5"}) {
    EXPECT_THROW(ParseNumber<int>(text), FormatError) << text;
  }
  // A well-formed number that does not fit is an overflow, not a format error.
  EXPECT_THROW(ParseNumber<std::uint8_t>("256"), OverflowError);
  EXPECT_EQ(TryParseNumber<unsigned>("-1"), std::nullopt);
  EXPECT_EQ(TryParseBool(" tRUE "), true);
  EXPECT_EQ(TryParseBool("1"), std::nullopt);
}

TEST(Format, FillsPlaceholdersOrRefusesTheText) {
  // Doubled braces stand for one, so the three before the second 0 are a literal brace and the
  // start of a placeholder. Null is written as nothing.
  EXPECT_EQ(Format("{1:F2} {0}{{{0}}} {2}{3}", "歌", 1.5f, true, nullptr), "1.50 歌{歌} True");
  // A positive width aligns right and a negative one left. It counts characters: 歌 has three bytes
  // but still gets two spaces to reach 3.
  EXPECT_EQ(Format("[{0,3}|{1,-4:00}|{1,0}]", "歌", 7), "[  歌|07  |7]");
  // With one argument given, index 1 is already out of range.
  for (const char* text : {"{", "}", "{}", "{0", "{1}", "{-1}", "{a}", "{0,}", "{0,99999999}", "{0:Q}"}) {
    EXPECT_THROW(Format(text, 1), FormatError) << text;
  }
}

TEST(DateTime, ReadsCommonFormsAndWritesOne) {
  // With slashes and the year last, the month comes first. Missing times become zero, and a
  // fraction of a second is kept.
  const std::pair<const char*, const char*> cases[] = {{"2024-02-29", "2024-02-29T00:00:00"},
                                                       {" 12/18/2026 3:30 ", "2026-12-18T03:30:00"},
                                                       {"0001/1/1T23:59:50.25", "0001-01-01T23:59:50.25"}};
  for (const auto& [text, written] : cases) EXPECT_EQ(DateTimeText(TryParseDateTime(text).value()), written);
  // 2023 is no leap year, 24:00 is not taken as midnight, and "nan" must not pass as seconds
  // although number parsers often accept it.
  for (const char* text : {"", "2023-02-29", "1-2-3", "2024-01-01 24:00", "2024-01-01 1:1:nan", "2024-01-01 x"}) {
    EXPECT_FALSE(TryParseDateTime(text)) << text;
  }
}

}  // namespace
}  // namespace pulselane
