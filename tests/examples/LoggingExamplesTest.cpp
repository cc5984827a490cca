/*
 * Runs the examples that report through the log, and compares what they write line by line. Open
 * starts an example and has the app quit when it is through; Finish steps until then, ends the app
 * and returns the messages, and Run does both. Lines whose place or number is not fixed are taken
 * out with Extract before the rest is compared in order. The last two tests start the examples
 * program itself as a child process and check its output and exit status.
 */
#include <csignal>
#include <cstdio>
#include <ranges>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sys/wait.h>

#include "base/files/Files.h"
#include "examples/Examples.h"
#include "examples/results/ProgressResultExample.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackServer.h"

namespace pulselane {
namespace {

using Lines = std::vector<std::string>;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

const std::string kCancelled = "OperationCanceledError: The operation was canceled.";

/// `format` filled in with 0, `step`, and so on.
Lines Counting(const char* format, int count, int step = 1) {
  // For example, "time={}" with a count of 3 and a step of 500 gives time=0, time=500 and
  // time=1000.
  Lines lines;
  for (int i = 0; i < count; ++i) lines.push_back(fmt::format(fmt::runtime(format), i * step));
  return lines;
}

Lines operator+(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

/// Removes the lines that `matcher` picks, and returns them.
Lines Extract(Lines& lines, const testing::Matcher<std::string>& matcher) {
  // Both groups keep their order, and the picked lines move to the end, where they must be copied
  // before they are erased. A plain string as matcher picks lines equal to it, not those that
  // merely contain it.
  const auto picked = std::ranges::stable_partition(lines, [&](const auto& line) { return !matcher.Matches(line); });
  const Lines extracted(picked.begin(), picked.end());
  lines.erase(picked.begin(), picked.end());
  return extracted;
}

// Takes what follows the last colon or equals sign, so "Current Thread ID:1" gives 1. Without
// either, find_last_of returns npos, npos + 1 is 0, and the whole line comes back.
std::string ThreadOf(const std::string& line) { return line.substr(line.find_last_of(":=") + 1); }

class LoggingExamples : public testing::Test {
 protected:
  void Open(std::string_view name, const ExampleOptions& options = {}) {
    const Example& example = *FindExample(name);
    // Set up before the example opens, so that one which ends at once is noticed too, and kept in
    // a member while the example runs.
    through_ = QuitWhenThrough(example);
    example.Open(options);
  }

  /// Lets the open example run to its end, ends the application, and gives the log.
  Lines Finish() {
    EXPECT_TRUE(app_.StepUntil([&] { return app_->IsQuitRequested(); }, 60));
    app_.End();
    EXPECT_THAT(app_.Log.Warnings() + app_.Log.Errors(), IsEmpty());
    return app_.Log.Messages();
  }

  Lines Run(std::string_view name, const ExampleOptions& options = {}) {
    Open(name, options);
    return Finish();
  }

  HeadlessApp app_;
  Subscription through_;
};

TEST_F(LoggingExamples, AsyncResultIsCancelledAfterThreeSeconds) {
  Lines lines = Run("AsyncResultExample");
  Extract(lines, "i = 6");  // Due in the very frame of the cancellation.
  EXPECT_EQ(lines, Counting("i = {}", 6) + Lines{"IsDone:True IsCanceled:True Exception:" + kCancelled});
}

TEST_F(LoggingExamples, AsyncResultCallbackHearsOfSuccess) {
  EXPECT_THAT(Run("AsyncResultCallbackExample"), ElementsAre("The task is finished. IsDone:True Result:"));
}

TEST_F(LoggingExamples, ProgressResultIsPolledUpToAHundred) {
  const Lines lines = Run("ProgressResultExample");
  ASSERT_GT(lines.size(), 50);
  EXPECT_EQ(lines.front(), "Percentage: 2% ");
  EXPECT_EQ(lines.end()[-2], "Percentage: 100% ");
  EXPECT_EQ(lines.back(), fmt::format("IsDone:True Result: {}", fmt::join(std::views::iota(0, 50), " ")));
}

TEST(ProgressRecord, PercentageIsTruncatedAndZeroWithoutATotal) {
  const struct {
    // Without a total the answer is 0, not a division by zero, and 66.7 is cut to 66. In the last
    // case the first number times 100 is 100'000'000'000, more than a 32-bit int holds.
    examples::Progress progress;
    int percentage;
  } cases[] = {{{5, 0}, 0}, {{1, 3}, 33}, {{2, 3}, 66}, {{50, 50}, 100}, {{1'000'000'000, 2'000'000'000}, 50}};
  for (const auto& [progress, percentage] : cases) EXPECT_EQ(progress.Percentage(), percentage);
}

TEST_F(LoggingExamples, ProgressResultCallbackHearsEveryStep) {
  const Lines lines = Run("ProgressResultCallbackExample");
  ASSERT_EQ(lines.size(), 51);
  EXPECT_EQ(lines.back(), "The task is finished. IsDone:True Result:True");
  for (int i = 0; i < 50; ++i) {
    // The share is shown as the float that it is, so 15 / 50 * 100 reads 30.000002.
    float shown = 0;
    // The result counts converted values, so it is 1 once the number is read; the percent sign
    // adds nothing to it.
    ASSERT_EQ(std::sscanf(lines[i].c_str(), "Progress:%f%%", &shown), 1) << lines[i];
    EXPECT_FLOAT_EQ(shown, static_cast<float>(i) / 50 * 100) << lines[i];
  }
  EXPECT_EQ(lines[15], "Progress:30.000002%");
}

TEST_F(LoggingExamples, AsyncAndAwaitTakesItsStepsInOrder) {
  LoopbackServer server;
  // The {0} in the page must reach the log as it is, and not be taken for a field to fill in.
  const Lines lines = Run("AsyncAndAwaitExample", {.PageUrl = server.Serve("/", "<p>{0}</p>")});
  ASSERT_THAT(lines,
              ElementsAre("WaitForSeconds  End", "Delay  End", "<p>{0}</p>", StartsWith("Calculate Task ThreadId:"),
                          StartsWith("Calculate Result = 190 Calculate Task End,Current Thread ID:"),
                          StartsWith("Switch to the main thread,Current Thread ID:"), "WaitForSecondsRealtime  End",
                          "DoTask End"));
  EXPECT_EQ(ThreadOf(lines[3]), ThreadOf(lines[4]));
  EXPECT_NE(ThreadOf(lines[4]), "1");
  EXPECT_EQ(ThreadOf(lines[5]), "1") << "the main thread is always 1";
}

TEST_F(LoggingExamples, AsyncAndAwaitGivesUpOnAPageThatNeverComes) {
  LoopbackServer server;
  Open("AsyncAndAwaitExample", {.PageUrl = server.Stall("/", "half a page")});
  app_.StepSeconds(9);
  // A full run gives eight lines. Here the one with the page is missing, and the steps after it
  // still run.
  EXPECT_THAT(Finish(), testing::AllOf(testing::SizeIs(7), testing::Contains("DoTask End")));
}

TEST_F(LoggingExamples, SwitchThreadsAlternates) {
  const Lines lines = Run("AsyncAndAwaitSwitchThreadsExample");
  ASSERT_EQ(lines.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_THAT(lines[i], StartsWith(fmt::format("{}.", i + 1)));
    EXPECT_EQ(ThreadOf(lines[i]) == "1", i % 2 == 0) << lines[i];
  }
}

// One example for the test below: the text that shows it is under way, the prefix of its step
// lines, and what its last line adds after the exception.
struct CancelledTask {
  const char* Name;
  const char* FirstStep;
  const char* Step;
  const char* Value;
};

class CancelledTaskExamples : public LoggingExamples, public testing::WithParamInterface<CancelledTask> {};

TEST_P(CancelledTaskExamples, EndThroughTheErrorCallback) {
  const auto& [name, firstStep, step, value] = GetParam();
  Open(name);
  // The three seconds count from the first step, not from the opening.
  ASSERT_TRUE(app_.StepUntil([&] { return app_.Log.Count(firstStep) > 0; }));
  app_.StepSeconds(3);

  Lines lines = Finish();
  Extract(lines, StartsWith(step));
  EXPECT_THAT(lines,
              ElementsAre("The task has started.", "An error occurred:" + kCancelled, "The task has been finished.",
                          "IsDone:True IsCanceled:True Exception:" + kCancelled + value));
}

// The last argument names each test after its example, so Name may hold only the letters, digits
// and underscores that GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(, CancelledTaskExamples,
                         testing::Values(CancelledTask{"AsyncTaskExample", "i = 0", "i = ", ""},
                                         CancelledTask{"AsyncTaskExample2", "i = 0", "i = ", " Result:0"},
                                         CancelledTask{"ProgressTaskExample2", ":2%", "The current progress:", ""}),
                         [](const auto& test) { return test.param.Name; });

TEST_F(LoggingExamples, ProgressTaskCompletes) {
  Lines lines = Run("ProgressTaskExample");
  EXPECT_THAT(Extract(lines, StartsWith("The current progress:")),
              testing::IsSupersetOf({"The current progress:0%", "The current progress:50%"}));
  EXPECT_THAT(lines, ElementsAre("The task has started.", "The task has completed.", "The task has been finished.",
                                 "IsDone:True IsCanceled:False Exception:"));
}

TEST_F(LoggingExamples, CoroutineTaskRunsItsChainInOrder) {
  const Lines ending{"The task is completed", "IsDone:True IsCompleted:True IsFaulted:False IsCancelled:False"};
  EXPECT_EQ(Run("CoroutineTaskExample"), Counting("Task:i = {}", 10) + Counting("ContinueTask:i = {}", 10) + ending);
}

TEST_F(LoggingExamples, ExecutorRunsAtOnceOnlyOnTheMainThread) {
  Lines lines = Run("ExecutorExample");
  // These two lines are counted apart, whatever their place among the rest. The line left over
  // must come first and in frame 1, and its time is 1/60 as a float.
  EXPECT_EQ(Extract(lines, "RunAsync ").size(), 1);
  EXPECT_EQ(Extract(lines, StartsWith("RunOnMainThread Time:")).size(), 1);
  EXPECT_EQ(lines, Lines{"RunOnMainThread 2 Time:0.016666668 frame:1"} + Counting("i = {}", 10) +
                       Lines{"============finished============="});
}

TEST_F(LoggingExamples, ScheduleExecutorTicksToTheEndOnBothExecutors) {
  Lines onMainThread, onThePool;
  // Sorts each line by the thread that logs it, and cuts it at its last equals sign to drop the
  // thread's number. "结束" has no such sign, so rfind returns npos and the line stays whole.
  const Subscription listening = Debug::Listen([&](LogLevel, std::string_view line) {
    (app_->IsMainThread() ? onMainThread : onThePool).emplace_back(line.substr(0, line.rfind('=')));
  });
  Run("ScheduleExecutorExample");

  const Lines ticks = Counting("time={}  thread id ", 500, 10) + Lines{"结束", "time=5000  thread id "};
  EXPECT_EQ(onMainThread, ticks);
  EXPECT_EQ(onThePool, ticks);
}

// The examples program is expected in the same folder as this test's executable.
std::string Program() { return ExecutableFolder() / "examples"; }

TEST(ExamplesProgram, ListsRunsOrRefuses) {
  const struct {
    const char* arguments;
    int exitCode;
    const char* output;
  } cases[] = {{"", 0, "ScheduleExecutorExample"},
               {"AsyncResultCallbackExample", 0, "The task is finished. IsDone:True Result:\n"},
               {"Nonsense 2>&1", 1, "ScheduleExecutorExample"}};
  for (const auto& [arguments, exitCode, expected] : cases) {
    // popen hands over standard output alone, hence the 2>&1 in the refused case. DISPLAY is
    // removed so that the program runs without an X display.
    std::FILE* pipe = popen(fmt::format("env -u DISPLAY '{}' {}", Program(), arguments).c_str(), "r");
    std::string output;
    for (int byte; (byte = std::fgetc(pipe)) != EOF;) output += static_cast<char>(byte);
    // pclose returns a wait status and not the bare exit code; W_EXITCODE builds one, so that 1
    // becomes 256.
    EXPECT_EQ(pclose(pipe), W_EXITCODE(exitCode, 0)) << arguments;
    EXPECT_THAT(output, HasSubstr(expected));
  }
}

TEST(ExamplesProgram, RunsAnExampleInAWindowUntilItIsToldToEnd) {
  // The shell prints its process number, and exec then replaces it by the program, which keeps
  // that number. So the signal below reaches the program itself and not a shell around it.
  const auto command = fmt::format("echo $$; SDL_VIDEODRIVER=offscreen exec '{}' SimpleBind", Program());
  std::FILE* pipe = popen(command.c_str(), "r");
  pid_t process = 0;
  char firstLine[16] = "";
  // Blocks until the program has written something, so the signal does not come too early. The
  // test must stop here when no number was read, since kill with 0 would signal the test's own
  // process group.
  ASSERT_GE(std::fscanf(pipe, "%d %15s", &process, firstLine), 1);
  EXPECT_STREQ(firstLine, "True");  // The form is bound.
  kill(process, SIGTERM);
  // 0 stands for a regular exit with code 0; death by the signal would give another status.
  EXPECT_EQ(pclose(pipe), 0);
}

}  // namespace
}  // namespace pulselane
