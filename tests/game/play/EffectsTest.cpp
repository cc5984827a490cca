/*
 * Steps the app by fixed frame times and checks the values that fades, moves, the flow light and
 * the spectrum bars write to materials, transforms and rectangles. Fades and moves take their
 * first step within the call that starts them, using the length of the current frame, which is why
 * the fixture runs one frame beforehand. The spectrum test plays a tone through the mixer and
 * reads the heights of the bars.
 */
#include <numbers>

#include <gmock/gmock.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/pictures/Sprite.h"
#include "engine/ui/graphics/Image.h"
#include "game/GameModule.h"
#include "game/play/effects/FlowLight.h"
#include "game/play/effects/SpectrumUI.h"
#include "game/play/effects/Tools.h"
#include "tests/support/Sounds.h"
#include "tests/support/Ui.h"

namespace pulselane {
namespace {

class Effects : public testing::Test {
 protected:
  // A power of two, so the fractions of a fade are exact in floating point and can be compared for
  // equality.
  static constexpr double kEighth = 0.125;

  Effects() { app_.Step(1, kEighth); }

  HeadlessApp app_{{.Modules = {GameModule()}}};
  std::shared_ptr<Material> material_ = std::make_shared<Material>();
};

TEST_F(Effects, AFadeStartsAtOnceAndCompletesAFrameAfterItsTarget) {
  std::vector<float> written;
  // An eighth of a second is a quarter of the fade. The first quarter is written by the call
  // itself, so three frames reach the target, and the task is done in the fourth.
  const auto fade = Tools::FadeMatColor(
      material_, {0, 0, 0, 1}, 0.5f, [&](Material&, Color color) { written.push_back(color.a); },
      [](const Material&) { return Color(0, 0, 0, 0); });
  app_.Step(3, kEighth);
  EXPECT_THAT(written, testing::ElementsAre(0.25f, 0.5f, 0.75f, 1));
  EXPECT_FALSE(fade->IsDone());
  app_.Step(1, kEighth);
  EXPECT_TRUE(fade->IsDone());
  // The fade went through the given setter and getter, so the tint of the material was not
  // touched.
  EXPECT_EQ(material_->Tint, Color::White());
}

TEST_F(Effects, ACancelledFadeLeavesItsColourForTheNextToStartFrom) {
  const auto fade = Tools::FadeMatColor(material_, {0, 1, 1, 1}, 0.5f);
  app_.Step(1, kEighth);
  fade->Cancel();
  app_.Step(3, kEighth);
  // Red went from 1 to 0.75 at once and to 0.5 in one frame, then stayed there after the cancel.
  // The next fade covers half of the remaining way at once, from 0.5 to 0.75.
  EXPECT_EQ(material_->Tint.r, 0.5f);
  Tools::FadeMatColor(material_, Color::White(), 0.25f);
  EXPECT_EQ(material_->Tint.r, 0.75f);
}

TEST_F(Effects, AMoveKeepsAnEvenSpeedAndNeverOvershoots) {
  const auto mover = SceneObject::Create("Mover")->GetTransform();
  // The way is 10 units long and takes 0.5 s, so the first eighth of a second covers 2.5 of them:
  // (1.5, 2).
  const auto move = Tools::MoveTo(mover, {6, 8, 0}, 0.5f);
  EXPECT_EQ(mover->Position(), Vector3(1.5f, 2, 0));
  // At that speed a frame of one second would go 20 units with only 7.5 left, so the move has to
  // stop at its target.
  app_.Step(2, 1);
  EXPECT_EQ(mover->Position(), Vector3(6, 8, 0));
  EXPECT_TRUE(move->IsDone());
}

TEST_F(Effects, AFlowLightTellsItsOwnMaterialWhereTheSpriteLies) {
  const auto texture = std::make_shared<Texture>(8, 4, std::vector<Color32>(32));
  const auto prototype = SceneObject::CreatePrototype("Shiny", TypeOf<RectTransform>());
  // The sprite takes 4 of 8 columns from column 1 and 1 of 4 rows from row 3, which gives the
  // rates 0.5 and 0.25 and the offsets 0.125 and 0.75 expected below.
  prototype->AddComponent<Image>()->SetSprite(std::make_shared<Sprite>(texture, Rect(1, 3, 4, 1)));
  prototype->AddComponent<FlowLight>()->FlowMat = material_;

  const auto image = Instantiate(prototype.get(), CreateCanvas())->GetComponent<Image>();
  app_.Step();
  const std::pair<const char*, float> expected[] = {
      {"_WidthRate", 0.5f}, {"_HeightRate", 0.25f}, {"_XOffset", 0.125f}, {"_YOffset", 0.75f}, {"_MoveSpeed", 2}};
  for (const auto& [name, value] : expected) EXPECT_EQ(image->GetMaterial()->GetFloat(name), value) << name;
  // The shared material stays as it was, so the values went to a material of the image's own.
  EXPECT_EQ(material_->GetFloat("_MoveSpeed"), 0);
}

TEST_F(Effects, SpectrumBarsShareTheWidthMirrorTheBandsAndSinkInSilence) {
  const auto row = ShowUi(app_, R"({"rect": {"SizeDelta": [320, 400]}, "components": {"SpectrumAudio": {
    "m_Samples": 32, "Space": 2, "MaxOutPout": 5, "Multiplier": 10, "UpLerp": 30, "SpectrumColor": "#f00",
    "SpectrumPrefab": "Maps/Parts/EqualiserBar", "SpectrumPanel": "", "RootSpectrumUI": ""}}})");
  const auto bars = row->GetComponentsInChildren<SpectrumUI>();
  ASSERT_EQ(bars.size(), 32u);
  // Names count from 1, places from 0. Each of the 32 bars gets 320 / 32 = 10 units, of which 2
  // are space and 8 are bar, so the third bar lies at 2 * 10 + 2 = 22.
  EXPECT_EQ(bars[2]->GetSceneObject()->Name(), "Spectrum[3]");
  EXPECT_EQ(bars[2]->RootRect()->AnchoredPosition().x, 22);
  EXPECT_EQ(bars[2]->RootRect()->SizeDelta().x, 8);
  EXPECT_EQ(bars[2]->SpectrumColor(), Color(1, 0, 0, 1));

  // The 32 bands share half the sample rate, so each is a 64th of the rate wide, and this tone
  // falls on band 6.
  const double sixthBand = 6 * Mixer::kSampleRate / 64.0;
  const auto source = app_.Add<AudioSource>();
  source->SetClip(std::make_shared<AudioClip>(
      MakeWave(1, [&](double time) { return 0.5 * std::sin(2 * std::numbers::pi * sixthBand * time); })));
  source->Play();
  app_.Step(2, kEighth);
  // The bands run outwards from bar 16 to both sides, so band 6 shows at bars 10 and 22.
  EXPECT_EQ(bars[16 - 6]->SizeDelta().y, 50);
  EXPECT_EQ(bars[16 + 6]->SizeDelta().y, 50);
  EXPECT_LT(bars[16]->SizeDelta().y, 1);

  app_.Step(1, 0.05);
  EXPECT_FLOAT_EQ(bars[16 + 6]->SizeDelta().y, 35);
  // The tone lasts one second, so by now it has ended and the bars sink.
  app_.StepSeconds(2);
  EXPECT_LT(bars[16 + 6]->SizeDelta().y, 0.01f);
}

}  // namespace
}  // namespace pulselane
