#include "base/Event.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace pulselane {
namespace detail {

class ListenerList {
 public:
  /// The block and how much of it is filled.
  std::pair<std::shared_ptr<const ListenerBlock>, std::size_t> Current() const {
    const std::scoped_lock lock(mutex_);
    return {block_, count_};
  }

  std::size_t LiveCount() const {
    const std::scoped_lock lock(mutex_);
    return count_ - ended_;
  }

  void Add(std::shared_ptr<Listener> listener) {
    // Declared before the lock: releasing a listener runs destructors that may come back to this event.
    std::shared_ptr<ListenerBlock> previous;
    const std::scoped_lock lock(mutex_);
    if (!block_ || count_ == block_->Capacity) previous = Rebuild(2 * (count_ - ended_) + 1);
    block_->Slots[count_++] = std::move(listener);
  }

  /// Ends a listener. A small list lets it go at once; a large one once most of it has ended.
  void End(const std::shared_ptr<Listener>& listener) {
    std::shared_ptr<ListenerBlock> previous;
    const std::scoped_lock lock(mutex_);
    if (listener->Ended.exchange(true)) return;
    ++ended_;
    if (count_ <= kSmall || 2 * ended_ >= count_) previous = Rebuild(count_ - ended_);
  }

  void Clear() {
    std::shared_ptr<ListenerBlock> previous;
    const std::scoped_lock lock(mutex_);
    for (std::size_t index = 0; index < count_; ++index) block_->Slots[index]->Ended = true;
    previous = std::exchange(block_, nullptr);
    count_ = ended_ = 0;
  }

 private:
  static constexpr std::size_t kSmall = 32;

  /// Moves the listeners that have not ended into a new block. Gives the old one, to be let go outside the lock.
  std::shared_ptr<ListenerBlock> Rebuild(std::size_t capacity) {
    auto next = capacity == 0 ? nullptr : std::make_shared<ListenerBlock>(std::max<std::size_t>(capacity, 4));
    std::size_t kept = 0;
    for (std::size_t index = 0; index < count_; ++index) {
      if (const auto& listener = block_->Slots[index]; !listener->Ended) next->Slots[kept++] = listener;
    }
    count_ = kept;
    ended_ = 0;
    return std::exchange(block_, std::move(next));
  }

  mutable std::mutex mutex_;
  std::shared_ptr<ListenerBlock> block_;
  std::size_t count_ = 0;  // Filled slots of the block, ended ones among them.
  std::size_t ended_ = 0;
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
  if (!listener) return;
  if (const auto list = listener->List.lock()) {
    list->End(listener);
  } else {
    listener->Ended = true;
  }
}

EventBase::EventBase() : list_(std::make_shared<detail::ListenerList>()) {}

std::size_t EventBase::Count() const { return list_->LiveCount(); }

void EventBase::Clear() {
  const auto list = list_;  // a released listener may own the event
  list->Clear();
}

Subscription EventBase::Append(std::shared_ptr<detail::Listener> listener) {
  listener->List = list_;
  list_->Add(listener);
  return Subscription(listener);
}

EventBase::Snapshot EventBase::TakeSnapshot() const {
  auto [block, count] = list_->Current();
  return {std::move(block), count};
}

}  // namespace pulselane
