#include <thread>

#include "framework/Runtime/UI/views/ViewModel.h"
#include "framework/asynchronous/AsyncResult.h"
#include "framework/core/ReflectionHelper.h"
#include "framework/services/messages/Message.h"
#include "hotupdate/binders/Delegates.h"
#include "hotupdate/binders/VectorBinders.h"
#include "tests/hotupdate/ScriptTest.h"

namespace pulselane {
namespace {

/// A compiled class for scripts to call.
struct Workshop : Object {
  static void Describe(TypeBuilder<Workshop>& type) {
    type.Field("Sizes", &Workshop::Sizes)
        .Field("Job", &Workshop::Job)
        .StaticMethod("Kind", [](int) { return "int"; })
        .StaticMethod("Kind", [](const std::string&) { return "text"; })
        .StaticMethod("Fail", [] { throw KeyNotFoundError("no such key"); })
        .StaticMethod("Format", [](std::function<std::string(int, int)> format) { return format(3, 4); })
        .StaticMethod("Test", [](Predicate<std::string> wanted) { return wanted("yes"); })
        .StaticMethod("Unlisted", [](std::function<void(double)>) {});
  }

  std::vector<int> Sizes{1, 2};
  std::function<Task<>()> Job;
};

class Interpreter : public ScriptTest {
 protected:
  Interpreter() { domain->Expose(TypeOf<Workshop>()); }
};

TEST_F(Interpreter, ScriptsReachNeitherTheSystemNorBytecode) {
  for (const char* name : {"io", "os", "debug", "package", "require", "dofile", "loadfile", "string.dump"}) {
    EXPECT_EQ(Show(name), "nil") << name;
  }
  EXPECT_THAT(Show("select(2, load('\\27LuaT', 'chunk', 'b'))"), HasSubstr("binary chunk"));
  EXPECT_EQ(Show("load('return math.max(1, 2)')()"), "2");
  EXPECT_EQ(Show("getmetatable(Workshop())"), "false");
}

TEST_F(Interpreter, ClassesAppearInReflectionWithBasesFieldsAndAttributes) {
  const Type& type = *Run(R"(
    Base = class("Zoo.Animal", ViewModel, {field("Legs", int)})
    function Base:Speak() return "..." end
    function Base:get_Twice() return self.Legs * 2 end
    Dog = class("Zoo.Dog", Base, {field("Tricks", list(string)), method("OnCall", SubscriberAttribute("call"))})
    function Dog:Speak() return Base.Speak(self) .. "woof" end
    function Dog:OnCall(name) note(name) end
    function Dog:ToString() return "dog" end
    return Dog)")
                          .As<const Type*>();
  EXPECT_EQ(type.Name(), "Dog");
  EXPECT_TRUE(type.IsAssignableTo(TypeOf<ViewModel>()));

  Any dog = type.Create();
  EXPECT_EQ(&ReflectionHelper::GetHostType(dog.Ref<ViewModel>()), &type);
  EXPECT_EQ(dog.ToString(), "dog");
  type.FindField("Legs")->Set(dog, 4);
  SetGlobal("dog", dog);
  EXPECT_EQ(Show("dog:Speak() .. dog.Twice .. #dog.Tricks .. tostring(is(dog, Base))"), "...woof80true");

  Message::defaultEvent().Register(dog.Ref<Object>());
  Message::defaultEvent().Post("call", "Rex");
  EXPECT_EQ(Notes(), "Rex");
}

TEST_F(Interpreter, CallsCompiledMembersThroughReflection) {
  const std::pair<const char*, const char*> cases[] = {
      {"Workshop.Kind(1) .. Workshop.Kind('1') .. Workshop.Kind(2.0)", "inttextint"},
      {"Workshop().Sizes[2]", "2"},
      {"Workshop.Format(function(a, b) return a .. '/' .. b end)", "3/4"},
      {"Workshop.Test(function(text) return text == 'yes' end)", "true"},
      {"UILevel.Pop", "3"},
  };
  for (const auto& [expression, shown] : cases) EXPECT_EQ(Show(expression), shown) << expression;
  EXPECT_THAT(Make<Workshop>("local w = Workshop() w.Sizes = {7, 8, 9} return w")->Sizes, ElementsAre(7, 8, 9));

  const std::pair<const char*, const char*> failures[] = {
      {"Workshop.Kind(1.5)", "fit no form of Workshop.Kind"},
      {"Workshop.Kind(1 << 40)", "fit no form"},
      {"return Workshop().Nothing", "Workshop has no member Nothing"},
      {"Workshop.Unlisted(print)", "no such signature or convertor is registered"},
      {"Workshop.Format(function() return {} end)", "InvalidCastError"},
      {"class('Shop', Workshop)()", "no adaptor"},
      {"class('Twin', View, ViewModel)", "cannot derive from ViewModel"},
  };
  for (const auto& [script, reason] : failures) EXPECT_THAT(FailureOf(script), HasSubstr(reason)) << script;
}

TEST_F(Interpreter, FunctionsBecomeDelegatesOnlyOnceTheyAreRegistered) {
  const auto job =
      Make<Workshop>("local w = Workshop() w.Job = function() done = AsyncResult() return done end return w");
  const Task<> task = job->Job();
  EXPECT_FALSE(task.IsDone());
  Run("done:SetResult()");
  EXPECT_TRUE(task.IsDone());

  domain = ScriptLibrary::NewDomain();
  EXPECT_THROW(job->Job(), ObjectDisposedError);
  domain->Expose(TypeOf<Workshop>());
  EXPECT_THAT(FailureOf("Workshop.Test(print)"), HasSubstr("cannot become a Predicate"));
}

TEST_F(Interpreter, FailuresCrossInBothDirections) {
  EXPECT_THAT(FailureOf("local function inner()\n error('boom')\nend\ninner()"),
              HasSubstr("script:2: boom\n  at script:2 in inner\n  at script:4"));
  EXPECT_THAT(Show("select(2, pcall(Workshop.Fail))"), HasSubstr("KeyNotFoundError: no such key"));
  EXPECT_THAT(FailureOf("Workshop.Test(function() Workshop.Fail() end)"), HasSubstr("no such key"));
  EXPECT_THAT(FailureOf("local function again() Workshop.Test(again) end again()"), HasSubstr("stack overflow"));
  EXPECT_THAT(FailureOf("coroutine.wrap(function() Workshop.Test(function() error('deep') end) end)()"),
              HasSubstr("deep"));
  EXPECT_THAT(FailureOf("error(setmetatable({}, {__tostring = error}))"), Not(IsEmpty()));
  EXPECT_THAT(FailureOf("coroutine.wrap(Workshop.Test)(coroutine.yield)"), HasSubstr("attempt to yield"));
  std::thread([&] { EXPECT_THROW(Run("return 1"), InvalidOperationError); }).join();
  EXPECT_EQ(Show("1 + 1"), "2");
}

TEST_F(Interpreter, ADestroyedObjectIsAnErrorToUse) {
  Run("go = SceneObject.Create('Doomed') seen = {[go] = true}");
  EXPECT_EQ(Show("seen[go.Transform.SceneObject]"), "true");
  Run("SceneObject.Destroy(go)");
  app.Step();
  EXPECT_EQ(Show("alive(go)"), "false");
  EXPECT_THAT(FailureOf("return go.Name"), HasSubstr("NullReferenceError"));
}

TEST_F(Interpreter, AnObjectLivesWhileEitherSideHoldsItAndNoLonger) {
  for (const std::string declaration : {"class('Adapted', ViewModel)", "class('Plain')"}) {
    SCOPED_TRACE(declaration);
    auto held = Make<Object>("kept = " + declaration + "() kept.cycle, kept.value = kept, Workshop() return kept");
    const std::weak_ptr<Object> watch = held;

    held.reset();
    domain->Collect();
    ASSERT_TRUE(held = watch.lock()) << "the script holds it";

    EXPECT_EQ(Run("local last = kept kept = nil return last").GetObject(), held.get());
    domain->Collect();
    SetGlobal("again", held);
    EXPECT_EQ(Show("again.cycle.value.Sizes[1]"), "1") << "compiled code holds it";

    Run("again = nil");
    held.reset();
    domain->Collect();
    EXPECT_TRUE(watch.expired());
  }
}

TEST_F(Interpreter, CyclesThroughObservablesGoOnceNobodyHoldsThem) {
  Run("Model = class('Model', ViewModel) function Model:init(parent) self.parent = parent end");
  const struct {
    const char* Knot;
    const char* Use;
  } cases[] = {
      {"m.p = ObservableProperty(m)", "note(kept.p.Value.word)"},
      {"m.p = ObservableProperty({m})", "note(kept.p.Value[1].word)"},
      {"m.p = ObservableList() m.p:Add(Model(m)) m.p:Add(m.p:Get(0))", "note(kept.p:Get(1).parent.word)"},
      {"m.p = ObservableProperty() m.p:AddListener(function() collectgarbage() end) "
       "m.p:AddListener(function(value) if value then note(m.word) end end)",
       "kept.p.Value = 1"},
  };
  for (const auto& [knot, use] : cases) {
    SCOPED_TRACE(knot);
    const std::weak_ptr<Object> model =
        Make<Object>(std::string("local m = Model() kept, m.word = m, 'there' ") + knot + " return m");
    domain->Collect();
    Run(use);
    EXPECT_EQ(Notes(), "there");
    Run("kept = nil");
    domain->Collect();
    EXPECT_TRUE(model.expired());
  }
}

TEST_F(Interpreter, AnObservableThatCompiledCodeTakesKeepsItsContent) {
  Run("list = ObservableList() local item = class('Item', ViewModel)() item.word = 'there' list:Add(item)");
  domain->Collect();
  const Any list = Run("local last = list list = nil return last");
  domain->Collect();
  SetGlobal("list", list);
  EXPECT_EQ(Show("list:Get(0).word"), "there");
}

TEST_F(Interpreter, AFinalisersFailureIsLogged) {
  Run("setmetatable({}, {__gc = function() Workshop.Fail() end})");
  domain->Collect();
  EXPECT_THAT(app.Log.Warnings(), ElementsAre(HasSubstr("no such key")));
}

TEST_F(Interpreter, AFinaliserMayUseAnInstanceThatIsGoing) {
  Run(R"(
    local model = class("Going", ViewModel)()
    model.last = setmetatable({}, {__gc = function() note(is(model, ViewModel)) end}))");
  domain->Collect();
  domain->Collect();
  EXPECT_EQ(Notes(), "true");
}

TEST_F(Interpreter, TheCollectorKeepsUpByItself) {
  Run(R"(
    Model, context = class("Model", ViewModel), Context.GetApplicationContext()
    function churn() for _ = 1, 5000 do context:Set("latest", Model()) end return collectgarbage("count") end)");
  const auto first = Run("return churn()").As<double>();
  EXPECT_LT(Run("churn() churn() churn() return churn()").As<double>(), 2 * first + 200);
}

TEST_F(Interpreter, TheDomainsEndFreesCyclesAndSilencesCounterparts) {
  const std::weak_ptr<Object> cyclic = Make<Object>(R"(
    local model = class("Cyclic", ViewModel)()
    model.event = Event()
    model.event:Add(function() return model end)
    model.last = setmetatable({}, {__gc = function() Workshop() end})
    return model)");
  const auto survivor = Make<ViewModel>("local M = class('M', ViewModel) M.OnViewDestroy = error return M()");
  domain.reset();
  EXPECT_TRUE(cyclic.expired());
  EXPECT_NO_THROW(survivor->OnViewDestroy());
  EXPECT_THROW(survivor->GetType().Create(), ObjectDisposedError);
}

using Binders = ScriptTest;

TEST_F(Binders, ComputeWithVectorsAndRotations) {
  Run("a, b, u, v = Vector3(1, 2, 3), Vector3(3, 0, 4), Vector2(3, 4), Vector2(1, 2) q = Quaternion.Euler(0, 0, 90)");
  const std::pair<const char*, Any> cases[] = {
      {"Vector3(1, 2)", Vector3(1, 2, 0)},
      {"a + b - Vector3.One", Vector3(3, 1, 6)},
      {"-(2 * a * 3) / 2", Vector3(-3, -6, -9)},
      {"Vector3.Cross(a, b)", Vector3(8, 5, -6)},
      {"Vector3.Dot(a, b) + b.Magnitude + a.SqrMagnitude + Vector3.Distance(b, Vector3.Zero)", 39.0},
      {"Vector3(0, 0, 5).Normalized + Vector3.Zero.Normalized", Vector3(0, 0, 1)},
      {"a == Vector3(1, 2, 3) and a ~= b and a ~= u", true},
      {"(u - v) * 2 + Vector2.One", Vector2(5, 5)},
      {"u:ToVector3()", Vector3(3, 4, 0)},
      {"Vector2.FromVector3(a)", Vector2(1, 2)},
      {"Quaternion(1, 2, 3, 4)", Quaternion(4, 1, 2, 3)},
      {"Vector3.Distance(q * q * Vector3(1, 0, 0), Vector3(-1, 0, 0)) < 1e-5", true},
      {"math.floor(Quaternion.Angle(q, Quaternion.Identity) + q.EulerAngles.z + 0.5)", 180},
      {"q == Quaternion.Euler(Vector3(0, 0, 90)) and Quaternion.Dot(q, q) > 0.99", true},
      {"(function() a:init(7, 8) a.x = a.x + 1 return a end)()", Vector3(8, 8, 0)},
  };
  for (const auto& [expression, value] : cases) {
    EXPECT_EQ(Run(std::string("return ") + expression).ToString(), value.ToString()) << expression;
  }
  EXPECT_THAT(FailureOf("return a + u"), HasSubstr("InvalidCastError"));
  EXPECT_THAT(FailureOf("return Vector3.Dot(a)"), HasSubstr("NullReferenceError"));
  EXPECT_THAT(FailureOf("return u.z"), HasSubstr("no member z"));
}

TEST_F(Binders, TakeAndGiveBoxedValuesWhereThereIsNoBlock) {
  domain = ScriptLibrary::NewDomain();
  domain->RegisterValueTypeBinder(std::make_unique<QuaternionBinder>(*domain));
  Run("boxed = Quaternion.Identity * Vector3(1, 2, 3)");
  EXPECT_THAT(FailureOf("return boxed + boxed"), HasSubstr("no member __add"));
  HotfixValueTypeBinderHelper::Register(*domain);
  EXPECT_EQ(Run("return 2 * boxed + Vector3.One - boxed").As<Vector3>(), Vector3(2, 3, 4));

  // A binder looks for that of 3-vectors once, and keeps to what it found.
  const auto* rotations = dynamic_cast<const QuaternionBinder*>(domain->BinderFor(TypeOf<Quaternion>()));
  ASSERT_TRUE(rotations);
  EXPECT_FALSE(rotations->Vector3Binder());
  EXPECT_EQ(Vector2Binder(*domain).Vector3Binder(), domain->BinderFor(TypeOf<Vector3>()));
}

TEST_F(Binders, ArithmeticStopsAskingForMemory) {
  const auto spin = Make<ScriptValue>(R"(return function()
    local at = Vector3.One
    for _ = 1, 20000 do at = (Quaternion.Euler(0, 1, 0) * at + at * 2).Normalized end
  end)");
  for (int warmUp = 0; warmUp < 3; ++warmUp) spin->Call({});
  const std::size_t before = domain->Heap().SystemAllocations();
  spin->Call({});
  EXPECT_EQ(domain->Heap().SystemAllocations(), before);
}

}  // namespace
}  // namespace pulselane
