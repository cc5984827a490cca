#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "hotupdate/interpreter/CallFrame.h"
#include "hotupdate/interpreter/DelegateManager.h"
#include "hotupdate/interpreter/ScriptHeap.h"

namespace pulselane {

class CrossBindingAdaptor;
class ValueTypeBinder;

/// Visits the objects that a compiled container owns, once for each owning pointer. It visits none while something else
/// shares the container's content.
using ContentLister = void (*)(const Object& container, const std::function<void(const Object&)>& visit);

/// One interpreter with its scripts, their types and objects, and all that is registered for them to reach compiled
/// code. Make it with `make_shared`; it belongs to the thread that made it. Its end frees every interpreted object.
class ScriptDomain final : public Object {
 public:
  /// What reflection knows under one name of a compiled type.
  struct Member {
    const FieldInfo* Field = nullptr;
    std::vector<const MethodInfo*> Methods;
  };

  ScriptDomain();
  ScriptDomain(const ScriptDomain&) = delete;
  ScriptDomain& operator=(const ScriptDomain&) = delete;
  ~ScriptDomain() override;

  /// Runs a module's scripts in order, and adds their types to the type registry as the module `name`. After a failure
  /// none of them is listed. Throws `FormatError` or `ScriptError`.
  void LoadModule(const std::string& name, std::string_view module, std::optional<std::string_view> symbols);
  /// In the order of their declaration.
  std::span<const Type* const> LoadedTypes() const { return loadedTypes_; }
  /// Runs a piece of script and gives what it returns.
  Any Evaluate(std::string_view text);
  /// The interpreted calls under way, one a line, the innermost first.
  std::string CallStack() const;
  /// Frees now all that neither side holds.
  void Collect();
  const ScriptHeap& Heap() const { return heap_; }

  /// Gives scripts a name for a type. Those of the type registry's modules need none.
  void Expose(const Type& type, std::string_view name = {});
  /// Of two redirections for a call, one of exactly its arity is taken, and otherwise the later.
  void RegisterRedirections(std::initializer_list<Redirection> redirections);
  void RegisterCrossBindingAdaptor(std::shared_ptr<const CrossBindingAdaptor> adaptor);
  /// A type keeps its first binder.
  void RegisterValueTypeBinder(std::unique_ptr<const ValueTypeBinder> binder);
  /// Lets the collector see through the objects of this class, and so free the cycles that run through them.
  void RegisterContainer(const Type& type, ContentLister lister) { containers_[&type] = lister; }
  DelegateManager& Delegates() { return delegates_; }
  /// Resolves the compiled members of the loaded, exposed and redirected types, so that no first call has to.
  void InitializeBindings();

  /// Null when no adaptor stands for all the compiled bases of the class, and when it has none.
  const CrossBindingAdaptor* AdaptorFor(const ScriptType& type) const;
  const ValueTypeBinder* BinderFor(const Type& type) const;
  ContentLister ContentListerFor(const Type& type) const;

  // For the interpreter's own parts.

  /// Runs `work(lua)` so that a failure of either side leaves as an exception.
  template <class Work>
  void Enter(Work work) {
    Enter([](void* held, lua_State* lua) { (*static_cast<Work*>(held))(lua); }, &work);
  }
  /// Runs a compiled function for a script, which sees its exceptions as errors.
  int Serve(lua_State* lua, int (*function)(lua_State*));
  /// Gives a reference back, at the collector's next pass. Any thread may call it.
  void Release(int reference);
  /// Null when scripts have no compiled type of this name.
  const Type* FindCompiledType(std::string_view name) const;
  const Member& FindMember(const Type& type, std::string_view name);
  auto RedirectionsOf(std::string_view name) const { return redirections_.equal_range(name); }
  void AddLoadedType(const Type& type);

 private:
  using MemberTable = std::map<std::string, Member, std::less<>>;

  void Enter(void (*work)(void*, lua_State*), void* held);
  const MemberTable& MembersOf(const Type& type);
  void LogWarnings();
  void WatchCollector();
  void ReleaseUnheld(lua_State* lua);

  ScriptHeap heap_;
  lua_State* main_;
  lua_State* running_;  // the coroutine whose call is being served
  const std::thread::id thread_ = std::this_thread::get_id();
  bool closing_ = false;
  std::string warning_;  // which arrives in pieces

  std::vector<const Type*> loadedTypes_;
  std::map<std::string, const Type*, std::less<>> exposed_;
  std::map<const Type*, MemberTable> members_;
  std::map<const Type*, ContentLister> containers_;
  std::multimap<std::string_view, Redirection> redirections_;
  std::vector<std::shared_ptr<const CrossBindingAdaptor>> adaptors_;
  std::vector<std::unique_ptr<const ValueTypeBinder>> binders_;
  DelegateManager delegates_;

  std::mutex releasedMutex_;
  std::vector<int> released_;
  std::size_t releaseCount_ = 0;  // of pins and references, to tell when a collection has come to rest
};

}  // namespace pulselane
