#include "hotupdate/interpreter/ModuleImage.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/crypto/Crypto.h"
#include "base/json/Json.h"
#include "base/text/Numbers.h"

namespace pulselane {
namespace {

constexpr std::string_view kModuleMark = "--pulselane module 1 ";  // then the checksum of all further lines
constexpr std::string_view kScriptMark = "--script ";              // then the script's size in bytes

std::string Checksum(std::string_view text) { return ToHex(Sha256(AsBytes(text))); }

/// Takes a line that begins with `mark`, and gives the rest of it.
std::string_view TakeHeading(std::string_view& text, std::string_view mark) {
  const std::size_t end = text.find('\n');
  if (!text.starts_with(mark) || end == std::string_view::npos) throw FormatError("This is no hot-update module.");
  return std::exchange(text, text.substr(end + 1)).substr(mark.size(), end - mark.size());
}

std::vector<ScriptSource> SplitScripts(std::string_view body) {
  std::vector<ScriptSource> sources;
  for (int line = 3; !body.empty();) {
    const auto size = ParseNumber<std::size_t>(TakeHeading(body, kScriptMark));
    if (size >= body.size()) throw FormatError("The module is cut short.");
    sources.push_back({.Text = std::string(body.substr(0, size)), .FirstLine = line});
    line += static_cast<int>(std::ranges::count(sources.back().Text, '\n')) + 2;
    body.remove_prefix(size + 1);
  }
  return sources;
}

}  // namespace

ModuleImage ModuleImage::Pack(std::span<const ScriptSource> sources) {
  std::string body;
  for (const ScriptSource& source : sources) {
    body += fmt::format("{}{}\n{}\n", kScriptMark, source.Text.size(), source.Text);
  }

  Json files = Json::Object();
  for (auto source = sources.begin(); const ScriptSource& packed : SplitScripts(body)) {
    files.Set(std::to_string(packed.FirstLine), source++->File);
  }
  Json symbols;
  symbols.Set("module", Checksum(body));
  symbols.Set("fileFromLine", std::move(files));
  return {fmt::format("{}{}\n{}", kModuleMark, Checksum(body), body), symbols.Write(JsonStyle::Pretty)};
}

std::vector<ScriptSource> ModuleImage::Unpack(std::string_view module, std::optional<std::string_view> symbols) {
  const std::string_view checksum = TakeHeading(module, kModuleMark);
  if (checksum != Checksum(module)) throw FormatError("The module is damaged.");
  auto sources = SplitScripts(module);
  if (!symbols) return sources;

  const Json map = Json::Parse(*symbols);
  if (map.At("module").AsString() != checksum) throw FormatError("The symbols are those of another module.");
  for (ScriptSource& source : sources) {
    source.File = map.At("fileFromLine").At(std::to_string(source.FirstLine)).AsString();
  }
  return sources;
}

}  // namespace pulselane
