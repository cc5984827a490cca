#include "game/startup/CommandLine.h"

#include <CLI/CLI.hpp>

#include "base/files/Files.h"
#include "base/text/Numbers.h"
#include "engine/host/Application.h"
#include "engine/net/WebRequest.h"

namespace pulselane {
namespace {

// A check gives its complaint, or nothing.

/// Creates the folder if need be and writes into it, since neither its rights nor its file system tell for sure.
std::string CheckFolder(const std::string& path) {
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

/// An http or https address with a host, and a port from 1 to 65535 when it names one.
std::string CheckWebAddress(const std::string& address) {
  const std::string quoted = "\"" + address + "\"";
  if (!IsWebAddress(address)) return quoted + " does not start with http:// or https://";
  std::string_view authority = std::string_view(address).substr(address.find("://") + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  authority.remove_prefix(authority.find('@') == authority.npos ? 0 : authority.find('@') + 1);
  const std::size_t hostEnd = authority.starts_with('[') ? authority.find(']') + 1 : authority.find(':');
  const std::string_view host = authority.substr(0, hostEnd);
  if (host.empty() || host == "[]" || hostEnd == 0) return quoted + " names no host";
  if (hostEnd < authority.size()) {
    if (authority[hostEnd] != ':') return quoted + " names no valid host";
    const auto port = TryParseNumber<int>(authority.substr(hostEnd + 1));
    if (!port || *port < 1 || *port > 65535) return quoted + " names no valid port";
  }
  return "";
}

/// A file, or a web address.
std::string CheckSongList(const std::string& address) {
  if (address.empty()) return "the song list's address is empty";
  if (FileExists(address)) return "";
  if (!IsWebAddress(address)) return "\"" + address + "\" is neither a file nor an http:// or https:// address";
  return CheckWebAddress(address);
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
  if (options_.DataFolder.empty()) {
    const std::string folder = Application::DefaultDataFolder().string();
    if (const std::string complaint = CheckFolder(folder); !complaint.empty()) {
      throw CLI::ValidationError("The data folder", complaint);
    }
  }
  return std::nullopt;
} catch (const CLI::ParseError& error) {
  return parser_->exit(error) == 0 ? 0 : 2;
}

}  // namespace pulselane
