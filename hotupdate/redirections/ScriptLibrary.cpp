/*
 * Builds a new script domain and fills it with names and handlers for engine and framework types.
 * One function per subject enters its rows, and `NewDomain` runs them in turn on the same domain.
 * Rows use the templates of `handlers` where a call can be passed straight on, and a function or
 * lambda where arguments need shaping. Members find their target at argument 0 and their own
 * arguments from 1; static ones start at 0.
 */
#include "hotupdate/redirections/ScriptLibrary.h"

#include "engine/host/Clock.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/Runtime/UI/views/UIManager.h"
#include "framework/core/StartAttributes.h"
#include "hotupdate/adaptors/FrameworkAdapters.h"
#include "hotupdate/adaptors/LanguageAdapters.h"
#include "hotupdate/binders/Delegates.h"
#include "hotupdate/interpreter/ScriptDomain.h"
#include "hotupdate/redirections/BindingLibrary.h"
#include "hotupdate/redirections/Handlers.h"
#include "hotupdate/redirections/LogRedirections.h"
#include "hotupdate/redirections/ProtocolBuffers.h"
#include "hotupdate/redirections/Statics.h"

namespace pulselane::ScriptLibrary {
namespace {

using enum MemberForm;
using namespace handlers;

// `Action` is the type the script's function is read as. It is separate from `Values` because an
// `Event<Any>` takes a `WorkCallback`. The returned `Listening` is the script's means to end the
// listener; dropping it leaves the listener in place.
template <class Action, class... Values>
void AddListener(CallFrame& call) {
  call.Return(std::make_shared<Listening>(call.Ref<Event<Values...>>(0).Add(call.As<Action>(1))));
}

void NameTypes(ScriptDomain& domain) {
  for (const Type* type : {&TypeOf<UIAttribute>(),
                           &TypeOf<TransformPath>(),
                           &TypeOf<MessageField>(),
                           &TypeOf<HotfixInitAttribute>(),
                           &TypeOf<UILevel>(),
                           &TypeOf<Clock>(),
                           &TypeOf<WaitForSeconds>(),
                           &TypeOf<WaitUntil>(),
                           &TypeOf<Error>(),
                           &TypeOf<Routine>(),
                           &TypeOf<IEnumerator>(),
                           &TypeOf<IObjectEnumerator>(),
                           &TypeOf<IDisposableEnumerator>(),
                           &TypeOf<IEnumerable>(),
                           &TypeOf<IEquatableInstance>(),
                           &TypeOf<IAsyncStateMachine>(),
                           &TypeOf<statics::GameObjectExtension>(),
                           &TypeOf<statics::JsonFormatter>(),
                           &TypeOf<statics::JsonMapper>(),
                           &TypeOf<statics::MessageSerializer>()}) {
    domain.Expose(*type);
  }
  // Constructors are static functions named "new". The second `MessageField` row is bound to two
  // arguments, so a mark with a number alone goes to the first, which leaves the encoding empty
  // and thereby the field type's plain one.
  domain.RegisterRedirections({
      {TypeOf<UIAttribute>(), "new", Make<UIAttribute, std::string>, StaticMethod},
      {TypeOf<TransformPath>(), "new", Make<TransformPath, std::string>, StaticMethod, 0, 1},
      {TypeOf<MessageField>(), "new", Make<MessageField, int>, StaticMethod},
      {TypeOf<MessageField>(), "new", Make<MessageField, int, std::string>, StaticMethod, 0, 2},
  });
}

// Static for scripts, so the routine itself is argument 0.
void StartRoutine(CallFrame& call) { call.Return(RoutineRunner::Get().Start(call.As<Routine>(0))); }

void OnResult(CallFrame& call) {
  call.Ref<AsyncResult<>>(0).Callbackable().OnCallback(
      [callback = call.As<WorkCallback>(1)](AsyncResult<>& done) { callback(&done); });
}

// `Text` lets a script fail a result with a value that is not a string.
void FailResult(CallFrame& call) { call.Ref<AsyncResult<>>(0).SetException(call.Text(1)); }

void OnProgress(CallFrame& call) {
  // No lambda is needed here, unlike in `OnResult`: the progress is an `Any` already, which is
  // what a `WorkCallback` takes.
  call.Ref<ProgressResult<Any>>(0).Callbackable().OnProgressCallback(call.As<WorkCallback>(1));
}

void AddTimeAndResults(ScriptDomain& domain) {
  using Result = AsyncResult<>;
  using AnyProgress = ProgressResult<Any>;
  const Type& result = TypeOf<Result>();
  // The progress rows cover `ProgressResult<Any>` alone; one with another value type is a
  // different type and would need rows of its own.
  domain.RegisterRedirections({
      {TypeOf<Clock>(), "DeltaTime", [](CallFrame& call) { call.Return(Clock::DeltaTime()); }, StaticProperty},
      {TypeOf<Clock>(), "GameTime", [](CallFrame& call) { call.Return(Clock::GameTime()); }, StaticProperty},
      {TypeOf<WaitForSeconds>(), "new", Make<WaitForSeconds, float>, StaticMethod},
      {TypeOf<WaitUntil>(), "new", Make<WaitUntil, std::function<bool()>>, StaticMethod},
      {TypeOf<Routine>(), "Start", StartRoutine, StaticMethod},
      {TypeOf<RunningRoutine>(), "Stop", CallMember<RunningRoutine, &RunningRoutine::Stop>},

      {result, "IsDone", CallMember<Result, &Result::IsDone>, Property},
      {result, "Result", CallMember<Result, &Result::Result>, Property},
      {result, "Exception",
       [](CallFrame& call) {
         // Without a failure nothing is returned, so a script can test the property to learn
         // whether the work failed.
         if (const auto failure = call.Ref<Result>(0).Exception()) call.Return(ErrorText(failure));
       },
       Property},
      {result, "OnCallback", OnResult},
      {result, "SetResult", CallMember<Result, &Result::SetResult, Any>},
      {result, "SetException", FailResult},
      {TypeOf<AnyProgress>(), "Progress", CallMember<AnyProgress, &AnyProgress::Progress>, Property},
      {TypeOf<AnyProgress>(), "UpdateProgress", CallMember<AnyProgress, &AnyProgress::UpdateProgress, Any>},
      {TypeOf<AnyProgress>(), "OnProgressCallback", OnProgress},
  });
}

void AddEvents(ScriptDomain& domain) {
  // An event is a member of its control, so `PartOf` hands it out sharing the control's ownership:
  // a script may keep the event without its memory going away. Each value type makes a separate
  // `Event` type with its own Add row. A control whose event carries a new value type therefore
  // needs two rows, one for the property and one for Add.
  domain.RegisterRedirections({
      {TypeOf<Button>(), "OnClick", PartOf<Button, &Button::OnClick>, Property},
      {TypeOf<Toggle>(), "OnValueChanged", PartOf<Toggle, &Toggle::OnValueChanged>, Property},
      {TypeOf<Slider>(), "OnValueChanged", PartOf<Slider, &Slider::OnValueChanged>, Property},
      {TypeOf<Dropdown>(), "OnValueChanged", PartOf<Dropdown, &Dropdown::OnValueChanged>, Property},
      {TypeOf<TextInput>(), "OnValueChanged", PartOf<TextInput, &TextInput::OnValueChanged>, Property},
      {TypeOf<TextInput>(), "OnEndEdit", PartOf<TextInput, &TextInput::OnEndEdit>, Property},

      {TypeOf<Event<>>(), "Add", AddListener<EventAction<>>},
      {TypeOf<Event<bool>>(), "Add", AddListener<EventAction<bool>, bool>},
      {TypeOf<Event<float>>(), "Add", AddListener<EventAction<float>, float>},
      {TypeOf<Event<int>>(), "Add", AddListener<EventAction<int>, int>},
      {TypeOf<Event<std::string>>(), "Add", AddListener<EventAction<std::string>, std::string>},
      {TypeOf<Event<Any>>(), "Add", AddListener<WorkCallback, Any>},
      {TypeOf<Event<Any>>(), "Invoke", CallMember<Event<Any>, &Event<Any>::Invoke, Any>},
      {TypeOf<Listening>(), "Reset", [](CallFrame& call) { call.Ref<Listening>(0).Held.Reset(); }},
  });
}

void AddViewsAndContexts(ScriptDomain& domain) {
  const Type& view = TypeOf<View>();
  // The life-cycle rows are listed under `View` but read their target as a `ScriptedView`, so that
  // is what they must be called on. The two `Context` rows take exactly a name and no type
  // argument. They leave the second C++ argument out, so the compiled default applies:
  // `Contains("hp")` in a script is the same call in C++.
  domain.RegisterRedirections({
      {view, "Binding", PartOf<View, &View::Binding>, Property},
      {view, "Start", CallMember<ScriptedView, &ScriptedView::Start>},
      {view, "Update", CallMember<ScriptedView, &ScriptedView::Update>},
      {view, "OnShow", CallMember<ScriptedView, &ScriptedView::OnShow>},
      {view, "OnHide", CallMember<ScriptedView, &ScriptedView::OnHide>},
      // Reflection knows no default arguments.
      {TypeOf<Context>(), "Contains",
       [](CallFrame& call) { call.Return(call.Ref<Context>(0).Contains(call.As<std::string>(1))); }, Method, 0, 1},
      {TypeOf<Context>(), "Get",
       [](CallFrame& call) { call.Return(call.Ref<Context>(0).Get(call.As<std::string>(1))); }, Method, 0, 1},
  });
}

}  // namespace

std::shared_ptr<ScriptDomain> NewDomain() {
  const auto domain = std::make_shared<ScriptDomain>();
  // The steps must share one signature, as the list deduces a single function pointer type. The
  // plain log goes in here so that scripts can log from the start; `RegisterWithCallStack` can
  // replace it later.
  for (const auto add : {NameTypes, LogRedirections::RegisterPlain, AddTimeAndResults, AddEvents,
                         BindingLibrary::Register, AddViewsAndContexts}) {
    add(*domain);
  }
  return domain;
}

}  // namespace pulselane::ScriptLibrary
