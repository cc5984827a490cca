#include "game/startup/CommandLine.h"

#include <CLI/CLI.hpp>

#include "base/files/Files.h"
#include "engine/net/WebRequest.h"

namespace pulselane {
namespace {

// A check gives its complaint, or nothing.

std::string CheckFolder(const std::string& path) {
  if (path.empty()) return "the folder's name is empty";
  return FileExists(path) ? path + " is a file, not a folder" : "";
}

std::string CheckWebAddress(const std::string& address) {
  return IsWebAddress(address) ? "" : "\"" + address + "\" does not start with http:// or https://";
}

/// The game reads a relative path from its streaming assets, but whoever types one means the working directory.
std::string FromWorkingDirectory(const std::string& address) {
  return FileExists(address) ? std::filesystem::absolute(address).string() : address;
}

}  // namespace

CommandLine::CommandLine(const std::string& program, const std::string& description)
    : parser_(std::make_unique<CLI::App>(description, program)) {
  parser_->set_version_flag("--version", program + " " PULSELANE_VERSION);
  parser_->add_option("--data-dir", options_.DataFolder, "The folder for the profile and the songs")
      ->type_name("DIR")
      ->check(CheckFolder);
  parser_->add_option("--song-list", options_.SongList, "The song list, in place of the shipped catalogue")
      ->type_name("URL")
      ->transform(FromWorkingDirectory);
  parser_->add_option("--tuning-host", options_.TuningHost, "The server of the remote tuning file; none by default")
      ->type_name("URL")
      ->check(CheckWebAddress);
  parser_->add_flag("--phone", options_.Phone, "Report a phone, so that advertising and analytics run, locally");
  parser_->add_flag("--dev", options_.Dev, "Add the console and the developer components");
}

CommandLine::~CommandLine() = default;

void CommandLine::AddNumber(const std::string& name, std::optional<std::uint64_t>& target,
                            const std::string& description) {
  parser_->add_option(name, target, description)->type_name("N");
}

void CommandLine::RequireDataFolder() { parser_->get_option("--data-dir")->required(); }

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) try {
  parser_->parse(argc, argv);
  return std::nullopt;
} catch (const CLI::ParseError& error) {
  return parser_->exit(error) == 0 ? 0 : 2;
}

}  // namespace pulselane
