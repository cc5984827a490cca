#include "framework/services/log/Log.h"

#include <cerrno>
#include <fstream>
#include <mutex>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "base/Global.h"
#include "base/StackTrace.h"
#include "base/files/Files.h"
#include "base/text/DateTime.h"
#include "base/text/Strings.h"
#include "engine/host/Application.h"

namespace pulselane::Log {
namespace {

/// Not a `Global`: pool threads may still be logging while the application takes those down.
struct State {
  std::mutex Mutex;
  LogSettings Settings;
  std::string FileName;
  std::ofstream File;
};

State& Shared() {
  static State state;
  return state;
}

std::string DefaultFolder(bool useEngine) {
  return (useEngine ? Application::Get().DataFolder() : ExecutableFolder()) / "DebugerLog/";
}

/// Starts the log afresh with each application, whose data folder holds the log file, and returns it to its first
/// state when the application ends.
struct Restorer {
  Restorer() {
    const std::scoped_lock lock(Shared().Mutex);
    LogSettings& settings = Shared().Settings;
    if (!settings.LogFileDir.empty()) return;
    try {
      settings.LogFileDir = DefaultFolder(settings.UseEngine);
    } catch (const std::exception&) {
      // Without an application the folder is found when the file is first opened.
    }
  }
  ~Restorer() {
    const std::scoped_lock lock(Shared().Mutex);
    Shared().Settings = {};
    Shared().FileName.clear();
    Shared().File = {};
  }
};

template <class T>
T Read(T LogSettings::*setting) {
  const std::scoped_lock lock(Shared().Mutex);
  return Shared().Settings.*setting;
}

template <class Change>
void ChangeSettings(Change change) {
  Global<Restorer>::Get();
  const std::scoped_lock lock(Shared().Mutex);
  change(Shared().Settings);
}

std::string TimeOfDayText() {
  using namespace std::chrono;
  const auto now = floor<milliseconds>(LocalNow());
  const hh_mm_ss time(now - floor<days>(now));
  return fmt::format("{:02}:{:02}:{:02}.{:03} ", time.hours().count(), time.minutes().count(), time.seconds().count(),
                     time.subseconds().count());
}

std::string GetLogText(std::string_view tag, std::string_view methodName, std::initializer_list<std::string> messages) {
  std::string text = Read(&LogSettings::EnableTime) ? TimeOfDayText() : "";
  if (!tag.empty() && !methodName.empty()) text += fmt::format("{}::{}()--->", tag, methodName);
  for (const std::string& message : messages) text.append(message).append("\t");
  return text;
}

/// Without the engine a line goes to standard output, the same for every level and without a context.
void StandardOutputLine(std::string_view msg) {
  const std::string whole = fmt::format("{}\n", msg);
  std::fwrite(whole.data(), 1, whole.size(), stdout);
}

void Internal_Log(std::string_view msg, const Object* context) {
  if (!Read(&LogSettings::UseEngine)) return StandardOutputLine(msg);
  Debug::Write(LogLevel::Message, msg, context);
}

void Internal_LogWarning(std::string_view msg, const Object* context) {
  if (!Read(&LogSettings::UseEngine)) return StandardOutputLine(msg);
  Debug::Write(LogLevel::Warning, msg, context);
}

void Internal_LogError(std::string_view msg, const Object* context) {
  if (!Read(&LogSettings::UseEngine)) return StandardOutputLine(msg);
  Debug::Write(LogLevel::Error, msg, context);
}

std::string GenLogFileName() {
  const std::string time = DateTimeText(std::chrono::floor<std::chrono::seconds>(LocalNow()));
  return Replace(Replace(time, "-", "_"), ":", "_") + ".log";
}

/// Gives the reason when it fails. A folder that failed is forgotten, so the next attempt tries the default one.
std::optional<std::string> OpenFile(State& state) {
  std::string& folder = state.Settings.LogFileDir;
  state.FileName = GenLogFileName();
  try {
    if (folder.empty()) folder = DefaultFolder(state.Settings.UseEngine);
    CreateFolder(folder);
  } catch (const std::exception& error) {
    folder.clear();
    return fmt::format("Debugger::CheckLogFileDir() {}", error.what());
  }

  state.File.open(folder + state.FileName, std::ios::app);
  if (state.File.is_open()) return std::nullopt;
  return fmt::format("Debugger::LogToFile() {}{}: {}", folder, state.FileName, std::generic_category().message(errno));
}

void LogToFile(std::string_view mark, std::string_view text) {
  if (!EnableSaveToFile()) return;
  const bool withStack = Read(&LogSettings::EnableStack) && Read(&LogSettings::UseEngine);
  const std::string entry = fmt::format("{}{}\n{}", mark, text, withStack ? StackTraceText() : "");

  State& state = Shared();
  std::unique_lock lock(state.Mutex);
  if (const auto failure = state.File.is_open() ? std::nullopt : OpenFile(state)) {
    lock.unlock();  // A listener of the console may log in turn.
    return Internal_LogError(*failure + '\n' + StackTraceText(), nullptr);
  }
  state.File.clear();  // A write that failed must not silence the ones after it.
  state.File << entry << std::flush;
}

}  // namespace

LogSettings Settings() {
  Global<Restorer>::Get();
  const std::scoped_lock lock(Shared().Mutex);
  return Shared().Settings;
}

void Configure(LogSettings settings) {
  ChangeSettings([&](LogSettings& current) { current = std::move(settings); });
}

bool EnableLog() { return Read(&LogSettings::EnableLog); }

void SetEnableLog(bool enable) {
  ChangeSettings([&](LogSettings& settings) { settings.EnableLog = enable; });
}

bool EnableSaveToFile() { return Read(&LogSettings::EnableSaveToFile); }

void SetEnableSaveToFile(bool enable) {
  ChangeSettings([&](LogSettings& settings) { settings.EnableSaveToFile = enable; });
}

std::string LogFileName() {
  const std::scoped_lock lock(Shared().Mutex);
  return Shared().FileName;
}

void Msg(const Object* content, std::string_view tag, std::string_view methodName,
         std::initializer_list<std::string> msgs) {
  if (!EnableLog()) return;
  const std::string text = GetLogText(tag, methodName, msgs);
  Internal_Log(Read(&LogSettings::Prefix) + text, content);
  LogToFile("[M]", text);
}

void Warning(const Object* content, std::string_view tag, std::string_view methodName,
             std::initializer_list<std::string> msgs) {
  if (!EnableLog()) return;
  const std::string text = GetLogText(tag, methodName, msgs);
  Internal_LogWarning(Read(&LogSettings::Prefix) + text, content);
  LogToFile("[W]", text);
}

void Error(const Object* content, std::string_view tag, std::string_view methodName,
           std::initializer_list<std::string> msgs) {
  const std::string text = GetLogText(tag, methodName, msgs);
  Internal_LogError(Read(&LogSettings::Prefix) + text, content);
  LogToFile("[E]", text);
}

void Assert(bool condition, std::string_view message, const Handle<Object>& /*context*/) {
  if (!condition) LogToFile("[A]", message);
}

}  // namespace pulselane::Log
