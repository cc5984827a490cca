#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "hotupdate/interpreter/ScriptInstance.h"

namespace pulselane {

/// What every counterpart has: the interpreted instance that it stands for. Without one it forwards nothing.
///
/// Kept on purpose: every counterpart, not only a component's, can be given its instance and domain, as reflection
/// makes it with no arguments.
class AdaptorInstance {
 public:
  virtual ~AdaptorInstance() = default;

  const std::shared_ptr<ScriptInstance>& Instance() const { return instance_; }
  void SetInstance(std::shared_ptr<ScriptInstance> instance) { instance_ = std::move(instance); }
  /// The domain given, else the instance's; null without either. It is held weakly, as the domain holds the instance.
  std::shared_ptr<ScriptDomain> AppDomain() const {
    if (auto domain = appdomain_.lock()) return domain;
    return instance_ ? instance_->GetType().Domain() : nullptr;
  }
  void SetAppDomain(const std::shared_ptr<ScriptDomain>& domain) { appdomain_ = domain; }

 private:
  std::shared_ptr<ScriptInstance> instance_;
  std::weak_ptr<ScriptDomain> appdomain_;
};

/// Base of a counterpart class. To reflection its objects are of the interpreted class, so the framework keys, wires,
/// finds and clones them as that.
template <std::derived_from<Object> Base>
class Adapted : public Base, public AdaptorInstance {
 public:
  const Type& GetType() const override { return Instance() ? Instance()->GetType() : Base::GetType(); }
  /// Kept on purpose: a class without its own `ToString` gives its full name, as any object's text does here.
  std::string ToString() const override { return Instance() ? Instance()->ToString() : Base::ToString(); }
};

/// Lets interpreted classes derive from a compiled class or implement compiled interfaces, by making the counterpart
/// that compiled code holds in place of each instance.
class CrossBindingAdaptor : public Object {
 public:
  static void Describe(TypeBuilder<CrossBindingAdaptor>&) {}

  /// What it stands for: one class or interface, or several interfaces. Kept on purpose: one question answers both, as
  /// a list.
  virtual std::vector<const Type*> Bases() const = 0;
  virtual const Type& InstanceType() const = 0;
  /// `instance` may be null, and be set later. Kept on purpose: the instance class is made by reflection, which calls
  /// only a parameterless constructor, and is then given the domain and the instance.
  virtual std::shared_ptr<Object> CreateInstance(const std::shared_ptr<ScriptDomain>& domain,
                                                 std::shared_ptr<ScriptInstance> instance) const;
};

/// Runs one member of interpreted classes for a counterpart. All instances share it.
///
/// Kept on purpose: what is running is kept with each instance, not with the hook, so that an override that calls
/// another instance's override reaches that one and not its base. An override is found by name alone, as a script's
/// method has no parameter list, and a plain field of the class or the instance counts as a getter's override.
class MemberHook {
 public:
  constexpr explicit MemberHook(std::string_view name) : name_(name) {}

  /// True when the class has no override, and while the override runs: a call that arrives then is its base call.
  bool ShouldRunBase(const AdaptorInstance& self) const;

 protected:
  Any Run(const AdaptorInstance& self, Arguments arguments, const Type* result) const;

 private:
  std::string_view name_;
};

/// A hook with the member's signature. A missing member gives the result type's default.
template <class Signature>
class Hook;

template <class R, class... P>
class Hook<R(P...)> : public MemberHook {
 public:
  using MemberHook::MemberHook;

  R Invoke(const AdaptorInstance& self, const P&... parameters) const {
    const std::array<Any, sizeof...(P)> arguments{Any(parameters)...};
    if constexpr (std::is_void_v<R>) {
      Run(self, arguments, nullptr);
    } else {
      return detail::UnboxOrDefault<R>(Run(self, arguments, &TypeOf<R>()));
    }
  }
};

/// One interpreted method of one counterpart, looked up on the first call only.
class CachedMethod {
 public:
  /// `alternative` is looked for when the class has no `name`. Gives nothing when it has neither.
  Any Invoke(const AdaptorInstance& self, std::string_view name, Arguments arguments = {},
             std::string_view alternative = {});

 private:
  std::optional<ScriptFunction> method_;
};

}  // namespace pulselane
