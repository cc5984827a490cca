#include "hotupdate/interpreter/ScriptDomain.h"

#include <algorithm>
#include <ranges>

#include <fmt/format.h>
#include <lua.hpp>

#include "base/Debug.h"
#include "base/reflection/TypeRegistry.h"
#include "hotupdate/interpreter/CrossBindingAdaptor.h"
#include "hotupdate/interpreter/ModuleImage.h"
#include "hotupdate/interpreter/Stack.h"

namespace pulselane {
namespace {

// Pinned and finalised objects outlive their use by a pass. With the usual 200 they would let the heap grow for ever.
constexpr int kCollectorPause = 140;

void* Allocate(void* heap, void* block, std::size_t oldSize, std::size_t newSize) {
  return static_cast<ScriptHeap*>(heap)->Resize(block, oldSize, newSize);
}

/// One piece of compiled work on its way through a protected call.
struct ProtectedWork {
  static int Run(lua_State* lua) {
    auto& self = *static_cast<ProtectedWork*>(lua_touserdata(lua, 1));
    try {
      self.Work(self.Held, lua);
    } catch (const std::exception&) {
      self.Failure = std::current_exception();
    }
    return 0;
  }

  void (*Work)(void*, lua_State*);
  void* Held;
  std::exception_ptr Failure;
};

/// The failure that a protected call has left on top of the stack.
std::exception_ptr FailureOnTop(lua_State* lua) {
  const Any* box = script::ToBox(lua, -1);
  if (box && box->Is<std::exception_ptr>()) return box->As<std::exception_ptr>();
  return std::make_exception_ptr(ScriptError(std::string(script::ToName(lua, -1))));
}

/// Without symbols, a script's lines are counted as lines of the module.
void CompileSource(lua_State* lua, const ScriptSource& source, const std::string& module) {
  if (!source.File.empty()) return script::Compile(lua, source.Text, "@" + source.File);
  script::Compile(lua, std::string(source.FirstLine - 1, '\n') + source.Text, "=" + module);
}

/// Those of the compiled class that the type is or stands on. Where two have one name, the later hides the earlier.
std::vector<const FieldInfo*> CompiledFields(const Type* type) {
  while (ScriptType::From(type)) type = type->Base();
  std::vector<const FieldInfo*> fields;
  for (const Type* owner = type; owner; owner = owner->Base()) {
    for (const Type* interface : owner->Interfaces())
      std::ranges::copy(interface->Fields(), std::back_inserter(fields));
  }
  if (type) std::ranges::copy(type->Fields(), std::back_inserter(fields));
  return fields;
}

}  // namespace

ScriptDomain::ScriptDomain() : main_(lua_newstate(Allocate, &heap_)), running_(main_) {
  if (!main_) throw std::bad_alloc();
  *static_cast<ScriptDomain**>(lua_getextraspace(main_)) = this;
  lua_gc(main_, LUA_GCINC, kCollectorPause, 0, 0);
  LogWarnings();
  Enter([this](lua_State* lua) {
    script::OpenTables(lua);
    script::OpenLifetime(lua);
    script::OpenMembers(lua);
    script::OpenLanguage(lua);
    WatchCollector();
  });
}

ScriptDomain::~ScriptDomain() {
  closing_ = true;
  lua_close(main_);
}

void ScriptDomain::LoadModule(const std::string& name, std::string_view module,
                              std::optional<std::string_view> symbols) {
  const auto sources = ModuleImage::Unpack(module, symbols);
  const auto earlier = std::ssize(loadedTypes_);
  try {
    Enter([&](lua_State* lua) {
      // All are compiled before any runs.
      luaL_checkstack(lua, static_cast<int>(sources.size()) + LUA_MINSTACK, "scripts");
      for (const ScriptSource& source : sources | std::views::reverse) CompileSource(lua, source, name);
      for (std::size_t left = sources.size(); left > 0; --left) lua_call(lua, 0, 0);
    });
  } catch (...) {
    loadedTypes_.resize(earlier);
    throw;
  }
  TypeRegistry::Get().Add({.Name = name, .Types = {loadedTypes_.begin() + earlier, loadedTypes_.end()}});
}

Any ScriptDomain::Evaluate(std::string_view text) {
  Any result;
  Enter([&](lua_State* lua) {
    script::Compile(lua, text, "=script");
    result = script::Call(lua, 0, {}, nullptr);
  });
  return result;
}

std::string ScriptDomain::CallStack() const { return script::CallStack(running_); }

// A pass unpins what the pass before has made unheld, so a chain of objects goes link by link.
void ScriptDomain::Collect() {
  Enter([this](lua_State* lua) {
    std::size_t before = 0;
    do {
      before = releaseCount_;
      lua_gc(lua, LUA_GCCOLLECT);
      ReleaseUnheld(lua);
    } while (releaseCount_ != before);
  });
}

// A finaliser has no caller to fail, so its error comes as a warning.
void ScriptDomain::LogWarnings() {
  const lua_WarnFunction onPiece = [](void* domain, const char* piece, int continues) {
    auto& self = *static_cast<ScriptDomain*>(domain);
    if (self.closing_) return;
    self.warning_ += piece;
    if (!continues) Debug::LogWarning(std::exchange(self.warning_, {}));
  };
  lua_setwarnf(main_, onPiece, this);
}

// An object that nothing refers to, whose finaliser asks to be finalised again: it runs once in every pass.
void ScriptDomain::WatchCollector() {
  const lua_CFunction onPass = [](lua_State* lua) {
    ScriptDomain& self = script::DomainOf(lua);
    if (self.closing_) return 0;
    self.ReleaseUnheld(lua);
    lua_getmetatable(lua, 1);
    lua_setmetatable(lua, 1);
    return 0;
  };
  lua_newtable(main_);
  script::PushMetatable(main_, {{"__gc", onPass}});
  lua_setmetatable(main_, -2);
  lua_pop(main_, 1);
}

void ScriptDomain::ReleaseUnheld(lua_State* lua) {
  releaseCount_ += script::UnpinUnheld(lua);
  const std::scoped_lock lock(releasedMutex_);
  for (const int reference : released_) luaL_unref(lua, LUA_REGISTRYINDEX, reference);
  releaseCount_ += released_.size();
  released_.clear();
}

void ScriptDomain::Release(int reference) {
  const std::scoped_lock lock(releasedMutex_);
  released_.push_back(reference);
}

void ScriptDomain::Enter(void (*work)(void*, lua_State*), void* held) {
  if (std::this_thread::get_id() != thread_) throw InvalidOperationError("Scripts run on the main thread only.");
  lua_State* const lua = running_;
  if (!lua_checkstack(lua, 3)) throw ScriptError("stack overflow");

  ProtectedWork call{work, held};
  const int top = lua_gettop(lua);
  lua_pushcfunction(lua, script::CaptureFailure);
  lua_pushcfunction(lua, ProtectedWork::Run);
  lua_pushlightuserdata(lua, &call);
  if (lua_pcall(lua, 1, 0, top + 1) != LUA_OK) call.Failure = FailureOnTop(lua);
  lua_settop(lua, top);
  if (call.Failure) std::rethrow_exception(call.Failure);
}

// The interpreter's own errors unwind as exceptions too. They are no `std::exception`, and must pass.
int ScriptDomain::Serve(lua_State* lua, int (*function)(lua_State*)) {
  struct Restore {
    lua_State*& Running;
    lua_State* Earlier;
    ~Restore() { Running = Earlier; }
  } const restore{running_, std::exchange(running_, lua)};

  try {
    // What a script's finaliser made now would never be finalised.
    if (closing_) throw ObjectDisposedError("ScriptDomain");
    return function(lua);
  } catch (const std::exception& error) {
    lua_settop(lua, 0);
    luaL_where(lua, 1);
    script::PushText(lua, ErrorText(error));
    lua_concat(lua, 2);
  }
  return lua_error(lua);
}

void ScriptDomain::Expose(const Type& type, std::string_view name) {
  exposed_[std::string(name.empty() ? type.Name() : name)] = &type;
}

const Type* ScriptDomain::FindCompiledType(std::string_view name) const {
  if (const auto found = exposed_.find(name); found != exposed_.end()) return found->second;
  const Type* type = TypeRegistry::Get().Find(name);
  return ScriptType::From(type) ? nullptr : type;
}

void ScriptDomain::AddLoadedType(const Type& type) {
  if (std::ranges::find(loadedTypes_, type.FullName(), &Type::FullName) != loadedTypes_.end()) {
    throw ArgumentError(type.FullName() + " is declared twice.");
  }
  loadedTypes_.push_back(&type);
}

const ScriptDomain::Member& ScriptDomain::FindMember(const Type& type, std::string_view name) {
  static const Member none;
  const MemberTable& members = MembersOf(type);
  const auto found = members.find(name);
  return found == members.end() ? none : found->second;
}

const ScriptDomain::MemberTable& ScriptDomain::MembersOf(const Type& type) {
  const auto [entry, isNew] = members_.try_emplace(&type);
  MemberTable& members = entry->second;
  if (!isNew) return members;
  for (const FieldInfo* field : CompiledFields(&type)) members[field->Name].Field = field;
  for (const MethodInfo* method : type.Methods()) {
    if (!ScriptType::From(method->DeclaringType)) members[method->Name].Methods.push_back(method);
  }
  return members;
}

void ScriptDomain::InitializeBindings() {
  for (const Type* type : loadedTypes_) MembersOf(*type);
  for (const Type* type : exposed_ | std::views::values) MembersOf(*type);
  for (const Redirection& redirection : redirections_ | std::views::values) MembersOf(redirection.Owner);
}

ContentLister ScriptDomain::ContentListerFor(const Type& type) const {
  const auto found = containers_.find(&type);
  return found == containers_.end() ? nullptr : found->second;
}

void ScriptDomain::RegisterRedirections(std::initializer_list<Redirection> redirections) {
  for (const Redirection& redirection : redirections) redirections_.emplace(redirection.Name, redirection);
}

void ScriptDomain::RegisterCrossBindingAdaptor(std::shared_ptr<const CrossBindingAdaptor> adaptor) {
  if (!adaptor) throw ArgumentNullError("adaptor");
  adaptors_.push_back(std::move(adaptor));
}

const CrossBindingAdaptor* ScriptDomain::AdaptorFor(const ScriptType& type) const {
  if (type.CompiledBases().empty()) return nullptr;
  const auto found = std::ranges::find_if(adaptors_, [&](const auto& adaptor) {
    return std::ranges::all_of(type.CompiledBases(), [offered = adaptor->Bases()](const Type* base) {
      return std::ranges::find(offered, base) != offered.end();
    });
  });
  return found == adaptors_.end() ? nullptr : found->get();
}

void ScriptDomain::RegisterValueTypeBinder(std::unique_ptr<const ValueTypeBinder> binder) {
  if (BinderFor(binder->ValueType())) return;
  Enter([&](lua_State* lua) { script::InstallBinder(lua, *binder); });
  binders_.push_back(std::move(binder));
}

const ValueTypeBinder* ScriptDomain::BinderFor(const Type& type) const {
  const auto found = std::ranges::find_if(binders_, [&](const auto& binder) { return binder->ValueType() == type; });
  return found == binders_.end() ? nullptr : found->get();
}

}  // namespace pulselane
