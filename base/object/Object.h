#pragma once

#include <memory>
#include <string>

namespace pulselane {

class Type;
template <class T>
class TypeBuilder;

/// Root of the classes that are passed by reference and known by their run-time type. Interfaces do not derive from
/// it; the classes that implement them do.
class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;

  /// The most derived type. Its members are known once the class has been named in a module or in `TypeOf`.
  virtual const Type& GetType() const;

  /// The type's full name, unless a class has something better to say.
  virtual std::string ToString() const;
};

/// A further owner of an object that a `shared_ptr` already owns.
template <class T>
std::shared_ptr<T> SharedFrom(T* object) {
  return {object->shared_from_this(), object};
}

template <class T>
std::weak_ptr<T> WeakFrom(T* object) {
  return SharedFrom(object);
}

namespace detail {

/// What a member coroutine holds so that its object's memory outlives it; nothing for other coroutines.
template <class First, class... Rest>
std::shared_ptr<const Object> KeepAlive(const First& first, const Rest&...) {
  if constexpr (std::is_convertible_v<const First*, const Object*>) {
    return static_cast<const Object&>(first).weak_from_this().lock();
  } else {
    return nullptr;
  }
}

}  // namespace detail
}  // namespace pulselane
