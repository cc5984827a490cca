#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <typeinfo>

#include "base/object/Object.h"

namespace pulselane {

/// An object that one owner destroys at a time of its choosing. Everyone else refers to it through a `Handle`.
class Entity : public Object {
 public:
  Entity() = default;
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  bool IsDestroyed() const { return !life_; }

 protected:
  /// Kills every handle. The memory may live on, for the rest of a frame or of a coroutine.
  void EndLife() { life_.reset(); }

  /// Throws `NullReferenceError` once the entity is destroyed.
  void RequireAlive() const;

 private:
  template <class>
  friend class Handle;

  std::shared_ptr<Entity*> life_ = std::make_shared<Entity*>(this);
};

namespace detail {
[[noreturn]] void ThrowDeadHandle(const std::type_info& pointerType, bool wasSet);
}

/// A reference to an entity, or to an interface of one, that knows when it has been destroyed: it then tests false
/// and throws `NullReferenceError` when used. It never keeps its target alive.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}

  template <class U>
  requires std::convertible_to<U*, T*> && std::derived_from<U, Entity> Handle(U* entity) : target_(entity) {
    if (entity) life_ = static_cast<Entity*>(entity)->life_;
  }

  template <class U>
  requires std::convertible_to<U*, T*> Handle(const Handle<U>& other) : life_(other.life_), target_(other.Get()) {}

  explicit operator bool() const { return !life_.expired(); }

  /// The target, or null once it is gone. Not to be kept beyond the frame.
  T* Get() const { return *this ? target_ : nullptr; }

  /// Whether it was given a living target, destroyed since or not.
  bool WasSet() const { return std::weak_ptr<Entity*>().owner_before(life_); }

  /// For optional arguments: null when the handle was never set, but a stale one still throws.
  T* GetOptional() const { return WasSet() ? operator->() : nullptr; }

  T* operator->() const {
    if (!*this) [[unlikely]] {
      detail::ThrowDeadHandle(typeid(T*), WasSet());
    }
    return target_;
  }
  T& operator*() const { return *operator->(); }

  /// The same entity as another class or interface; empty when it is not one.
  template <class U>
  Handle<U> As() const {
    Handle<U> result;
    result.target_ = dynamic_cast<U*>(Get());
    if (result.target_) result.life_ = life_;
    return result;
  }

  /// Handles of destroyed entities equal the empty handle.
  friend bool operator==(const Handle& left, const Handle& right) { return left.Get() == right.Get(); }

 private:
  template <class>
  friend class Handle;

  std::weak_ptr<Entity*> life_;
  T* target_ = nullptr;
};

template <class T>
Handle(T*) -> Handle<T>;

}  // namespace pulselane
