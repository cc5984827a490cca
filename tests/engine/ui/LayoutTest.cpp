/*
 * Checks how layout groups place children and how text is broken into lines. The group tests show
 * a small JSON tree and compare rectangles or heights; one of them also counts measurements, to
 * see that a change settles in one frame and that an idle tree costs none. The text tests drive a
 * TextLayout directly and compare its lines, which the helper Lines joins into one string.
 */
#include <gmock/gmock.h>

#include "base/text/Utf8.h"
#include "engine/ui/graphics/Label.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "tests/support/Ui.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

/// The rectangles of the active children, as x, y, width and height from the parent's top left.
std::vector<Vector4> ChildBoxes(const Handle<SceneObject>& parent) {
  const Rect outer = parent->GetComponent<RectTransform>()->GetRect();
  std::vector<Vector4> boxes;
  for (Transform* child : parent->GetTransform()->Children()) {
    // GetRect does not include the child's position, so the box is moved there first, and y is
    // turned to count down from the parent's top. With the parent starting at x -150 and its top
    // at 100, a box from -149 with its top at 97 gives 1, 3.
    const Rect box = Moved(child->AsRect()->GetRect(), child->LocalPosition());
    if (child->Owner().ActiveSelf()) boxes.emplace_back(box.x - outer.x, outer.Max().y - box.Max().y, box.Size());
  }
  return boxes;
}

// The inactive child takes neither room nor spacing, and B's pivot must not shift its box. In the
// first case A starts at 3, B at 3 + 20 + 10 = 33 and C at 33 + 30 + 10 = 73. In the first grid
// two cells and a gap are 140 + 20 + 140 = 300, just the width, so the third cell wraps.
TEST(Layout, GroupsPlaceTheirChildren) {
  const struct {
    const char* group;
    std::vector<Vector4> boxes;
  } cases[] = {
      {R"("VerticalLayout": {"Spacing": 10, "Padding": [1, 2, 3, 4]})",
       {{1, 3, 40, 20}, {1, 33, 60, 30}, {1, 73, 10, 10}}},
      {R"("VerticalLayout": {"Align": "BottomRight"})", {{260, 140, 40, 20}, {240, 160, 60, 30}, {290, 190, 10, 10}}},
      {R"("HorizontalLayout": {"Align": "Center", "Stretch": true})",
       {{95, 0, 40, 200}, {135, 0, 60, 200}, {195, 0, 10, 200}}},
      {R"("GridLayout": {"CellSize": [140, 50], "Spacing": [20, 5]})",
       {{0, 0, 140, 50}, {160, 0, 140, 50}, {0, 55, 140, 50}}},
      {R"("GridLayout": {"CellSize": 50, "Constraint": "FixedRowCount", "Align": "Center"})",
       {{100, 50, 50, 50}, {100, 100, 50, 50}, {150, 50, 50, 50}}},
  };
  HeadlessApp app;
  for (const auto& [group, boxes] : cases) {
    const auto root = ShowUi(app, R"({"rect": {"SizeDelta": [300, 200]}, "components": {)" + std::string(group) + R"(},
      "children": [{"name": "A", "rect": {"SizeDelta": [40, 20]}}, {"name": "Off", "active": false, "rect": {}},
                   {"name": "B", "rect": {"SizeDelta": [60, 30], "Pivot": 0}}, {"name": "C", "rect": {"SizeDelta": 10}}]})");
    EXPECT_EQ(ChildBoxes(root), boxes) << group;
  }
}

TEST(Layout, FlexibleChildrenShareTheSpareRoom) {
  HeadlessApp app;
  const auto root =
      ShowUi(app, R"({"rect": {"SizeDelta": [500, 100]}, "components": {"HorizontalLayout": {}}, "children": [
    {"name": "A", "rect": {}, "components": {"LayoutItem": {"Flex": 3}}}, {"name": "B", "rect": {}},
    {"name": "Free", "rect": {}, "components": {"LayoutItem": {"Ignored": true}}},
    {"name": "C", "rect": {}, "components": {"LayoutItem": {"Flex": 1}}}]})");
  // B keeps its 100, and the other 400 go to A and C as 3 to 1; their own widths do not count.
  // Free is left out of the row and stays in the middle, at (500 - 100) / 2 = 200.
  EXPECT_THAT(ChildBoxes(root), ElementsAre(Vector4(0, 0, 300, 100), Vector4(300, 0, 100, 100),
                                            Vector4(200, 0, 100, 100), Vector4(400, 0, 100, 100)));
}

TEST(Layout, AChangeDeepInsideSettlesInOneFrameAndThenNothingRuns) {
  struct CountingLayout : VerticalLayout {
    float PreferredSize(Axis axis) const override { return ++Measured, VerticalLayout::PreferredSize(axis); }
    mutable int Measured = 0;
  };
  HeadlessApp app;
  const auto root = ShowUi(app, R"({"rect": {}, "components": {"ContentSizeFitter": {"Vertical": true}}, "children": [
    {"name": "Card", "rect": {}, "components": {"VerticalLayout": {"Padding": 10}, "ContentSizeFitter": {"Vertical": true}},
     "children": [{"name": "Text", "rect": {}, "components": {"Label": {"Text": "one"},
       "ContentSizeFitter": {"Horizontal": true, "Vertical": true, "MaxSize": [120, 0]}}}]},
    {"name": "Footer", "rect": {}}]})");
  const auto layout = root->AddComponent<CountingLayout>();
  const auto label = root->GetComponentInChildren<Label>();
  const float line = RectOf(*label).GetRect().height;
  // Runs a single frame, so an expected height holds only if label, card and root settle within
  // it. The footer adds 100 and the card's padding 20; MaxSize keeps the label so narrow that the
  // longer text takes three lines.
  const auto heightNextFrame = [&] {
    app.Step();
    return RectOf(*layout).GetRect().height;
  };

  EXPECT_NEAR(heightNextFrame(), line + 120, 0.01f);
  label->SetText("three short lines");
  EXPECT_NEAR(heightNextFrame(), 3 * line + 120, 0.01f);
  root->Find("Footer")->SetActive(false);
  EXPECT_NEAR(heightNextFrame(), 3 * line + 20, 0.01f);

  layout->Measured = 0;
  // Neither setting the same text again nor merely moving the root may cause a measurement.
  label->SetText("three short lines");
  RectOf(*layout).SetAnchoredPosition({5, 5});
  app.Step(3);
  EXPECT_EQ(layout->Measured, 0);
}

std::string Lines(const TextLayout& layout) {
  std::string lines;
  for (size_t line = 0; line < layout.LineCount(); ++line)
    lines += (line ? "|" : "") + EncodeUtf8(layout.LineText(line));
  return lines;
}

TEST(TextLayout, AnEmptyTextGetsNoEllipsisEvenInABoxSqueezedPastZero) {
  HeadlessApp app;
  TextLayout layout;
  layout.Arrange("", {.Ellipsis = true}, {-10, 50});
  EXPECT_EQ(layout.LineText(0), U"");
}

TEST(TextLayout, BreaksCutsAndReadsTags) {
  // A comma may not begin a line, so 戏 goes down with it although four characters fit. Tags that
  // are unknown, unopened or malformed stay in the text.
  const struct {
    const char* text;
    const char* widthOf;
    TextStyle style;
    const char* lines;
  } cases[] = {
      {"", "", {}, ""},
      {"one two  six", "one two", {}, "one two|six"},
      {"a\n\nb", "wide", {}, "a||b"},
      {"ooooo", "oo", {}, "oo|oo|o"},
      {"oo", "", {}, "o|o"},
      {"节奏游戏，好玩", "节奏游戏", {}, "节奏游|戏，好玩"},
      {"one two", "one", {.Wrap = false}, "one two"},
      {"one two three", "one t…|", {.Wrap = false, .Ellipsis = true}, "one t…"},
      {"one\nsix\ntwo", "wide enough", {.Ellipsis = true}, "one|six…"},
      {"fits", "fits", {.Ellipsis = true}, "fits"},
      {"<b>a<color=#f00>b</color></b><size=20>c", "wide enough", {.Tags = true}, "abc"},
      {"1 < 2 <i></b><size=x>", "", {.Wrap = false, .Tags = true}, "1 < 2 <i></b><size=x>"},
      {"<b>a</b>", "", {.Wrap = false}, "<b>a</b>"},
  };
  HeadlessApp app;
  TextLayout layout;
  for (const auto& [text, widthOf, style, lines] : cases) {
    // Measures widthOf unwrapped, then gives the text that width and twice that height. So two
    // lines fit: with Ellipsis the third is cut, as in one|six…, and without it a||b keeps its
    // three. A width of zero still leaves one character on a line, as in o|o.
    layout.Arrange(widthOf, {.Wrap = false}, {});
    layout.Arrange(text, style, layout.Size() * Vector2(1, 2));
    EXPECT_EQ(Lines(layout), lines) << text;
  }

  layout.Arrange("ab", {.FontSize = 72}, Vector2(1000));
  const Vector2 large = layout.Size();
  layout.Arrange("<size=72>ab</size>", {.Tags = true}, Vector2(1000));
  EXPECT_EQ(layout.Size(), large);
}

}  // namespace
}  // namespace pulselane
