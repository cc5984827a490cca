/*
 * Plays keyframed states on transforms at or below an object and blends them. On creation the
 * states are copied into layers, and their tracks are resolved to shared channels that keep the
 * value found at that moment as the rest. In each step the channels go back to rest, the layers
 * mix their samples into them in list order, and the results are written to the transforms. Layers
 * thus meet only in the channel values, and edits to States after creation have no effect.
 */
#include "engine/render/motion/Animator.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/Error.h"
#include "base/reflection/TypeBuilder.h"
#include "engine/scene/Transform.h"

namespace pulselane {
namespace {

// Needs at least one key, in order of time, which ChannelOf checks. The search finds the first key
// later than `time`, so the divisor below is above zero even when keys share a time. Outside the
// keys the first or last value holds. With keys at 0 and 2 seconds, time 0.5 gives 0.25, which the
// later key's ease then bends.
Vector3 Sample(const std::vector<Keyframe>& keys, float time) {
  const auto next = std::ranges::upper_bound(keys, time, {}, &Keyframe::Time);
  if (next == keys.begin()) return next->Value;
  const Keyframe& previous = next[-1];
  if (next == keys.end()) return previous.Value;
  return glm::mix(previous.Value, next->Value,
                  Eased(next->Ease, (time - previous.Time) / (next->Time - previous.Time)));
}

Vector3 Read(const Transform& transform, TrackProperty property) {
  if (property == TrackProperty::Position) return transform.LocalPosition();
  if (property == TrackProperty::Scale) return transform.LocalScale();
  return ToSignedEuler(transform.LocalRotation());
}

void Write(Transform& transform, TrackProperty property, Vector3 value) {
  switch (property) {
    case TrackProperty::Position: return transform.SetLocalPosition(value);
    case TrackProperty::Rotation: return transform.SetLocalRotation(FromEuler(value));
    case TrackProperty::Scale: return transform.SetLocalScale(value);
  }
}

}  // namespace

void Keyframe::Describe(TypeBuilder<Keyframe>& type) {
  type.Field("Time", &Keyframe::Time).Field("Value", &Keyframe::Value).Field("Ease", &Keyframe::Ease);
}

void AnimationTrack::Describe(TypeBuilder<AnimationTrack>& type) {
  type.Field("Target", &AnimationTrack::Target)
      .Field("Property", &AnimationTrack::Property)
      .Field("Keys", &AnimationTrack::Keys);
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& type) {
  type.Field("Name", &AnimatorState::Name)
      .Field("When", &AnimatorState::When)
      .Field("Loop", &AnimatorState::Loop)
      .Field("Fade", &AnimatorState::Fade)
      .Field("Tracks", &AnimatorState::Tracks);
}

void Animator::Describe(TypeBuilder<Animator>& type) { type.Base<Component>().Field("States", &Animator::States); }

void Animator::Play(PropertyId state) {
  const auto layer = std::ranges::find(layers_, state, &Layer::Name);
  if (layer == layers_.end()) throw KeyNotFoundError(fmt::format("The animator of {} has no such state.", Name()));
  // Weight is left alone, so a state restarted while it shows does not fade in again.
  layer->Time = 0;
  layer->Requested = true;
}

// A state that is merely fading out does not count, though it still moves its transforms.
bool Animator::IsPlaying(PropertyId state) const {
  return std::ranges::any_of(layers_, [&](const Layer& layer) { return layer.Name == state && IsOn(layer); });
}

void Animator::SetBool(PropertyId parameter, bool value) {
  // Erasing first keeps a parameter from being listed twice.
  std::erase(parametersOn_, parameter);
  if (value) parametersOn_.push_back(parameter);
}

bool Animator::GetBool(PropertyId parameter) const { return std::ranges::count(parametersOn_, parameter) > 0; }

void Animator::OnCreate() {
  for (const AnimatorState& state : States) {
    Layer layer{state, state.Name, state.When};
    for (const AnimationTrack& track : state.Tracks) {
      // ChannelOf throws on a track without keys, so it must run before the last key is read.
      layer.Channels.push_back(ChannelOf(track));
      layer.Length = std::max(layer.Length, track.Keys.back().Time);
    }
    layers_.push_back(std::move(layer));
  }
}

std::size_t Animator::ChannelOf(const AnimationTrack& track) {
  const Handle<Transform> target = GetTransform()->Find(track.Target);
  if (!target) throw ArgumentError(fmt::format("The animator of {} finds no \"{}\".", Name(), track.Target));
  if (track.Keys.empty() || !std::ranges::is_sorted(track.Keys, {}, &Keyframe::Time)) {
    throw ArgumentError(
        fmt::format("The animator of {} needs keys in order of time for \"{}\".", Name(), track.Target));
  }
  const auto isSame = [&](const Channel& other) { return other.Target == target && other.Property == track.Property; };
  const std::size_t index = std::ranges::find_if(channels_, isSame) - channels_.begin();
  if (index == channels_.size()) channels_.push_back({target, track.Property, Read(*target, track.Property)});
  return index;
}

bool Animator::IsOn(const Layer& layer) const {
  return layer.Requested || (layer.State.When.empty() ? layer.State.Loop : GetBool(layer.Parameter));
}

void Animator::Advance(float seconds) {
  for (Channel& channel : channels_) channel.Value = channel.Rest;
  for (Layer& layer : layers_) AdvanceLayer(layer, seconds);
  for (const Channel& channel : channels_) {
    if (channel.Target) Write(*channel.Target, channel.Property, channel.Value);
  }
}

void Animator::AdvanceLayer(Layer& layer, float seconds) {
  const bool on = IsOn(layer);
  // The weight moves linearly: a fade of 0.1 seconds and a step of 0.025 change it by 0.25.
  // Without a fade it switches in one step.
  const float change = layer.State.Fade > 0 ? seconds / layer.State.Fade : 1;
  layer.Weight = Clamp01(layer.Weight + (on ? change : -change));
  if (!on && layer.Weight == 0) {
    layer.Time = 0;
    return;
  }

  layer.Time += seconds;
  // A request ends with the first pass. A looping state wraps, so 2.5 seconds of a 2-second clip
  // become 0.5; another stays on its last pose, even while fading out. A length of zero is kept
  // from fmod, which would give NaN.
  if (layer.Time >= layer.Length) {
    layer.Requested = false;
    layer.Time = layer.State.Loop && layer.Length > 0 ? std::fmod(layer.Time, layer.Length) : layer.Length;
  }
  const float share = Eased(Ease::InOutQuad, layer.Weight);
  for (std::size_t track = 0; track < layer.Channels.size(); ++track) {
    Vector3& value = channels_[layer.Channels[track]].Value;
    // Mixes over what earlier layers left: 10 under a sample of 20 at share 0.5 gives 15, and a
    // share of 1 hides them.
    value = glm::mix(value, Sample(layer.State.Tracks[track].Keys, layer.Time), share);
  }
}

}  // namespace pulselane
