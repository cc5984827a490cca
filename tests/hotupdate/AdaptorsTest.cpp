/*
 * Checks the adaptors that let classes written in Lua stand in for C++ base classes, interfaces
 * and components. Tests define a class in a script, take its instance as a C++ object through Make
 * or AddComponent, and call it from the C++ side. Scripts leave a trace with note, and Notes
 * returns that trace and empties it, so each check covers only what happened since the last one.
 * Some tests collect the script's garbage in between, to show that live objects are kept and dead
 * ones let go.
 */
#include <fmt/format.h>

#include "engine/scene/Scene.h"
#include "hotupdate/adaptors/ComponentAdapter.h"
#include "hotupdate/adaptors/FrameworkAdapters.h"
#include "hotupdate/adaptors/LanguageAdapters.h"
#include "tests/hotupdate/ScriptTest.h"

namespace pulselane {
namespace {

using Adaptors = ScriptTest;

// Neither an adapted type nor the common base of the adaptors counts as an adaptor.
TEST_F(Adaptors, OnlyAdaptorsAreListed) {
  EXPECT_FALSE(HotfixAdapterHelper::AddAdaptor(TypeOf<View>()));
  EXPECT_FALSE(HotfixAdapterHelper::AddAdaptor(TypeOf<CrossBindingAdaptor>()));
  EXPECT_TRUE(HotfixAdapterHelper::AddAdaptor(TypeOf<ViewAdapter>()));
}

TEST_F(Adaptors, AViewRunsItsOverridesOnceAndTheBaseForTheRest) {
  const auto view = Make<View>(R"(
    Panel = class("Panel", View)
    function Panel:Start() note("start") end
    function Panel:Update() note("update") end
    function Panel:OnShow()
      View.OnShow(self)
      note(self.Go.Name)
      if self.inner then self.inner:Show() end
    end
    function Panel:get_IsSingle() return not View.get_IsSingle(self) end
    panel = Panel()
    panel.inner = Panel()
    panel.inner:SetGameObject(SceneObject.Create("inner"))
    return panel)");
  view->SetGameObject(SceneObject::Create("outer"));
  view->Show();
  // Both starts come before either name, so Start does not wait for Show. The override calls
  // View.OnShow itself, and if that call were sent back to the override, it would never end.
  EXPECT_EQ(Notes(), "start start outer inner");
  // A direct call from the script runs the override once. The destroyed inner panel gets no more
  // updates, so the two that follow are the outer panel's, one for each frame.
  Run("panel.inner:OnShow() panel.inner:Destroy()");
  app.Step(2);
  EXPECT_EQ(Notes(), "inner update update");
  // The override negates the base's answer, so false proves that both ran. GetUILevel has no
  // override and comes from the base alone.
  EXPECT_FALSE(view->IsSingle());
  EXPECT_EQ(view->GetUILevel(), UILevel::Common);
}

// Set and Contains are overridden and pass on to Context, while Get and Remove are not and go
// straight to the base. The added exclamation mark shows that both routes share one store.
TEST_F(Adaptors, AContextFallsBackOnItsBase) {
  const auto context = Make<Context>(R"(
    local Loud = class("Loud", Context)
    function Loud:Set(name, value) Context.Set(self, name, value .. "!") end
    function Loud:Contains(name, cascade) return name == "anything" or Context.Contains(self, name, cascade) end
    return Loud())");
  context->Set("word", "hello");
  EXPECT_EQ(context->Get("word").ToString(), "hello!");
  EXPECT_TRUE(context->Contains("anything") && context->Contains("word"));
  EXPECT_EQ(context->Remove("word").ToString(), "hello!");
  EXPECT_FALSE(context->Contains("word"));
}

// Forwarders without a script behind them give a neutral result: 0, false or null. A script class
// that lacks the method is treated in the same way.
TEST_F(Adaptors, ForwardersWithoutAnInstanceOrAMethodDoNothing) {
  ScriptedDomain lonely;
  lonely.BeginEnter(1);
  EXPECT_EQ(lonely.Name(), 0);
  EXPECT_FALSE(ScriptedIterator().MoveNext());
  EXPECT_FALSE(Make<IEnumerator>("return class('Idle', IEnumerator)()")->MoveNext());
  EXPECT_FALSE(Make<IEnumerable>("return class('Empty', IEnumerable)()")->GetEnumerator());

  // A component with no script instance must also get through its frames and its destruction
  // without logging an error.
  const auto component = app.Add<ScriptedBehaviour>();
  app.Step(3);
  DestroyImmediate(component);
  EXPECT_THAT(app.Log.Errors(), IsEmpty());
}

TEST_F(Adaptors, InterfacesAndErrorsReachTheScript) {
  const auto sequence = Make<IEnumerable>(R"(
    local Counter = class("Counter", IEnumerator, IDisposableEnumerator)
    function Counter:MoveNext() self.n = (self.n or 0) + 1 return self.n < 3 or "done" end
    function Counter:Reset() self.n = 0 end
    Counter["IEnumerator.get_Current"] = function(self) return self.n end
    Counter["IDisposableEnumerator.Dispose"] = function() note("disposed") end
    local Numbers = class("Numbers", IEnumerable)
    function Numbers:GetEnumerator() return Counter() end
    return Numbers())");
  const auto counter = std::dynamic_pointer_cast<ScriptedIterator>(sequence->GetEnumerator());
  EXPECT_TRUE(counter->MoveNext() && counter->MoveNext());
  EXPECT_EQ(counter->CurrentObject().As<int>(), 2);
  // The third call computes 3 < 3 or "done", which in Lua is the string, and a string is not
  // accepted as the bool that MoveNext returns.
  EXPECT_THROW(counter->MoveNext(), InvalidCastError);
  // Sets n back to 0, so the next call makes it 1 and answers true again.
  counter->Reset();
  EXPECT_TRUE(counter->MoveNext());
  counter->Dispose();

  const auto machine = Make<IAsyncStateMachine>(R"(
    local Machine = class("Machine", IAsyncStateMachine)
    function Machine:MoveNext() note(self.machine == self) end
    function Machine:SetStateMachine(machine) self.machine = machine end
    return Machine())");
  // The machine is handed to itself: the script must receive its own instance and not a new
  // wrapper, or the comparison in its MoveNext would note false.
  machine->SetStateMachine(machine);
  machine->MoveNext();
  EXPECT_EQ(Notes(), "disposed true");

  Run("Id = class('Id', IEquatableInstance) function Id:init(n) self.n = n end "
      "function Id:Equals(other) return self.n == other.n end");
  const auto one = Make<IEquatableInstance>("return Id(1)");
  // The two sides are separate instances with equal n, so true can come only from the script's
  // Equals.
  EXPECT_TRUE(one->Equals(ScriptInstance::Of(Run("return Id(1)"))));
  EXPECT_FALSE(one->Equals(ScriptInstance::Of(Run("return Id(2)"))));

  try {
    Run("local Sold = class('Sold', Error) function Sold:get_Message() return 'sold out' end error(Sold())");
    // Reached only if the script raised nothing.
    ADD_FAILURE();
  } catch (ScriptError& failure) {
    auto& raised = failure.Raised.Ref<ExceptionAdapter::Adaptor>();
    raised.SetSource("shop");
    // The message comes from the script's override, while the source, which the class does not
    // override, is kept by the base.
    EXPECT_EQ(raised.Message().ToString() + " " + raised.Source().ToString(), "sold out shop");
    EXPECT_FALSE(raised.InnerException().HasValue());
  }
}

TEST_F(Adaptors, IteratorsRunAsRoutines) {
  Run(R"(result = AsyncResult()
    Routine.Start(routine(function(word)
      note(word)
      coroutine.yield()
      coroutine.yield(routine(function() note("nested") end))
      coroutine.yield(result)
      note(result.Result)
      error("the end")
    end, "first")))");
  // Starting a routine runs it at once up to its first yield, before any frame.
  EXPECT_EQ(Notes(), "first");
  // The script holds no reference to the waiting routine, so it has to be kept alive from
  // elsewhere.
  domain->Collect();
  // The nested routine runs to its end, then the outer one waits for the result, however many
  // frames pass.
  app.Step(5);
  EXPECT_EQ(Notes(), "nested");
  Run("result:SetResult(7)");
  app.Step();
  EXPECT_EQ(Notes(), "7");
  // The error is raised on the eighth line of the script text, counted from the assignment of
  // result. It ends the routine and is logged instead of reaching the caller of Step.
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("the end\n  at script:8")));
}

/// `Probe` notes its constructor and the main messages.
class ScriptedComponents : public ScriptTest {
 protected:
  // Lua gives each turn of the loop its own name variable, so every method notes the message it
  // was stored under.
  ScriptedComponents() {
    Run(R"(
      Probe = class("Test.Probe", Behaviour, {field("Speed", float)})
      for name in ("init OnCreate OnEnable Start FixedUpdate Update LateUpdate OnDisable OnDestroy"):gmatch("%a+") do
        Probe[name] = function() note(name) end
      end
      go = SceneObject.Create("Carrier"))");
  }
};

TEST_F(ScriptedComponents, GetTheirMessagesInOrder) {
  Run("go:AddComponent(of(Probe))");
  // On an active object the creation messages arrive before the script's constructor, so OnCreate
  // cannot rely on what init sets.
  EXPECT_EQ(Notes(), "OnCreate OnEnable init");
  // The script instance must survive with only its component to hold it.
  domain->Collect();
  // Start comes once, before the first Update. The first frame has no FixedUpdate, and in the
  // second it precedes Update.
  app.Step(2);
  EXPECT_EQ(Notes(), "Start Update LateUpdate FixedUpdate Update LateUpdate");

  // A weak pointer watches the component without keeping it alive. If component and script
  // instance held each other, it would not expire after the collection below.
  const std::weak_ptr<Object> component = Run("return go:GetComponent(of(Probe))").GetObject()->weak_from_this();
  DestroyImmediate(Scene::Get().Find("Carrier"));
  EXPECT_EQ(Notes(), "OnDisable OnDestroy");
  app.Step();
  domain->Collect();
  EXPECT_TRUE(component.expired());
}

TEST_F(ScriptedComponents, AreCreatedOnlyOnceTheirObjectIsActive) {
  // Adds three components to an inactive object: one left as it is, one disabled and one
  // destroyed.
  Run("go:SetActive(false) go:AddComponent(of(Probe)) go:AddComponent(of(Probe)).Enabled = false "
      "SceneObject.Destroy(go:AddComponent(of(Probe)))");
  app.Step(5);
  // While the object is inactive only the constructors run, but the destroyed component hears
  // OnDestroy although it was never created.
  EXPECT_EQ(Notes(), "init init init OnDestroy");
  Run("go:SetActive(true)");
  EXPECT_EQ(Notes(), "OnCreate OnEnable");
  // In Lua a single nil clears all four names. Without this the enabled component's frame messages
  // would fill the trace below.
  Run("Probe.Start, Probe.Update, Probe.LateUpdate, Probe.FixedUpdate = nil");
  app.Step(3);
  EXPECT_EQ(Notes(), "OnCreate") << "of the disabled one";
}

// Changes made to Enabled inside OnCreate are heard at once, but enabling is announced only once:
// a component switched off and on again gets no further OnEnable afterwards, and one left off gets
// none at all.
TEST_F(ScriptedComponents, HearOfBeingEnabledOnlyAfterTheirCreation) {
  const struct {
    const char* creation;
    const char* heard;
  } cases[] = {
      {"", "OnCreate OnEnable"},
      {"self.Enabled = false self.Enabled = true", "OnCreate OnDisable OnEnable"},
      {"self.Enabled = false", "OnCreate OnDisable"},
  };
  int count = 0;
  for (const auto& [creation, heard] : cases) {
    // The counter gives each pass a class name of its own, and the second placeholder takes the
    // code to run during OnCreate.
    Run(fmt::format(R"(local Toggler = class("Toggler{}", Behaviour)
      function Toggler:OnEnable() note("OnEnable") end
      function Toggler:OnDisable() note("OnDisable") end
      function Toggler:OnCreate() note("OnCreate") {} end
      go:AddComponent(of(Toggler)))",
                    ++count, creation));
    EXPECT_EQ(Notes(), heard) << creation;
  }
}

TEST_F(ScriptedComponents, AreClonedWithTheirFields) {
  Run("go:AddComponent(of(Probe)).Speed = 2.5");
  // Drops the trace of the original, so that only the clone's messages are compared.
  Notes();
  SetGlobal("copy", Instantiate(Scene::Get().Find("Carrier")));
  // Unlike a component added by the script, a clone has its constructor run before OnCreate. The
  // 2.5 checked below shows that the constructor does not undo the copied field.
  EXPECT_EQ(Notes(), "init OnCreate OnEnable");
  EXPECT_EQ(Show("copy:GetComponent(of(Probe)).Speed"), "2.5");
}

TEST_F(ScriptedComponents, TakeEveryMessageByName) {
  const auto ear = Run("Ear = class('Ear', Behaviour) return go:AddComponent(of(Ear))").As<Handle<ScriptedBehaviour>>();
  const auto instance = ear->Instance();
  ear->Reset();
  ear->SetInstance(instance);
  // Each message gets the first count of these, so one with more than two parameters would need a
  // longer array.
  const Any arguments[] = {1, 2};
  for (const auto& [name, count] : ScriptedBehaviour::Messages()) {
    // Defines the method just before its delivery and clears heard. A message with one parameter
    // leaves its name followed by 1, and "heard or" keeps that first entry if the delivery sets
    // off further messages.
    Run(fmt::format("function Ear:{0}(...) heard = heard or '{0}' .. select('#', ...) end heard = nil", name));
    if (name == "OnEnable") continue;  // looked up, and found missing, by the creation before it
    ear->Deliver(name, {arguments, count});
    EXPECT_EQ(Show("heard"), fmt::format("{}{}", name, count));
  }
  EXPECT_THROW(ear->Deliver("OnFocus"), ArgumentError);
  EXPECT_THROW(ear->Deliver("OnNothing"), ArgumentError);
}

}  // namespace
}  // namespace pulselane
