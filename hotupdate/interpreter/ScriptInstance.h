#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hotupdate/interpreter/ScriptType.h"
#include "hotupdate/interpreter/ScriptValue.h"

namespace pulselane {

/// An object of an interpreted class, as compiled code sees it.
///
/// To scripts it is a table. The table owns this object, and this object owns the counterpart. While compiled code
/// holds either of the two, the domain pins the table; the collector's passes take the pin away once it no longer does.
/// When the table is collected, or the domain ends, the counterpart is let go and every call here does nothing.
///
/// Members are named as in scripts: "OnShow", "get_Name", "set_Name". An accessor that the class does not define reads
/// or writes the plain field.
class ScriptInstance final : public Object {
 public:
  /// While it lives, the instance's member of this name counts as running.
  class RunningMark {
   public:
    RunningMark(ScriptInstance& instance, std::string_view member) : instance_(SharedFrom(&instance)) {
      instance_->running_.push_back(member);
    }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;
    ~RunningMark() { instance_->running_.pop_back(); }

   private:
    std::shared_ptr<ScriptInstance> instance_;
  };

  static constexpr std::string_view kConstructor = "init";

  /// For `ScriptType`, which also makes the table.
  explicit ScriptInstance(const ScriptType& type) : type_(type) {}

  /// The instance that a value is, or is the counterpart of; null for anything else.
  static std::shared_ptr<ScriptInstance> Of(const Any& value);
  /// The same, but throws `NullReferenceError` for nothing and `InvalidCastError` for anything else.
  static std::shared_ptr<ScriptInstance> Require(const Any& value);

  const ScriptType& GetType() const override { return type_; }
  /// What the class's own `ToString` gives, else its full name.
  std::string ToString() const override;

  /// The adaptor instance that compiled code holds in its place; null for a class without compiled bases.
  const std::shared_ptr<Object>& Counterpart() const { return counterpart_; }
  void SetCounterpart(std::shared_ptr<Object> counterpart) { counterpart_ = std::move(counterpart); }
  /// How many owning pointers compiled code has to this object and its counterpart.
  long CompiledOwnerCount() const;

  /// Whether the class has the method or, for a getter, the field has a value.
  bool Defines(std::string_view member) const;
  bool IsRunning(std::string_view member) const;
  /// Null when the class has no such method.
  ScriptFunction FindMethod(std::string_view name) const;

  /// Gives nothing when there is no such member. `result` is the type that the result is meant to have.
  Any Invoke(std::string_view member, Arguments arguments = {}, const Type* result = nullptr) const;
  Any Invoke(const ScriptValue& method, Arguments arguments = {}, const Type* result = nullptr) const;
  void Construct(Arguments arguments = {}) const { Invoke(kConstructor, arguments); }

 private:
  /// Runs `work` with the table on top of the stack, if there still is one.
  template <class Work>
  void WithTable(Work work) const;

  const ScriptType& type_;
  std::shared_ptr<Object> counterpart_;
  std::vector<std::string_view> running_;
};

}  // namespace pulselane
