// Lists the framework's examples, and runs one by name.

#include <chrono>
#include <cstdlib>
#include <thread>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "base/Debug.h"
#include "engine/host/DesktopHost.h"
#include "engine/host/HeadlessHost.h"
#include "examples/Examples.h"
#include "framework/FrameworkModule.h"

namespace pulselane {
namespace {

/// No window, but frames that keep pace with the real clock, as the examples' worker threads do.
class PacedHost : public HeadlessHost {
 public:
  void Present() override {
    std::this_thread::sleep_until(frameStart_ + kFrame);
    const auto now = std::chrono::steady_clock::now();
    Advance(std::chrono::duration<double>(now - std::exchange(frameStart_, now)).count());
  }

 private:
  static constexpr std::chrono::microseconds kFrame{1'000'000 / 60};

  std::chrono::steady_clock::time_point frameStart_ = std::chrono::steady_clock::now();
};

void PrintList(std::FILE* stream) {
  fmt::print(stream, "Run one with: examples NAME\n\n");
  for (const Example& example : AllExamples()) {
    fmt::print(stream, "  {:<35}{}{}\n", example.Name, example.Purpose, example.NeedsWindow ? " (opens a window)" : "");
  }
}

int Run(const Example& example, const ExampleOptions& options) {
  Debug::SetOutput(stdout);
  ApplicationSettings settings = ExampleSettings();
  settings.Modules.insert(settings.Modules.begin(), FrameworkModule());
  if (example.NeedsWindow) return RunOnDesktop(std::string(example.Name), settings, [&] { example.Open(options); });

  Application application(std::make_unique<PacedHost>(), settings);
  const Subscription through = QuitWhenThrough(example);
  example.Open(options);
  application.Run();
  return EXIT_SUCCESS;
}

int Main(int argc, char** argv) {
  std::string name;
  ExampleOptions options;
  CLI::App app("Runs one of the framework's examples, or lists them.", "examples");
  app.add_option("name", name, "The example's component");
  app.add_option("--url", options.PageUrl, "The page that AsyncAndAwaitExample fetches")->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  if (name.empty()) {
    PrintList(stdout);
    return EXIT_SUCCESS;
  }
  if (const Example* example = FindExample(name)) return Run(*example, options);
  fmt::print(stderr, "There is no example called \"{}\".\n", name);
  PrintList(stderr);
  return EXIT_FAILURE;
}

}  // namespace
}  // namespace pulselane

int main(int argc, char** argv) { return pulselane::Main(argc, argv); }
