/*
 * Keeps the running behaviours in slots and calls a hook on each of them in slot order. Remove
 * only empties a slot, so indices hold during a pass, and Compact closes the gaps between passes.
 * The per-frame hooks skip a behaviour until StartNew has marked it as started.
 */
#include "engine/scene/BehaviourList.h"

#include "base/Debug.h"
#include "base/Global.h"
#include "engine/scene/Behaviour.h"

namespace pulselane {

BehaviourList& BehaviourList::Get() { return Global<BehaviourList>::Get(); }

void BehaviourList::Add(Behaviour& behaviour) {
  behaviour.slot_ = slots_.size();
  slots_.push_back(&behaviour);
  hasNew_ |= !behaviour.started_;
}

void BehaviourList::Remove(Behaviour& behaviour) {
  slots_[behaviour.slot_] = nullptr;
  hasGaps_ = true;
}

// Those added meanwhile are left for the next pass, so one that is switched off and on is not called twice.
template <class Visitor>
void BehaviourList::ForEach(Visitor visit) {
  // Indexing anew at each step matters, because a hook that adds a behaviour may make the vector
  // reallocate.
  for (std::size_t slot = 0, count = slots_.size(); slot < count; ++slot) {
    if (Behaviour* behaviour = slots_[slot]) Debug::Guard([&] { visit(*behaviour); });
  }
}

void BehaviourList::CallStarted(void (Behaviour::*hook)()) {
  ForEach([hook](Behaviour& behaviour) {
    if (behaviour.started_) (behaviour.*hook)();
  });
}

void BehaviourList::StartNew() {
  // The flag is cleared before the pass, so a behaviour that is added by some Start raises it
  // again and gets its own Start in another round.
  while (std::exchange(hasNew_, false)) {
    ForEach([](Behaviour& behaviour) {
      // Marked before the call, so a Start that fails is not repeated.
      if (!std::exchange(behaviour.started_, true)) behaviour.Start();
    });
  }
}

void BehaviourList::FixedUpdate() { CallStarted(&Behaviour::FixedUpdate); }

void BehaviourList::Update() { CallStarted(&Behaviour::Update); }

void BehaviourList::LateUpdate() { CallStarted(&Behaviour::LateUpdate); }

void BehaviourList::ImmediateUi() { CallStarted(&Behaviour::OnImmediateUi); }

void BehaviourList::Quit() {
  ForEach([](Behaviour& behaviour) { behaviour.OnQuit(); });
}

void BehaviourList::Focus(bool focused) {
  ForEach([focused](Behaviour& behaviour) { behaviour.OnFocus(focused); });
}

void BehaviourList::Pause(bool paused) {
  ForEach([paused](Behaviour& behaviour) { behaviour.OnPause(paused); });
}

void BehaviourList::Compact() {
  if (!std::exchange(hasGaps_, false)) return;
  std::erase(slots_, nullptr);
  for (std::size_t slot = 0; slot < slots_.size(); ++slot) slots_[slot]->slot_ = slot;
}

}  // namespace pulselane
