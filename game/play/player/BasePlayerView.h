#pragma once

#include <optional>

#include "framework/services/pools/PrefabPool.h"
#include "game/play/player/IPlayerView.h"
#include "game/play/player/ParticlesPlayer.h"

namespace pulselane {

/// A character that stays inside the lanes and answers each hit with an explosion. How it moves is up to the subclass.
class BasePlayerView : public Component, public IPlayerView {
 public:
  static void Describe(TypeBuilder<BasePlayerView>& type);

  /// The explosion loads in the background; hits that come before it go without.
  void Init(Handle<ITrackContent> trackContent) override;
  Handle<pulselane::Transform> Transform() const override { return GetTransform(); }
  int CurrentTrack() const override { return currentTrack_; }
  Task<> Trigger(bool inRightPos) override { return inRightPos ? TriggerSuccess() : TakeDamage(); }
  void GameUpdate(float deltaTime) override;
  void Dispose() override;

 protected:
  virtual Task<> TakeDamage();
  virtual Task<> TriggerSuccess();
  /// Whether the character has moved in this frame.
  virtual bool MoveControl(float deltaTime) = 0;

  // Kept on purpose: `LoadAttachment`, `Explode` and `IsGone` are what the views share for their background loads.

  /// Instantiates a template for this view. Empty, with nothing left in the scene, if the view has gone meanwhile.
  Task<Handle<SceneObject>> LoadAttachment(std::string key);
  void Explode();
  /// The template of the explosion of a hit, hidden. Empty if the view has gone meanwhile.
  virtual Task<Handle<ParticlesPlayer>> CreateExplosionParticle();
  /// To be asked after every wait.
  bool IsGone() const { return disposed_ || IsDestroyed(); }

 private:
  Task<> CreateExplosionPool();

  Handle<ITrackContent> trackContent_;
  int currentTrack_ = 0;
  bool disposed_ = false;
  /// The parent of all explosions, pooled or playing. Kept on purpose: an object of its own. They stay where they go
  /// off, so it is not below the character; and it is not the scene's root, so that the explosions still playing when
  /// the run is left go with it.
  Handle<SceneObject> explosions_;
  std::optional<PrefabPool<ParticlesPlayer>> particlePool_;
};

}  // namespace pulselane
