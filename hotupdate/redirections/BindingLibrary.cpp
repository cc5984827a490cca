/*
 * Gives a script domain its observables and the binds between them and components. `Register` is
 * the way in: it exposes the two observable types, registers a lister for the content of each, and
 * then the handlers that scripts reach by name. The handlers take their arguments from the
 * `CallFrame` by position, with the object that a method is called on at 0. The binds of a
 * component's value share `FieldBind`, which carries values to the component with `Show` and back
 * to the property with `Report`.
 */
#include "hotupdate/redirections/BindingLibrary.h"

#include "engine/ui/controls/Dropdown.h"
#include "hotupdate/adaptors/FrameworkAdapters.h"
#include "hotupdate/binders/Delegates.h"
#include "hotupdate/interpreter/ScriptDomain.h"
#include "hotupdate/redirections/Handlers.h"

namespace pulselane::BindingLibrary {
namespace {

using enum MemberForm;
using namespace handlers;
using ScriptModel = std::shared_ptr<ScriptedViewModel>;
using Convertor = std::function<Any(Any)>;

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
  std::vector<std::weak_ptr<const ScriptValue>> Listeners;  // the functions that `Held` owns
};

void NewProperty(CallFrame& call) {
  const auto property = std::make_shared<ScriptProperty>();
  // `new` is a static method, so argument 0 is the initial value and not an object.
  property->Held.SetValue(call.Argument(0));
  call.Return(property);
}

void ListenToProperty(CallFrame& call) {
  auto& property = call.Ref<ScriptProperty>(0);
  const ScriptFunction function = SharedFrom(&call.Ref<ScriptValue>(1));
  const auto listener = call.Domain().Delegates().Convert(function, TypeOf<WorkCallback>()).As<WorkCallback>();
  call.Return(std::make_shared<Listening>(property.Held.AddListener(listener)));
  // Functions that are gone are swept out before each addition, so the list does not grow with
  // listeners that come and go. A function that listens twice is listed twice.
  std::erase_if(property.Listeners, [](const auto& earlier) { return earlier.expired(); });
  property.Listeners.push_back(function);
}

/// A bind that outlives the observable may still use its content.
bool IsSharedWithBind(const auto& observable) { return observable.Share().use_count() > 2; }

void ListPropertyContent(const Object& container, const std::function<void(const Object&)>& visit) {
  const auto& property = static_cast<const ScriptProperty&>(container);
  // With a bind as another owner, the content is not listed at all, as the property no longer
  // decides alone how long it is in use.
  if (IsSharedWithBind(property.Held)) return;
  const Any& value = property.Held.Value();
  // Values that are no objects have nothing to visit, and entities are left out as well.
  if (value.GetObject() && !value.Find<Entity>()) visit(*value.GetObject());
  for (const auto& listener : property.Listeners) {
    if (const ScriptValue* function = listener.lock().get()) visit(*function);
  }
}

void ListModels(const Object& container, const std::function<void(const Object&)>& visit) {
  const auto& list = static_cast<const ScriptModelList&>(container);
  if (IsSharedWithBind(list)) return;
  for (const ScriptModel& model : list.Items()) {
    if (model) visit(*model);
  }
}

void AddObservables(ScriptDomain& domain) {
  using List = ScriptModelList;
  const Type& list = TypeOf<List>();
  domain.Expose(TypeOf<ScriptProperty>());
  domain.Expose(list);
  domain.RegisterContainer(TypeOf<ScriptProperty>(), ListPropertyContent);
  domain.RegisterContainer(list, ListModels);
  // `Value` is not among these because `ScriptProperty::Describe` already gives it, getter and
  // setter.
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

/// What the binds of a component begin with: (component, property).
struct FieldBind {
  // Keeps references into the arguments of the call, so it must not outlive the handler that makes
  // it.
  explicit FieldBind(const CallFrame& call)
      : Binds(call.Ref<UIBindFactory>(0)), Control(&call.Ref<Component>(1)), Value(call.Ref<ScriptProperty>(2).Held) {}

  void Show(const Convertor& convert) { Binds.Bind(Control, Value, convert); }

  void Report(const Convertor& convert) {
    // The first event found wins: for a component with both a bool and an int event, only the bool
    // one is bound.
    if (TryReport<bool>(convert) || TryReport<int>(convert) || TryReport<float>(convert) ||
        TryReport<std::string>(convert)) {
      return;
    }
    throw ArgumentError("A " + Control->GetType().Name() + " reports no value.");
  }

  template <class T>
  bool TryReport(const Convertor& convert) {
    // Gives null when the component has no event with a value of this type, which makes `Report`
    // try the next.
    Event<T>* event = BindTool::FindComponentEvent<T>(nullptr, Control);
    if (event) Binds.RevertBind(Control, Value, *event, convert);
    return event;
  }

  UIBindFactory& Binds;
  Handle<Component> Control;
  ObservableProperty<Any>& Value;
};

/// One that is left out changes nothing.
Convertor ConvertorAt(const CallFrame& call, int index) { return call.As<Convertor>(index, std::identity()); }

void Bind(CallFrame& call) { FieldBind(call).Show(ConvertorAt(call, 3)); }

void RevertBind(CallFrame& call) { FieldBind(call).Report(ConvertorAt(call, 3)); }

/// (component, property, toProperty, toComponent)
void TwoWayBind(CallFrame& call) {
  FieldBind bind(call);
  // The convertors come in the opposite order to the steps: argument 4 leads to the component,
  // argument 3 to the property.
  bind.Show(ConvertorAt(call, 4));
  bind.Report(ConvertorAt(call, 3));
}

/// (dropdown, index, texts of the options)
void BindDropDown(CallFrame& call) {
  FieldBind bind(call);
  auto& dropdown = call.Ref<Dropdown>(1);
  // Without texts the dropdown keeps the options that it has. New ones are set before the bind, so
  // that the index it shows counts among them.
  if (const auto texts = call.As<std::optional<std::vector<std::string>>>(3)) {
    std::vector<DropdownOption> options;
    for (const std::string& text : *texts) options.push_back({text});
    dropdown.SetOptions(std::move(options));
  }
  bind.Show(std::identity());
  bind.Report(std::identity());
}

void BindData(CallFrame& call) {
  call.Ref<UIBindFactory>(0).BindData(call.Ref<ScriptProperty>(1).Held, call.As<WorkCallback>(2));
}

void BindClick(CallFrame& call) {
  // Needs no property: the command is a function without arguments, and the component is what it
  // is bound to.
  const std::function<void()> command = call.As<EventAction<>>(2);
  call.Ref<UIBindFactory>(0).BindCommand(Handle(&call.Ref<Component>(1)), command);
}

}  // namespace

void Register(ScriptDomain& domain) {
  AddObservables(domain);
  const Type& binds = TypeOf<UIBindFactory>();
  domain.RegisterRedirections({
      {binds, "Bind", Bind},
      {binds, "RevertBind", RevertBind},
      {binds, "TwoWayBind", TwoWayBind},
      {binds, "BindDropDown", BindDropDown},
      {binds, "BindData", BindData},
      {binds, "BindCommand", BindClick},
  });
}

}  // namespace pulselane::BindingLibrary
