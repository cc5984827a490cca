/*
 * Keeps a character inside its lanes and plays a pooled explosion on a hit. Init starts the
 * explosion's load, which may outlast the call; in each frame the subclass moves the character,
 * and the result is clamped and turned into a lane. A load checks on resuming whether the view has
 * gone, so Dispose may come while one is under way.
 */
#include "game/play/player/BasePlayerView.h"

#include "base/reflection/TypeBuilder.h"
#include "engine/device/Vibration.h"
#include "framework/asynchronous/Await.h"
#include "framework/services/assets/Res.h"
#include "framework/services/scene/GameObjectExtension.h"
#include "game/play/lanes/ITrackContent.h"

namespace pulselane {

void BasePlayerView::Describe(TypeBuilder<BasePlayerView>& type) { type.Base<Component>().Interface<IPlayerView>(); }

void BasePlayerView::Init(Handle<ITrackContent> trackContent) {
  Vibration::Get().Prepare();
  trackContent_ = std::move(trackContent);
  CreateExplosionPool();
}

void BasePlayerView::GameUpdate(float deltaTime) {
  if (!MoveControl(deltaTime)) return;
  // The clamp comes first, so that the lane is looked up for the place where the character ends
  // up. Without a move, position and lane stay as they were.
  const Vector2 position = trackContent_->ClampMovePosition(GetTransform()->Position());
  GetTransform()->SetPosition(Vector3(position, 0));
  currentTrack_ = trackContent_->GetTrackIdByPos(position);
}

void BasePlayerView::Dispose() {
  disposed_ = true;
  Destroy(GetSceneObject());
  Destroy(explosions_);
}

Task<> BasePlayerView::TriggerSuccess() {
  Explode();
  co_return;
}

Task<> BasePlayerView::TakeDamage() { co_return; }

Task<Handle<SceneObject>> BasePlayerView::LoadAttachment(std::string key) {
  const auto loading = Res::Default()->InstantiateAsync(key);
  const Handle<SceneObject> object = co_await loading;
  if (!IsGone()) co_return object;
  DestroyImmediate(object);
  co_return nullptr;
}

void BasePlayerView::Explode() {
  if (!particlePool_) return;
  const Handle<ParticlesPlayer> explosion = particlePool_->Allocate();
  explosion->GetTransform()->SetPosition(GetTransform()->Position());
  explosion->PlayParticle();
}

Task<Handle<ParticlesPlayer>> BasePlayerView::CreateExplosionParticle() {
  const Task<Handle<SceneObject>> loading = LoadAttachment("baozha");
  const Handle<SceneObject> original = co_await loading;
  if (!original) co_return nullptr;
  const Handle<ParticlesPlayer> particles = GameObjectExtension::GetOrAddComponent<ParticlesPlayer>(original);
  original->SetActive(false);
  co_return particles;
}

Task<> BasePlayerView::CreateExplosionPool() {
  const Task<Handle<ParticlesPlayer>> creating = CreateExplosionParticle();
  const Handle<ParticlesPlayer> original = co_await creating;
  // Once Dispose has run, nothing would destroy a parent created below.
  if (!original) co_return;
  explosions_ = SceneObject::Create("Explosions");
  original->GetTransform()->SetParent(explosions_->GetTransform());

  const auto prepare = [this](const Handle<ParticlesPlayer>& explosion) {
    // Holds a handle and tests it at the finish, as an explosion may end after the view has gone.
    const auto backToPool = [view = Handle(this), explosion] {
      if (view) view->particlePool_->Free(explosion);
    };
    // Must come before PlayParticle, whose own Init asks for self-destruction and no callback.
    // That one is skipped after this one, so the explosion goes back to the pool.
    explosion->Init(std::nullopt, 1, 1, false, backToPool, false);
  };
  particlePool_.emplace(original, 1, prepare);
}

}  // namespace pulselane
