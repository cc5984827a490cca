/*
 * Runs the null tests, the calls of possibly empty functions and events, and the reflection
 * helpers, and logs what they give. `Greeter` serves as the sample object.
 */
#include "base/Debug.h"
#include "base/text/Numbers.h"
#include "framework/services/reflection/ClassExtention.h"
#include "framework/services/reflection/FuncOrActionOrEventExtension.h"
#include "framework/services/reflection/ReflectionExtension.h"

namespace pulselane {
namespace {

struct IGreeter {
  virtual ~IGreeter() = default;
  virtual std::string Greet() const = 0;
};

struct Greeter : Object, IGreeter {
  static void Describe(TypeBuilder<Greeter>& type) {
    // Reflection finds members by these texts, so they must match the names used in
    // `ReflectionExtension::Example`.
    type.Interface<IGreeter>().Field("Name", &Greeter::Name).Method("Greet", &Greeter::Greet);
  }

  std::string Greet() const override { return "Hello, " + Name; }

  std::string Name;
};

}  // namespace

void ClassExtention::Example() {
  Debug::Log(BoolText(IsNull(std::shared_ptr<Greeter>())));
  Debug::Log(BoolText(IsNotNull(std::make_shared<Greeter>())));
}

void FuncOrActionOrEventExtension::Example() {
  using TestDelegate = std::function<void()>;
  InvokeGracefully(TestDelegate());
  // The `Arguments` object selects the overload that matches arguments at run time; an empty one
  // fits a function without parameters.
  InvokeGracefully(TestDelegate([] { Debug::Log("action called"); }), Arguments());
  // The function is empty, so the result is the default `int`, 0.
  Debug::Log(NumberText(InvokeGracefully(std::function<int()>())));
}

void EventActionExtension::Example() {
  Event<int> scored;
  // Nobody listens yet, so only the later 2 is logged.
  InvokeGracefully(scored, 1);
  const Subscription listening = scored.Add([](int points) { Debug::Log(NumberText(points)); });
  InvokeGracefully(scored, 2);
}

void GenericExtention::Example() { Debug::Log(GetTypeName<std::string>()); }

void OOPExtension::Example() { Debug::Log(BoolText(ImplementsInterface<IGreeter>(TypeOf<Greeter>()))); }

void ReflectionExtension::Example() {
  Any greeter = TypeOf<Greeter>().Create();
  // Set before the call, as `Greet` reads the field: the result is "Hello, world".
  SetFieldByReflect(greeter, "Name", "world");
  Debug::Log(InvokeByReflect(greeter, "Greet").ToString());
}

}  // namespace pulselane
