/*
 * Holds the runner's table of examples, and the means to start one and to notice its end. Entries
 * made by Logging open by adding a component to a new object and name the log line that ends them,
 * while those made by InWindow load a scene. FindExample returns a pointer into the table and
 * QuitWhenThrough keeps a reference to the entry it is given, so entries must stay in place while
 * either is in use.
 */
#include "examples/Examples.h"

#include <algorithm>
#include <atomic>

#include "engine/assets/Resources.h"
#include "examples/binds/ListBind.h"
#include "examples/binds/LoopScrollTest.h"
#include "examples/binds/SimpleBind.h"
#include "examples/results/AsyncAndAwaitExample.h"
#include "examples/results/AsyncAndAwaitSwitchThreadsExample.h"
#include "examples/results/AsyncResultCallbackExample.h"
#include "examples/results/AsyncResultExample.h"
#include "examples/results/ProgressResultCallbackExample.h"
#include "examples/results/ProgressResultExample.h"
#include "examples/tasks/AsyncTaskExample.h"
#include "examples/tasks/AsyncTaskExample2.h"
#include "examples/tasks/CoroutineTaskExample.h"
#include "examples/tasks/ExecutorExample.h"
#include "examples/tasks/ProgressTaskExample.h"
#include "examples/tasks/ProgressTaskExample2.h"
#include "examples/tasks/ScheduleExecutorExample.h"

namespace pulselane {
namespace {

template <class T, class... Args>
void AddToScene(const Args&... arguments) {
  SceneObject::Create("Example")->AddComponent<T>(arguments...);
}

// Ignores the options, which are there to match the signature of Example::Open.
template <class T>
void Show(const ExampleOptions&) {
  AddToScene<T>();
}

void ShowAsyncAndAwait(const ExampleOptions& options) { AddToScene<AsyncAndAwaitExample>(options.PageUrl); }

/// An example with a window is a scene of its name, which carries its component.
Example InWindow(std::string_view name, std::string_view purpose) {
  // The lambda holds a view and no copy, so the name must live as long as the entry does, as the
  // literals in the table do. ListBind, for one, loads "Scenes/ListBind".
  const auto open = [name](const ExampleOptions&) { Resources::LoadScene("Scenes/" + std::string(name)); };
  return {name, purpose, open, /*NeedsWindow=*/true};
}

Example Logging(std::string_view name, std::string_view purpose, std::function<void(const ExampleOptions&)> open,
                std::string_view lastLine, int lastLineCount = 1) {
  return {name, purpose, std::move(open), /*NeedsWindow=*/false, lastLine, lastLineCount};
}

// Lists the components and views of the windowed examples that have a Describe function. The
// logging examples are absent: AddToScene creates those by their C++ type.
Module ExamplesModule() {
  return {
      .Name = "Examples",
      .Types =
          {
              &TypeOf<SimpleBind>(),
              &TypeOf<SetupView>(),
              &TypeOf<ListBind>(),
              &TypeOf<ListBindView>(),
              &TypeOf<ListPairsBindView>(),
              &TypeOf<ItemView>(),
              &TypeOf<LoopScrollTest>(),
              &TypeOf<LoopView>(),
              &TypeOf<Item_Test>(),
          },
  };
}

}  // namespace

ApplicationSettings ExampleSettings() {
  return {.Modules = {ExamplesModule()},
          .ExtraResourceFolders = {Application::ContentFolder() / "resources" / "Examples"}};
}

std::span<const Example> AllExamples() {
  // Built on the first call and kept until the program ends, so spans and pointers into it stay
  // valid. LastLine is matched only at the start of a line: "IsDone:" fits what PrintState logs,
  // but not PrintOutcome's "The task is finished.IsDone:". An example's closing message and its
  // entry here must change together.
  static const Example examples[] = {
      Logging("AsyncResultExample", "Wait for a result, and cancel it", Show<AsyncResultExample>, "IsDone:"),
      Logging("AsyncResultCallbackExample", "Hear of a result through a callback", Show<AsyncResultCallbackExample>,
              "The task is finished."),
      Logging("ProgressResultExample", "Poll a result's progress", Show<ProgressResultExample>, "IsDone:"),
      Logging("ProgressResultCallbackExample", "Follow progress through a callback",
              Show<ProgressResultCallbackExample>, "The task is finished."),
      Logging("AsyncAndAwaitExample", "Await waits, a web request, pool work and a routine", ShowAsyncAndAwait,
              "DoTask End"),
      Logging("AsyncAndAwaitSwitchThreadsExample", "Move a method between threads",
              Show<AsyncAndAwaitSwitchThreadsExample>, "5."),
      Logging("AsyncTaskExample", "Start and cancel a task over a routine", Show<AsyncTaskExample>, "IsDone:"),
      Logging("AsyncTaskExample2", "Start and cancel a task with a value", Show<AsyncTaskExample2>, "IsDone:"),
      Logging("ProgressTaskExample", "A task that reports progress from a routine", Show<ProgressTaskExample>,
              "IsDone:"),
      Logging("ProgressTaskExample2", "A task that reports progress from a worker", Show<ProgressTaskExample2>,
              "IsDone:"),
      Logging("CoroutineTaskExample", "Chain continuations behind a routine", Show<CoroutineTaskExample>, "IsDone:"),
      Logging("ExecutorExample", "Send work to the pool and to the main thread", Show<ExecutorExample>,
              "============finished============="),
      Logging("ScheduleExecutorExample", "Tick at a fixed rate on both timer executors", Show<ScheduleExecutorExample>,
              "time=5000 ", /*lastLineCount=*/2),
      InWindow("SimpleBind", "Bind the controls of a form to a view model"),
      InWindow("ListBind", "Bind lists of view models to item views"),
      InWindow("LoopScrollTest", "Show a long list through a few recycled cells"),
  };
  return examples;
}

Subscription QuitWhenThrough(const Example& example) {
  // An atomic cannot be copied, so the listener holds it through a shared pointer, and copies of
  // the listener share one count.
  const auto heard = std::make_shared<std::atomic<int>>(0);
  return Debug::Listen([&example, heard](LogLevel, std::string_view line) {
    // Only matching lines raise the count, and just one of them can make it equal, even when two
    // threads log at once. With a LastLineCount of 2, the first "time=5000 " line gives 1 and the
    // second gives 2, which quits.
    if (line.starts_with(example.LastLine) && ++*heard == example.LastLineCount) Application::Get().Quit();
  });
}

const Example* FindExample(std::string_view name) {
  const auto examples = AllExamples();
  // The match is exact, case included. The span only refers to the table, so the address found
  // outlives this function.
  const auto found = std::ranges::find(examples, name, &Example::Name);
  return found == examples.end() ? nullptr : &*found;
}

}  // namespace pulselane
