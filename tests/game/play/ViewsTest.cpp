/*
 * Plays short charts, written as JSON in each test, and checks what the run shows and sounds at
 * chosen moments: lanes, note views, the character, its miss flash and the hit explosions. A test
 * first writes the resources or character options it needs, then builds or starts the run, since
 * these are read from there on. It then moves the pointer or the player, plays forward to a time
 * in milliseconds and compares positions, tints and sizes. Time only runs forward within a run, so
 * the order of the checks matters.
 */
#include "base/Error.h"
#include "engine/render/motion/Animator.h"
#include "engine/render/motion/ParticleSystem.h"
#include "engine/render/world/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/graphics/Image.h"
#include "game/data/tables/Tables.h"
#include "game/play/chart/NoteModel.h"
#include "game/play/lanes/ITrackContent.h"
#include "game/play/notes/NoteViews.h"
#include "game/play/player/ParticlesPlayer.h"
#include "tests/game/play/RunTest.h"
#include "tests/support/Sounds.h"
#include "tests/support/Ui.h"

namespace pulselane {
namespace {

// Compares by distance, so one matcher serves vectors of two, three and four components, and small
// rounding errors pass.
MATCHER_P(IsNear, point, "") { return glm::distance(arg, point) < 1e-4f; }

// Returns the colour as a vector so that it can be compared with IsNear and its parts read by
// name.
Vector4 TintOf(const Handle<Drawable>& renderer) {
  const Color tint = renderer->GetMaterial()->Tint;
  return {tint.r, tint.g, tint.b, tint.a};
}

using Lanes = RunTest;

// The five lanes reach 0.75 from the centre and the nine reach 1. With five, (2, 2) is clamped to
// (0.75, 0.75) in lane 2, while (0.45, 0.45) still belongs to the middle lane 3. The nine lanes
// are numbered row by row from the top left, so (1, -1) is lane 9.
TEST_F(Lanes, APositionIsClampedAndThenPicksItsLane) {
  struct Case {
    Vector2 at, clamped;
    int lane;
  };
  const auto check = [&](TrackCount layout, const std::vector<Case>& cases) {
    song_.TrackCount = layout;
    Build("[]");
    for (const auto& [at, clamped, lane] : cases) {
      EXPECT_EQ(run_->Lanes()->ClampMovePosition(at), clamped);
      EXPECT_EQ(run_->Lanes()->GetTrackIdByPos(clamped), lane) << at;
    }
    // A position that was not clamped first falls back to lane 1: with nine lanes, (5, -5) would
    // clamp to (1, -1) and give lane 9. Callers therefore have to clamp before they ask for the
    // lane.
    EXPECT_EQ(run_->Lanes()->GetTrackIdByPos({5, -5}), 1);
  };
  check(TrackCount::Five, {{{2, 2}, {0.75f, 0.75f}, 2},
                           {{0.45f, 0.45f}, {0.45f, 0.45f}, 3},
                           {{-0.1f, 0.6f}, {-0.1f, 0.6f}, 1},
                           {{-3, -0.1f}, {-0.75f, -0.1f}, 4},
                           {{0.1f, -1}, {0.1f, -0.75f}, 5}});
  check(TrackCount::Nine, {{{-2, 2}, {-1, 1}, 1},
                           {{0.4f, 0.6f}, {0.4f, 0.6f}, 2},
                           {{0.4f, -0.4f}, {0.4f, -0.4f}, 5},
                           {{3, 0.4f}, {1, 0.4f}, 6},
                           {{-0.6f, -0.6f}, {-0.6f, -0.6f}, 7},
                           {{2, -2}, {1, -1}, 9}});
}

TEST_F(Lanes, OnlyThePlayersLaneStaysLit) {
  Start("[]");
  for (const int lane : {2, 4}) {
    MoveTo(lane);
    Step(5);
  }
  // The extra frames give lane 2's border time to go dark after the move to lane 4.
  Step(30);
  for (int lane = 1; lane <= 5; ++lane) {
    const auto border = run_->Lanes()->FindTrack(lane).As<Component>()->GetComponentInChildren<MeshRenderer>();
    EXPECT_EQ(TintOf(border).a > 0, lane == 4) << lane;
  }
}

TEST_F(Lanes, AJudgedNoteTakesTheFirstViewBoundToItOffTheLane) {
  Build("[]");
  ITrackContent& lanes = *run_->Lanes();
  const auto note = std::make_shared<NoteModel>(SoundNoteConfig{.Time = 5000, .TrackId = 2});
  // Giving the same note twice binds two views to it, which lets the test see which one goes first
  // and that one call takes off only one.
  lanes.GenNote(note);
  lanes.GenNote(note);
  const auto views = NoteViews();
  ASSERT_EQ(views.size(), 2u);
  lanes.NoteTrigger(*note, true);
  EXPECT_EQ(NoteViews().size(), 2u) << "a note that is still to be judged keeps its views";

  // Once the note is judged, each NoteTrigger call takes one view away, in the order in which they
  // were bound.
  note->Trigger({});
  lanes.NoteTrigger(*note, true);
  EXPECT_FALSE(views[0]->GetSceneObject()->ActiveSelf());
  EXPECT_TRUE(views[1]->GetSceneObject()->ActiveSelf());
  lanes.NoteTrigger(*note, true);
  EXPECT_THAT(NoteViews(), testing::IsEmpty());

  const auto astray = std::make_shared<NoteModel>(SoundNoteConfig{.Time = 5000, .TrackId = 7});
  EXPECT_THAT([&] { lanes.GenNote(astray); },
              testing::ThrowsMessage<KeyNotFoundError>(testing::HasSubstr("找不到TrackId为7的轨道")));
  // The two views taken off are still counted here as inactive ones, so a third would show that
  // the failed call had made one.
  EXPECT_EQ(NoteViews(true).size(), 2u) << "no view is taken for a lane that the layout lacks";
}

/// Lane 2's notes have plain colours: red or green far away, blue close by, and grey in drop time.
class Notes : public RunTest {
 protected:
  // Replaces the view of lane 2 before a run loads it. The two default colours and the single
  // closed colour let the tests tell which list and which entry a tint came from.
  Notes() {
    app_.WriteResource(NoteData::Require(3).PathPrefix + "_2.json", R"({
      "components": {"NoteViewConfig": {
        "ExpandTrans": "Tail", "Border": "Border", "BorderRenderers": ["Border"], "NormalFadeRenderers": ["Body"],
        "ColorChangesList": [{"Renderer": "Body", "DefaultColors": ["#ff0000", "#00ff00"], "ClosedColors": ["#0000ff"],
                              "DropTimeColor": [0.2, 0.2, 0.2, 1], "DropTimeClosedColor": [0.6, 0.6, 0.6, 1]}]}},
      "children": [{"name": "Body", "components": {"MeshRenderer": {}}},
                   {"name": "Border", "components": {"MeshRenderer": {}}}, {"name": "Tail"}]})");
  }

  // Looks up the first active view on each call, so after a view has been reused the piece belongs
  // to the note that now holds it.
  Handle<SceneObject> Piece(std::string_view name) const { return NoteViews().at(0)->GetSceneObject()->Find(name); }
  Vector4 Tint(std::string_view name) const { return TintOf(Piece(name)->GetComponent<Drawable>()); }
};

// A note is 10 units away a second before its time and moves one unit in 100 ms, so at 1700 the
// note of 2000 is at 3.
TEST_F(Notes, ANoteFadesInAndClosesUpInTheColoursOfTheMoment) {
  Start(R"([{"Time": 2000, "TrackId": 2}])");
  PlayTo(1000);
  EXPECT_THAT(Piece("")->GetTransform()->Position(),
              IsNear(Vector3(Vector2(run_->Lanes()->FindTrack(2)->Transform()->Position()), 10)));
  EXPECT_EQ(Tint("Body").a, 0);
  PlayTo(1200);
  EXPECT_THAT(Tint("Body"), IsNear(Vector4(1, 0, 0, 0.2f)));
  EXPECT_EQ(Tint("Border").a, 0);

  run_->CurrentColorThemeIndex.SetValue(3);
  PlayTo(1700);
  EXPECT_FLOAT_EQ(Piece("")->GetTransform()->Position().z, 3);
  // Theme 3 picks entry 3 % 2 = 1 of the two default colours, green. With 300 ms left the note is
  // half closed up, and halfway between green and blue is (0, 0.5, 0.5).
  EXPECT_THAT(Tint("Body"), IsNear(Vector4(0, 0.5f, 0.5f, 1)));
  EXPECT_THAT(Tint("Border"), IsNear(Vector4(1, 1, 1, 0.5f)));
  EXPECT_THAT(Piece("Border")->GetTransform()->LocalScale(), IsNear(Vector3(1.45f)));

  run_->GameState.SetValue(GameState::DropTime);
  PlayTo(1850);
  // With 150 ms left the note is three quarters closed up: 0.2 + 0.75 * (0.6 - 0.2) = 0.5.
  EXPECT_THAT(Tint("Body"), IsNear(Vector4(0.5f, 0.5f, 0.5f, 1)));
}

// The tail is one unit long for 100 ms of hold: 500 ms give 5. After the start time the view stays
// at 0 and the tail shrinks to what is left, (1500 - 1250) / 100 = 2.5.
TEST_F(Notes, AHoldWaitsAtTheCharacterWhileItsTailRunsOut) {
  Start(R"([{"Time": 1000, "Endtime": 1500, "TrackId": 2}])");
  PlayTo(500);
  EXPECT_FLOAT_EQ(Piece("Tail")->GetTransform()->LocalScale().z, 5);
  PlayTo(1250);
  EXPECT_FLOAT_EQ(Piece("Tail")->GetTransform()->LocalScale().z, 2.5f);
  EXPECT_EQ(Piece("")->GetTransform()->Position().z, 0);
  PlayTo(1510);
  EXPECT_TRUE(NoteViews().empty());
}

TEST_F(Notes, AHoldThatEndsBeforeItStartsHasNoTail) {
  // Unclamped, the length would be (800 - 1000) / 100 = -2.
  Start(R"([{"Time": 1000, "Endtime": 800, "TrackId": 2}])");
  PlayTo(500);
  EXPECT_EQ(Piece("Tail")->GetTransform()->LocalScale().z, 0) << "not turned inside out towards the camera";
}

// A hit is judged ahead of its beat, which frees its view for the next note while the sound still
// waits for the beat. The view therefore must not own the sound.
TEST_F(Notes, AHitSoundsOnItsBeatEvenWhenItsViewHasMovedOn) {
  Start(R"([{"Time": 1000, "TrackId": 2}, {"Time": 1950, "TrackId": 2}, {"Time": 3000, "TrackId": 3, "Obstacle": 1}])");
  const auto isHeardAt = [&](float time) {
    PlayTo(time);
    std::array<float, 800> samples;
    Mixer::Get().Peek(samples);
    return std::ranges::any_of(samples, [](float sample) { return sample != 0; });
  };
  MoveTo(2);
  EXPECT_FALSE(isHeardAt(990));
  EXPECT_EQ(NoteViews(true).size(), 1u) << "the second note has the first one's view";
  EXPECT_TRUE(isHeardAt(1010));
  // Leaving lane 2 turns the note of 1950 into a miss, and puts the player in the way of the
  // obstacle in lane 3.
  MoveTo(3);
  EXPECT_FALSE(isHeardAt(1960)) << "a miss";
  EXPECT_FALSE(isHeardAt(3010)) << "an obstacle";
}

using Character = RunTest;

// A drag of 100 pixels moves the character by one unit, so (30, -60) gives (0.3, -0.6). The next
// 200 pixels to the left would lead to -1.7, and are clamped to the edge of the lanes at -0.75.
TEST_F(Character, FollowsTheDragInsideTheLanesAndGlidesBackWhenLetGo) {
  Start("[]");
  SetPointer(pointer_ + Vector2(30, -60), true);
  Step(1, 250);
  EXPECT_THAT(Position(), IsNear(Vector2(0.3f, -0.6f)));
  EXPECT_EQ(Player().CurrentTrack(), 5);
  SetPointer(pointer_ + Vector2(-200, 0), true);
  Step();
  EXPECT_THAT(Position(), IsNear(Vector2(-0.75f, -0.6f)));
  EXPECT_EQ(Player().CurrentTrack(), 4);

  SetPointer(pointer_, false);
  Step(1, 100);
  EXPECT_THAT(Position(), IsNear(Vector2(-0.375f, -0.3f)));
  Step(100);
  // The glide comes to rest a little short of the centre, not on it, but well inside lane 3.
  EXPECT_NEAR(Position().x, -0.05f, 0.005f);
  EXPECT_EQ(Player().CurrentTrack(), 3);
}

TEST_F(Character, ANewPressNeverMakesItJump) {
  // Without this the character would glide back while the pointer is up, and a jump could not be
  // told from the glide.
  UseCharacter(R"("AutoBack": false)");
  Start("[]");
  SetPointer(pointer_ + Vector2(20, 0), true);
  Step();
  // The second round makes the new press while the run is paused. In both, the 100 pixels between
  // release and press must not count as a drag.
  for (const bool paused : {false, true}) {
    if (paused) run_->Pause();
    SetPointer(pointer_, false);
    Step(3);
    SetPointer(pointer_ + Vector2(0, 100), true);
    Step(3);
    run_->UnPause();
    Step(3);
    EXPECT_THAT(Position(), IsNear(Vector2(0.2f, 0))) << paused;
  }
}

TEST_F(Character, ADragOverAControlWaitsAndThenGoesOn) {
  // The button covers the left 45% of the screen over its full height.
  ShowUi(app_, R"({"rect": {"AnchorMin": 0, "AnchorMax": [0.45, 1], "SizeDelta": 0}, "components": {"Button": {}}})");
  Start("[]");
  SetPointer({230, 480}, true);
  Step();
  EXPECT_THAT(Position(), IsNear(Vector2(0)));
  SetPointer({260, 500}, true);
  Step();
  // At 100 pixels a unit, (-0.1, 0.2) is (260, 500) measured from (270, 480) and not from (230,
  // 480): the way covered over the button is made up for once the pointer has left it.
  EXPECT_THAT(Position(), IsNear(Vector2(-0.1f, 0.2f)));
}

TEST_F(Character, LeansIntoADragThatKeepsItsDirection) {
  UseCharacter(R"("HasLeftRightAnim": true)");
  Start("[]");
  const auto animator = Player().PlayerView().As<Component>()->GetComponent<Animator>();
  // Returns 1 for a lean to the right, -1 for one to the left and 0 for none. Each call goes on
  // from the lean that the last one left.
  const auto leanAfter = [&](int frames, std::vector<float> pixels) {
    for (int frame = 0; frame < frames; ++frame) {
      SetPointer(pointer_ + Vector2(pixels[frame % pixels.size()], 0), true);
      Step();
    }
    return animator->GetBool("right") - animator->GetBool("left");
  };
  EXPECT_EQ(leanAfter(20, {1, -1}), 0);
  EXPECT_EQ(leanAfter(6, {1}), 1);
  EXPECT_EQ(leanAfter(6, {-1}), -1);
  // A lean outlasts 18 frames without movement, and has ended after 6 more.
  EXPECT_EQ(leanAfter(18, {0}), -1);
  EXPECT_EQ(leanAfter(6, {0}), 0);
}

TEST_F(Character, ASecondMissStartsTheFlashOver) {
  Start(R"([{"Time": 500, "TrackId": 1}, {"Time": 600, "TrackId": 1}])");
  const auto flash = Player().PlayerView().As<Component>()->GetComponentInChildren<Image>(true);
  const auto alphaAt = [&](float time) {
    PlayTo(time);
    return flash->GetColor().a;
  };
  EXPECT_EQ(alphaAt(490), 0);
  // Read before the next check, because alphaAt plays the run on and the two moments have to come
  // in order.
  const float beforeSecondMiss = alphaAt(590);
  EXPECT_LT(alphaAt(600), beforeSecondMiss);
  // The restarted flash is over by 1130, at most 530 ms after the second miss. One that had run on
  // from 500 would have ended by about 1030, so light at 1050 proves the restart.
  EXPECT_GT(alphaAt(1050), 0);
  EXPECT_EQ(alphaAt(1130), 0);
}

TEST_F(Character, HitsShareAnExplosionThatTakesOnTheRunsColours) {
  // PlayOnEnable is off, so the four particles have to come from the hit playing the effect and
  // not from the object being enabled.
  app_.WriteResource("baozha.json", R"({"components": {
    "ParticleSystem": {"Duration": 0.3, "Burst": 4, "PlayOnEnable": false},
    "ParticlesPlayer": {"NormalColorDic": [{"Renderer": "", "Colors": ["#ff0000", "#00ff00"]}],
                        "DropTimeColorDic": [{"Renderer": "", "Color": "#0000ff"}]}}})");
  Start(R"([{"Time": 500, "TrackId": 2}, {"Time": 1000, "TrackId": 2}])");
  const auto shown = [] { return Scene::Get().Find("Explosions")->GetComponentsInChildren<ParticleSystem>(); };
  MoveTo(2);
  // The note of 500 is already hit by 400, ahead of its time.
  PlayTo(400);
  const Handle<ParticleSystem> explosion = shown().at(0);
  EXPECT_EQ(explosion->ParticleCount(), 4);
  EXPECT_EQ(Vector2(explosion->GetTransform()->Position()), Position());
  EXPECT_EQ(TintOf(explosion), Vector4(1, 0, 0, 1));
  PlayTo(720);
  EXPECT_TRUE(shown().empty());

  run_->GameState.SetValue(GameState::DropTime);
  run_->CurrentColorThemeIndex.SetValue(3);
  PlayTo(900);
  // The second hit has to reuse the object of the first, whose 0.3 s effect has ended by then.
  EXPECT_EQ(shown(), std::vector{explosion});
  EXPECT_EQ(TintOf(explosion), Vector4(0, 0, 1, 1));
  run_->GameState.SetValue(GameState::NormalTime);
  // Read without playing a frame in between: the change of state itself recolours an explosion
  // that is showing. Theme 3 picks entry 3 % 2 = 1, green.
  EXPECT_EQ(TintOf(explosion), Vector4(0, 1, 0, 1));
}

}  // namespace
}  // namespace pulselane
