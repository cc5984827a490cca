#pragma once

#include <vector>

#include "base/Event.h"
#include "base/Global.h"
#include "engine/host/Application.h"
#include "engine/host/Clock.h"

namespace pulselane {

/// The enabled components of one kind, which are advanced together in each frame. Their `Advance` must not enable or
/// disable anything.
template <class T>
class Playing {
 public:
  static void Add(T* component) { Global<Playing>::Get().components_.push_back(component); }
  static void Remove(T* component) {
    if (Playing* playing = Global<Playing>::Find()) std::erase(playing->components_, component);
  }

 private:
  std::vector<T*> components_;
  Subscription step_ = Application::Get().Subscribe(FramePhase::Animation, [this] {
    for (T* component : components_) component->Advance(Clock::DeltaTime());
  });
};

}  // namespace pulselane
