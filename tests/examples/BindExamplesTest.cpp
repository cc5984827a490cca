/*
 * Runs the data-binding examples in a headless app and uses them as a person would, by tapping,
 * dragging and typing, then reads labels, sprites and the log. BindExample opens an example by
 * name and, when the test is over, ends the app and demands a log free of errors and warnings. The
 * fixtures derived from it add the gestures and readings for their own screens. One test works on
 * an ItemViewModel alone, without a screen.
 */
#include <gmock/gmock.h>

#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/ui/graphics/Image.h"
#include "examples/Examples.h"
#include "examples/binds/ItemView.h"
#include "examples/binds/LoopScrollTest.h"
#include "tests/support/Ui.h"

namespace pulselane {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class BindExample : public testing::Test {
 protected:
  // The name must be known, as the result of FindExample is used at once. No frame is run here, so
  // a derived fixture or its test can still change the example before it starts.
  explicit BindExample(std::string_view name) { FindExample(name)->Open({}); }

  ~BindExample() override {
    // Comes first, so that what is logged while shutting down is checked too.
    app_.End();
    EXPECT_THAT(app_.Log.Errors(), IsEmpty());
    EXPECT_THAT(app_.Log.Warnings(), IsEmpty());
  }

  static Handle<SceneObject> At(std::string_view path) { return Scene::Get().Find("UIRoot")->Find(path); }
  static std::string TextOf(const Handle<SceneObject>& label) { return label->GetComponent<Label>()->Text(); }

  static std::vector<Handle<SceneObject>> ActiveChildren(const Handle<SceneObject>& parent) {
    std::vector<Handle<SceneObject>> children;
    for (int index = 0; index < parent->GetTransform()->ChildCount(); ++index) {
      const auto child = parent->GetTransform()->GetChild(index)->GetSceneObject();
      if (child->ActiveSelf()) children.push_back(child);
    }
    return children;
  }

  bool ComesToShow(const Handle<SceneObject>& image, const std::string& key) {
    const auto sprite = Resources::Load<Sprite>(key);
    // Sprites are compared by identity, so loading a key again must give the same one. Without the
    // test for null, a key that does not load would match an image that has no sprite.
    return sprite && app_.StepUntil([&] { return image->GetComponent<Image>()->GetSprite() == sprite; });
  }

  HeadlessApp app_{ExampleSettings()};
};

class SimpleBindExample : public BindExample {
 protected:
  SimpleBindExample() : BindExample("SimpleBind") { app_.Step(2); }

  void Retype(std::string_view text) {
    Tap(app_, At("Form/InputField"));
    Input::Get().FeedKeyStroke("End");
    // Twelve backspaces, one per frame, empty the field, as the longest entry typed here has
    // eleven characters.
    for (int i = 0; i < 12; ++i) {
      app_.Step();
      Input::Get().FeedKeyStroke("Backspace");
    }
    app_.Step();
    Input::Get().FeedText(text);
    Input::Get().FeedKeyStroke("Return");
    app_.Step();
  }
};

TEST_F(SimpleBindExample, ControlsReachTheLabelsAndTheLogThroughTheModel) {
  const auto progress = At("Form/name");
  EXPECT_EQ(TextOf(progress), "进度为:0.5");
  EXPECT_EQ(TextOf(At("Form/mulBind")), "111name = JJ atk = 0");
  EXPECT_TRUE(ComesToShow(At("Form/Image"), "回锅肉"));

  Drag(app_, At("Form/Slider"), {250, 0});
  EXPECT_EQ(TextOf(progress), "进度为:1");

  for (const bool shown : {false, true}) {
    Tap(app_, At("Form/Toggle"));
    EXPECT_EQ(progress->ActiveSelf(), shown);
  }
  Tap(app_, At("Form/Button"));
  // The first True is logged before the toggle is touched; the False and True after it come from
  // the two taps, and the button logs 111 and 222.
  EXPECT_THAT(app_.Log.Messages(), ElementsAre("True", "False", "True", "111", "222"));
}

TEST_F(SimpleBindExample, OnlyAnIntegerChangesTheAttack) {
  const struct {
    const char* typed;
    // The entries build on each other: a refused one must leave the 42 in place. 99999999999 is
    // made of digits alone, but is too large for a 32-bit int.
    std::string attack;
  } entries[] = {{"42", "42"}, {"abc", "42"}, {"", "42"}, {"1.5", "42"}, {"99999999999", "42"}, {"-7", "-7"}};
  for (const auto& [typed, attack] : entries) {
    Retype(typed);
    EXPECT_EQ(TextOf(At("Form/mulBind")), "111name = JJ atk = " + attack) << typed;
  }
}

class ListBindExample : public BindExample {
 protected:
  ListBindExample() : BindExample("ListBind") { app_.Step(2); }

  static std::vector<Handle<SceneObject>> Rows(const std::string& list = "ListBind") {
    return ActiveChildren(At(list + "/Scroll View/Viewport/Content"));
  }

  /// Such as "[a] | b": brackets for a selected mark, and a bar for a break line.
  static std::string Shown(const std::string& list = "ListBind") {
    std::string shown;
    for (const auto& row : Rows(list)) {
      const std::string name = TextOf(row->Find("txt_desc"));
      shown += row->Find("go_selected")->ActiveSelf() ? "[" + name + "]" : name;
      if (row->Find("go_breakLine")->ActiveSelf()) shown += " | ";
    }
    return shown;
  }

  std::string After(const Handle<SceneObject>& tapped) {
    Tap(app_, tapped);
    app_.Step();
    return Shown();
  }
  std::string After(const std::string& button) { return After(At("ListBind/btn_" + button)); }

  void Choose(const std::string& dish) {
    Tap(app_, At("ListBind/Dropdown"));
    app_.Step();
    // The open list is a DropdownList directly under UIRoot and not a child of the dropdown, so
    // its path starts afresh, and it is looked up only after the tap has opened it.
    Tap(app_, At("DropdownList/Panel/Content/" + dish));
    app_.Step();
  }
};

TEST_F(ListBindExample, RowsFollowEveryEdit) {
  // A row can show its bar with nothing after it: the first item starts with one, and loses it
  // when the delete below leaves it last.
  EXPECT_EQ(Shown(), "回锅肉 | ");
  Choose("鱼香肉丝");
  EXPECT_EQ(After("add"), "回锅肉 | 鱼香肉丝");
  EXPECT_TRUE(ComesToShow(Rows()[1]->Find("img_item"), "鱼香肉丝"));

  EXPECT_EQ(After(Rows()[0]), "[回锅肉] | 鱼香肉丝");
  EXPECT_EQ(After(Rows()[1]), "回锅肉 | [鱼香肉丝]");
  EXPECT_EQ(After(Rows()[1]), "回锅肉 | 鱼香肉丝");
  Choose("水煮鱼");
  // Nothing is selected at this point, so neither update nor delete may touch a row.
  EXPECT_EQ(After("update"), "回锅肉 | 鱼香肉丝");
  EXPECT_EQ(After("delete"), "回锅肉 | 鱼香肉丝");

  After(Rows()[1]);
  EXPECT_EQ(After("update"), "回锅肉 | [水煮鱼]");
  EXPECT_TRUE(ComesToShow(Rows()[1]->Find("img_item"), "水煮鱼"));
  EXPECT_EQ(After("delete"), "回锅肉");

  After(Rows()[0]);
  EXPECT_EQ(After("clear"), "");
  // Adds the dish that is still chosen in the dropdown.
  EXPECT_EQ(After("add"), "水煮鱼");
  EXPECT_EQ(After("delete"), "水煮鱼") << "the selection went with the cleared item";
}

TEST_F(ListBindExample, FixedRowsArePairedByPosition) {
  Tap(app_, Rows("ListPairsBind")[2]);
  EXPECT_EQ(Shown("ListPairsBind"), "回锅肉 | 辣子鸡丁 | [水煮肉片] | 水煮鱼");
  for (const auto& row : Rows("ListPairsBind")) {
    EXPECT_TRUE(ComesToShow(row->Find("img_item"), TextOf(row->Find("txt_desc"))));
  }
}

TEST(ItemViewModel, PlainAccessorsAreTheObservedValues) {
  ItemViewModel item(/*last=*/true, "回锅肉", /*clickCb=*/nullptr);
  std::vector<std::string> paths;
  // A new listener is called at once with the present value, so paths starts with the name given
  // to the constructor.
  const auto listening = item.Path.AddListener([&](const std::string& path) { paths.push_back(path); });
  item.Set_path("水煮鱼");
  item.Set_last(false);
  item.Set_index(3);
  item.Set_selected(true);
  EXPECT_THAT(paths, ElementsAre("回锅肉", "水煮鱼"));
  EXPECT_TRUE(item.Path.Value() == "水煮鱼" && !item.Last.Value() && item.Index.Value() == 3 && item.Selected.Value());
  EXPECT_TRUE(item._path() == "水煮鱼" && !item._last() && item._index() == 3 && item._selected());
}

class LoopScrollExample : public BindExample {
 protected:
  LoopScrollExample() : BindExample("LoopScrollTest") {}

  static std::vector<Handle<SceneObject>> Cells() { return ActiveChildren(At("LoopList/Viewport/Content")); }
};

TEST_F(LoopScrollExample, ReusedCellsShowAndLogTheirNewItems) {
  app_.Step(2);
  Tap(app_, Cells().front());
  // The swipes add up to 10000 pixels, enough to reach the end, and the two seconds let the list
  // come to rest.
  for (int swipe = 0; swipe < 25; ++swipe) Drag(app_, At("LoopList"), {0, 400});
  app_.StepSeconds(2);

  const auto cells = Cells();
  // The last cell must be item 99, so with 8 cells showing, for example, the first would be 92.
  for (int index = 100 - std::ssize(cells); const auto& cell : cells) {
    EXPECT_EQ(TextOf(cell->Find("Text")), std::to_string(index++));
  }
  // Counts inactive buttons too, so the hundred items really share fewer than 25 cells.
  EXPECT_LT(At("LoopList")->GetComponentsInChildren<Button>(true).size(), 25);
  Tap(app_, cells.back());
  EXPECT_THAT(app_.Log.Messages(), ElementsAre("0", "99"));
}

TEST_F(LoopScrollExample, NoItemsGiveNoCells) {
  // Has to happen before the first frame; the fixture's constructor has not stepped yet.
  Scene::Get().FindComponent<LoopScrollTest>()->count = 0;
  app_.Step(2);
  EXPECT_THAT(Cells(), IsEmpty());
}

}  // namespace
}  // namespace pulselane
