#pragma once

#include <string>
#include <vector>

#include "base/math/Math.h"
#include "engine/render/PropertyId.h"
#include "engine/render/motion/Playing.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"

namespace pulselane {

/// A value at a moment of a state, and the way there from the key before.
struct Keyframe {
  static void Describe(TypeBuilder<Keyframe>& type);

  float Time = 0;
  Vector3 Value;
  pulselane::Ease Ease = Ease::InOutQuad;
};

/// The local member of a transform that a track drives. Rotation is in Euler degrees.
enum class TrackProperty { Position, Rotation, Scale };

/// The keys, in order of time, for one member of one transform.
struct AnimationTrack {
  static void Describe(TypeBuilder<AnimationTrack>& type);

  /// The path from the animator's object; empty for that object itself.
  std::string Target;
  TrackProperty Property = TrackProperty::Position;
  std::vector<Keyframe> Keys;
};

/// A clip, and when it plays: while its parameter is on if it has one, else always if it loops, else once on request.
struct AnimatorState {
  static void Describe(TypeBuilder<AnimatorState>& type);

  std::string Name;
  /// The name of a boolean parameter.
  std::string When;
  bool Loop = false;
  /// The seconds in which it blends in, and out.
  float Fade = 0.1f;
  std::vector<AnimationTrack> Tracks;
};

/// Moves the transforms below it by keyframed states. States that play together are laid over one another in the order
/// of the list, so a character can bob, lean and strike at once; what no playing state drives returns to its rest.
class Animator : public Component {
 public:
  static void Describe(TypeBuilder<Animator>& type);

  /// Starts a state over. Throws KeyNotFoundError when there is none of that name.
  void Play(PropertyId state);
  bool IsPlaying(PropertyId state) const;
  /// Parameters start off. One that no state names has no effect.
  void SetBool(PropertyId parameter, bool value);
  bool GetBool(PropertyId parameter) const;

  /// Read when the component is created.
  std::vector<AnimatorState> States;

 protected:
  void OnCreate() override;
  void OnEnable() override { Playing<Animator>::Add(this); }
  void OnDisable() override { Playing<Animator>::Remove(this); }

 private:
  friend class Playing<Animator>;

  /// One member of one transform, shared by the tracks that drive it.
  struct Channel {
    Handle<Transform> Target;
    TrackProperty Property;
    Vector3 Rest;
    Vector3 Value;
  };

  struct Layer {
    AnimatorState State;
    PropertyId Name;
    PropertyId Parameter;
    std::vector<std::size_t> Channels;  ///< One for each track.
    float Length = 0;
    float Time = 0;
    float Weight = 0;
    bool Requested = false;
  };

  std::size_t ChannelOf(const AnimationTrack& track);
  bool IsOn(const Layer& layer) const;
  void Advance(float seconds);
  void AdvanceLayer(Layer& layer, float seconds);

  std::vector<Channel> channels_;
  std::vector<Layer> layers_;
  std::vector<PropertyId> parametersOn_;
};

}  // namespace pulselane
