/*
 * Builds particle systems and animators from JSON, advances time by chosen amounts and checks
 * particle counts, drawn pixels and the poses of a child object. Expected values follow from
 * elapsed time, so one long frame and many short ones have to agree. Wrong animation data must
 * show up in the application's error log.
 */
#include <fmt/format.h>

#include "base/Error.h"
#include "engine/render/motion/Animator.h"
#include "engine/render/motion/ParticleSystem.h"
#include "tests/engine/render/RenderFixture.h"

namespace pulselane {
namespace {

class Particles : public RenderFixture {
 protected:
  // The members are the inside of a JSON object; doubled braces in the format string produce the
  // literal ones around them.
  Handle<ParticleSystem> AddSystem(std::string_view members) {
    return Add(fmt::format(R"("ParticleSystem": {{{}}})", members))->GetComponent<ParticleSystem>();
  }
};

TEST_F(Particles, CountsDoNotDependOnTheFrameRate) {
  // Without a LifetimeRange the counts match a life of one second: at rate 20 with emission ending
  // at 2, those born between 1.5 and 2 are left, which makes 10. Prewarming gives 20 * 5 = 100,
  // where 2.5 seconds alone would give 50.
  const struct {
    const char* members;
    int after2500Ms;
  } cases[] = {
      {R"("Burst": 9, "LifetimeRange": 3)", 9},
      {R"("Burst": 9, "LifetimeRange": 2)", 0},
      {R"("Burst": 9, "LifetimeRange": 3, "MaxParticles": 4)", 4},
      {R"("Burst": 9, "LifetimeRange": 3, "PlayOnEnable": false)", 0},
      {R"("Burst": 9, "Looping": true)", 9},
      {R"("Rate": 20, "Duration": 2)", 10},
      {R"("Rate": 20, "Looping": true)", 20},
      {R"("Rate": 20, "Looping": true, "Prewarm": true, "LifetimeRange": 5)", 100},
  };
  for (const int frames : {1, 150}) {
    for (const auto& [members, expected] : cases) {
      const auto system = AddSystem(members);
      app_.Step(frames, 2.5 / frames);
      // Off by one is accepted, as a particle may be born or die right at the moment of counting.
      EXPECT_NEAR(system->ParticleCount(), expected, 1) << members << " in " << frames;
      EXPECT_EQ(system->IsPlaying(), expected > 0) << members;
    }
  }
}

TEST_F(Particles, StoppingLetsThemLiveAndHidingClearsThem) {
  const auto system = AddSystem(R"("Burst": 5, "Rate": 100)");
  // The burst is already out at this point, so stopping only prevents the 100 per second from
  // following.
  system->Stop();
  app_.Step(10);
  EXPECT_EQ(system->ParticleCount(), 5);
  system->GetSceneObject()->SetActive(false);
  EXPECT_FALSE(system->IsPlaying());
  system->GetSceneObject()->SetActive(true);
  // Hiding discarded the old five and showing emits a fresh burst at once; particles that survived
  // would make it ten.
  EXPECT_EQ(system->ParticleCount(), 5);
}

TEST_F(Particles, FlyFadeAndFollowTheirObjectUnlessInWorldSpace) {
  const auto system = AddSystem(R"("Burst": 1, "Emitter": "Box", "SpeedRange": 0, "SizeRange": 0.5, "LifetimeRange": 2,
      "Gravity": [0, -2, 0], "VelocityOverLifetime": [1, 0, 0], "ColorOverLifetime": ["#fff", "#fff0"],
      "Material": {"Tint": "#0f0"})");
  const auto trail = Instantiate(system);
  trail->WorldSpace = true;
  // Moved after the burst. In one second a particle drifts 1 to the right and falls 2 / 2 = 1. The
  // local one follows its object to height 2 and ends at 1, while the one in world space starts
  // from 0 and ends at -1. Half of its life is over, so green has faded to 127.
  for (const auto& each : {system, trail}) each->GetTransform()->SetPosition({0, 2, 0});
  app_.Step(1, 1);
  Draw();
  EXPECT_THAT(At(1, 1), IsRgb(0, 127, 0));
  EXPECT_THAT(At(1, -1), IsRgb(0, 127, 0));
  EXPECT_THAT(At(1.3f, 1), IsRgb(0, 0, 0));
}

using Animation = RenderFixture;

TEST_F(Animation, StatesAreLaidOverOneAnotherAndReturnToRest) {
  const auto character = Add(R"("Animator": {"States": [
      {"Name": "idle", "Loop": true, "Fade": 0, "Tracks": [{"Target": "Body", "Keys": [
          {"Value": 0}, {"Time": 1, "Value": [0, 1, 0], "Ease": "Linear"}]}]},
      {"When": "left", "Fade": 0.2, "Tracks": [{"Target": "Body", "Property": "Rotation", "Keys": [{"Value": [0, 0, 30]}]}]},
      {"Name": "attack", "Fade": 0, "Tracks": [{"Target": "Body", "Keys": [{"Time": 0.15, "Value": [0, 5, 0]}]}]}]})",
                             {}, R"({"name": "Body", "transform": {"LocalRotation": [0, 0, -10]}})");
  const auto animator = character->GetComponent<Animator>();
  const auto body = character->GetTransform()->GetChild(0);
  // Times add up from call to call, each being a single frame: 1.2, 1.3, 1.4, 1.5 and 1.6 seconds.
  const auto expectAfter = [&](double seconds, float height, float tilt) {
    app_.Step(1, seconds);
    EXPECT_NEAR(body->LocalPosition().y, height, 1e-3f);
    EXPECT_NEAR(body->LocalEulerAngles().z, tilt, 0.01f);
  };

  // Idle has looped once and is at 0.2; the rest tilt of -10 reads as 350. After 0.1 of the 0.2
  // second fade, "left" is halfway from -10 to 30, hence 10.
  expectAfter(1.2, 0.2f, 350);
  animator->SetBool("left", true);
  expectAfter(0.1, 0.3f, 10);
  animator->Play("attack");
  // Attack overrides the height of idle but has no rotation track, so the tilt of "left" shows
  // through.
  expectAfter(0.1, 5, 30);
  EXPECT_TRUE(animator->IsPlaying("attack"));
  animator->SetBool("left", false);
  // Attack is 0.2 seconds old, past its last key at 0.15, and still gives its height in this
  // frame. In the next it is gone and idle, which kept running underneath, is at 0.6.
  expectAfter(0.1, 5, 10);
  expectAfter(0.1, 0.6f, 350);
  EXPECT_FALSE(animator->IsPlaying("attack"));

  EXPECT_THROW(animator->Play("dance"), KeyNotFoundError);
  // The animator must cope with losing the object its tracks move, without logging an error.
  DestroyImmediate(body->GetSceneObject());
  app_.Step();
  EXPECT_THAT(app_.Log.Errors(), testing::IsEmpty());
}

TEST_F(Animation, BadTracksAreReported) {
  // The first animator names a child that does not exist and the second lists a later key before
  // an earlier one. One error is expected for each, in the order they were added.
  Add(R"("Animator": {"States": [{"Tracks": [{"Target": "Tail", "Keys": [{}]}]}]})");
  Add(R"("Animator": {"States": [{"Tracks": [{"Keys": [{"Time": 2}, {"Time": 1}]}]}]})");
  app_.Step();
  EXPECT_THAT(app_.Log.Errors(), testing::ElementsAre(testing::HasSubstr("Tail"), testing::HasSubstr("order of time")));
}

}  // namespace
}  // namespace pulselane
