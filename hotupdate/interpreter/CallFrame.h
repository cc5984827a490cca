#pragma once

#include <forward_list>
#include <string>
#include <string_view>
#include <vector>

#include "base/object/Any.h"

struct lua_State;

namespace pulselane {

class ScriptDomain;

/// The argument stack of one call from a script: the instance first, if there is one, then the arguments in order.
/// Those that the script left out are nothing.
class CallFrame {
 public:
  CallFrame(lua_State* lua, int count, std::vector<const Type*> genericArguments = {})
      : lua_(lua), count_(count), genericArguments_(std::move(genericArguments)) {}

  ScriptDomain& Domain() const;
  /// What the script gave as `of(...)`.
  const Type& Generic(int index = 0) const { return *genericArguments_.at(static_cast<std::size_t>(index)); }
  int Count() const { return count_; }

  /// An interpreted instance comes as its counterpart if it has one. Numbers, tables and functions are made into
  /// `wanted` where they can be.
  Any Argument(int index, const Type* wanted = nullptr) const;
  /// As the script's `tostring` shows it.
  std::string Text(int index) const;
  /// Throws `InvalidCastError` for an argument that is no `T`.
  template <class T>
  T As(int index) const {
    return Argument(index, &TypeOf<T>()).template As<T>();
  }
  template <class T>
  T As(int index, T fallback) const {
    return As<std::optional<T>>(index).value_or(std::move(fallback));
  }
  const Type& TypeAt(int index) const { return *Argument(index).Ref<const Type*>(); }
  /// An object that must be there. The frame keeps it for the length of the call.
  template <class T>
  T& Ref(int index) const {
    return referred_.emplace_front(Argument(index)).Ref<T>();
  }

  void Return(Any result) { result_ = std::move(result); }
  const Any& Result() const { return result_; }

 private:
  lua_State* lua_;
  int count_;
  std::vector<const Type*> genericArguments_;
  mutable std::forward_list<Any> referred_;
  Any result_;
};

/// How a script reaches a member. A constructor is the static method "new".
enum class MemberForm { Method, StaticMethod, Property, StaticProperty };

/// A handler that runs in place of a compiled member, or stands for one that reflection cannot describe.
struct Redirection {
  static constexpr int kAnyArity = -1;

  const Type& Owner;
  std::string_view Name;
  void (*Handler)(CallFrame&);
  MemberForm Form = MemberForm::Method;
  /// How many generic arguments it takes. A generic call with another number does nothing.
  int Generics = 0;
  /// The number of arguments, without the instance, of the calls that it serves.
  int Arity = kAnyArity;
};

}  // namespace pulselane
