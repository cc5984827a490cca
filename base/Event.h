#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace pulselane {
namespace detail {

class ListenerList;

/// A listener without its callback: whether it has ended, and the list that it is on.
struct Listener {
  std::atomic<bool> Ended = false;
  std::weak_ptr<ListenerList> List;
};

/// Room for listeners, filled from the front and never changed below its filled part, so that a raise can walk what
/// was filled when it began while listeners are added behind it.
struct ListenerBlock {
  explicit ListenerBlock(std::size_t capacity)
      : Slots(std::make_unique<std::shared_ptr<Listener>[]>(capacity)), Capacity(capacity) {}

  std::unique_ptr<std::shared_ptr<Listener>[]> Slots;
  std::size_t Capacity;
};

}  // namespace detail

/// Keeps one listener on its event, and takes it off when it is destroyed or reset. Either side may go first.
class [[nodiscard]] Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::weak_ptr<detail::Listener> listener) : listener_(std::move(listener)) {}
  Subscription(Subscription&&) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept;
  ~Subscription() { Reset(); }

  /// Whether the listener is still on its event.
  explicit operator bool() const;

  /// Takes the listener off now. It is not called again, not even by a raise that is under way.
  void Reset();

  /// Leaves the listener on for as long as the event lives. Only for listeners that capture nothing shorter-lived.
  void Detach() { listener_.reset(); }

 private:
  std::weak_ptr<detail::Listener> listener_;
};

/// The part of an event that does not depend on its arguments. The listeners stand in a block that is only ever added
/// to behind what a raise walks; it is replaced when it is full or when most of it has ended. So raising only takes a
/// reference, and adding or ending a listener costs the same however many there are.
class EventBase {
 public:
  EventBase();
  EventBase(const EventBase&) = delete;
  EventBase& operator=(const EventBase&) = delete;

  std::size_t Count() const;
  bool IsEmpty() const { return Count() == 0; }

  /// Ends every listener.
  void Clear();

 protected:
  /// The listeners that a raise calls: the first `Count` of the block.
  struct Snapshot {
    std::shared_ptr<const detail::ListenerBlock> Block;
    std::size_t Count = 0;
  };

  ~EventBase() = default;
  Subscription Append(std::shared_ptr<detail::Listener> listener);
  Snapshot TakeSnapshot() const;

 private:
  std::shared_ptr<detail::ListenerList> list_;
};

/// A list of listeners, called in the order in which they were added. Any thread may add and remove. A listener may
/// add or end listeners, or destroy the event itself; one added during a raise is called from the next raise on.
template <class... Args>
class Event : public EventBase {
 public:
  using Callback = std::function<void(Args...)>;

  /// An empty callback adds nothing.
  Subscription Add(Callback callback) {
    if (!callback) return {};
    auto listener = std::make_shared<TypedListener>();
    listener->Call = std::move(callback);
    return Append(std::move(listener));
  }

  /// A listener's failure leaves this call, and the listeners after it are not called.
  void Invoke(const Args&... args) const {
    ForEach([&](const Callback& callback) { callback(args...); });
  }

  /// Visits the listeners that a raise would call, for callers that guard each one.
  template <class Visitor>
  void ForEach(Visitor&& visit) const {
    const Snapshot listeners = TakeSnapshot();
    for (std::size_t index = 0; index < listeners.Count; ++index) {
      const auto& listener = listeners.Block->Slots[index];
      if (!listener->Ended) visit(std::as_const(static_cast<TypedListener&>(*listener).Call));
    }
  }

 private:
  struct TypedListener : detail::Listener {
    Callback Call;
  };
};

}  // namespace pulselane
