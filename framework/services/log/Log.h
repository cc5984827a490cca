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
///
/// Kept on purpose: the settings other than the two switches belong to the log alone, and as nothing narrower than a
/// public name reaches them from the application's start-up and from tests, they are read with `Settings` and set
/// with `Configure`, all at once.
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

// The forms that every line goes through. Messages and warnings pass only while the log is enabled; errors always.
// `content` is the object that the console names beside the line; the tag and the method are shown only together.
void Msg(const Object* content, std::string_view tag, std::string_view methodName,
         std::initializer_list<std::string> msgs);
void Warning(const Object* content, std::string_view tag, std::string_view methodName,
             std::initializer_list<std::string> msgs);
void Error(const Object* content, std::string_view tag, std::string_view methodName,
           std::initializer_list<std::string> msgs);

template <class... Messages>
void Msg(const Messages&... messages) {
  if (EnableLog()) Msg(nullptr, {}, {}, {detail::LogTextOf(messages)...});
}

/// The console gets the object as the line's context; the text does not name it.
template <class Message>
void MsgWithGo(const Message& msg, const Handle<Object>& go) {
  if (EnableLog()) Msg(go.Get(), {}, {}, {detail::LogTextOf(msg)});
}

template <class... Messages>
void Warning(const Messages&... messages) {
  if (EnableLog()) Warning(nullptr, {}, {}, {detail::LogTextOf(messages)...});
}

template <class... Messages>
void Error(const Messages&... messages) {
  Error(nullptr, {}, {}, {detail::LogTextOf(messages)...});
}

/// Notes a false condition in the log file, and nowhere else. The context is taken and not used: the file has no place
/// for an object, and the console gets no line.
void Assert(bool condition, std::string_view message, const Handle<Object>& context);

}  // namespace Log
}  // namespace pulselane
