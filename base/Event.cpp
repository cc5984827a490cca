#include "base/Event.h"

#include <mutex>

namespace pulselane {
namespace detail {

class ListenerList {
 public:
  using Listeners = std::vector<std::shared_ptr<Listener>>;

  std::shared_ptr<const Listeners> Current() const {
    const std::scoped_lock lock(mutex_);
    return listeners_;
  }

  template <class Change>
  void Edit(Change change) {
    // Declared before the lock: releasing a listener runs destructors that may come back to this event.
    std::shared_ptr<const Listeners> previous;
    const std::scoped_lock lock(mutex_);
    Listeners next = listeners_ ? *listeners_ : Listeners();
    change(next);
    previous = std::exchange(listeners_, next.empty() ? nullptr : std::make_shared<const Listeners>(std::move(next)));
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Listeners> listeners_;
};

}  // namespace detail

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    const Subscription replaced(std::exchange(listener_, std::move(other.listener_)));
  }
  return *this;
}

Subscription::operator bool() const {
  const auto listener = listener_.lock();
  return listener && !listener->Ended;
}

void Subscription::Reset() {
  const auto listener = std::exchange(listener_, {}).lock();
  if (!listener || listener->Ended.exchange(true)) return;
  if (const auto list = listener->List.lock()) {
    list->Edit([&](auto& listeners) { std::erase(listeners, listener); });
  }
}

EventBase::EventBase() : list_(std::make_shared<detail::ListenerList>()) {}

std::size_t EventBase::Count() const {
  const Snapshot listeners = TakeSnapshot();
  return listeners ? listeners->size() : 0;
}

void EventBase::Clear() {
  const auto list = list_;  // a released listener may own the event
  list->Edit([](auto& listeners) {
    for (const auto& listener : listeners) listener->Ended = true;
    listeners.clear();
  });
}

Subscription EventBase::Append(std::shared_ptr<detail::Listener> listener) {
  listener->List = list_;
  list_->Edit([&](auto& listeners) { listeners.push_back(listener); });
  return Subscription(listener);
}

EventBase::Snapshot EventBase::TakeSnapshot() const { return list_->Current(); }

}  // namespace pulselane
