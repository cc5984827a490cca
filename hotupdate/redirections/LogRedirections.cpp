/*
 * Gives scripts the log functions in two variants built from one template, whose flag says whether
 * the interpreted call stack is added. Handlers turn their arguments into text and pass it to the
 * compiled `Log`. Both variants register under the same names, so the plain one must go in first.
 */
#include "hotupdate/redirections/LogRedirections.h"

#include "base/text/Strings.h"
#include "framework/services/log/Log.h"
#include "hotupdate/redirections/Statics.h"

namespace pulselane::LogRedirections {
namespace {

template <bool kWithStack>
struct LogHandlers {
  static std::string Ending(const CallFrame& call) { return kWithStack ? "\n" + call.Domain().CallStack() : ""; }

  template <LogLevel kLevel>
  static void LogMsg(CallFrame& call) {
    std::vector<std::string> texts;
    texts.reserve(call.Count() + 1);
    for (int index = 0; index < call.Count(); ++index) texts.push_back(call.Text(index));
    // The stack is joined like one more argument: "a" and "b" become a, tab, b, tab, then a line
    // break and the stack.
    if (kWithStack) texts.push_back(Ending(call));
    if constexpr (kLevel == LogLevel::Message) {
      Log::Msg(nullptr, {}, {}, {Join(texts, "\t")});
    } else if constexpr (kLevel == LogLevel::Warning) {
      Log::Warning(nullptr, {}, {}, {Join(texts, "\t")});
    } else {
      Log::Error(nullptr, {}, {}, {Join(texts, "\t")});
    }
  }
  static void LogAssert(CallFrame& call) {
    const Any condition = call.Argument(0);  // as in the language, all but nil and false holds
    const Any context = call.Argument(2);
    // Only a bool is judged by its value. Zero and an empty string count as true, since they are
    // values; a missing condition fails the assertion.
    Log::Assert(condition.Is<bool>() ? condition.As<bool>() : condition.HasValue(), call.Text(1) + Ending(call),
                context.Is<Handle<Object>>() ? context.As<Handle<Object>>() : Handle<Object>());
  }
  static void LogMsgWithGo(CallFrame& call) { Log::MsgWithGo(call.Text(0) + Ending(call), call.As<Handle<Object>>(1)); }

  static void Register(ScriptDomain& domain) {
    using enum MemberForm;
    const Type& log = TypeOf<statics::Log>();
    domain.Expose(log);
    domain.RegisterRedirections({
        {log, "Msg", LogMsg<LogLevel::Message>, StaticMethod},
        {log, "Error", LogMsg<LogLevel::Error>, StaticMethod},
        {log, "Warning", LogMsg<LogLevel::Warning>, StaticMethod},
        {log, "Assert", LogAssert, StaticMethod},
        {log, "MsgWithGo", LogMsgWithGo, StaticMethod},
    });
  }
};

}  // namespace

void RegisterPlain(ScriptDomain& domain) { LogHandlers<false>::Register(domain); }

void RegisterWithCallStack(ScriptDomain& domain) { LogHandlers<true>::Register(domain); }

}  // namespace pulselane::LogRedirections
