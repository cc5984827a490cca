/*
 * Builds one screen full of widgets from JSON, for tests that need more than a single object. The
 * screen is shown when the Gallery fixture is constructed; tests then reach a widget with Get by
 * its path of names, and lengthen the list with GrowListTo. When a test is over, the fixture fails
 * it if errors were logged meanwhile.
 */
#pragma once

#include <gmock/gmock.h>

#include "tests/support/Ui.h"

namespace pulselane {

// The names are what Get looks up, so renaming a node breaks the tests that use its path;
// GrowListTo itself needs List/Viewport/Content with an Item in it to copy. A value such as $Well
// stands for the entry of that name under constants, and "use" takes one over and lets the node
// add to it, as Bar does with its fill. The raw string has no delimiter of its own, so a closing
// parenthesis right before a double quote would end it early.
inline constexpr std::string_view kGallery = R"({
  "constants": {
    "Fill": {"AnchorMin": 0, "AnchorMax": 1, "SizeDelta": 0},
    "Inset": {"AnchorMin": 0, "AnchorMax": 1, "SizeDelta": [-56, 0]},
    "Well": {"Color": "#2c2850", "CornerRadius": 24},
    "Accent": {"CornerRadius": 60, "Gradient": {"From": "#ff5fa8", "To": "#9a4cff", "Direction": "Horizontal"}},
    "Line": {"SizeDelta": [0, 110]}
  },
  "rect": "$Fill",
  "components": {"Image": {"Gradient": {"From": "#1b1640", "To": "#090818"}},
                 "VerticalLayout": {"Padding": 60, "Spacing": 30, "Stretch": true}},
  "children": [
    {"name": "Title", "rect": "$Line", "components": {"RichLabel": {"FontSize": 72, "ShadowColor": "#000000",
      "Text": "<b>Pulse</b><color=#ff5fa8>lane</color> <size=48>节奏游戏</size>"}}},
    {"name": "Prose", "rect": {}, "components": {"ContentSizeFitter": {"Vertical": true}, "Label": {"Align": "TopLeft",
      "Text": "A <plain> label wraps at blanks, and grows to hold its text. 中文可以在任何两个字之间换行，但是标点不会出现在行首。"}}},
    {"name": "Cut", "rect": {"SizeDelta": [0, 50]}, "components": {"Label": {"Ellipsis": true, "Wrap": false,
      "Text": "A title that is much too long for the single line that it was given"}}},
    {"name": "Fills", "rect": "$Line", "components": {"HorizontalLayout": {"Spacing": 30, "Align": "Left"}}, "children": [
      {"name": "Disc", "rect": {}, "components": {"Image": {"CornerRadius": 50, "Fill": "Clockwise", "FillAmount": 0.7}}},
      {"name": "Raw", "rect": {}, "components": {"RawImage": {"Color": "#35d0c0"}}},
      {"name": "Bar", "rect": {"SizeDelta": 40}, "components": {"LayoutItem": {"Flex": 1},
        "Image": {"use": "$Accent", "Fill": "Rightward", "FillAmount": 0.8}}}]},
    {"name": "Row", "rect": "$Line", "components": {"HorizontalLayout": {"Spacing": 30, "Stretch": true}}, "children": [
      {"name": "Button", "rect": {}, "components": {"LayoutItem": {"Flex": 1}, "Image": "$Accent", "Button": {}},
       "children": [{"name": "Caption", "rect": "$Fill", "components": {"Label": {"Text": "Play 开始", "Bold": true, "FontSize": 48}}}]},
      {"name": "Locked", "rect": {"SizeDelta": 260}, "components": {"Image": "$Accent", "Button": {"Interactable": false},
        "Label": {"Text": "Locked"}}},
      {"name": "Toggle", "rect": {"SizeDelta": 110}, "components": {"Image": "$Well", "Toggle": {"IsOn": true}},
       "children": [{"name": "Checkmark", "rect": {"SizeDelta": 56}, "components": {"Image": "$Accent"}}]}]},
    {"name": "Slider", "rect": {"SizeDelta": 30}, "components": {"Image": "$Well", "Slider": {"Value": 15, "MinValue": 10, "MaxValue": 30}},
     "children": [{"name": "Fill", "rect": "$Fill", "components": {"Image": "$Accent"}},
                  {"name": "Knob", "rect": {"SizeDelta": 60}, "components": {"Image": {"CornerRadius": 30}}}]},
    {"name": "Input", "rect": "$Line", "components": {"Image": "$Well", "InputField": {"CharacterLimit": 6}}, "children": [
      {"name": "Placeholder", "rect": "$Inset", "components": {"Label": {"Text": "Your name", "Align": "Left", "Color": "#ffffff60"}}},
      {"name": "Text", "rect": "$Inset", "components": {"Label": {}}}]},
    {"name": "RichInput", "rect": "$Line", "components": {"Image": "$Well", "RichInputField": {"Text": "a <b>bold</b> one"}},
     "children": [{"name": "Text", "rect": "$Inset", "components": {"RichLabel": {}}}]},
    {"name": "Dropdown", "rect": {"SizeDelta": 90}, "components": {"Image": "$Well",
      "Dropdown": {"Value": 1, "Options": [{"Text": "Easy"}, {"Text": "Hard 困难"}, {"Text": "Extreme"}]}},
     "children": [{"name": "Caption", "rect": "$Inset", "components": {"Label": {"Align": "Left"}}}]},
    {"name": "List", "rect": {"SizeDelta": 500}, "components": {"Image": "$Well",
      "ScrollView": {"VerticalScrollbar": "Bar", "VerticalScrollbarVisibility": "AutoHideAndExpandViewport"}}, "children": [
      {"name": "Viewport", "rect": "$Fill", "children": [
        {"name": "Content", "rect": {"AnchorMin": [0, 1], "AnchorMax": 1, "Pivot": [0.5, 1], "SizeDelta": 0},
         "components": {"VerticalLayout": {"Spacing": 10, "Stretch": true}, "ContentSizeFitter": {"Vertical": true}},
         "children": [{"name": "Item", "rect": {"SizeDelta": 90}, "components": {
           "Image": {"Color": "#443d78", "CornerRadius": 24}, "Button": {}, "Label": {"Text": "Song"}}}]}]},
      {"name": "Bar", "rect": {"AnchorMin": [1, 0], "AnchorMax": 1, "Pivot": 1, "SizeDelta": [20, 0]},
       "components": {"Scrollbar": {}},
       "children": [{"name": "Knob", "rect": "$Fill", "components": {"Image": {"CornerRadius": 10}}}]}]}
  ]
})";

/// A screen with every widget. Its list has a view 500 units high, and an item every 100 units.
class Gallery : public testing::Test {
 protected:
  // Runs after the test body and before the members are destroyed, so app_ can still be asked.
  // GoogleTest's fatal ASSERT forms cannot be used in a destructor.
  ~Gallery() override { EXPECT_THAT(app_.Log.Errors(), testing::IsEmpty()); }

  template <class T>
  Handle<T> Get(std::string_view path) const {
    // The path starts below the root, without its name. It must exist, as the result of Find is
    // used at once.
    return root_->Find(path)->GetComponent<T>();
  }

  // Never shortens the list. The copies are taken from the first item as it then is, so a
  // component meant for one item has to be added afterwards. With 90 units per item and 10
  // between, 50 items are 50 * 90 + 49 * 10 = 4990 units high.
  void GrowListTo(int items) {
    const auto content = Get<Transform>("List/Viewport/Content");
    while (content->ChildCount() < items) Instantiate(content->GetChild(0), content);
    // The layout and the fitter of Content work while frames run, so its new height is there only
    // after stepping.
    app_.Step(2);
  }

  HeadlessApp app_;
  // Must stay declared after app_, which its initializer uses.
  Handle<SceneObject> root_ = ShowUi(app_, kGallery);
};

}  // namespace pulselane
