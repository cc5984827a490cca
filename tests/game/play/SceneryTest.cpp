/*
 * Checks how map scenery moves, fades, takes theme colours and reacts to drop time, mostly on two
 * small maps written here as JSON. AddMap places a map alone, while AddMapToARun first builds a
 * run that is never started, so that the clock and the chart do not interfere when a test sets
 * state or theme by hand. The tests then step frames and read positions and materials back by
 * object path. The last two go through the map a run loads for the chosen scene, once broken and
 * once for each shipped scene.
 */
#include "engine/render/motion/ParticleSystem.h"
#include "engine/render/world/Drawable.h"
#include "engine/scene/Scene.h"
#include "game/data/UserManager.h"
#include "game/data/tables/Tables.h"
#include "game/play/scenery/IMap.h"
#include "tests/game/play/RunTest.h"

namespace pulselane {
namespace {

// A section is 32 long, the distance to End, where the second copy hangs. Parts are coloured by
// their material's name: "beijing" and "jiazi1" have lists of different lengths, "jiazi2" has only
// a drop colour, and "other" has neither and must stay as it is.
constexpr std::string_view kSmallCorridor = R"({
  "components": {"FirstMap": {
    "firstScene": "Section", "firstSceneHangPoint": "Section/Far/End", "moveSpeed": 8,
    "BeijingColors": ["#f00", "#0f0", "#00f"], "Jiadzi1Colors": ["#ff0", "#0ff", "#00f", "#000"],
    "BeijingDropColor": "#fff", "Jiazi1DropColor": "#f0f", "Jiazi2DropColor": "#000",
    "DropTimeShow": "Show", "DropTimeMove": "Flier", "GameEndHide": ["Flier"]}},
  "children": [
    {"name": "Section", "components": {"MeshRenderer": {"Material": {"Name": "beijing"}}}, "children": [
      {"name": "Rib", "transform": {"LocalPosition": [0, 0, 16]},
       "components": {"MeshRenderer": {"Material": {"Name": "jiazi1", "Tint": [1, 1, 1, 0.8]}}}},
      {"name": "Lamp", "components": {"MeshRenderer": {"Material": {"Name": "jiazi2", "Tint": "#0f0"}}}},
      {"name": "Sign", "components": {"MeshRenderer": {"Material": {"Name": "other", "Tint": "#00f"}}}},
      {"name": "Far", "children": [{"name": "End", "transform": {"LocalPosition": [0, 0, 32]}}]}]},
    {"name": "Show", "components": {"ParticlesPlayer": {}, "ParticleSystem": {"Duration": 2, "PlayOnEnable": false}}},
    {"name": "Flier"}]})";

// Floor has two materials and its mover drives only slot 1. Sky has a drop colour but no Colors,
// which leaves its tint alone even in drop time.
constexpr std::string_view kSmallPlain = R"({
  "components": {"UVMap": {"UVMovers": ["Floor", "Sky"], "MoveSpeed": 2, "DropTimeShow": "Show"}},
  "children": [
    {"name": "Floor", "components": {
      "MeshRenderer": {"Materials": [{"Tint": "#00f"}, {}]},
      "UVMover": {"Renderers": [""], "MatIndex": [1], "Colors": [{"Color": ["#f00", "#0f0"]}], "DropColor": ["#ff0"],
                  "HorizontalSpeed": 0.125, "VerticalSpeed": 0.25}}},
    {"name": "Sky", "components": {
      "MeshRenderer": {"Material": {"Tint": "#00f"}},
      "UVMover": {"Renderers": [""], "MatIndex": [0], "DropColor": ["#ff0"], "HorizontalSpeed": 1}}},
    {"name": "Show", "components": {"ParticlesPlayer": {}, "ParticleSystem": {"Duration": 0.1}}}]})";

class Scenery : public RunTest {
 protected:
  /// Joins the present run, if there is one.
  void AddMap(std::string_view json) {
    app_.WriteResource("TestMap.json", json);
    map_ = app_.Instantiate("TestMap");
  }

  /// A run that is not playing, so that only the test changes its state and its theme.
  void AddMapToARun(std::string_view json) {
    Build("[]");
    AddMap(json);
  }

  // 60 frames are 0.6 s, by which time the tests expect a colour change to be complete.
  void Settle() { Step(60); }
  void SetTheme(int index) { run_->CurrentColorThemeIndex.SetValue(index); }
  void SetState(GameState state) { run_->GameState.SetValue(state); }

  // Returns the shared material itself, so two parts can be compared by address.
  const Material& Look(std::string_view path, int slot = 0) const {
    return *map_->Find(path)->GetComponent<Drawable>()->SharedMaterials().at(slot);
  }
  // Leaves out alpha, which changes with distance and not with the theme.
  Vector3 Rgb(std::string_view path, int slot = 0) const {
    const Color tint = Look(path, slot).Tint;
    return {tint.r, tint.g, tint.b};
  }
  float Z(std::string_view path) const { return map_->Find(path)->GetTransform()->Position().z; }

  Handle<SceneObject> map_;
};

TEST_F(Scenery, TheCorridorsTwoSectionsTakeTurnsWithoutAGap) {
  AddMap(kSmallCorridor);
  const auto first = map_->Find("Section");
  const auto second = map_->Find("Section/Far/End/Section");
  // At speed 8 a frame of 125 ms moves exactly 1 unit, so 31 frames stop one short of the swap and
  // positions compare exactly.
  Step(31, 125);
  EXPECT_EQ(map_->Find("Section"), first);
  EXPECT_EQ(Z("Section"), -31);

  // At -32 the first section is used up: the second, now at 0, takes its place at the top, and the
  // first is hung on the second's end.
  Step(1, 125);
  EXPECT_EQ(map_->Find("Section"), second);
  EXPECT_EQ(map_->Find("Section/Far/End/Section"), first);
  EXPECT_EQ(Z("Section"), 0);

  // Frames of 375 ms move 3 units, so the eleventh reaches 33. The 1 unit beyond the section's
  // length is carried over, which keeps the next section at 31.
  Step(11, 375);
  EXPECT_EQ(map_->Find("Section"), first);
  EXPECT_EQ(Z("Section"), -1);
  EXPECT_EQ(Z("Section/Far/End/Section"), 31);
}

TEST_F(Scenery, PartsFadeWithTheirDistanceOnEitherSide) {
  AddMap(kSmallCorridor);
  // The first rib starts at 16 and is now at 0, with its own alpha of 0.8, while the second copy's
  // is at 32 and gone. After 15 more frames the first is at -15 and has half its alpha, 0.4.
  Step(16, 125);
  EXPECT_FLOAT_EQ(Look("Section/Rib").Tint.a, 0.8f);
  EXPECT_EQ(Look("Section/Far/End/Section/Rib").Tint.a, 0);
  Step(15, 125);
  EXPECT_FLOAT_EQ(Look("Section/Rib").Tint.a, 0.4f);
  EXPECT_EQ(Look("Section").Tint.a, 1);
  EXPECT_EQ(Look("Section/Sign").Tint.a, 1);
}

TEST_F(Scenery, TheCorridorsPartsTakeTheEntryOfTheBackgroundsThemeAndDropTimeOverridesThem) {
  AddMapToARun(kSmallCorridor);
  // Entry 4 modulo 3 is 1 for both lists. The rib's own four entries would have given 0, which is
  // yellow and not cyan.
  SetTheme(4);
  Settle();
  EXPECT_EQ(Rgb("Section"), Vector3(0, 1, 0));
  EXPECT_EQ(&Look("Section"), &Look("Section/Far/End/Section"));
  EXPECT_EQ(Rgb("Section/Far/End/Section/Rib"), Vector3(0, 1, 1)) << "entry 4 modulo the background's 3";
  EXPECT_EQ(Rgb("Section/Lamp"), Vector3(0, 1, 0)) << "its list is empty";

  SetState(GameState::DropTime);
  // A theme set during drop time stays hidden under the drop colours and shows on the return to
  // normal: 5 modulo 3 is 2, blue in both lists.
  SetTheme(5);
  Settle();
  EXPECT_EQ(Rgb("Section"), Vector3(1, 1, 1));
  EXPECT_EQ(Rgb("Section/Rib"), Vector3(1, 0, 1));
  EXPECT_EQ(Rgb("Section/Lamp"), Vector3(0, 0, 0));
  EXPECT_EQ(Rgb("Section/Sign"), Vector3(0, 0, 1));

  SetState(GameState::NormalTime);
  Settle();
  EXPECT_EQ(Rgb("Section"), Vector3(0, 0, 1));
  EXPECT_EQ(Rgb("Section/Rib"), Vector3(0, 0, 1));

  SetState(GameState::End);
  EXPECT_FALSE(map_->Find("Flier")->ActiveSelf());
}

TEST_F(Scenery, EachEntryIntoDropTimeStartsTheShowOver) {
  AddMapToARun(kSmallCorridor);
  const auto show = map_->Find("Show");
  EXPECT_FALSE(show->ActiveSelf());
  SetState(GameState::DropTime);
  Step(100);
  EXPECT_TRUE(show->GetComponent<ParticleSystem>()->IsPlaying());
  EXPECT_GT(Z("Flier"), 10);

  // Coming back from a pause counts as a new entry, so the flier returns to 0 and the show begins
  // again.
  SetState(GameState::Pause);
  SetState(GameState::DropTime);
  EXPECT_EQ(Z("Flier"), 0);
  // 4.95 s after the new entry the 2 s show is over and hidden, and the flier is close to 50. The
  // 0.1 s that follow take it past the end of its flight and back to 0.
  Step(495);
  EXPECT_FALSE(show->ActiveSelf());
  EXPECT_NEAR(Z("Flier"), 50, 0.1);
  Step(10);
  EXPECT_EQ(Z("Flier"), 0);
}

TEST_F(Scenery, TexturesScrollByTheFrameAndOnlyTheDrivenSlotChanges) {
  AddMapToARun(kSmallPlain);
  // The four frames count alike, whatever their length. Floor moves 0.125 × 2 × 4 = 1 across and
  // Sky 1 × 2 × 4 = 8, while the vertical offset comes to twice the same product, 2 × 0.25 × 2 × 4
  // = 4.
  Step(2, 10);
  Step(2, 40);
  EXPECT_EQ(Look("Floor", 1).TextureOffset, Vector2(1, 4));
  EXPECT_EQ(Look("Sky").TextureOffset, Vector2(8, 0));
  EXPECT_EQ(Look("Floor", 0).TextureOffset, Vector2(0));

  SetState(GameState::DropTime);
  SetTheme(3);
  Settle();
  EXPECT_EQ(Rgb("Floor", 1), Vector3(1, 1, 0));
  EXPECT_EQ(Rgb("Floor", 0), Vector3(0, 0, 1));
  EXPECT_EQ(Rgb("Sky"), Vector3(0, 0, 1)) << "it has no Colors";
  EXPECT_TRUE(map_->Find("Show")->ActiveSelf());

  SetState(GameState::NormalTime);
  Settle();
  // Theme 3 modulo the two Colors is entry 1, green.
  EXPECT_EQ(Rgb("Floor", 1), Vector3(0, 1, 0));
}

TEST_F(Scenery, OutsideARunTexturesStandStill) {
  AddMap(kSmallPlain);
  Step(3);
  EXPECT_EQ(Look("Floor", 1).TextureOffset, Vector2(0));
}

TEST_F(Scenery, ADisposedMapNoLongerFollowsTheRun) {
  AddMapToARun(kSmallCorridor);
  map_->GetComponent<IMap>()->Dispose();
  SetState(GameState::DropTime);
  EXPECT_FALSE(map_->Find("Show")->ActiveSelf());
  // Dispose stops the map from listening at once, but its objects go only with the next frame, so
  // `map_` can still be read before this step.
  Step();
  EXPECT_FALSE(map_);
}

TEST_F(Scenery, AMoverThatNamesNoMaterialFailsTheMapAndTheRunNeverStarts) {
  const std::string path = SceneData::Require(UserManager::Ins()->SceneId.Value()).Path;
  std::string broken(kSmallPlain);
  // Floor's slots are 0 and 1, so 2 names no material. Sky's MatIndex is [0], so the search finds
  // only Floor's, and 15 is the length of the replaced text.
  broken.replace(broken.find(R"("MatIndex": [1])"), 15, R"("MatIndex": [2])");
  app_.WriteResource(path + ".json", broken);
  // Counted before the build, so that the comparison after Leave shows that the failed map left no
  // objects behind.
  const std::size_t objects = Scene::Get().ObjectCount();

  EXPECT_THAT([&] { Build("[]"); }, testing::ThrowsMessage<FormatError>(testing::AllOf(
                                        testing::HasSubstr(path), testing::HasSubstr("MatIndex of Floor"))));
  // RunGame has no effect on a run whose build failed, and a change of state must not reach a
  // half-built map.
  run_->RunGame();
  EXPECT_EQ(State(), GameState::Prepare);
  EXPECT_NO_THROW(SetState(GameState::NormalTime));
  Leave();
  EXPECT_EQ(Scene::Get().ObjectCount(), objects);
  EXPECT_THAT(app_.Log.Errors(), testing::IsEmpty());
}

TEST_F(Scenery, EveryShippedMapPlaysThroughAllThemesAndDropTime) {
  for (const auto& [id, scene] : *SceneData::Data()) {
    // The scene must be chosen before Build, which reads it from the profile.
    UserManager::Ins()->SceneId.SetValue(id);
    Build("[]");
    for (int theme = 1; theme <= 4; ++theme) SetTheme(theme);
    SetState(GameState::DropTime);
    // 120 frames of 100 ms give each map 12 s in drop time.
    Step(120, 100);
    SetState(GameState::End);
    Leave();
    EXPECT_THAT(app_.Log.Errors(), testing::IsEmpty()) << scene.Path;
    EXPECT_THAT(Drawable::Shown(), testing::IsEmpty()) << scene.Path;
  }
}

}  // namespace
}  // namespace pulselane
