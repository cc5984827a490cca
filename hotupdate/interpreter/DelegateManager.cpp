#include "hotupdate/interpreter/DelegateManager.h"

#include "framework/asynchronous/Await.h"

namespace pulselane {
namespace {

template <class T>
Task<T> OutcomeOf(Any value) {
  if (value.Find<AsyncResult<>>()) {
    const auto pending = value.As<std::shared_ptr<AsyncResult<>>>();
    co_await pending;
    value = pending->Result();
  }
  if constexpr (!std::is_void_v<T>) co_return value.HasValue() ? ScriptInstance::Require(value) : nullptr;
}

}  // namespace

template <>
Task<> detail::CallScript(const ScriptValue& function, Arguments arguments) {
  return OutcomeOf<void>(function.Call(arguments));
}

template <>
Task<std::shared_ptr<ScriptInstance>> detail::CallScript(const ScriptValue& function, Arguments arguments) {
  return OutcomeOf<std::shared_ptr<ScriptInstance>>(function.Call(arguments));
}

DelegateManager::DelegateManager() { RegisterSignatures<void()>(); }

void DelegateManager::Add(const Type& delegate, Maker make) { makers_.try_emplace(&delegate, make); }

Any DelegateManager::Convert(ScriptFunction function, const Type& delegate) const {
  const auto maker = makers_.find(&delegate);
  if (maker != makers_.end()) return maker->second(std::move(function));
  throw NotSupportedError("A script function cannot become a " + delegate.FullName() +
                          ": no such signature or convertor is registered with the delegate manager.");
}

}  // namespace pulselane
