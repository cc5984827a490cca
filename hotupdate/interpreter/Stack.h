#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "hotupdate/interpreter/ScriptDomain.h"
#include "hotupdate/interpreter/ValueTypeBinder.h"

/// How values lie on the interpreter's stack. For the files of this folder only, inside `ScriptDomain::Enter` or a
/// `Guarded` function.
namespace pulselane::script {

inline constexpr std::string_view kGetter = "get_";
inline constexpr std::string_view kSetter = "set_";
inline constexpr std::string_view kNew = "new";

/// The tables that the interpreter keeps out of the scripts' sight.
enum class Table {
  TypeOfTable,
  TableOfType,
  LinkOfTable,      // weak keys: an instance's table owns its `ScriptInstance` through this
  TableOfInstance,  // weak values
  PinnedTables,     // of the instances that compiled code may be holding
  BoxOfObject,      // weak values: one box for each object, so that objects can be keys
  BoxMetatable,
  LinkMetatable,
  TypeMetatable,
  InstanceMetatable,
  Count,
};

/// Begins every userdata. One without a binder is a box.
struct Userdata {
  const ValueTypeBinder* Binder = nullptr;
};

/// The userdata of any other compiled value or object.
struct Box : Userdata {
  Any Value;
  ContentLister ListContent = nullptr;  // of a container, whose user value is then the table of its loans
  bool HasLoans = false;
};

/// The userdata of a bound value.
struct Block : Userdata {
  ValueBlock Fields;
};

/// What `of(...)` gives.
struct GenericArguments {
  std::vector<const Type*> Types;
};

/// A named function of a table.
struct Entry {
  const char* Name;
  int (*Function)(lua_State*);
};

// Stack.cpp: values in both directions.

ScriptDomain& DomainOf(lua_State* lua);
template <int (*kFunction)(lua_State*)>
int Guarded(lua_State* lua) {
  return DomainOf(lua).Serve(lua, kFunction);
}

void OpenTables(lua_State* lua);
void PushTable(lua_State* lua, Table table);
/// Pops the table on top into its place.
void KeepTable(lua_State* lua, Table table);
/// Pushes what the table has under the address. False, with nothing pushed, when it has nothing.
bool PushEntry(lua_State* lua, Table table, const void* key);
void SetEntry(lua_State* lua, Table table, const void* key, int index);
/// Pops a value, and files it under the table that is then on top.
void SetUnderTable(lua_State* lua, Table table);
/// A metatable that scripts can neither see nor replace.
void PushMetatable(lua_State* lua, std::initializer_list<Entry> entries);

void Push(lua_State* lua, const Any& value);
void PushText(lua_State* lua, std::string_view text);
void PushPointer(lua_State* lua, const void* pointer);
void PushBox(lua_State* lua, Any value, Table metatable = Table::BoxMetatable);
void PushType(lua_State* lua, const Type& type);
/// Lets the table on top stand for the type.
void LinkType(lua_State* lua, const Type& type);

/// Makes the value a `wanted` where it can be one, and otherwise gives it as what it is.
Any ToAny(lua_State* lua, int index, const Type* wanted = nullptr);
std::string ToText(lua_State* lua, int index);
// These give null, or the empty name, for a value of another kind.
std::string_view ToName(lua_State* lua, int index);
Any* ToBox(lua_State* lua, int index);
Block* ToBlock(lua_State* lua, int index);
const Type* ToType(lua_State* lua, int index);
ScriptInstance* ToInstance(lua_State* lua, int index);

/// Pushes the text as a function. Bytecode is refused.
void Compile(lua_State* lua, std::string_view text, const std::string& chunkName);
/// Calls the function that lies under `pushed` arguments, with `arguments` after those.
Any Call(lua_State* lua, int pushed, Arguments arguments, const Type* result);
std::string CallStack(lua_State* lua);
/// The message handler of protected calls: boxes a `ScriptError` while the stack still stands.
int CaptureFailure(lua_State* lua);

// Lifetime.cpp: what keeps instances and script values from the collector, and for how long.

void OpenLifetime(lua_State* lua);
/// Makes the table on top the instance's.
void LinkInstance(lua_State* lua, const std::shared_ptr<ScriptInstance>& instance);
/// False, with nothing pushed, when the instance has no table in this domain.
bool PushInstance(lua_State* lua, const ScriptInstance& instance);
/// Lets the new box on top take loans, if its object is a registered container.
void PrepareLoans(lua_State* lua);
/// Must come before compiled code gets at a box's object.
void RecallLoans(lua_State* lua, int index);
/// Leaves to the collector what compiled code no longer holds. Gives the number of such things.
std::size_t UnpinUnheld(lua_State* lua);

// Members.cpp: what indexing and calling mean for types, instances and boxes.

void OpenMembers(lua_State* lua);
/// Pushes what the class or an interpreted base has under the name. False, with nothing pushed, when none has.
bool PushClassMember(lua_State* lua, const ScriptType& type, std::string_view name);
[[noreturn]] void ThrowNoMember(const Type& type, std::string_view name);

// ValueTypeBinder.cpp: the same for blocks.

void InstallBinder(lua_State* lua, const ValueTypeBinder& binder);
void PushBlock(lua_State* lua, const ValueTypeBinder& binder, const ValueBlock& fields);
/// The binder of a block or a boxed value, or null.
const ValueTypeBinder* BinderAt(lua_State* lua, int index);
/// Serves the indexing of the value or type at index 1 with the key at index 2. False when there is no such member.
bool PushBinderMember(lua_State* lua, const ValueTypeBinder& binder);
/// With the whole stack as its arguments.
int CallBinderMember(lua_State* lua, const ValueTypeBinder& binder, std::string_view name);

// Language.cpp: the globals that scripts start with.

void OpenLanguage(lua_State* lua);

}  // namespace pulselane::script
