#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pulselane {

/// One script of a module.
struct ScriptSource {
  /// Empty when it was unpacked without symbols.
  std::string File;
  std::string Text;
  /// The line of the module on which it begins; set by unpacking.
  int FirstLine = 0;
};

/// The two files of a hot-update module. The module is its scripts as text under a checksum; the symbols say which
/// file each of its lines came from.
struct ModuleImage {
  static ModuleImage Pack(std::span<const ScriptSource> sources);
  /// Throws `FormatError` for a damaged or foreign module, and for the symbols of another one.
  static std::vector<ScriptSource> Unpack(std::string_view module, std::optional<std::string_view> symbols);

  std::string Module;
  std::string Symbols;
};

}  // namespace pulselane
