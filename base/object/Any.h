#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "base/Traits.h"
#include "base/object/Handle.h"
#include "base/object/Object.h"

namespace pulselane {

template <class T>
const Type& TypeOf();

/// Nothing, or a value of any type together with its run-time `Type`.
///
/// Values are copied in. A `shared_ptr` or a `Handle` stays a reference, and can be taken out as any base or
/// interface of its object. Null pointers and empty optionals are nothing; all kinds of text become `std::string`.
/// Nothing is converted on the way out: an `int` does not come out as a `float`.
class Any {
 public:
  Any() = default;

  template <class T>
  requires(!std::same_as<std::decay_t<T>, Any> && std::is_constructible_v<std::decay_t<T>, T>) Any(T&& value) {
    Store(std::forward<T>(value));
  }

  /// False for nothing, and for the handle of a destroyed entity.
  bool HasValue() const { return box_ || object_ || entity_; }

  /// Throws `NullReferenceError` when there is no value.
  const Type& GetType() const;

  /// The object referred to; null for values and for nothing.
  Object* GetObject() const { return object_ ? object_.get() : entity_.Get(); }

  /// Whether `As<T>` would succeed. Nothing fits pointers, handles and optionals.
  template <class T>
  bool Is() const;

  /// The content as a value, `shared_ptr`, `Handle`, pointer or optional. Throws `InvalidCastError` when it is not a
  /// `T`.
  template <class T>
  T As() const;

  /// The address of the value or object, if it is a `T`.
  template <class T>
  T* Find();
  template <class T>
  const T* Find() const {
    return const_cast<Any*>(this)->Find<T>();
  }

  /// The value or object itself. Throws `NullReferenceError` for nothing and `InvalidCastError` for another type.
  template <class T>
  T& Ref() {
    if (T* found = Find<T>()) return *found;
    ThrowNotA(typeid(T), true);
  }
  template <class T>
  const T& Ref() const {
    return const_cast<Any*>(this)->Ref<T>();
  }

  /// An owner of the memory referred to; null for values and for nothing.
  std::shared_ptr<void> Owner() const;

  /// Numbers in their shortest exact form, "True" and "False", enumerations by name, nothing as the empty text.
  std::string ToString() const;

  /// Values of one type compare by ==, references by identity.
  bool Equals(const Any& other) const;
  template <std::same_as<Any> T>  // a template, so that it does not offer to compare all that converts to Any
  friend bool operator==(const T& left, const T& right) {
    return left.Equals(right);
  }

 private:
  /// What can be done with a boxed value without knowing its type.
  struct Box {
    const std::type_info& Id;
    const Type& (*GetType)();
    void* (*Address)(std::any&);
    bool (*Equals)(const void*, const void*);
    std::string (*ToString)(const void*);  // null when the type has no text of its own
  };

  template <class T>
  void Store(T&& value);
  template <class T>
  void StoreValue(T value);
  template <class T>
  void StoreShared(const std::shared_ptr<T>& pointer);
  void StoreObject(Object* object);
  void* Address() const { return box_->Address(const_cast<std::any&>(value_)); }
  static void* SharedAddress(std::any& value);
  [[noreturn]] void ThrowNotA(const std::type_info& wanted, bool nothingIsNullReference) const;

  const Box* box_ = nullptr;
  std::any value_;  // the value, or a shared_ptr<void> to something that is no Object
  std::shared_ptr<Object> object_;
  Handle<Object> entity_;
};

template <class T>
void Any::Store(T&& value) {
  using V = std::decay_t<T>;
  if constexpr (std::same_as<V, std::nullptr_t> || std::same_as<V, std::nullopt_t>) {
  } else if constexpr (std::same_as<V, const char*> || std::same_as<V, char*>) {
    if (const char* text = value) StoreValue(std::string(text));
  } else if constexpr (std::same_as<V, std::string_view>) {
    StoreValue(std::string(value));
  } else if constexpr (InstanceOf<V, std::optional>) {
    if (value) *this = Any(*std::forward<T>(value));
  } else if constexpr (InstanceOf<V, Handle>) {
    entity_ = value.template As<Object>();
  } else if constexpr (InstanceOf<V, std::shared_ptr>) {
    if (value) StoreShared(std::const_pointer_cast<std::remove_const_t<typename V::element_type>>(value));
  } else if constexpr (std::is_convertible_v<V, const Type*>) {
    if (const Type* type = value) StoreValue(type);
  } else if constexpr (std::is_convertible_v<V, const Object*>) {
    StoreObject(const_cast<Object*>(static_cast<const Object*>(value)));
  } else if constexpr (std::is_convertible_v<V*, Object*>) {
    object_ = std::make_shared<V>(std::forward<T>(value));
  } else {
    StoreValue<V>(std::forward<T>(value));
  }
}

template <class T>
void Any::StoreValue(T value) {
  static constexpr auto kToString = []() -> std::string (*)(const void*) {
    if constexpr (requires(const T& held) { std::string(held.ToString()); }) {
      return [](const void* held) { return std::string(static_cast<const T*>(held)->ToString()); };
    }
    return nullptr;
  }();
  static constexpr Box kBox{typeid(T), &TypeOf<T>,
                            [](std::any& held) { return static_cast<void*>(std::any_cast<T>(&held)); },
                            [](const void* left, const void* right) -> bool {
                              if constexpr (Comparable<T>) {
                                return *static_cast<const T*>(left) == *static_cast<const T*>(right);
                              }
                              return left == right;
                            },
                            kToString};
  value_.emplace<T>(std::move(value));
  box_ = &kBox;
}

template <class T>
void Any::StoreShared(const std::shared_ptr<T>& pointer) {
  if constexpr (std::is_convertible_v<T*, Object*>) {
    object_ = pointer;
  } else {
    if constexpr (std::is_polymorphic_v<T>) object_ = std::dynamic_pointer_cast<Object>(pointer);
    if (object_) return;
    static constexpr Box kBox{typeid(T), &TypeOf<T>, &SharedAddress,
                              [](const void* left, const void* right) { return left == right; }, nullptr};
    value_ = std::shared_ptr<void>(pointer);
    box_ = &kBox;
  }
}

template <class T>
T* Any::Find() {
  if constexpr (std::is_polymorphic_v<T>) {
    if (Object* object = GetObject()) return dynamic_cast<T*>(object);
  }
  return box_ && box_->Id == typeid(T) ? static_cast<T*>(Address()) : nullptr;
}

template <class T>
bool Any::Is() const {
  if constexpr (std::same_as<T, Any>) {
    return true;
  } else if constexpr (std::same_as<T, std::string_view>) {
    return Is<std::string>();
  } else if constexpr (InstanceOf<T, std::optional>) {
    return !HasValue() || Is<typename T::value_type>();
  } else if constexpr (InstanceOf<T, Handle>) {
    return !HasValue() || (Find<Entity>() && Find<std::remove_pointer_t<decltype(T().Get())>>());
  } else if constexpr (InstanceOf<T, std::shared_ptr>) {
    return !HasValue() || (Find<typename T::element_type>() && Owner());
  } else if constexpr (std::is_convertible_v<T, const Object*>) {
    return !HasValue() || Find<std::remove_pointer_t<T>>();
  } else if constexpr (std::is_pointer_v<T>) {
    return !HasValue() || Find<T>();
  } else {
    return Find<T>() != nullptr;
  }
}

template <class T>
T Any::As() const {
  if (!Is<T>()) ThrowNotA(typeid(T), false);
  Any& self = const_cast<Any&>(*this);  // a reference's constness does not extend to what it refers to
  if constexpr (std::same_as<T, Any>) {
    return *this;
  } else if constexpr (std::same_as<T, std::string_view>) {
    return *self.Find<std::string>();
  } else if constexpr (InstanceOf<T, std::optional>) {
    return HasValue() ? T(As<typename T::value_type>()) : T();
  } else if constexpr (InstanceOf<T, Handle>) {
    return Handle<Entity>(self.Find<Entity>()).template As<std::remove_pointer_t<decltype(T().Get())>>();
  } else if constexpr (InstanceOf<T, std::shared_ptr>) {
    return T(Owner(), self.Find<typename T::element_type>());
  } else if constexpr (std::is_convertible_v<T, const Object*>) {
    return self.Find<std::remove_pointer_t<T>>();
  } else if constexpr (std::is_pointer_v<T>) {
    return HasValue() ? *self.Find<T>() : nullptr;
  } else {
    return *self.Find<T>();
  }
}

}  // namespace pulselane

// Boxing a value needs its Type, and describing a Type needs Any.
#include "base/reflection/TypeBuilder.h"
