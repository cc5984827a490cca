/*
 * Serves script calls with small handlers that read the target, arguments and type arguments from
 * a call frame, call the ordinary compiled object and put the result back in the frame. The two
 * functions at the end enter these handlers in a domain's table. The wrapper named in a row
 * decides what a failure does: it is logged, logged as a stack alone, or, for a bare handler,
 * thrown on to the caller. Rows that share a name are told apart by their form, their count of
 * type arguments and, where given, their count of arguments.
 */
#include "hotupdate/redirections/HotfixRedirectHelper.h"

#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/services/json/JsonMapping.h"
#include "hotupdate/adaptors/FrameworkAdapters.h"
#include "hotupdate/interpreter/ScriptDomain.h"
#include "hotupdate/redirections/BindingLibrary.h"
#include "hotupdate/redirections/ComponentRedirections.h"
#include "hotupdate/redirections/LogRedirections.h"
#include "hotupdate/redirections/ProtocolBuffers.h"
#include "hotupdate/redirections/Statics.h"

// Arguments arrive as their counterparts, and results go back as their interpreted instances, without any handler
// having to see to it.
namespace pulselane::HotfixRedirectHelper {
namespace {

using Handler = void(CallFrame&);

// Shared body of the wrappers. It stops only what derives from `std::exception`; anything else
// passes through. A handler that throws has not reached its `call.Return`, which is why the script
// is left without a result.
void RunLogged(Handler& handler, CallFrame& call, bool nameFailure) {
  try {
    handler(call);
  } catch (const std::exception& failure) {
    // Taken inside the catch, while the failed call is still the current one, so the stack ends at
    // the script line that made it.
    const std::string stack = call.Domain().CallStack();
    nameFailure ? Log::Error(failure, stack) : Log::Error(stack);
  }
}

/// The handler's failure is logged with the interpreted call stack, and the script gets no result.
template <Handler& kHandler>
void Logged(CallFrame& call) {
  RunLogged(kHandler, call, true);
}

/// The same, with the call stack alone.
template <Handler& kHandler>
void StackLogged(CallFrame& call) {
  RunLogged(kHandler, call, false);
}

/// Like `Logged`, but a missing target is the script's own error.
template <Handler& kHandler>
void OnTarget(CallFrame& call) {
  // This check stands outside `Logged` so that the error reaches the script. Moved into the
  // handler, it would be caught and merely logged.
  if (!call.Argument(0).HasValue()) throw NullReferenceError("The scene object is missing.");
  Logged<kHandler>(call);
}

void GetComponent_1(CallFrame& call) {
  // A wrong argument is thrown to the script, as this runs before `Logged`; a failure in the
  // lookup itself is logged. The row is open to calls of other shapes, so both types are tested
  // first.
  if (!call.Argument(0).Is<Handle<SceneObject>>() || !call.Argument(1).Is<std::string>()) {
    throw InvalidCastError("GetComponent takes a scene object and a name, or else of(Type).");
  }
  Logged<ComponentRedirections::GetComponentByName>(call);
}

void UIOpenAsync(CallFrame& call) {
  call.Return(UIManager::Ins().OpenAsync(call.Generic(), call.As<std::shared_ptr<ViewModel>>(1)));
}

void UIClose(CallFrame& call) { UIManager::Ins().Close(call.Generic()); }

void UIGet(CallFrame& call) { call.Return(UIManager::Ins().Get(call.Generic())); }

// Here the type is an ordinary argument, not a type argument. It is at 1 because 0 is the target,
// which goes unused: the manager is taken from `Ins()`.
void UIGet2(CallFrame& call) { call.Return(UIManager::Ins().Get(call.TypeAt(1))); }

void UIAddSubview(CallFrame& call) {
  const Any given = call.Argument(1);
  // `Find` is asked first so that a missing argument, or one that is no view model, gives a null
  // view model and not a failed cast. The subview is added either way.
  const auto viewModel = given.Find<ViewModel>() ? given.As<std::shared_ptr<ViewModel>>() : nullptr;
  call.Return(call.Ref<View>(0).AddSubView(call.Generic(), viewModel));
}

void BindViewList(CallFrame& call) {
  // Of the two type arguments only the second is passed on; the list comes as a `ScriptModelList`,
  // whatever the first one says.
  call.Ref<UIBindFactory>(0).BindViewList(call.Ref<ScriptModelList>(1), Handle(&call.Ref<Transform>(2)),
                                          call.Generic(1));
}

void BindIpairs(CallFrame& call) {
  call.Ref<UIBindFactory>(0).BindIpairs(call.Ref<ScriptModelList>(1), &call.Ref<Transform>(2), call.As<std::string>(3),
                                        call.Generic(1));
}

// The key of each form that gives no name. Set, Get, Contains and Remove must agree on it, or a
// value stored by type would not be found by type.
const std::string& KeyOfType(const CallFrame& call) { return call.Generic().Name(); }

void ContextContains(CallFrame& call) {
  call.Return(call.Ref<Context>(0).Contains(KeyOfType(call), call.As<bool>(1, true)));
}

/// Takes (name, cascade), where the flag may be left out.
void ContextGet2(CallFrame& call) {
  call.Return(call.Ref<Context>(0).Get(call.As<std::string>(1), call.As<bool>(2, true)));
}

/// Takes (cascade), where the flag may be left out. Kept on purpose: a script that gives a name alone means the named
/// form, which it reaches here as it has no flag, rather than failing on a name taken for the flag.
void ContextGet1(CallFrame& call) {
  if (call.Argument(1).Is<std::string>()) return ContextGet2(call);
  call.Return(call.Ref<Context>(0).Get(KeyOfType(call), call.As<bool>(1, true)));
}

// The type argument serves twice: its name is the key, and it goes along when the value is read.
void ContextSet1(CallFrame& call) { call.Ref<Context>(0).Set(KeyOfType(call), call.Argument(1, &call.Generic())); }

void ContextRemove0(CallFrame& call) { call.Return(call.Ref<Context>(0).Remove(KeyOfType(call))); }

void ContextRemove1(CallFrame& call) { call.Return(call.Ref<Context>(0).Remove(call.As<std::string>(1))); }

void ContextGetContext(CallFrame& call) { call.Return(Context::GetContext(KeyOfType(call))); }

void ContextRemoveContext(CallFrame& call) { Context::RemoveContext(KeyOfType(call)); }

// Static, so there is no target and the type is argument 0. Both Deserialize forms are registered
// without a wrapper, so the `FormatError` for bad bytes reaches the script.
void Deserialize_1(CallFrame& call) {
  call.Return(ProtocolBuffers::Deserialize(call.TypeAt(0), call.As<std::string>(1)));
}

void Deserialize_2(CallFrame& call) {
  call.Return(ProtocolBuffers::Deserialize(call.Generic(), call.As<std::string>(0)));
}

void ToDiagnosticString(CallFrame& call) {
  call.Return(ProtocolBuffers::ToDiagnosticString(ScriptInstance::Require(call.Argument(0))));
}

void BeginNavTo(CallFrame& call) { DomainManager::Ins().BeginNavTo(call.As<int>(1), call.Argument(2)); }

void GetDomain(CallFrame& call) {
  const Any domain = DomainManager::Ins().GetDomain(call.As<int>(1));
  // The manager holds the compiled adapter around a script's domain. The script expects its own
  // object, so the instance inside the adapter is returned.
  call.Return(domain.Ref<IDomainAdapter::Adapter>().Instance());
}

void JsonToObject(CallFrame& call) { call.Return(ToObject(Json::Parse(call.As<std::string>(0)), call.Generic())); }

void ObjectToJson(CallFrame& call) { call.Return(JsonMapper::ToJson(call.Argument(0)).Write()); }

}  // namespace

void RegisterMethodRedirection(ScriptDomain& domain) {
  using enum MemberForm;
  using ComponentRedirections::AddComponent, ComponentRedirections::GetComponent;
  const Type& ui = TypeOf<UIManager>();
  const Type& binds = TypeOf<UIBindFactory>();
  const Type& context = TypeOf<Context>();
  const Type& serializer = TypeOf<statics::MessageSerializer>();

  // These have the same names as the plain log functions that a new domain starts with, and so
  // take their place.
  LogRedirections::RegisterWithCallStack(domain);
  // A row without an argument count takes what no exact row claims: `Get` with one type argument
  // and two arguments goes to `ContextGet2`, while none or one goes to `ContextGet1`.
  domain.RegisterRedirections({
      {ui, "OpenAsync", Logged<UIOpenAsync>, Method, 1},
      {ui, "Close", Logged<UIClose>, Method, 1},
      {ui, "Get", Logged<UIGet>, Method, 1},
      {ui, "Get", Logged<UIGet2>},
      {binds, "BindViewList", Logged<BindViewList>, Method, 2},
      {binds, "BindIpairs", Logged<BindIpairs>, Method, 2},
      {TypeOf<View>(), "AddSubView", Logged<UIAddSubview>, Method, 1},

      {context, "Contains", Logged<ContextContains>, Method, 1},
      {context, "Get", Logged<ContextGet1>, Method, 1},
      {context, "Get", Logged<ContextGet2>, Method, 1, 2},
      {context, "Set", Logged<ContextSet1>, Method, 1, 1},
      {context, "Remove", Logged<ContextRemove0>, Method, 1, 0},
      {context, "Remove", Logged<ContextRemove1>, Method, 1, 1},
      {context, "GetContext", Logged<ContextGetContext>, StaticMethod, 1, 0},
      {context, "RemoveContext", Logged<ContextRemoveContext>, StaticMethod, 1},

      {TypeOf<SceneObject>(), "AddComponent", OnTarget<AddComponent>, Method, 1},
      {TypeOf<SceneObject>(), "GetComponent", OnTarget<GetComponent>, Method, 1},
      {TypeOf<SceneObject>(), "GetComponent", GetComponent_1},
      {TypeOf<Component>(), "GetComponent", OnTarget<GetComponent>, Method, 1},
      {TypeOf<Component>(), "GetComponent", GetComponent_1},
      {TypeOf<statics::GameObjectExtension>(), "GetOrAddComponent", OnTarget<ComponentRedirections::GetOrAddComponent>,
       StaticMethod, 1},

      {serializer, "Deserialize", Deserialize_1, StaticMethod},
      {serializer, "Deserialize", Deserialize_2, StaticMethod, 1},
      {TypeOf<statics::JsonFormatter>(), "ToDiagnosticString", ToDiagnosticString, StaticMethod},

      {TypeOf<DomainManager>(), "BeginNavTo", StackLogged<BeginNavTo>},
      {TypeOf<DomainManager>(), "GetDomain", StackLogged<GetDomain>},
  });
}

void RegisterJsonRedirection(ScriptDomain& domain) {
  const Type& mapper = TypeOf<statics::JsonMapper>();
  // Both go in without a wrapper, so an exception from parsing or mapping reaches the script.
  domain.RegisterRedirections({
      {mapper, "ToObject", JsonToObject, MemberForm::StaticMethod, 1},
      {mapper, "ToJson", ObjectToJson, MemberForm::StaticMethod},
  });
}

}  // namespace pulselane::HotfixRedirectHelper
