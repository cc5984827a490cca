#include "hotupdate/adaptors/LanguageAdapters.h"

#include "framework/asynchronous/AsyncResult.h"

namespace pulselane {
namespace {

constexpr Hook<void()> kMoveNext("MoveNext");
constexpr Hook<void(std::shared_ptr<IAsyncStateMachine>)> kSetStateMachine("SetStateMachine");
constexpr Hook<bool(std::shared_ptr<ScriptInstance>)> kEquals("Equals");

Yielded WaitOf(Any value) {
  if (value.Find<YieldInstruction>()) return value.As<std::shared_ptr<YieldInstruction>>();
  if (value.Find<IEnumerator>()) return Routine(value.As<std::shared_ptr<IEnumerator>>());
  if (const Routine* routine = value.Find<Routine>()) return *routine;
  if (auto* result = value.Find<AsyncResult<>>()) return result->WaitForDone();
  return NextFrame;
}

}  // namespace

void ScriptedStateMachine::MoveNext() { kMoveNext.Invoke(*this); }

void ScriptedStateMachine::SetStateMachine(std::shared_ptr<IAsyncStateMachine> machine) {
  kSetStateMachine.Invoke(*this, machine);
}

bool ScriptedEquatable::Equals(std::shared_ptr<ScriptInstance> other) const { return kEquals.Invoke(*this, other); }

Any ScriptedIterator::CurrentObject() const {
  return current_.Invoke(*this, "get_Current", {}, "IEnumerator.get_Current");
}

const Yielded& ScriptedIterator::Current() const { return yielded_ = WaitOf(CurrentObject()); }

bool ScriptedIterator::MoveNext() {
  yielded_ = {};
  return detail::UnboxOrDefault<bool>(moveNext_.Invoke(*this, "MoveNext"));
}

void ScriptedIterator::Reset() { reset_.Invoke(*this, "Reset"); }

void ScriptedIterator::Dispose() { dispose_.Invoke(*this, "Dispose", {}, "IDisposableEnumerator.Dispose"); }

std::shared_ptr<IEnumerator> ScriptedSequence::GetEnumerator() {
  return getEnumerator_.Invoke(*this, "GetEnumerator").As<std::shared_ptr<IEnumerator>>();
}

Any ScriptedException::Forward(std::string_view member, Arguments arguments) {
  return methods_[member].Invoke(*this, member, arguments);
}

}  // namespace pulselane
