#pragma once

#include <memory>
#include <string>

#include "base/Error.h"
#include "base/object/Any.h"

struct lua_State;

namespace pulselane {

class ScriptDomain;

/// A failure that a script did not catch. Its message ends in the script's call stack.
class ScriptError : public Error {
 public:
  explicit ScriptError(const std::string& message, Any raised = {}) : Error(message), Raised(std::move(raised)) {}

  /// What the script gave to `error`: a text, or for example the counterpart of its own error class.
  Any Raised;
};

/// Keeps a script's function or plain table for compiled code. It goes back to scripts as the value itself. Any thread
/// may drop it, also after its domain has gone.
class ScriptValue final : public Object {
 public:
  ScriptValue(lua_State* lua, int index);
  ScriptValue(const ScriptValue&) = delete;
  ScriptValue& operator=(const ScriptValue&) = delete;
  ~ScriptValue() override;

  /// Calls the function. `result` is the type that its result is meant to have, if that is known.
  Any Call(Arguments arguments, const Type* result = nullptr) const;
  /// False, with nothing pushed, for the stack of another domain.
  bool Push(lua_State* lua) const;

  /// Leaves the keeping of the value to the table on top of the stack, and must not be used until it has recalled it.
  /// False when it is lent already, or of another domain.
  bool LendToTable(lua_State* lua) const;
  void RecallFromTable(lua_State* lua) const;

 private:
  bool IsLent(lua_State* lua) const;

  std::weak_ptr<ScriptDomain> domain_;
  int reference_;
};

using ScriptFunction = std::shared_ptr<const ScriptValue>;

}  // namespace pulselane
