/*
 * Plays steady clips through the audio manager's background, single, pooled and world channels and
 * measures the level that is heard. Steady levels add up, so one number tells which sounds are
 * playing and at what volume. Loading happens in frames of zero length, which keeps the clips from
 * advancing; tests that need playing time step it explicitly.
 */
#include <gmock/gmock.h>

#include "framework/core/AudioManager.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/Sounds.h"

namespace pulselane {
namespace {

// Far smaller than 0.1, the level of the quietest clip, so a sound too many or too few cannot hide
// in it.
constexpr double kLevel = 1e-3;

class AudioChannels : public testing::Test {
 protected:
  AudioChannels() {
    app.WriteResource("quiet.wav", WavFile(*SteadyClip(1, 0.1)->Wave()));
    app.WriteResource("loud.wav", WavFile(*SteadyClip(1, 0.5)->Wave()));
  }

  /// Lets the loads finish in frames that take no time, so that no sound runs out meanwhile.
  void Load() {
    // Steps once before asking, so that a load requested just now has a frame in which to begin.
    do app.Step(1, 0);
    while (app->IsBusy());
    app.Step(2, 0);
  }
  int ChildCount() const { return audio->GetTransform()->ChildCount(); }

  // Must be declared before the manager: members are initialised in this order, and the manager is
  // fetched while the app exists.
  HeadlessApp app;
  Handle<AudioManager> audio = AudioManager::Ins();
};

TEST_F(AudioChannels, PausedMusicGoesOnUnheard) {
  audio->PauseBackgroundMusic();  // nothing plays yet, so this changes nothing
  audio->PlayBackgroundMusic("loud");
  Load();
  // The clip's level of 0.5 times a background volume of 0.6 gives 0.3.
  EXPECT_NEAR(HeardLevel(), 0.3, kLevel);

  audio->PauseBackgroundMusic();
  app.Step(1, 1.5);
  EXPECT_EQ(HeardLevel(), 0);
  // The clip lasts one second and loops, so 1.5 seconds of silence leave it at 0.5. A real pause
  // would have left it at 0.
  EXPECT_NEAR(audio->GetSceneObject()->Find("BackgroundAudio")->GetComponent<AudioSource>()->Time(), 0.5, 1e-6);
  audio->UnPauseBackgroundMusic();
  EXPECT_NEAR(HeardLevel(), 0.3, kLevel);

  audio->PauseBackgroundMusic();
  audio->SetBackgroundVolume(0.2f);
  // Setting the volume makes the paused music heard again, at 0.5 * 0.2 = 0.1.
  EXPECT_NEAR(HeardLevel(), 0.1, kLevel);
}

TEST_F(AudioChannels, ASingleSoundReplacesTheLastOne) {
  // No file is written for the last name. The level must still fall to 0, so the old sound stops
  // even when no new one can take its place.
  const std::pair<const char*, double> cases[] = {{"loud", 0.5}, {"quiet", 0.1}, {"missing", 0}};
  for (const auto& [name, level] : cases) {
    audio->PlaySingleSound(name);
    Load();
    EXPECT_NEAR(HeardLevel(), level, kLevel) << name;
  }
}

TEST_F(AudioChannels, OverlappingSoundsShareAGrowingPool) {
  for (const char* name : {"quiet", "loud", "quiet"}) audio->PlayMultipleSound(name);
  Load();
  // The three overlap: 0.1 + 0.5 + 0.1 = 0.7. Stopping by name then ends both quiet ones and
  // leaves 0.5.
  EXPECT_NEAR(HeardLevel(), 0.7, kLevel);
  audio->StopMultipleSound("quiet");
  EXPECT_NEAR(HeardLevel(), 0.5, kLevel);

  audio->PlayMultipleSound(SteadyClip(1, 0.2));
  // Three pooled sources beside two other children. The new clip took one of the two idle sources,
  // so the pool did not grow.
  EXPECT_EQ(ChildCount(), 2 + 3);
  const AudioManager::AudioSourcePlayer pooled(
      audio->GetSceneObject()->Find("MultipleAudio")->GetComponent<AudioSource>());
  EXPECT_TRUE(pooled.Priority() == 20 && pooled.Volume() == 1 && !pooled.Mute());
  audio->ClearIdleMultipleAudioSource();
  // The cleared source is gone from the children after a frame. One idle source was left, so the
  // pool shrinks from three to two and the level stays the same.
  app.Step();
  EXPECT_EQ(ChildCount(), 2 + 2);
  EXPECT_NEAR(HeardLevel(), 0.7, kLevel);
}

TEST_F(AudioChannels, APooledPlayerPlaysFlatAndKnowsItsClipByName) {
  const auto object = SceneObject::Create("Player");
  const auto source = object->AddComponent<AudioSource>();
  // Starts with the opposite value, so that the 0 checked below must come from SetParams.
  source->SetSpatialBlend(1);
  AudioManager::AudioSourcePlayer player(source);
  const auto clip = SteadyClip(1, 0.2), other = SteadyClip(1, 0.2);
  clip->SetName("hit");
  player.SetParams(clip, true, 2);
  EXPECT_TRUE(source->SpatialBlend() == 0 && source->Loop() && source->Pitch() == 2);
  EXPECT_TRUE(player.IsSameClip(clip) && player.IsSameClip("hit"));
  // The other clip sounds the same but was not given the name. Names are compared whole and with
  // regard to case.
  EXPECT_FALSE(player.IsSameClip(other) || player.IsSameClip("Hit") || player.IsSameClip("hit2"));

  player.Play();
  EXPECT_NEAR(HeardLevel(), 0.2, kLevel);
  player.Dispose();
  app.Step();
  EXPECT_TRUE(!object && !player && !player.IsPlaying());
  // Disposing again must be harmless, even though the object is already destroyed.
  player.Dispose();
}

TEST_F(AudioChannels, ATargetKeepsOneWorldSource) {
  const auto target = SceneObject::Create("Target");
  audio->PlayWorldSound(target, "loud");
  // Asked for a second time before the first load has finished, and still the target gets a single
  // source.
  audio->PlayWorldSound(target, "loud");
  Load();
  const auto sources = target->GetComponents<AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->SpatialBlend(), 1);
  EXPECT_EQ(sources[0]->Priority(), 30);
  audio->PauseWorldSound(target);
  EXPECT_EQ(HeardLevel(), 0);
  audio->UnPauseWorldSound(target);
  EXPECT_NEAR(HeardLevel(), 0.5, kLevel);

  // Two seconds outlast the clip of one second, so the source is idle and can be cleared. The
  // target itself stays.
  app.Step(1, 2);
  audio->ClearIdleWorldAudioSource();
  app.Step();
  EXPECT_FALSE(sources[0]);
  EXPECT_TRUE(target);
}

TEST_F(AudioChannels, DestroyedTargetsAreForgotten) {
  const auto target = SceneObject::Create("Target");
  audio->PlayWorldSound(target, "loud");
  Load();
  audio->PlayWorldSound(target, "quiet");
  // Destroys the target while the second sound is still to be loaded, so that load finishes for a
  // target that is gone. The calls that follow must cope with it without logging an error.
  DestroyImmediate(target);
  Load();
  audio->SetMute(true);
  audio->PauseWorldSound(target);
  audio->StopAllWorldSound();
  audio->ClearIdleWorldAudioSource();
  EXPECT_THAT(app.Log.Errors(), testing::IsEmpty());
}

TEST_F(AudioChannels, MuteAndDisposeReachEveryChannel) {
  audio->SetMute(true);
  audio->PlayBackgroundMusic("quiet");
  audio->PlaySingleSound("quiet");
  audio->PlayMultipleSound("quiet");
  audio->PlayWorldSound(SceneObject::Create("Target"), "quiet");
  Load();
  EXPECT_EQ(HeardLevel(), 0);
  audio->SetMute(false);
  // The music counts 0.1 * 0.6 = 0.06 and the three other sounds 0.1 each, 0.36 together. All were
  // started while muted, so the mute silences sounds without keeping them from playing.
  EXPECT_NEAR(HeardLevel(), 0.36, kLevel);
  audio->Dispose();
  EXPECT_EQ(HeardLevel(), 0);
}

}  // namespace
}  // namespace pulselane
