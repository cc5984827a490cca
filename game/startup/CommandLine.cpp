#include "game/startup/CommandLine.h"

#include <CLI/CLI.hpp>

#include "base/files/Files.h"
#include "engine/host/Application.h"
#include "engine/net/WebRequest.h"
#include "game/data/FileSizeLimits.h"
#include "game/data/songs/SongList.h"

namespace pulselane {
namespace {

// A check gives its complaint, or nothing.

/// Creates the folder if need be and writes into it, since neither its rights nor its file system tell for sure. Runs
/// once every option has been checked, so that a bad command line leaves nothing behind.
std::string PrepareFolder(const std::string& path) {
  if (path.empty()) return "the folder's name is empty";
  if (FileExists(path)) return path + " is a file, not a folder";
  try {
    CreateFolder(path);
  } catch (const std::exception& error) {
    return path + " cannot be created: " + error.what();
  }
  if (!FolderExists(path)) return path + " is not a folder";
  const std::filesystem::path probe = std::filesystem::path(path) / ".pulselane-write-test";
  try {
    ReplaceFile(probe, "");
    RemovePath(probe);
  } catch (const std::exception& error) {
    return path + " cannot be written: " + error.what();
  }
  return "";
}

std::string CheckWebAddress(const std::string& address) {
  const std::string fault = WebAddressFault(address);
  return fault.empty() ? "" : "\"" + address + "\" " + fault;
}

/// A file, or a web address. A file is read now, by the rules of the game, so that one of no use ends the program
/// before a window opens.
std::string CheckSongList(const std::string& address) {
  if (address.empty()) return "the song list's address is empty";
  if (IsWebAddress(address)) return CheckWebAddress(address);
  if (!IsThere(address)) return "\"" + address + "\" is neither a file nor an http:// or https:// address";
  try {
    SongList::Parse(ReadFile(address, kMaxSongListSize), ListOrigin::Outside, "The list");
  } catch (const std::exception& error) {
    return "\"" + address + "\" cannot be used: " + error.what();
  }
  return "";
}

/// The game reads a relative path from its streaming assets, but whoever types one means the working directory.
std::string FromWorkingDirectory(const std::string& address) {
  return !IsWebAddress(address) && IsThere(address) ? std::filesystem::absolute(address).string() : address;
}

}  // namespace

CommandLine::CommandLine(const std::string& program, const std::string& description)
    : parser_(std::make_unique<CLI::App>(description, program)) {
  parser_->set_version_flag("--version", program + " " PULSELANE_VERSION);
  parser_->add_option("--data-dir", options_.DataFolder, "The folder for the profile and the songs")->type_name("DIR");
  parser_->add_option("--song-list", options_.SongList, "The song list, in place of the shipped catalogue")
      ->type_name("URL")
      ->transform(FromWorkingDirectory)
      ->check(CheckSongList);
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
  // The folder that nobody named is held to the same rule as one given with --data-dir.
  const bool isNamed = parser_->get_option("--data-dir")->count() > 0;
  const std::string folder = (isNamed ? options_.DataFolder : Application::DefaultDataFolder()).string();
  if (const std::string complaint = PrepareFolder(folder); !complaint.empty()) {
    throw CLI::ValidationError(isNamed ? "--data-dir" : "The data folder", complaint);
  }
  return std::nullopt;
} catch (const CLI::ParseError& error) {
  return parser_->exit(error) == 0 ? 0 : 2;
}

}  // namespace pulselane
