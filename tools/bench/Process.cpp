#include "tools/bench/Process.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/Error.h"
#include "base/files/Files.h"

namespace pulselane {
namespace {

/// A nameless file that takes one of a process's output streams.
class Capture {
 public:
  Capture(posix_spawn_file_actions_t& actions, int stream) {
    posix_spawn_file_actions_adddup2(&actions, file_, stream);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  ~Capture() { close(file_); }

  std::string Text() const { return ReadFile(fmt::format("/proc/self/fd/{}", file_)); }

 private:
  int file_ = memfd_create("output", MFD_CLOEXEC);
};

}  // namespace

std::string RunProcess(std::vector<std::string> command) {
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const Capture output(actions, STDOUT_FILENO);
  const Capture errors(actions, STDERR_FILENO);
  pid_t child = 0;
  const bool started = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);

  int status = 0;
  if (started && waitpid(child, &status, 0) == child && status == 0) return output.Text();
  throw IoError(fmt::format("\"{}\" failed.\n{}{}", fmt::join(command, " "), output.Text(), errors.Text()));
}

}  // namespace pulselane
