/*
 * Drives UI helpers, the frame rate overlay and the device queries and checks what they leave in
 * components, callbacks and the log. OnCanvas puts a component on a canvas, and the tests then
 * step frames or send taps and drags to it. Tests that need objects declare the HeadlessApp before
 * their handles and subscriptions, which therefore go out of scope first.
 */
#include <gmock/gmock.h>

#include "engine/render/pictures/Sprite.h"
#include "framework/services/device/CommonHelper.h"
#include "framework/services/device/FPSHelper.h"
#include "framework/services/scene/GameObjectExtension.h"
#include "framework/services/ui/ColorExtension.h"
#include "framework/services/ui/EventTriggerListener.h"
#include "framework/services/ui/GraphicExtension.h"
#include "framework/services/ui/SelectableExtension.h"
#include "framework/services/ui/UIHelper.h"
#include "tests/support/Ui.h"

namespace pulselane {
namespace {

using namespace testing;

template <class T>
Handle<T> OnCanvas() {
  return SceneObject::Create("Widget", CreateCanvas(), TypeOf<RectTransform>())->AddComponent<T>();
}

TEST(Typewriter, ShowsOneCharacterATickAndCompletesWithTheLast) {
  HeadlessApp app;
  const auto label = OnCanvas<Label>();
  // Starts with the empty text, so only changes are recorded; a tick that showed two characters at
  // once would leave a gap in the list.
  std::vector<std::string> shown{""};
  // Shared with the callback, so the use count falls back to 1 only when the effect has dropped
  // that callback.
  const auto completedWith = std::make_shared<std::vector<std::string>>();
  UIHelper::TextTyperEffect(label, "a歌c", 100, [=] { completedWith->push_back(label->Text()); });
  for (int frame = 0; frame < 60; ++frame, app.Step()) {
    if (label->Text() != shown.back()) shown.push_back(label->Text());
  }
  EXPECT_THAT(shown, ElementsAre("", "a", "a歌", "a歌c"));
  EXPECT_THAT(*completedWith, ElementsAre("a歌c"));
  EXPECT_EQ(completedWith.use_count(), 1) << "the effect has let go of everything";
}

TEST(Typewriter, EndsWithItsLabel) {
  HeadlessApp app;
  const auto label = OnCanvas<Label>();
  const auto completed = std::make_shared<bool>();
  UIHelper::TextTyperEffect(label, "long enough", 100, [=] { *completed = true; });
  // The label goes before its text is complete, so the callback must neither run nor stay held by
  // the effect.
  GameObjectExtension::DestroyGameObj(label);
  app.StepSeconds(0.5);
  EXPECT_FALSE(*completed);
  EXPECT_EQ(completed.use_count(), 1);
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST(UIHelper, ASliceIsCutToItsTexture) {
  HeadlessApp app;
  const auto texture = std::make_shared<Texture>(100, 100, std::vector<Color32>(10'000));
  // 80 + 50 passes the edge at 100, so the width is cut to 20; 10 + 90 just reaches the other edge
  // and gives no warning.
  EXPECT_EQ(UIHelper::SliceTextureToSprite(texture, 80, 10, 50, 90)->GetRect(), (Rect{80, 10, 20, 90}));
  EXPECT_EQ(UIHelper::SliceTextureToSprite(nullptr, 0, 0, 1, 1), nullptr);
  EXPECT_THAT(app.Log.Warnings(), ElementsAre(HasSubstr("the width is larger"), HasSubstr("不能为空")));
}

TEST(EventTriggerListener, RaisesWhatThePointerDoesToItsObject) {
  HeadlessApp app;
  const auto image = OnCanvas<Image>();
  image->SetCatchesPointer(true);
  const auto listener = EventTriggerListener::Get(image->GetSceneObject());
  EXPECT_TRUE(listener == EventTriggerListener::Get(image->GetSceneObject()));

  std::vector<std::string> heard;
  const auto note = [&](const char* name) { return [&heard, name] { heard.emplace_back(name); }; };
  Vector2 dragged;
  // The handlers write to heard and dragged by reference, so both are declared first and outlive
  // the subscriptions.
  const Subscription listening[] = {
      listener->onEnter.Add(note("enter")), listener->onDown.Add(note("down")), listener->onUp.Add(note("up")),
      listener->onClick.Add(note("click")),
      listener->onEndDrag.Add([&](const PointerEvent& event) { dragged = event.Position - event.PressPosition; })};
  app.Step();
  Tap(app, image);
  EXPECT_THAT(heard, ElementsAre("enter", "down", "up", "click"));
  EXPECT_TRUE(UIHelper::TouchInUI());
  Drag(app, image, {100, 0});
  EXPECT_NEAR(dragged.x, 100, 0.01);
  EXPECT_FALSE(UIHelper::TouchInUI());
}

TEST(UIExtensions, TintingLeavesTheOwnColourAndADisabledToggleIsSilent) {
  HeadlessApp app;
  // The extensions return the component they change, so calls can be nested. ColorAlpha changes
  // the image's own colour, while hiding and showing change only the render tint, which goes to
  // alpha 0 and back to white.
  const auto image = ImageExtension::ColorHide(GraphicExtension::ColorAlpha(OnCanvas<Image>(), 0.5f));
  EXPECT_EQ(image->RenderTint().a, 0);
  EXPECT_EQ(ImageExtension::ColorShow(image)->RenderTint(), Color::White());
  EXPECT_EQ(image->GetColor().a, 0.5f);
  const auto label = TextExtension::ChangeColor(OnCanvas<Label>(), Color::Black());
  EXPECT_EQ(label->RenderTint(), Color::Black());
  EXPECT_NE(label->GetColor(), Color::Black());

  const auto toggle = OnCanvas<Toggle>();
  std::vector<bool> values;
  const Subscription listening =
      ToggleExtension::RegOnValueChangedEvent(toggle, [&](bool on) { values.push_back(on); });
  app.Step();
  Tap(app, SelectableExtension::DisableInteract(toggle));
  Tap(app, SelectableExtension::EnableInteract(toggle));
  // Two taps but one value: had the disabled toggle reacted, the list would hold true and then
  // false.
  EXPECT_THAT(values, ElementsAre(true));
}

TEST(ColorExtension, ReadsHtmlColoursAndFallsBackOnBlack) {
  // Names are read whatever their case, and an empty text or one with five digits gives opaque
  // black.
  const std::pair<const char*, Color32> cases[] = {
      {"#C5563CFF", {197, 86, 60, 255}}, {"Red", {255, 0, 0, 255}}, {"", {0, 0, 0, 255}}, {"#12345", {0, 0, 0, 255}}};
  for (const auto& [text, color] : cases) EXPECT_EQ(ToColor32(ColorExtension::HtmlStringToColor(text)), color) << text;
}

TEST(FPSHelper, MeasuresTheRateAndColoursIt) {
  const std::pair<int, Color> cases[] = {{60, {0, 1, 0, 1}}, {30, {1, 1, 0, 1}}, {20, {1, 0, 0, 1}}};
  HeadlessApp app;
  const auto overlay = app.Add<FPSHelper>();
  for (const auto& [rate, color] : cases) {
    // Two seconds pass at each rate, such as 120 steps of 1/60, so the rate before it no longer
    // weighs on the measurement.
    app.Step(rate * 2, 1.0 / rate);
    EXPECT_NEAR(overlay->Fps(), rate, 0.1);
    EXPECT_EQ(overlay->FpsColor(), color);
  }
}

TEST(FPSHelper, TakesItsColoursAndMegabyteFromTheScene) {
  HeadlessApp app;
  // Only ColorRed and MBSize are set, so ColorGreen must keep its default. At 20 frames a second
  // the overlay uses ColorRed, which is why blue is expected below.
  app.WriteResource("Overlay.json", R"({"components": {"FPSHelper": {"ColorRed": "#0000ff", "MBSize": 1000}}})");
  const auto overlay = app.Instantiate<FPSHelper>("Overlay");
  app.Step(40, 1.0 / 20);
  EXPECT_EQ(overlay->FpsColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(overlay->MBSize, 1000);
  EXPECT_EQ(overlay->ColorGreen, Color(0, 1, 0, 1));
}

TEST(CommonHelper, DescribesTheDevice) {
  HeadlessApp app;
  // The pattern must match the whole text: the heading and exactly 16 lines, each with a blank
  // before its line end.
  EXPECT_THAT(CommonHelper::GetDeviceInfo(),
              AllOf(MatchesRegex("Device And Sysinfo:\r\n([A-Za-z]+: [^\r]+ \r\n){16}"),
                    HasSubstr("DeviceType: Desktop \r\n"), HasSubstr("GraphicsDeviceVersion: OpenGL ES 3")));
  EXPECT_TRUE(CommonHelper::IsPadModel(" IPA7"));
  for (const char* model : {"iph", "ip", ""}) EXPECT_FALSE(CommonHelper::IsPadModel(model)) << model;
}

}  // namespace
}  // namespace pulselane
