// Packs scripts into a hot-update module and its symbol file.

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "base/files/Files.h"
#include "hotupdate/interpreter/ModuleImage.h"

// A bad command line or --help makes CLI11_PARSE return from main with its own exit code; a
// std::exception thrown later ends in the handler below.
int main(int argc, char** argv) try {
  using namespace pulselane;
  std::string out;
  std::vector<std::string> scripts;
  CLI::App parser("Packs scripts into a hot-update module and its symbol file.", "module_packer");
  parser.add_option("--out", out, "The path of both files, without .dll and .pdb")->required();
  parser.add_option("scripts", scripts, "In the order in which they run, and as call stacks are to name them")
      ->required()
      ->check(CLI::ExistingFile);
  CLI11_PARSE(parser, argc, argv);

  std::vector<ScriptSource> sources;
  sources.reserve(scripts.size());
  // Pack gets the path as it was typed, so a relative and an absolute path to one script give
  // different names.
  for (const std::string& script : scripts) sources.push_back({script, ReadFile(script)});
  const ModuleImage image = ModuleImage::Pack(sources);
  // Both writes come after reading and packing, so an exception there leaves an existing pair as
  // it was.
  ReplaceFile(out + ".dll", image.Module);
  ReplaceFile(out + ".pdb", image.Symbols);
  return 0;
} catch (const std::exception& error) {
  fmt::print(stderr, "module_packer: {}\n", error.what());
  return 1;
}
