#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "base/object/Any.h"

struct lua_State;

namespace pulselane {

class ScriptDomain;
class ValueTypeBinder;

/// The fields of a bound value as they lie in the interpreter's memory: x, y, z and w, as far as it has them.
using ValueBlock = std::array<float, 4>;

template <class T>
T ReadBlock(const ValueBlock& block) {
  T value;
  value.x = block[0];
  value.y = block[1];
  if constexpr (T::length() > 2) value.z = block[2];
  if constexpr (T::length() > 3) value.w = block[3];
  return value;
}

template <class T>
ValueBlock WriteBlock(const T& value) {
  ValueBlock block{value.x, value.y};
  if constexpr (T::length() > 2) block[2] = value.z;
  if constexpr (T::length() > 3) block[3] = value.w;
  return block;
}

/// The argument stack as a binder's members see it: numbers and blocks, read and written in place.
class ValueStack {
 public:
  /// `first` is the interpreter's index of slot 0.
  ValueStack(lua_State* lua, int first) : lua_(lua), first_(first) {}

  int Count() const;
  template <class T>
  bool Holds(int slot) const {
    return std::same_as<T, float> ? IsNumber(slot) : HoldsValue(slot, TypeOf<T>());
  }

  /// Takes a boxed value as well. Throws `NullReferenceError` for nothing and `InvalidCastError` for another type.
  template <class T>
  T Parse(int slot) const {
    if constexpr (std::same_as<T, float>) {
      return Number(slot);
    } else {
      const ValueBlock* block = FindBlock(slot, TypeOf<T>());
      return block ? ReadBlock<T>(*block) : Boxed(slot).Ref<T>();
    }
  }

  void Push(float number);
  void Push(bool flag);
  /// A new block of the binder's type.
  void PushBlock(const ValueTypeBinder& binder, const ValueBlock& block);
  void PushBoxed(Any value);

 private:
  bool IsNumber(int slot) const;
  bool HoldsValue(int slot, const Type& type) const;
  float Number(int slot) const;
  const ValueBlock* FindBlock(int slot, const Type& type) const;
  Any Boxed(int slot) const;

  lua_State* lua_;
  int first_;
};

/// One function, property, constructor ("new") or operator ("__add") of a bound type.
struct BinderMember {
  /// The member of the binder `B` that computes `kFunction`, whose parameters and result are numbers and bound values.
  /// A bound result goes through `B`'s `Push` for its type.
  template <class B, auto kFunction>
  static constexpr BinderMember Function(std::string_view name) {
    return []<class R, class... P>(std::string_view memberName, R (*)(P...)) {
      return Of<B, kFunction, R, P...>(memberName, std::index_sequence_for<P...>());
    }(name, kFunction);
  }
  /// A property of a value when `kFunction` takes one, else of the type.
  template <class B, auto kFunction>
  static constexpr BinderMember Property(std::string_view name) {
    BinderMember member = Function<B, kFunction>(name);
    member.IsProperty = true;
    return member;
  }

  std::string_view Name;
  bool (*Fits)(const ValueStack&);
  void (*Run)(const ValueTypeBinder& binder, ValueStack&);
  bool IsProperty = false;

 private:
  template <class B, auto kFunction, class R, class... P, std::size_t... I>
  static constexpr BinderMember Of(std::string_view name, std::index_sequence<I...>) {
    return {name, [](const ValueStack& stack) { return stack.Count() == sizeof...(P) && (stack.Holds<P>(I) && ...); },
            [](const ValueTypeBinder& binder, ValueStack& stack) {
              const R result = kFunction(stack.Parse<P>(I)...);
              if constexpr (std::same_as<R, float> || std::same_as<R, bool>) {
                stack.Push(result);
              } else {
                static_cast<const B&>(binder).Push(stack, result);
              }
            }};
  }
};

/// Keeps the values of one small compiled type as blocks in the interpreter's memory, and takes over their arithmetic,
/// so that scripts compute with them without boxing.
class ValueTypeBinder {
 public:
  virtual ~ValueTypeBinder() = default;

  const Type& ValueType() const { return type_; }
  /// The domain that it is registered with.
  const ScriptDomain& Domain() const { return domain_; }
  int FieldCount() const { return fieldCount_; }
  virtual Any Read(const ValueBlock& block) const = 0;
  virtual ValueBlock Write(const Any& value) const = 0;
  /// Overloads stand next to each other, and the first that fits the arguments runs.
  virtual std::span<const BinderMember> Members() const = 0;

 protected:
  ValueTypeBinder(const Type& type, int fieldCount, const ScriptDomain& domain)
      : type_(type), fieldCount_(fieldCount), domain_(domain) {}

 private:
  const Type& type_;
  int fieldCount_;
  const ScriptDomain& domain_;
};

/// Base of the binder of the vector-like type `T`.
template <class T>
class BinderOf : public ValueTypeBinder {
 public:
  explicit BinderOf(const ScriptDomain& domain) : ValueTypeBinder(TypeOf<T>(), T::length(), domain) {}

  Any Read(const ValueBlock& block) const final { return ReadBlock<T>(block); }
  ValueBlock Write(const Any& value) const final { return WriteBlock(value.Ref<T>()); }
};

}  // namespace pulselane
