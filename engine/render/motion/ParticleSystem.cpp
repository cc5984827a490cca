/*
 * Emits particles and turns them into billboards for the painter. Play starts a round, Advance
 * ages the particles, removes the dead and calls Emit for those that are due, and Submit has Show
 * work out where each one is now. A particle stores only the values of its birth and its age, so
 * position, size and colour are computed from the age instead of being stepped from frame to
 * frame.
 */
#include "engine/render/motion/ParticleSystem.h"

#include <algorithm>
#include <numbers>

#include "base/Global.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/render/world/ScenePainter.h"
#include "engine/scene/Transform.h"

namespace pulselane {
namespace {

using Seeds = Global<std::mt19937, ParticleSystem>;

// Reads evenly spaced steps at a life from 0 to 1, blending neighbours. With three steps, life
// 0.75 gives place 1.5, halfway between the second and the third. At life 1 the index is already
// the last, so the next one is held there too.
template <class T>
T Along(const std::vector<T>& steps, float life, T whenEmpty) {
  if (steps.empty()) return whenEmpty;
  const float place = Clamp01(life) * (steps.size() - 1);
  const std::size_t index = place;
  return Lerp(steps[index], steps[std::min(index + 1, steps.size() - 1)], place - index);
}

}  // namespace

// Origin and Launch are in world space if WorldSpace was set at birth, else in the object's own
// space.
struct ParticleSystem::Particle {
  Vector3 Origin;
  Vector3 Launch;
  float Age;
  float Lifetime;
  float Size;
  float Angle;
  float Spin;
  Color Tint;
};

// Defined here because the vectors of Particle and Billboard need the complete types, which the
// header only declares.
ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
  type.Base<Drawable>()
      .Field("Duration", &ParticleSystem::Duration)
      .Field("Looping", &ParticleSystem::Looping)
      .Field("Prewarm", &ParticleSystem::Prewarm)
      .Field("PlayOnEnable", &ParticleSystem::PlayOnEnable)
      .Field("Burst", &ParticleSystem::Burst)
      .Field("Rate", &ParticleSystem::Rate)
      .Field("MaxParticles", &ParticleSystem::MaxParticles)
      .Field("Emitter", &ParticleSystem::Emitter)
      .Field("EmitterSize", &ParticleSystem::EmitterSize)
      .Field("WorldSpace", &ParticleSystem::WorldSpace)
      .Field("LifetimeRange", &ParticleSystem::LifetimeRange)
      .Field("SpeedRange", &ParticleSystem::SpeedRange)
      .Field("SizeRange", &ParticleSystem::SizeRange)
      .Field("AngleRange", &ParticleSystem::AngleRange)
      .Field("SpinRange", &ParticleSystem::SpinRange)
      .Field("StartSizeMultiplier", &ParticleSystem::StartSizeMultiplier)
      .Field("StartColors", &ParticleSystem::StartColors)
      .Field("Drag", &ParticleSystem::Drag)
      .Field("Gravity", &ParticleSystem::Gravity)
      .Field("VelocityOverLifetime", &ParticleSystem::VelocityOverLifetime)
      .Field("VelocityMultiplier", &ParticleSystem::VelocityMultiplier)
      .Field("ColorOverLifetime", &ParticleSystem::ColorOverLifetime)
      .Field("SizeOverLifetime", &ParticleSystem::SizeOverLifetime)
      .Field("Stretch", &ParticleSystem::Stretch);
}

void ParticleSystem::Play() {
  emitting_ = true;
  roundTime_ = owed_ = 0;
  for (int i = 0; i < std::min(Burst, MaxParticles); ++i) Emit(0);
  // Advancing by the longest lifetime leaves particles of the ages that a steady emission would
  // show.
  if (Prewarm) Advance(LifetimeRange.y);
}

bool ParticleSystem::IsPlaying() const { return emitting_ || !particles_.empty(); }

int ParticleSystem::ParticleCount() const { return particles_.size(); }

void ParticleSystem::OnCreate() { random_.seed(Seeds::Get()()); }

void ParticleSystem::OnEnable() {
  Drawable::OnEnable();
  Playing<ParticleSystem>::Add(this);
  if (PlayOnEnable) Play();
}

void ParticleSystem::OnDisable() {
  Drawable::OnDisable();
  Playing<ParticleSystem>::Remove(this);
  Stop();
  particles_.clear();
}

void ParticleSystem::Advance(float seconds) {
  // Ageing comes before the births, since Emit is given an age that already includes this frame.
  for (Particle& particle : particles_) particle.Age += seconds;
  std::erase_if(particles_, [](const Particle& particle) { return particle.Age >= particle.Lifetime; });
  if (!emitting_) return;

  // After a long frame, particles are born as old as they would have been by now; none is born that would be dead.
  roundTime_ += seconds;
  // The part of this frame after a single round has ended, which earns no particles. If the round
  // passes its end by 0.03 in a frame of 0.05 seconds, only 0.02 counts.
  const float idle = Looping ? 0 : std::clamp(roundTime_ - Duration, 0.0f, seconds);
  // The cap bounds the loop after a long frame to births that could still be alive. At rate 10
  // with 2.5 owed and no idle time, two are born, aged 0.15 and 0.05, and 0.5 is carried over. At
  // rate 0 nothing is owed, so the division is not reached.
  owed_ = std::min(owed_ + Rate * (seconds - idle), Rate * LifetimeRange.y + 1);
  while (owed_ >= 1) Emit(idle + --owed_ / Rate);

  if (roundTime_ < Duration) return;
  emitting_ = Looping;
  if (!Looping || Duration <= 0) return;
  // A frame that spans several rounds gives one burst, that of the latest: 2.3 seconds with a
  // duration of 1 leave a burst aged 0.3.
  roundTime_ = std::fmod(roundTime_, Duration);
  for (int i = 0; i < std::min(Burst, MaxParticles); ++i) Emit(roundTime_);
}

void ParticleSystem::Emit(float age) {
  const float lifetime = Draw(LifetimeRange);
  if (age >= lifetime || ParticleCount() >= MaxParticles) return;

  Vector3 direction(0, 0, 1), place;
  if (Emitter == EmitterShape::Box) {
    for (int axis = 0; axis < 3; ++axis) place[axis] = Draw({-1, 1});
  } else {
    const float around = Draw({0, 2 * std::numbers::pi_v<float>});
    // A height drawn evenly spreads points evenly over a sphere's surface. The ring at height 0.6
    // has radius 0.8; a circle stays at height 0 with radius 1.
    const float z = Emitter == EmitterShape::Sphere ? Draw({-1, 1}) : 0;
    place = direction = {Vector2(std::cos(around), std::sin(around)) * std::sqrt(1 - z * z), z};
  }

  Particle particle{.Origin = place * EmitterSize / 2.0f,
                    .Launch = direction * Draw(SpeedRange),
                    .Age = age,
                    .Lifetime = lifetime,
                    .Size = Draw(SizeRange) * StartSizeMultiplier,
                    .Angle = glm::radians(Draw(AngleRange)),
                    .Spin = glm::radians(Draw(SpinRange)),
                    .Tint = StartColors.empty() ? Color::White() : StartColors[random_() % StartColors.size()]};
  if (WorldSpace) {
    const Matrix4& toWorld = GetTransform()->LocalToWorld();
    // The fourth component 1 applies the object's translation to the place, and 0 keeps it out of
    // the velocity.
    particle.Origin = toWorld * Vector4(particle.Origin, 1);
    particle.Launch = toWorld * Vector4(particle.Launch, 0);
  }
  particles_.push_back(particle);
}

float ParticleSystem::Draw(Vector2 range) {
  return Lerp(range.x, range.y, static_cast<float>(random_()) / std::minstd_rand::max());
}

Billboard ParticleSystem::Show(const Particle& particle) const {
  const float age = particle.Age, life = age / particle.Lifetime;
  const float speedLeft = std::exp(-Drag * age);
  // The integral of the decaying launch speed, in seconds of flight at full speed: drag 2 at age
  // 0.5 gives about 0.32. Without drag it is the age itself, which also avoids dividing by zero.
  // Drag does not slow drift or gravity.
  const float flight = Drag != 0 ? (1 - speedLeft) / Drag : age;
  const Vector3 drift = VelocityOverLifetime * VelocityMultiplier;
  return {.Position = particle.Origin + particle.Launch * flight + (drift + Gravity * age / 2.0f) * age,
          .Size = particle.Size * Along(SizeOverLifetime, life, 1.0f),
          .Angle = particle.Angle + particle.Spin * age,
          .Tint = particle.Tint * Along(ColorOverLifetime, life, Color::White()),
          .Streak = (particle.Launch * speedLeft + drift + Gravity * age) * Stretch};
}

void ParticleSystem::Submit(ScenePainter& painter) {
  if (particles_.empty()) return;
  // World-space particles were transformed at birth. The others are transformed now, so they
  // follow the object, and their drift and gravity turn with it.
  const Matrix4 toWorld = WorldSpace ? Matrix4() : GetTransform()->LocalToWorld();
  billboards_.clear();
  for (const Particle& particle : particles_) {
    Billboard& billboard = billboards_.emplace_back(Show(particle));
    billboard.Position = toWorld * Vector4(billboard.Position, 1);
    billboard.Streak = toWorld * Vector4(billboard.Streak, 0);
  }
  painter.Add(billboards_, GetTransform()->Position(), MaterialToDraw(0));
}

}  // namespace pulselane
