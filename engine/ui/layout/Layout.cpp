/*
 * Collects the controllers that need work and applies them in rounds, in the frame's layout phase
 * or whenever Layout::Update is called. Changed content gets here by invalidating the controllers
 * on its own object.
 */
#include "engine/ui/layout/Layout.h"

#include <vector>

#include "base/Debug.h"
#include "base/Event.h"
#include "base/Global.h"
#include "engine/host/Application.h"

namespace pulselane {

/// The controllers that have work to do.
class LayoutQueue {
 public:
  LayoutQueue() : frame_(Application::Get().Subscribe(FramePhase::Layout, [this] { Run(); })) {}

  static LayoutQueue& Get() { return Global<LayoutQueue>::Get(); }

  void Add(LayoutController& controller) {
    // The flag keeps a controller from waiting twice.
    if (!std::exchange(controller.queued_, true)) waiting_.emplace_back(&controller);
  }

  // A change travels one level of nesting a round. Layouts that fight each other are cut off until the next frame.
  void Run() {
    constexpr int kMostRounds = 32;
    // A filled working_ means that Apply has called back into Run; returning then leaves the list
    // that is being walked untouched.
    for (int round = 0; round < kMostRounds && !waiting_.empty() && working_.empty(); ++round) {
      working_.swap(waiting_);
      for (const auto& controller : working_) {
        if (!controller) continue;
        // Cleared before Apply, so that a change made during it can queue the controller for the
        // next round.
        controller->queued_ = false;
        if (controller->IsActiveAndEnabled()) Debug::Guard([&] { controller->Apply(); });
      }
      working_.clear();
    }
  }

 private:
  std::vector<Handle<LayoutController>> waiting_;
  std::vector<Handle<LayoutController>> working_;
  Subscription frame_;
};

void LayoutController::Invalidate() {
  if (IsActiveAndEnabled()) LayoutQueue::Get().Add(*this);
}

void Layout::Update() { LayoutQueue::Get().Run(); }

void Layout::ContentChanged(const Component& component) {
  if (!component.GetSceneObject()->ActiveInHierarchy()) return;
  for (const auto& neighbour : component.GetSceneObject()->Components()) {
    if (auto* controller = dynamic_cast<LayoutController*>(neighbour.get())) controller->Invalidate();
  }
}

}  // namespace pulselane
