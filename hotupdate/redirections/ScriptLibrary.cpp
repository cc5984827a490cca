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
#include "hotupdate/redirections/LogRedirections.h"
#include "hotupdate/redirections/ProtocolBuffers.h"
#include "hotupdate/redirections/Statics.h"

namespace pulselane::ScriptLibrary {
namespace {

using enum MemberForm;
using ScriptModel = std::shared_ptr<ScriptedViewModel>;

/// What scripts know as `ObservableProperty`. Reflection cannot describe the property itself: as anything converts to
/// its value, whether it can be copied has no answer.
struct ScriptProperty : Object {
  static void Describe(TypeBuilder<ScriptProperty>& type) {
    type.Named("ObservableProperty")
        .Property(
            "Value", [](ScriptProperty& self) { return self.Held.Value(); },
            [](ScriptProperty& self, const Any& value) { self.Held.SetValue(value); });
  }
  ScriptProperty() = default;
  ScriptProperty(const ScriptProperty&) = delete;

  ObservableProperty<Any> Held;
};

/// A script's listener. It ends when it is reset, not at the collector's whim when the script drops it.
struct Listening : Object {
  explicit Listening(Subscription subscription) : Held(std::move(subscription)) {}
  ~Listening() override { Held.Detach(); }

  Subscription Held;
};

/// The handler that calls a member function with the arguments `P...`.
template <class T, auto kMember, class... P>
void CallMember(CallFrame& call) {
  [&]<int... I>(std::integer_sequence<int, I...>) {
    const auto run = [&] { return std::invoke(kMember, call.Ref<T>(0), call.As<P>(I + 1)...); };
    if constexpr (std::is_void_v<decltype(run())>) {
      run();
    } else {
      call.Return(run());
    }
  }
  (std::make_integer_sequence<int, sizeof...(P)>());
}

/// The handler that makes a `T` of the arguments `P...`.
template <class T, class... P>
void Make(CallFrame& call) {
  [&]<int... I>(std::integer_sequence<int, I...>) { call.Return(std::make_shared<T>(call.As<P>(I)...)); }
  (std::make_integer_sequence<int, sizeof...(P)>());
}

/// The getter of a member that has an identity. What it gives keeps its object's memory.
template <class T, auto kMember>
void PartOf(CallFrame& call) {
  const Any whole = call.Argument(0);
  auto& part = call.Ref<T>(0).*kMember;
  call.Return(std::shared_ptr<std::remove_reference_t<decltype(part)>>(whole.Owner(), &part));
}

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
                           &TypeOf<ScriptProperty>(),
                           &TypeOf<ScriptModelList>(),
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
  domain.Expose(TypeOf<Routine>());
  domain.RegisterRedirections({
      {TypeOf<UIAttribute>(), "new", Make<UIAttribute, std::string>, StaticMethod},
      {TypeOf<TransformPath>(), "new", Make<TransformPath, std::string>, StaticMethod, 0, 1},
      {TypeOf<MessageField>(), "new", Make<MessageField, int>, StaticMethod},
      {TypeOf<MessageField>(), "new", Make<MessageField, int, std::string>, StaticMethod, 0, 2},
  });
}

void StartRoutine(CallFrame& call) { call.Return(RoutineRunner::Get().Start(call.As<Routine>(0))); }

void OnResult(CallFrame& call) {
  call.Ref<AsyncResult<>>(0).Callbackable().OnCallback(
      [callback = call.As<WorkCallback>(1)](AsyncResult<>& done) { callback(&done); });
}

void FailResult(CallFrame& call) { call.Ref<AsyncResult<>>(0).SetException(call.Text(1)); }

void OnProgress(CallFrame& call) {
  call.Ref<ProgressResult<Any>>(0).Callbackable().OnProgressCallback(call.As<WorkCallback>(1));
}

void AddTimeAndResults(ScriptDomain& domain) {
  using Result = AsyncResult<>;
  using AnyProgress = ProgressResult<Any>;
  const Type& result = TypeOf<Result>();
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

void NewProperty(CallFrame& call) {
  const auto property = std::make_shared<ScriptProperty>();
  property->Held.SetValue(call.Argument(0));
  call.Return(property);
}

void ListenToProperty(CallFrame& call) {
  call.Return(std::make_shared<Listening>(call.Ref<ScriptProperty>(0).Held.AddListener(call.As<WorkCallback>(1))));
}

void AddObservables(ScriptDomain& domain) {
  using List = ScriptModelList;
  const Type& list = TypeOf<List>();
  domain.RegisterRedirections({
      {TypeOf<ScriptProperty>(), "new", NewProperty, StaticMethod},
      {TypeOf<ScriptProperty>(), "AddListener", ListenToProperty},
      {list, "Count", CallMember<List, &List::Count>, Property},
      {list, "Get", CallMember<List, &List::operator[], int>},
      {list, "IndexOf", CallMember<List, &List::IndexOf, ScriptModel>},
      {list, "Add", CallMember<List, &List::Add, ScriptModel>},
      {list, "Insert", CallMember<List, &List::Insert, int, ScriptModel>},
      {list, "Set", CallMember<List, &List::Set, int, ScriptModel>},
      {list, "Remove", CallMember<List, &List::Remove, ScriptModel>},
      {list, "RemoveAt", CallMember<List, &List::RemoveAt, int>},
      {list, "Clear", CallMember<List, &List::Clear>},
  });
}

/// (component, property), with a convertor or without.
void BindProperty(CallFrame& call) {
  auto& binds = call.Ref<UIBindFactory>(0);
  const Handle<Component> component = &call.Ref<Component>(1);
  if (call.Count() < 4) return binds.Bind(component, call.Ref<ScriptProperty>(2).Held);
  binds.Bind(component, call.Ref<ScriptProperty>(2).Held, call.As<std::function<Any(Any)>>(3));
}

void BindData(CallFrame& call) {
  call.Ref<UIBindFactory>(0).BindData(call.Ref<ScriptProperty>(1).Held, call.As<WorkCallback>(2));
}

void BindClick(CallFrame& call) {
  const std::function<void()> command = call.As<EventAction<>>(2);
  call.Ref<UIBindFactory>(0).BindCommand(Handle(&call.Ref<Component>(1)), command);
}

void AddViewsAndContexts(ScriptDomain& domain) {
  const Type& view = TypeOf<View>();
  const Type& binds = TypeOf<UIBindFactory>();
  domain.RegisterRedirections({
      {view, "Binding", PartOf<View, &View::Binding>, Property},
      {view, "Start", CallMember<ScriptedView, &ScriptedView::Start>},
      {view, "Update", CallMember<ScriptedView, &ScriptedView::Update>},
      {view, "OnShow", CallMember<ScriptedView, &ScriptedView::OnShow>},
      {view, "OnHide", CallMember<ScriptedView, &ScriptedView::OnHide>},
      {binds, "Bind", BindProperty},
      {binds, "BindData", BindData},
      {binds, "BindCommand", BindClick},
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
  for (const auto add :
       {NameTypes, LogRedirections::RegisterPlain, AddTimeAndResults, AddEvents, AddObservables, AddViewsAndContexts}) {
    add(*domain);
  }
  return domain;
}

}  // namespace pulselane::ScriptLibrary
