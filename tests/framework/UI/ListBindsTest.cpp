/*
 * Checks binds that turn an observable list into UI: a copy of a template child for each item,
 * existing children paired by position, recycled cells, and plain component copies. A row model
 * counts as bound while its text has a listener, so tests can compare what is on screen with which
 * models are in use. Under a scroll view, views are made only as scrolling nears them, so those
 * tests step frames between changes. Elsewhere, list changes show at once. Many tests finish by
 * checking that ended binds left no views, listeners or logged errors behind.
 */
#include "base/files/Files.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/Runtime/UI/scroll/LoopScrollList.h"
#include "framework/core/GameLoop.h"
#include "framework/services/log/Log.h"
#include "tests/framework/UI/ViewFixture.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::IsEmpty;

// The tag chooses among templates. The layouts here offer one template, for tag 0, so a row with
// tag 1 stays in the list without getting a view. Visibility can be asked for before any view
// exists, which lets a list pass over hidden rows.
struct RowVM : ViewModel, IBindMulView, IBindShown {
  explicit RowVM(std::string text, int tag = 0) : Text(std::move(text)), tag_(tag) {}
  int Tag() const override { return tag_; }
  void SetTag(int tag) override { tag_ = tag; }
  /// Whether a view shows it.
  bool IsBound() const { return !Text.Share()->Changed.IsEmpty(); }
  bool IsShown() const override { return Visible.Value(); }
  // Calls the listener only when the row becomes visible. Hiding is not passed on here; a row that
  // has a view is hidden by that view's own bind.
  Subscription OnShownChange(std::function<void()> listener) override {
    return Visible.Share()->Changed.Add([listener](bool visible) {
      if (visible) listener();
    });
  }

  // `IsBound` takes any listener on this property as a view, so a test must not listen to it
  // directly.
  ObservableProperty<std::string> Text;
  ObservableProperty<bool> Visible{true};
  /// Runs once, when a view of it is first shown.
  std::function<void()> OnFirstShow;

 private:
  int tag_;
};

struct Row : View {
  // The path is left without a name because the label sits on the view's own object.
  static void Describe(TypeBuilder<Row>& type) { type.Base<View>().Field("Text", &Row::Text, TransformPath()); }
  void OnVmChange() override {
    Binding.Bind(Text, Vm<RowVM>().Text);
    // Also runs at set-up, so the view of a hidden model is switched off as soon as it is bound.
    Binding.BindData(Vm<RowVM>().Visible, [this](bool visible) { Go()->SetActive(visible); });
  }
  void OnShow() override {
    // The hook is taken out of the model before it runs, so it cannot run twice, even if it throws
    // or causes the row to be shown again.
    if (const auto hook = std::exchange(Vm<RowVM>().OnFirstShow, nullptr)) hook();
  }

  Handle<Label> Text;
};

/// A window that holds a list.
struct Owner : View {
  static void Describe(TypeBuilder<Owner>& type) { type.Base<View>(); }
  // Binds nothing of its own; the tests use this view for its `Binding` and for the object whose
  // end must end those binds.
  void OnVmChange() override {}
};

std::shared_ptr<RowVM> NewRow(std::string text, int tag = 0) { return std::make_shared<RowVM>(std::move(text), tag); }

class ListBinds : public ViewFixture {
 protected:
  // The text "blank" marks a label that no bind has written to, whether it serves as a template or
  // as a child to be paired.
  Handle<Label> AddLabel() {
    const auto label = SceneObject::Create("Row", content, TypeOf<RectTransform>())->AddComponent<Label>();
    label->SetText("blank");
    return label;
  }

  // Inactive objects do not appear in the result, which is why the template of a view list is
  // missing from the expected texts.
  std::vector<std::string> Shown() const { return TextsIn(content->GetSceneObject()); }

  /// A view of five rows' height, on a column of rows.
  Handle<ScrollView> ShowScrollView() {
    // Rows of 100 in a view of 500 make five visible at a time. The content hangs from the top and
    // its fitter lengthens it with each row, so it grows downwards as views are made.
    return ShowUi(app, R"({"rect": {"SizeDelta": 500}, "components": {"ScrollView": {}},
        "children": [{"name": "Viewport", "rect": "$Stretch", "children": [
          {"name": "Content", "rect": {"AnchorMin": [0, 1], "AnchorMax": 1, "Pivot": [0.5, 1], "SizeDelta": 0},
           "components": {"VerticalLayout": {}, "ContentSizeFitter": {"Vertical": true}},
           "children": [{"name": "Row", "rect": {"SizeDelta": [500, 100]}, "components": {"Label": {}}}]}]}]})")
        ->GetComponent<ScrollView>();
  }

  /// Scrolls on to the end of the list until every row that it shows has a view, or gives up after a thousand frames.
  void ScrollToTheEnd(const Handle<ScrollView>& scroll, const ObservableList<std::shared_ptr<RowVM>>& list) {
    // Hidden rows and rows with another tag never get a view here, so they must not hold the loop
    // up. The test of `scroll` ends it when a hook has destroyed the window.
    for (int frame = 0;
         frame < 1000 && scroll &&
         !std::ranges::all_of(
             list, [](const auto& row) { return row->IsBound() || !row->Visible.Value() || row->Tag() != 0; });
         ++frame) {
      // 0 is the bottom end. It is set anew in each frame because the views just made have
      // lengthened the content and moved that end away.
      scroll->SetVerticalNormalizedPosition(0);
      app.Step();
    }
  }

  static std::vector<std::string> Shown(const Handle<ScrollView>& scroll) {
    return TextsIn(scroll->Content->GetSceneObject());
  }

  // Leaves out hidden rows but does not look at tags, so it gives the right expectation only for
  // lists whose rows all have tag 0.
  static std::vector<std::string> TextsOf(const ObservableList<std::shared_ptr<RowVM>>& list) {
    std::vector<std::string> texts;
    for (const auto& row : list) {
      if (row->Visible.Value()) texts.push_back(row->Text.Value());
    }
    return texts;
  }

  const Handle<Transform> content = SceneObject::Create("Content")->GetTransform();
  ObservableList<std::shared_ptr<RowVM>> rows{NewRow("a"), NewRow("b")};
  // Comes after `content` and `rows`, so it is destroyed before them and can still let go of both.
  UIBindFactory binding{nullptr};
};

TEST_F(ListBinds, ItemViewsFollowEveryChangeAtOnce) {
  AddLabel();
  binding.BindViewList<Row>(rows, content);
  // Keeps the first model alive after its removal, so that its listeners can be checked.
  const auto removed = rows[0];
  // Child 0 is the template and child 1 the view of "a", so "b" is at 2.
  const auto objectOfB = content->GetChild(2);
  rows.RemoveAt(0);
  // No template fits this tag, so from here on list indexes and child indexes differ by more than
  // the template: list index 2 is the second view.
  rows.Insert(0, NewRow("other template", 1));
  rows.Insert(1, NewRow("c"));
  rows.Add(NewRow("d"));
  rows.Set(2, NewRow("B"));
  rows[3]->Text.SetValue("D");
  EXPECT_THAT(Shown(), ElementsAre("c", "B", "D"));
  // Replacing an item by one of the same tag gives the existing object a new model instead of
  // making another object.
  EXPECT_EQ(content->GetChild(2), objectOfB);
  EXPECT_FALSE(removed->IsBound());

  // The replaced item had no view and the new one needs one, so a view has to appear in front of
  // the others.
  rows.Set(0, NewRow("e"));
  EXPECT_THAT(Shown(), ElementsAre("e", "c", "B", "D"));
  rows.Clear();
  // Only the template is left.
  EXPECT_EQ(content->ChildCount(), 1);
}

TEST_F(ListBinds, ASecondSetUpStartsFromTheTemplateAlone) {
  AddLabel();
  binding.BindViewList<Row>(rows, content);
  binding.Reset();
  EXPECT_FALSE(rows[0]->IsBound());
  rows.Add(NewRow("c"));
  // After a reset the list is no longer followed, so the added row gets no object, yet it appears
  // once the list is bound again.
  EXPECT_EQ(content->ChildCount(), 1);
  binding.BindViewList(rows, content, TypeOf<Row>());
  // `RowVM` is not a view. The call logs one error and leaves the views of the bind above as they
  // are.
  binding.BindViewList(rows, content, TypeOf<RowVM>());
  EXPECT_THAT(Shown(), ElementsAre("a", "b", "c"));
  EXPECT_EQ(app.Log.Count("no subclass of View"), 1);
}

TEST_F(ListBinds, ItemViewsEndWhenTheirOwnersObjectIsDestroyed) {
  AddLabel();
  const auto owner = std::make_shared<Row>();
  owner->SetGameObject(content->GetSceneObject());
  owner->Binding.BindViewList<Row>(rows, content);
  // The test still holds the view itself; it is the end of its object that has to end the binds.
  DestroyImmediate(owner->Go());
  rows.Add(NewRow("late"));
  app.Step();
  EXPECT_FALSE(rows[0]->IsBound());
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(ListBinds, InAScrollViewItemViewsComeAsTheViewNearsThemAndInListOrder) {
  const auto scroll = ShowScrollView();
  const auto list = scroll->Content->GetSceneObject();
  const auto boundRows = [&] { return std::ranges::count_if(rows, &RowVM::IsBound); };
  std::vector<std::string> expected{"a", "b"};
  // From index 2 on, a row's text equals its index, which makes any misplaced row easy to spot in
  // a failure.
  for (int row = 2; row < 1000; ++row) {
    rows.Add(NewRow(std::to_string(row)));
    expected.push_back(std::to_string(row));
  }
  binding.BindViewList<Row>(rows, scroll->Content);
  app.Step();
  // The view and as much again beyond it.
  EXPECT_THAT(boundRows(), testing::AllOf(testing::Ge(10), testing::Le(12)));

  // Changes to items that have no view yet keep their places for when they get one.
  rows.Insert(500, NewRow("inserted"));
  expected.insert(expected.begin() + 500, "inserted");
  // The insertion at 500 has already shifted the later rows, so index 601 is the row with the text
  // "600".
  rows.RemoveAt(601);
  expected.erase(expected.begin() + 601);
  rows.Set(700, NewRow("replaced"));
  expected[700] = "replaced";
  // The index equals the number of bound rows, so the new row lands exactly between the last row
  // with a view and the first without one.
  rows.Insert(static_cast<int>(boundRows()), NewRow("at the edge"));
  // The count is read again after the insertion, so the expected place is right only if inserting
  // made no view by itself.
  expected.insert(expected.begin() + boundRows(), "at the edge");
  rows.Add(NewRow("last"));
  expected.push_back("last");
  EXPECT_LE(boundRows(), 12);

  // Scrolls until each row is bound; the frame limit keeps a failure from hanging the test.
  for (int frame = 0; frame < 1000 && boundRows() < rows.Count(); ++frame) {
    scroll->SetVerticalNormalizedPosition(0);
    app.Step();
  }
  EXPECT_EQ(TextsIn(list), expected);

  rows.Clear();
  EXPECT_EQ(list->GetTransform()->ChildCount(), 1);
  for (int row = 0; row < 100; ++row) rows.Add(NewRow("again"));
  // The reset comes before any frame has run for the hundred new rows, so work that was waiting
  // for the next frame must be dropped with the bind.
  binding.Reset();
  app.Step(3);
  EXPECT_EQ(boundRows(), 0);
  EXPECT_EQ(list->GetTransform()->ChildCount(), 1);
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(ListBinds, InAScrollViewAnItemThatItsModelHidesGetsNoViewUntilItIsShown) {
  const auto scroll = ShowScrollView();
  const auto list = scroll->Content->GetSceneObject();
  const auto boundRows = [&] { return std::ranges::count_if(rows, &RowVM::IsBound); };
  for (int row = 2; row < 1000; ++row) rows.Add(NewRow(std::to_string(row)));
  binding.BindViewList<Row>(rows, scroll->Content);
  app.Step();
  const auto atFirst = boundRows();

  // Hides all rows but two. Hidden rows take up no room, so the list passes over hundreds of them
  // to fill the view and reaches both "700" and "999".
  for (const auto& row : rows) row->Visible.SetValue(row->Text.Value() == "700" || row->Text.Value() == "999");
  app.Step(3);
  EXPECT_THAT(TextsIn(list), ElementsAre("700", "999"));
  // The rows bound first keep their views, though these are now inactive; only the two visible
  // rows add to the count.
  EXPECT_EQ(boundRows(), atFirst + 2);
  rows[20]->Visible.SetValue(true);  // passed while it was hidden
  app.Step();
  EXPECT_THAT(TextsIn(list), ElementsAre("20", "700", "999"));

  rows[999]->Visible.SetValue(false);
  rows.Insert(1, NewRow("hidden at first"));
  // Hidden before a frame has run, so the row is first met as hidden and later has to find its
  // place at index 1.
  rows[1]->Visible.SetValue(false);
  for (const auto& row : rows) row->Visible.SetValue(true);
  app.Step();
  EXPECT_THAT(TextsIn(list), testing::IsSupersetOf({"a", "hidden at first", "b", "700", "999"}));
  EXPECT_EQ(TextsIn(list)[1], "hidden at first");
  // The four extra views at most are those of "700", "999", "20" and the inserted row. Showing the
  // whole list again must not bind a thousand rows at once.
  EXPECT_LE(boundRows(), atFirst + 4);
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(ListBinds, InAScrollViewAnItemsHooksMayChangeTheListEndTheBindOrFail) {
  using List = ObservableList<std::shared_ptr<RowVM>>;
  // `hook` names the case in failure messages, `keepsViews` tells whether the bind outlasts the
  // hook, and `errors` is the number of log entries expected.
  const struct {
    const char* hook;
    std::function<void(List& list, Owner& owner)> run;
    bool keepsViews = true;
    int errors = 0;
  } cases[] = {
      {"inserts before itself", [](List& list, Owner&) { list.Insert(0, NewRow("first")); }},
      {"inserts after itself", [](List& list, Owner&) { list.Insert(6, NewRow("after")); }},
      {"removes itself", [](List& list, Owner&) { list.RemoveAt(5); }},
      {"removes an earlier item", [](List& list, Owner&) { list.RemoveAt(0); }},
      {"replaces the next item", [](List& list, Owner&) { list.Set(6, NewRow("next")); }},
      {"clears the list and adds one",
       [](List& list, Owner&) {
         list.Clear();
         list.Add(NewRow("only"));
       }},
      {"ends the bind", [](List&, Owner& owner) { owner.Binding.Reset(); }, false},
      {"destroys the window", [](List&, Owner& owner) { DestroyImmediate(owner.Go()); }, false},
      {"fails", [](List&, Owner&) { throw InvalidOperationError("The row cannot be shown."); }, true, 1},
  };
  for (const auto& [hook, run, keepsViews, errors] : cases) {
    // The log is shared by the cases, so each one counts only what it adds.
    const auto errorsBefore = app.Log.Errors().size();
    const auto scroll = ShowScrollView();
    const auto owner = std::make_shared<Owner>();
    // The owner gets the scroll view's own object, so destroying the window takes the scroll view
    // and the list's content with it.
    owner->SetGameObject(scroll->GetSceneObject());
    List list;
    for (int row = 0; row < 100; ++row) list.Add(NewRow(std::to_string(row)));
    // Row 5 is in the first batch, so its hook runs while the list is still making views. In the
    // cases above, 5 is thus the row itself and 6 the one after it. The owner is captured by
    // reference, as a share held by a row would keep it alive.
    list[5]->OnFirstShow = [&list, &owner = *owner, &run] { run(list, owner); };
    owner->Binding.BindViewList<Row>(list, scroll->Content);
    // What else takes part in the frame goes on whatever the items do.
    int frames = 0;
    const Subscription counting = GameLoop::Ins()->OnUpdate.Add([&frames] { ++frames; });
    app.Step();
    // A single step has run, so exactly one count is due, even when the row's hook throws.
    EXPECT_EQ(frames, 1) << hook;
    ScrollToTheEnd(scroll, list);
    if (keepsViews) {
      EXPECT_EQ(Shown(scroll), TextsOf(list)) << hook;
    } else {
      // Once the bind has ended, the views made before the hook ran must be released too.
      EXPECT_EQ(std::ranges::count_if(list, &RowVM::IsBound), 0) << hook;
    }
    EXPECT_EQ(app.Log.Errors().size() - errorsBefore, errors) << hook << testing::PrintToString(app.Log.Errors());
    // The case that destroys the window has already done this.
    if (owner->Go()) DestroyImmediate(owner->Go());
  }
}

TEST_F(ListBinds, InAScrollViewItemsBeyondAFrontierThatWentBackFollowTheirChanges) {
  const auto scroll = ShowScrollView();
  for (int row = 2; row < 1000; ++row) rows.Add(NewRow(std::to_string(row)));
  // With all but the last row hidden, the list runs through to its end in search of something to
  // show and so passes every row.
  for (const auto& row : rows) row->Visible.SetValue(row->Text.Value() == "999");
  binding.BindViewList<Row>(rows, scroll->Content);
  app.Step();
  ASSERT_THAT(TextsIn(scroll->Content->GetSceneObject()), ElementsAre("999"));

  // The list goes back to the first item, and stops where the view ends, short of the last one's view.
  for (int row = 0; row < 40; ++row) rows[row]->Visible.SetValue(true);
  app.Step();
  // The replaced models live on elsewhere, as a menu's models do.
  const auto last = rows[999];
  // Held so that the old model outlives its replacement in the list.
  const auto replacedWhileHidden = rows[500];
  // This row has a view although it lies beyond the point to which the list has gone back.
  // Replacing it must release the old model, which the check on `last` confirms.
  rows.Set(999, NewRow("last again"));
  const auto hiddenOne = NewRow("hidden one");
  hiddenOne->Visible.SetValue(false);
  // A hidden row replaced by another hidden one: the list has to listen to the new model, or
  // showing it later would go unnoticed.
  rows.Set(500, hiddenOne);
  ScrollToTheEnd(scroll, rows);
  hiddenOne->Visible.SetValue(true);
  ScrollToTheEnd(scroll, rows);

  // 42 texts: the first forty rows, "hidden one" and "last again".
  EXPECT_THAT(Shown(scroll), ElementsAreArray(TextsOf(rows)));
  EXPECT_FALSE(last->IsBound());
  EXPECT_TRUE(hiddenOne->IsBound());
}

// The deciding point is whether the bound content is the very object that the scroll view moves. A
// list nested inside that object gets all its views at once.
TEST_F(ListBinds, ViewsComeAsTheViewNearsThemOnlyWhereTheContentIsWhatTheScrollViewMoves) {
  const struct {
    const char* what;
    const char* json;
    // Path from the scroll view to the object whose first child is the template.
    const char* list;
    bool atOnce;
  } cases[] = {
      {"a row of cards", R"({"rect": {"SizeDelta": 500}, "components": {"ScrollView": {"Vertical": false}},
          "children": [{"name": "Viewport", "rect": "$Stretch", "children": [
            {"name": "Content", "rect": {"AnchorMin": 0, "AnchorMax": [0, 1], "Pivot": [0, 0.5], "SizeDelta": 0},
             "components": {"HorizontalLayout": {}, "ContentSizeFitter": {"Horizontal": true}},
             "children": [{"name": "Row", "rect": {"SizeDelta": [100, 500]}, "components": {"Label": {}}}]}]}]})",
       "Viewport/Content", false},
      {"a list inside the content", R"({"rect": {"SizeDelta": 500}, "components": {"ScrollView": {}},
          "children": [{"name": "Viewport", "rect": "$Stretch", "children": [
            {"name": "Content", "rect": {"AnchorMin": [0, 1], "AnchorMax": 1, "Pivot": [0.5, 1], "SizeDelta": 0},
             "components": {"VerticalLayout": {}, "ContentSizeFitter": {"Vertical": true}}, "children": [
              {"name": "List", "rect": {"SizeDelta": [500, 0]},
               "components": {"VerticalLayout": {}, "ContentSizeFitter": {"Vertical": true}},
               "children": [{"name": "Row", "rect": {"SizeDelta": [500, 100]}, "components": {"Label": {}}}]}]}]}]})",
       "Viewport/Content/List", true},
  };
  for (const auto& [what, json, path, atOnce] : cases) {
    const auto scroll = ShowUi(app, json)->GetComponent<ScrollView>();
    ObservableList<std::shared_ptr<RowVM>> list;
    for (int row = 0; row < 200; ++row) list.Add(NewRow(std::to_string(row)));
    binding.BindViewList<Row>(list, scroll->GetTransform()->Find(path));
    app.Step();
    const auto bound = std::ranges::count_if(list, &RowVM::IsBound);
    if (atOnce) {
      EXPECT_EQ(bound, list.Count()) << what;
    } else {
      // Cards 100 wide in a view 500 wide give the same numbers sideways as rows do downwards.
      EXPECT_THAT(bound, testing::AllOf(testing::Ge(10), testing::Le(12))) << what;
    }
    for (int frame = 0; frame < 100; ++frame) {
      // Both axes are set because the cases scroll in different directions: 1 is the right end, 0
      // the bottom.
      scroll->SetHorizontalNormalizedPosition(1);
      scroll->SetVerticalNormalizedPosition(0);
      app.Step();
    }
    EXPECT_EQ(Shown(scroll), TextsOf(list)) << what;
    // The factory belongs to the fixture and outlives this round, so its bind has to end before
    // the local list does.
    binding.Reset();
    DestroyImmediate(scroll->GetSceneObject());
  }
}

TEST_F(ListBinds, InAScrollViewAListThatOutlivesItsViewKeepsNothingOfIt) {
  const auto scroll = ShowScrollView();
  const auto owner = std::make_shared<Owner>();
  owner->SetGameObject(scroll->GetSceneObject());
  // Every third row gets a tag without a template, so the list has to step over rows that never
  // have a view as well as hidden ones.
  for (int row = 2; row < 1000; ++row) rows.Add(NewRow(std::to_string(row), row % 3 == 0 ? 1 : 0));
  for (int row = 0; row < 50; ++row) rows[row * 7]->Visible.SetValue(false);
  owner->Binding.BindViewList<Row>(rows, scroll->Content);
  app.Step();

  // While it is hidden, the list waits, and takes its changes in.
  scroll->GetSceneObject()->SetActive(false);
  rows.Insert(3, NewRow("inserted"));
  rows.RemoveAt(1);
  rows[0]->Visible.SetValue(false);
  // Counted after the changes, so the comparison below shows that scrolling a hidden window makes
  // no views.
  const auto bound = std::ranges::count_if(rows, &RowVM::IsBound);
  for (int row = 0; row < 20; ++row) {
    scroll->SetVerticalNormalizedPosition(0);
    app.Step();
  }
  EXPECT_EQ(std::ranges::count_if(rows, &RowVM::IsBound), bound);
  scroll->GetSceneObject()->SetActive(true);
  // The insertion at 3 and the removal at 1 cancel each other out for the rows after them, so
  // these indexes name the same rows that were hidden above.
  for (int row = 0; row < 50; ++row) rows[row * 7]->Visible.SetValue(true);
  rows[0]->Visible.SetValue(true);
  ScrollToTheEnd(scroll, rows);
  // Built by hand because `TextsOf` would include the rows with the other tag.
  std::vector<std::string> mine;
  for (const auto& row : rows) {
    if (row->Tag() == 0) mine.push_back(row->Text.Value());
  }
  EXPECT_EQ(Shown(scroll), mine);

  // Leaves rows hidden when the window goes, so that listeners waiting for them to be shown have
  // to be released as well.
  for (int row = 0; row < 50; ++row) rows[row * 5]->Visible.SetValue(false);
  DestroyImmediate(owner->Go());
  app.Step();
  for (const auto& row : rows) row->Visible.SetValue(true);
  rows.Add(NewRow("late"));
  app.Step();
  // Neither texts nor visibility may keep a listener, for otherwise a list that lives on would
  // call into a view that is gone.
  EXPECT_TRUE(std::ranges::none_of(
      rows, [](const auto& row) { return row->IsBound() || !row->Visible.Share()->Changed.IsEmpty(); }));
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(ListBinds, PairsGoByPositionOnceAndLeaveTheChildrenInPlace) {
  for (int child = 0; child < 3; ++child) AddLabel();
  // Two rows meet three children: the first two are paired by position and the third stays
  // "blank".
  binding.BindIpairs<Row>(rows, content, "item[?]");
  // Pairs are made only at the bind, so this row gets no view although a child is free.
  rows.Add(NewRow("late"));
  rows[1]->Text.SetValue("B");
  binding.Reset();
  // The bind has ended, but its children stay and keep the text last written, so "a" remains.
  rows[0]->Text.SetValue("A");
  app.Step();
  EXPECT_THAT(Shown(), ElementsAre("a", "B", "blank"));
}

TEST_F(ListBinds, PairsWithAClassOfViewThatCannotBeMadeLeaveTheChildrenAlone) {
  struct Unfinished : View {
    // `OnVmChange` is left undefined, which even a view with nothing to bind, such as `Owner`, has
    // to define; so no object of this class can be made.
    static void Describe(TypeBuilder<Unfinished>& type) { type.Base<View>(); }
  };
  AddLabel();
  binding.BindIpairs<Unfinished>(rows, content, "item[?]");
  // The failed bind must not have claimed the child. With one child for two rows, only "a" is
  // shown.
  binding.BindIpairs<Row>(rows, content, "item[?]");
  EXPECT_THAT(Shown(), ElementsAre("a"));
}

TEST_F(ListBinds, EachMisuseIsReportedInItsOwnWords) {
  struct Unfinished : View {
    static void Describe(TypeBuilder<Unfinished>& type) { type.Base<View>(); }
  };
  Log::SetEnableSaveToFile(true);
  AddLabel();
  // The second child is what makes the next bind complain, since a view list wants exactly one
  // template.
  AddLabel();
  binding.BindViewList<Row>(rows, content);
  // The pattern lacks the "[?]" that stands for the position.
  binding.BindIpairs<Row>(rows, content, "item");
  binding.BindIpairs<Unfinished>(rows, content, "item[?]");
  binding.BindViewList(rows, content, TypeOf<RowVM>());
  binding.BindIpairs(rows, content, "item[?]", TypeOf<RowVM>());  // each child is told of, as for `Unfinished`
  const std::string log = ReadFile(Log::Settings().LogFileDir + Log::LogFileName());
  int childrenWithoutViews = 0;
  for (auto at = log.find("must have view"); at != std::string::npos; at = log.find("must have view", at + 1)) {
    ++childrenWithoutViews;
  }
  // Two binds cannot make their views, and each reports this once for each child.
  EXPECT_EQ(childrenWithoutViews, 2 * content->ChildCount());
  // Each message stands whole on its line, after the level and, for an error, the time.
  for (const char* message : {"[A]_content.childCount 只能有一个\n", "[A]item not match (skill[?]) pattern.\n",
                              "[A]Row must have view component\n"}) {
    // "Row" in the last message is the name that `AddLabel` gives the children, as neither of the
    // reporting binds uses the class `Row`.
    EXPECT_THAT(log, HasSubstr(message));
  }
  EXPECT_THAT(log, testing::ContainsRegex("\\[E\\][0-9:.]+ RowVM\tno subclass of View\t\n"));
}

TEST_F(ListBinds, ARecyclingListBindsOnlyTheCellsThatItShows) {
  const auto scroll = ShowUi(app, R"({"rect": {"SizeDelta": 500},
      "components": {"LoopVerticalScrollList": {"PrefabSource": {"Prefab": "Cell"}}},
      "children": [
        {"name": "Cell", "active": false, "rect": {"SizeDelta": [500, 100]}, "components": {"Label": {}}},
        {"name": "Content", "rect": {"AnchorMin": [0, 1], "AnchorMax": 1, "Pivot": [0.5, 1], "SizeDelta": 0},
         "components": {"VerticalLayout": {}, "ContentSizeFitter": {"Vertical": true}}}]})")
                          ->GetComponent<LoopScrollList>();
  const auto boundRows = [&] { return std::ranges::count_if(rows, &RowVM::IsBound); };
  for (int row = 2; row < 1000; ++row) rows.Add(NewRow(std::to_string(row)));
  binding.BindViewList<Row>(rows, scroll);
  // Jumps ahead without passing the rows between, so these must not get bound on the way.
  scroll->SrollToCell(500);
  app.Step(2);
  // Five cells of 100 fill the view, hence 500 to 504.
  EXPECT_THAT(TextsIn(scroll->GetSceneObject()), testing::IsSupersetOf({"500", "504"}));
  EXPECT_LT(boundRows(), 20);

  // A copy of the items, which keeps the models alive after the list is cleared.
  const std::vector removed = rows.Items();
  rows.Clear();
  rows.Add(NewRow("only"));
  // Checked before the next frame: clearing has to release the models at once, even if the cells
  // are redrawn later.
  EXPECT_EQ(std::ranges::count_if(removed, &RowVM::IsBound), 0);
  app.Step();
  EXPECT_THAT(TextsIn(scroll->GetSceneObject()), ElementsAre("only"));
  binding.Reset();
  EXPECT_EQ(boundRows(), 0);
  // The bind must also take its listener off the scroll list, which lives on after the reset.
  EXPECT_TRUE(scroll->OnItemShow.IsEmpty());
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(ListBinds, AComponentWithoutListSupportIsCopiedPerItem) {
  ObservableList<std::string> words{"x", "z"};
  std::vector<std::string> gone;
  const auto write = [](const Handle<Label>& copy, const std::string& word) { copy->SetText(word); };
  // The last callback runs for a removed item, while its copy still has its text: "x" from the
  // label and "x" from the list give "xx".
  binding.BindList(AddLabel(), words, write, [&](auto& copy, auto& word) { gone.push_back(copy->Text() + word); });
  words.Insert(1, "y");
  words.RemoveAt(0);
  // The list now holds "ignored", but the copy keeps showing "y", because replacing is not
  // supported here and is only logged.
  words.Set(0, "ignored");
  app.Step();
  // Unlike the template of a view list, the copied label itself stays visible, in front of its
  // copies.
  EXPECT_THAT(Shown(), ElementsAre("blank", "y", "z"));
  EXPECT_THAT(gone, ElementsAre("xx"));
  EXPECT_EQ(app.Log.Count("default bind list not support replace"), 1);

  binding.Reset();
  const auto elsewhere = SceneObject::Create("Elsewhere");
  // Binds the changed list afresh to a copy of the label under another parent. The new copies show
  // the current items, so "ignored" now appears. The callback for removed items can be left out.
  binding.BindList(Instantiate(content->GetChild(0)->GetComponent<Label>(), elsewhere->GetTransform()), words, write);
  app.Step();
  EXPECT_THAT(Shown(), ElementsAre("blank"));
  EXPECT_THAT(TextsIn(elsewhere), ElementsAre("blank", "ignored", "z"));
}

}  // namespace
}  // namespace pulselane
