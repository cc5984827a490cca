/*
 * Plays the motion of the in-game display: score pops, energy sparks, the combo badge's pulse and
 * the drop-time banner. Pops and sparks can overlap, so each borrows an object from a pool and
 * gives it back when its tween completes. The badge and the banner are single objects, so the
 * handle of their running animation is kept, and stopped before the next one starts.
 */
#include "game/windows/run/HudEffects.h"

#include <cmath>

#include "engine/host/Application.h"
#include "engine/host/Clock.h"
#include "engine/render/Camera.h"
#include "engine/ui/graphics/Image.h"
#include "framework/execution/Executors.h"
#include "framework/execution/Timer.h"
#include "game/windows/run/Window_Game.h"

namespace pulselane {
namespace {

constexpr float kPopRise = 20;
constexpr float kPopSeconds = 0.2f;

constexpr int kSparkCount = 3;
constexpr float kSparkInterval = 0.1f;
constexpr float kSparkSeconds = 1;

constexpr float kBannerOvershoot = 1.2f;
constexpr float kBannerCrossSeconds = 1;
constexpr float kBannerSettleSeconds = 0.2f;

float OffScreenDistance() { return 2 * Application::Get().ScreenSize().x; }

}  // namespace

HudEffects::HudEffects(const Window_Game& window)
    : popOrigin_(window.TxtAddScore->GetTransform()),
      energyBar_(window.ImgEnergy->GetTransform()),
      bannerHome_(window.ImgDropTime->AnchoredPosition()),
      pops_(window.TxtAddScore, 1),
      sparks_(window.ImgEnergyEffect, 1) {}

void HudEffects::PopScore(std::string_view text) {
  const Handle<RichLabel> pop = pops_.Allocate();
  pop->SetText(text);
  pop->GetSceneObject()->SetActive(true);
  pop->GetTransform()->SetPosition(popOrigin_->Position());
  Tween::MoveY(pop->GetTransform(), popOrigin_->Position().y + kPopRise, kPopSeconds).OnComplete([this, pop] {
    pop->GetSceneObject()->SetActive(false);
    pop->GetTransform()->SetPosition(popOrigin_->Position());
    pops_.Free(pop);
  });
}

void HudEffects::SendSparks(Handle<IPlayerView> player) {
  for (int spark = 1; spark <= kSparkCount; ++spark) {
    // The sparks leave after 0.1, 0.2 and 0.3 seconds, and each reads the character's position
    // only then.
    Timer::Register(
        static_cast<float>(spark) * kSparkInterval, [this, player] { SendSpark(player); }, nullptr, false, false,
        energyBar_);
  }
}

void HudEffects::SendSpark(const Handle<IPlayerView>& player) {
  const auto camera = Camera::Main();
  // Checked before a spark is taken from the pool, as the character or the camera may have gone
  // during the delay: a spark taken first would not be given back.
  if (!player || !camera) return;
  const Handle<RectTransform> spark = sparks_.Allocate();
  spark->SetPosition(Vector3(Vector2(camera->WorldToScreenPoint(player->Transform()->Position())), 0));
  Tween::Move(spark, energyBar_->Position(), kSparkSeconds).OnComplete([this, spark] { sparks_.Free(spark); });
}

void HudEffects::PulseBadge(Routine pulse) {
  if (pulse_) Executors::StopCoroutine(pulse_);
  pulse_ = Executors::RunOnCoroutineReturn(std::move(pulse));
}

void HudEffects::MoveBannerIn(const Handle<RectTransform>& banner) {
  bannerMove_.Kill();
  banner->SetAnchoredPosition(bannerHome_);
  // Read after the anchored place is set, so this is that place in world coordinates under the
  // current layout.
  const Vector3 home = banner->Position();
  banner->SetPosition({-OffScreenDistance(), home.y, home.z});
  banner->GetSceneObject()->SetActive(true);
  // With home.x at 500, the banner runs to 600 in one second and returns to 500 in 0.2.
  bannerMove_ = Tween::Sequence()
                    .Append(Tween::MoveX(banner, kBannerOvershoot * home.x, kBannerCrossSeconds))
                    .Append(Tween::MoveX(banner, home.x, kBannerSettleSeconds));
}

void HudEffects::MoveBannerOut(const Handle<RectTransform>& banner) {
  bannerMove_.Kill();
  // Starts from wherever the banner stands, even partway through an entrance.
  bannerMove_ = Tween::MoveX(banner, OffScreenDistance(), kBannerCrossSeconds).OnComplete([this, banner] {
    banner->GetSceneObject()->SetActive(false);
    banner->SetAnchoredPosition(bannerHome_);
  });
}

}  // namespace pulselane
