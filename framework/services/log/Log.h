#pragma once

#include <concepts>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/Debug.h"
#include "base/Error.h"
#include "base/object/Any.h"

namespace pulselane {

/// What the log writes, and where. The settings go back to these values when the application ends.
struct LogSettings {
  bool EnableLog = true;  ///< Messages and warnings; errors are always written.
  bool EnableSaveToFile = false;
  bool EnableTime = true;
  bool EnableStack = true;  ///< A stack trace after each line of the file.
  /// Ends in "/". The log starts with "DebugerLog/" in the persistent-data folder (beside the program without the
  /// engine), and goes back to it when the folder given cannot be made.
  std::string LogFileDir;
  std::string Prefix = "> ";  ///< Of console lines.
  bool UseEngine = true;      ///< False: plain standard output, no stack traces, and the file beside the program.
};

namespace detail {

template <class T>
std::string LogTextOf(const T& value) {
  if constexpr (std::derived_from<T, std::exception> || std::same_as<T, std::exception_ptr>) {
    return ErrorText(value);
  } else if constexpr (std::is_constructible_v<std::string, const T&> && std::is_class_v<T>) {
    return std::string(value);
  } else {
    return Any(value).ToString();
  }
}

}  // namespace detail

/// The log of the framework and the game. A line is the time and then the text of each argument, followed by a tab;
/// errors and anything that an `Any` can hold are arguments. Any thread may log, and logging never throws.
namespace Log {

LogSettings Settings();
void Configure(LogSettings settings);

bool EnableLog();
void SetEnableLog(bool enable);
bool EnableSaveToFile();
void SetEnableSaveToFile(bool enable);

/// Empty until the first line has been saved.
std::string LogFileName();

/// Where a line comes from. The tag and the method are shown only together.
struct Origin {
  const Object* Context = nullptr;
  std::string_view Tag;
  std::string_view MethodName;
};

void Write(LogLevel level, const Origin& origin, std::initializer_list<std::string> messages);

template <class... Messages>
void Msg(const Messages&... messages) {
  if (EnableLog()) Write(LogLevel::Message, {}, {detail::LogTextOf(messages)...});
}

/// The console names the object after the message.
template <class Message>
void MsgWithGo(const Message& message, const Handle<Object>& go) {
  if (EnableLog()) Write(LogLevel::Message, {.Context = go.Get()}, {detail::LogTextOf(message)});
}

template <class... Messages>
void Warning(const Messages&... messages) {
  if (EnableLog()) Write(LogLevel::Warning, {}, {detail::LogTextOf(messages)...});
}

template <class... Messages>
void Error(const Messages&... messages) {
  Write(LogLevel::Error, {}, {detail::LogTextOf(messages)...});
}

/// Notes a false condition in the log file, and nowhere else; the context is not written.
void Assert(bool condition, std::string_view message, const Handle<Object>& context = {});

}  // namespace Log
}  // namespace pulselane
