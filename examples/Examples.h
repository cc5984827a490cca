#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "engine/host/Application.h"

namespace pulselane {

/// What the command line can tell an example.
struct ExampleOptions {
  /// The page that `AsyncAndAwaitExample` fetches.
  std::string PageUrl = "http://example.com/";
};

/// One entry of the runner's list.
struct Example {
  /// The name of its component.
  std::string_view Name;
  std::string_view Purpose;
  /// Puts it into the running application's scene.
  std::function<void(const ExampleOptions&)> Open;
  /// An example with a window runs until that is closed. One without is through once it has logged
  /// `LastLineCount` lines that begin with `LastLine`.
  bool NeedsWindow = false;
  std::string_view LastLine;
  int LastLineCount = 1;
};

/// What the examples need beside the framework: their types, and their own resource folder.
ApplicationSettings ExampleSettings();

std::span<const Example> AllExamples();

/// Null when there is none of that name.
const Example* FindExample(std::string_view name);

/// Quits the application once an example without a window is through, for as long as it is kept. Any thread may log
/// the last line.
Subscription QuitWhenThrough(const Example& example);

}  // namespace pulselane
