#pragma once

#include <random>
#include <vector>

#include "base/math/Math.h"
#include "engine/render/motion/Playing.h"
#include "engine/render/world/Drawable.h"

namespace pulselane {

struct Billboard;

/// Where in the emitter's size particles are born, and which way they fly.
enum class EmitterShape {
  Sphere,  ///< On its surface, outward.
  Circle,  ///< On its rim in the xy plane, outward.
  Box,     ///< Anywhere inside, along z.
};

/// Emits particles that face the camera. A particle's whole path follows from its birth, so it moves alike at every
/// frame rate and costs nothing while it is not drawn. A Vector2 named as a range holds the least and the greatest
/// value, between which each particle draws its own. See docs/rendering.md.
class ParticleSystem : public Drawable {
 public:
  ParticleSystem();
  ~ParticleSystem() override;
  static void Describe(TypeBuilder<ParticleSystem>& type);

  /// Emits from the start. Particles that are still alive stay.
  void Play();
  /// Ends the emission, and lets the particles live out their time.
  void Stop() { emitting_ = false; }
  bool IsPlaying() const;
  int ParticleCount() const;

  void Submit(ScenePainter& painter) override;

  float Duration = 1;
  bool Looping = false;
  /// Starts as if it had been emitting for a whole lifetime.
  bool Prewarm = false;
  bool PlayOnEnable = true;
  /// Particles at the start of each round, and in each second.
  int Burst = 0;
  float Rate = 0;
  int MaxParticles = 256;

  EmitterShape Emitter = EmitterShape::Sphere;
  Vector3 EmitterSize;
  /// Leaves particles behind when the object moves.
  bool WorldSpace = false;

  Vector2 LifetimeRange{1};
  Vector2 SpeedRange{1};
  Vector2 SizeRange{0.1f};
  /// In degrees, and degrees a second.
  Vector2 AngleRange;
  Vector2 SpinRange;
  float StartSizeMultiplier = 1;
  /// Each particle takes one of these.
  std::vector<Color> StartColors;

  /// The launch speed falls off by this rate a second.
  float Drag = 0;
  Vector3 Gravity;
  /// Their product is added to every particle's velocity.
  Vector3 VelocityOverLifetime;
  Vector3 VelocityMultiplier{1};
  /// Factors at even steps from birth to death.
  std::vector<Color> ColorOverLifetime;
  std::vector<float> SizeOverLifetime;
  /// Draws a particle out over the way that it flies in this many seconds.
  float Stretch = 0;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Particle;
  friend class Playing<ParticleSystem>;

  void Advance(float seconds);
  void Emit(float age);
  float Draw(Vector2 range);
  Billboard Show(const Particle& particle) const;

  bool emitting_ = false;
  float roundTime_ = 0;
  /// The part of a particle that the rate has earned and that is not yet emitted.
  float owed_ = 0;
  /// Apart from the game's random numbers, so that a change of looks never changes play.
  std::minstd_rand random_;
  std::vector<Particle> particles_;
  std::vector<Billboard> billboards_;
};

}  // namespace pulselane
