/*
 * Builds small scroll lists from JSON templates in a headless app, scrolls them by refill, jump,
 * pointer drag and resize, and compares what they show with arithmetic on cell size and item
 * index. Show creates a list and subscribes to OnItemShow before the first refill, so the
 * fixture's map knows which item a cell stands for. Shown and Scrolled then read the live children
 * of the content through that map, and so check the real layout as well as the list's own figures.
 * The parameterized tests at the end repeat the main movements for several directions, grids and
 * spacings.
 */
#include <map>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/ui/layout/LayoutGroup.h"
#include "framework/Runtime/UI/scroll/LoopScrollList.h"
#include "tests/support/Ui.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// One way to set up a list. Its cells are 50 units square, and its view 120.
struct ListForm {
  // The order of these fields matters: the last form given to the test suite sets them by
  // position, and the others name them in this order.
  Axis Direction = Axis::Vertical;
  int CellsPerLine = 1;
  bool Reverse = false;
  int Spacing = 0;
};

// GoogleTest prints a parameter through this operator, so a failing form reads like "vertical x3
// spacing 10" instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ListForm& form) {
  return out << fmt::format("{} x{} spacing {}{}", form.Direction == Axis::Vertical ? "vertical" : "horizontal",
                            form.CellsPerLine, form.Spacing, form.Reverse ? " reversed" : "");
}

std::string TemplateOf(const ListForm& form) {
  const bool vertical = form.Direction == Axis::Vertical;
  const std::string axis = vertical ? "Vertical" : "Horizontal";
  // One cell per line gets a plain layout along the scroll axis, more get a grid whose fixed count
  // runs across it. A vertical form with 3 cells per line becomes a GridLayout with
  // "FixedColumnCount" and a count of 3.
  const std::string layout =
      form.CellsPerLine == 1
          ? fmt::format(R"("{}Layout": {{"Spacing": {}}})", axis, form.Spacing)
          : fmt::format(
                R"("GridLayout": {{"CellSize": 50, "Spacing": {}, "Constraint": "Fixed{}Count", "ConstraintCount": {}}})",
                form.Spacing, vertical ? "Column" : "Row", form.CellsPerLine);
  // Doubled braces are literal JSON braces for fmt, and the bool prints as true or false, which is
  // valid JSON. A reversed form also moves the content's anchors and pivot from [0, 1] to the
  // opposite corner, [1, 0].
  return fmt::format(R"({{"rect": {{"SizeDelta": 120}},
    "components": {{"Loop{0}ScrollList": {{"PrefabSource": {{"Prefab": "Content/Cell"}}, "{1}": false, "ReverseDirection": {2}}}}},
    "children": [{{"name": "Content", "rect": {{"AnchorMin": {3}, "AnchorMax": {3}, "Pivot": {3}}},
      "components": {{{4}, "ContentSizeFitter": {{"{0}": true}}}},
      "children": [{{"name": "Cell", "rect": {{"SizeDelta": 50}}}}]}}]}})",
                     axis, vertical ? "Horizontal" : "Vertical", form.Reverse, form.Reverse ? "[1, 0]" : "[0, 1]",
                     layout);
}

class LoopList : public testing::Test {
 protected:
  void Show(int count, const ListForm& form = {}) {
    form_ = form;
    list_ = ShowUi(app_, TemplateOf(form))->GetComponent<LoopScrollList>();
    // The subscription has to precede RefillCells, because Shown and Scrolled look cells up with
    // at(), which throws for a cell that was never announced. A reused cell overwrites its earlier
    // entry.
    listening_ = list_->OnItemShow.Add([this](const Handle<Transform>& cell, int item) {
      itemOf_[cell.Get()] = item;
      announced_.push_back(item);
    });
    list_->SetTotalCount(count);
    list_->RefillCells();
  }

  std::vector<int> Shown() const {
    std::vector<int> items;
    for (Transform* cell : list_->Content->Children()) items.push_back(itemOf_.at(cell));
    return items;
  }

  /// How far the view's start is from the first item's, going by where the cells really are. They must all agree.
  float Scrolled() const {
    // Each cell gives its own estimate: the line it belongs on times the pitch, less its distance
    // from the view's start. Item 11 lying 30 units into the view means 11 * 50 - 30 = 520. The
    // first cell is compared with itself and the later ones with the cell before. With no cells
    // the final value() throws.
    const Rect view = ScreenRect(*list_->Viewport);
    std::optional<float> agreed;
    for (Transform* cell : list_->Content->Children()) {
      const Rect box = ScreenRect(*cell->AsRect());
      const float start = (form_.Direction == Axis::Vertical ? view.Max().y - box.Max().y : box.x - view.x) / UiScale();
      const float scrolled = std::floor(itemOf_.at(cell) / static_cast<float>(form_.CellsPerLine)) * Pitch() - start;
      EXPECT_NEAR(scrolled, agreed.value_or(scrolled), 1) << "item " << itemOf_.at(cell);
      agreed = scrolled;
    }
    return agreed.value();
  }

  float Pitch() const { return 50.f + form_.Spacing; }
  /// The pointer's movement that scrolls on by some units.
  Vector2 Onwards(float units) const {
    // Content follows the pointer, so scrolling on means moving up in a vertical list and left in
    // a horizontal one. UiScale turns list units into the pointer's units.
    return (form_.Direction == Axis::Vertical ? Vector2(0, units) : Vector2(-units, 0)) * UiScale();
  }
  void SetProgress(float progress) {
    form_.Direction == Axis::Vertical ? list_->SetVerticalNormalizedPosition(progress)
                                      : list_->SetHorizontalNormalizedPosition(progress);
  }

  HeadlessApp app_;
  ListForm form_;
  Handle<LoopScrollList> list_;
  // Keyed by the cell's address, so its size counts the distinct cells announced, however many
  // items they have shown.
  std::map<const Transform*, int> itemOf_;
  std::vector<int> announced_;
  // Declared last and therefore destroyed first, before the map and the vector that the callback
  // writes to.
  Subscription listening_;
};

TEST_F(LoopList, RefillingShowsJustEnoughItems) {
  Show(100);
  // Three cells of 50 cover the view of 120. Taking the record by exchange leaves it empty for the
  // next check.
  EXPECT_THAT(std::exchange(announced_, {}), ElementsAre(0, 1, 2));
  EXPECT_EQ(list_->Threshold, 75);
  list_->RefillCells(98);
  // Items 98 and 99 fill just 100 of the 120 units, so 97 is added in front, and is announced
  // last.
  EXPECT_THAT(announced_, ElementsAre(98, 99, 97));
  EXPECT_THAT(Shown(), ElementsAre(97, 98, 99));
  list_->RefillCells(500);
  EXPECT_THAT(Shown(), ElementsAre(97, 98, 99));
  list_->RefillCellsFromEnd(10);
  // Leaving out 10 items puts the end of item 89 at the view's end, 90 * 50 - 120 = 4380. With the
  // flag set, the view starts exactly at item 87 instead, the first of the three needed.
  EXPECT_EQ(Scrolled(), 90 * 50 - 120);
  list_->RefillCellsFromEnd(10, true);
  EXPECT_EQ(Scrolled(), 87 * 50);

  list_->SetTotalCount(2);
  list_->RefillCells(1, true);
  EXPECT_THAT(Shown(), ElementsAre(0, 1));
  list_->SetTotalCount(0);
  list_->RefillCells();
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_EQ(list_->GetTransform()->Find("Pool")->ChildCount(), 5);
  EXPECT_EQ(list_->VerticalNormalizedPosition(), 0.5f);
}

TEST_F(LoopList, AGridIsRefilledByWholeLines) {
  Show(100, {.CellsPerLine = 3});
  list_->RefillCells(4);
  // Item 4 lies on the line of items 3 to 5, and a refill starts at the beginning of that line.
  EXPECT_EQ(Shown().front(), 3);
  list_->RefillCellsFromEnd();
  EXPECT_THAT(Shown(), ElementsAre(93, 94, 95, 96, 97, 98, 99));
  EXPECT_EQ(Scrolled(), 34 * 50 - 120);
}

TEST_F(LoopList, RefreshingAnnouncesAgainAndDropsTheSurplus) {
  Show(100);
  list_->RefillCells(10);
  announced_.clear();
  list_->SetTotalCount(12);
  list_->RefreshCells();
  // Items 10 to 12 were up. With a count of 12 the last valid index is 11, so the third cell goes
  // and the other two are announced anew.
  EXPECT_THAT(announced_, ElementsAre(10, 11));
  EXPECT_THAT(Shown(), ElementsAre(10, 11));
  list_->ClearCells();
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_EQ(list_->TotalCount(), 0);
}

TEST_F(LoopList, WithoutAPrefabAClearStillEmptiesTheList) {
  const auto list = ShowUi(app_, R"({"rect": {"SizeDelta": 120},
    "components": {"LoopVerticalScrollList": {"Horizontal": false}},
    "children": [{"name": "Content", "rect": {"AnchorMin": [0, 1], "AnchorMax": [0, 1], "Pivot": [0, 1]},
      "components": {"VerticalLayout": {}}, "children": [{"name": "Child", "rect": {"SizeDelta": 50}}]}]})")
                        ->GetComponent<LoopScrollList>();
  std::vector<int> announced;
  const auto listening = list->OnItemShow.Add([&](const Handle<Transform>&, int item) { announced.push_back(item); });
  list->SetTotalCount(7);
  list->RefillCells();
  list->RefreshCells();
  // The refill and the refresh together announce a single item, for the one child that the content
  // was given in the template. That child also outlives ClearCells.
  EXPECT_THAT(announced, ElementsAre(0));
  list->ClearCells();
  EXPECT_EQ(list->TotalCount(), 0);
  EXPECT_EQ(list->Content->ChildCount(), 1);
  EXPECT_THROW(list->PrefabSource.GetObject(), InvalidOperationError);
  EXPECT_THROW(list->PrefabSource.ReturnObject(list->Content->GetChild(0)), InvalidOperationError);
}

TEST_F(LoopList, AGridGivenToTheContentAfterCreationIsMeasured) {
  list_ = ShowUi(app_, R"({"rect": {"SizeDelta": 120},
    "components": {"LoopVerticalScrollList": {"PrefabSource": {"Prefab": "Cell"}, "Horizontal": false}},
    "children": [{"name": "Content", "rect": {"AnchorMin": [0, 1], "AnchorMax": [0, 1], "Pivot": [0, 1]}},
                 {"name": "Cell", "rect": {"SizeDelta": 50}}]})")
              ->GetComponent<LoopScrollList>();
  listening_ = list_->OnItemShow.Add([this](const Handle<Transform>& cell, int item) { itemOf_[cell.Get()] = item; });
  auto grid = list_->Content->GetSceneObject()->AddComponent<GridLayout>();
  grid->CellSize = Vector2(50);
  grid->Constraint = GridConstraint::FixedColumnCount;
  grid->ConstraintCount = 3;
  list_->SetTotalCount(100);
  list_->RefillCells(4);
  // The start at item 3 and the three full lines show that the late grid was taken into account; a
  // single column would start at item 4. Show is not used here, so form_ still describes one cell
  // per line and Scrolled would not fit.
  EXPECT_THAT(Shown(), ElementsAre(3, 4, 5, 6, 7, 8, 9, 10, 11));
}

TEST_F(LoopList, ADragGoesOnSmoothlyFromWhereARefillLeftTheContent) {
  Show(100);
  list_->Inertia = false;
  Press(app_, list_);
  MovePointer(app_, Onwards(100));
  list_->RefillCells(10);
  MovePointer(app_, Onwards(20), 2);
  Release(app_);
  // The 100 units dragged before the refill must not be applied again: the list stands at 500
  // after it, and the last 20 units are added to that.
  EXPECT_NEAR(Scrolled(), 10 * 50 + 20, 0.1f);
}

TEST_F(LoopList, ASourceOfItsOwnKindHandsOutTheCells) {
  struct Counting : LoopScrollPrefabSource {
    Handle<SceneObject> GetObject() override {
      ++given;
      return LoopScrollPrefabSource::GetObject();
    }
    void ReturnObject(const Handle<Transform>& cell) override {
      ++taken;
      LoopScrollPrefabSource::ReturnObject(cell);
    }
    int given = 0, taken = 0;
  };
  Show(100);
  const auto counting = std::make_shared<Counting>();
  // The base class makes the cells from its Prefab, so the new source needs the same one as the
  // list's own.
  counting->Prefab = list_->PrefabSource.Prefab;
  list_->SetPrefabSource(counting);
  EXPECT_THAT(Shown(), IsEmpty());
  list_->RefillCells(10);
  EXPECT_THAT(Shown(), ElementsAre(10, 11, 12));
  list_->ClearCells();
  EXPECT_EQ(counting->given, 3);
  EXPECT_EQ(counting->taken, 3);
  // A null source brings back the list's own, so the counter stays at 3. ClearCells also set the
  // count to zero, hence the new SetTotalCount.
  list_->SetPrefabSource(nullptr);
  list_->SetTotalCount(100);
  list_->RefillCells();
  EXPECT_THAT(Shown(), ElementsAre(0, 1, 2));
  EXPECT_EQ(counting->given, 3);
}

TEST_F(LoopList, ACellIsTakenBackOnlyBeyondTheThreshold) {
  Show(100);
  // Progress is the offset divided by the scrollable length, 100 * 50 - 120. At 70 units item 0 is
  // out of view but within the threshold of 75, so it stays. At 85 it is taken back, and its cell
  // comes round again as item 4.
  SetProgress(70.f / (5000 - 120));
  EXPECT_THAT(Shown(), ElementsAre(0, 1, 2, 3));
  const auto first = list_->Content->GetChild(0);
  SetProgress(85.f / (5000 - 120));
  EXPECT_THAT(Shown(), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(list_->Content->GetChild(3), first);
}

TEST_F(LoopList, AnEndlessListGoesOnBothWays) {
  // A negative count means no ends, so even clamped movement passes below item 0. The first step
  // of a drag does not scroll: 600 units in 20 steps give 570, and 1800 in 3 steps give 1200, from
  // -570 to 630.
  Show(-1);
  list_->Inertia = false;
  list_->Movement = LoopScrollList::MovementType::Clamped;
  Drag(app_, list_, Onwards(-600), 20);
  EXPECT_NEAR(Scrolled(), -570, 0.1f);
  Drag(app_, list_, Onwards(1800), 3);
  EXPECT_NEAR(Scrolled(), 630, 0.1f);
}

TEST_F(LoopList, AViewThatGrowsIsFilled) {
  Show(100);
  RectOf(*list_).SetSizeDelta({120, 290});
  app_.Step();
  EXPECT_THAT(Shown(), ElementsAre(0, 1, 2, 3, 4, 5));
}

TEST_F(LoopList, ScrollsToACellAtOnceOrSmoothlyAndStopsAtTheEnd) {
  Show(100);
  list_->SrollToCell(100);
  EXPECT_THAT(app_.Log.Errors(), ElementsAre("invalid index 100"));
  list_->SrollToCell(40);
  EXPECT_EQ(Scrolled(), 2000);

  list_->SrollToCell(20, 600);
  app_.Step(50);
  // A speed of 600 covers 10 units a step, so 50 steps lead from 2000 to about 1500; the tolerance
  // allows for one step more or less.
  EXPECT_NEAR(Scrolled(), 1500, 11);
  app_.Step(60);
  EXPECT_NEAR(Scrolled(), 1000, 0.1f);

  list_->Movement = LoopScrollList::MovementType::Clamped;
  list_->SrollToCell(99, 6000);
  app_.Step(60);
  // Item 99 starts at 4950, but the view cannot go beyond 4880. The scroll has to end there, or it
  // would pull the list away again after the SetProgress below.
  EXPECT_NEAR(Scrolled(), 5000 - 120, 0.1f);
  SetProgress(0);
  app_.Step(5);
  EXPECT_NEAR(Scrolled(), 0, 0.1f);
}

class EveryLoopList : public LoopList, public testing::WithParamInterface<ListForm> {};

TEST_P(EveryLoopList, JumpsAndDragsThroughAHugeListWithAFewCells) {
  constexpr int kItems = 100'000;
  Show(kItems, GetParam());
  list_->Inertia = false;
  // The last line has no spacing after it, so one spacing comes off. Three cells per line with
  // spacing 10 give 33334 * 60 - 10 - 120 = 1999910.
  const float range = std::ceil(kItems / static_cast<float>(form_.CellsPerLine)) * Pitch() - form_.Spacing - 120;

  for (const float progress : {0.5f, 1.f, 0.001f, 0.f}) {
    SetProgress(progress);
    EXPECT_NEAR(Scrolled(), progress * range, 2) << progress;
    EXPECT_NEAR(Along(list_->NormalizedPosition(), form_.Direction), progress, 1e-5f);
  }
  // The bound does not depend on the item count: a jump may announce the cells around its target,
  // but not the items it passes over.
  EXPECT_LT(announced_.size(), 30u * form_.CellsPerLine);

  list_->Movement = LoopScrollList::MovementType::Clamped;
  app_.Step();
  Drag(app_, list_, Onwards(480), 16);
  EXPECT_NEAR(Scrolled(), 450, 0.1f);
  Drag(app_, list_, Onwards(-330), 11);
  EXPECT_NEAR(Scrolled(), 150, 0.1f);
  EXPECT_LE(itemOf_.size(), 8u * form_.CellsPerLine);
  EXPECT_THAT(app_.Log.Errors(), IsEmpty());
}

TEST_P(EveryLoopList, JumpsToACellWhereScrollingThereLands) {
  std::vector indices{10, 50};
  if (GetParam().Reverse) indices.push_back(99);  // a plain list fills the view from before its last items
  for (const int index : indices) {
    Show(100, GetParam());
    list_->SrollToCell(index, 3000);
    // Two seconds at 3000 cover 6000 units, enough for the longest way here, 99 * 60 = 5940.
    app_.StepSeconds(2);
    const float landed = Scrolled();
    list_->SrollToCell(index);
    EXPECT_NEAR(Scrolled(), landed, 0.5f) << index;
    EXPECT_THAT(Shown(), testing::Contains(index));
  }
}

TEST_P(EveryLoopList, SpringsBackFromBothEnds) {
  // A single item is shorter than the view, while 20 items overflow it in the forms used here.
  // Where the list rests is measured before the drag, since it differs with the form and the end.
  for (const int items : {1, 20}) {
    Show(items, GetParam());
    for (const float end : {0.f, 1.f}) {
      SetProgress(end);
      app_.StepSeconds(1);
      const float resting = Scrolled();
      Drag(app_, list_, Onwards(end == 0 ? -900 : 900), 30);
      app_.StepSeconds(2);
      EXPECT_NEAR(Scrolled(), resting, 0.1f) << items << " items, end " << end;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, EveryLoopList,
                         testing::Values(ListForm{}, ListForm{.Direction = Axis::Horizontal, .Spacing = 10},
                                         ListForm{.CellsPerLine = 3, .Spacing = 10},
                                         ListForm{.Reverse = true, .Spacing = 10},
                                         ListForm{Axis::Horizontal, 3, true, 10}));

}  // namespace
}  // namespace pulselane
