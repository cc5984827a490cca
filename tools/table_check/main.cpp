// Checks the shipped tables by the rule with which the game reads them, so that a record which the game would leave
// out fails the build instead.

#include <cstdio>
#include <filesystem>

#include <fmt/format.h>

#include "base/files/Files.h"
#include "framework/core/ConfigManager.h"
#include "game/GameModule.h"
#include "game/data/tables/DataTable.h"

int main(int argc, char** argv) {
  using namespace pulselane;
  if (argc != 2) {
    std::fputs("usage: table_check RESOURCE_FOLDER\n", stderr);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  int faults = 0;
  for (const Type* type : GameModule().Types) {
    const auto* table = type->Attributes().Find<ConfigAttribute>();
    if (!table) continue;
    const std::filesystem::path file = folder / (table->Path() + ".json");
    try {
      for (const std::string& problem : detail::ReadTableRecords(ReadFile(file), *type).Problems) {
        std::fputs(fmt::format("{}: {}\n", file.string(), problem).c_str(), stderr);
        ++faults;
      }
    } catch (const std::exception& error) {
      std::fputs(fmt::format("{}: {}\n", file.string(), error.what()).c_str(), stderr);
      ++faults;
    }
  }
  return faults == 0 ? 0 : 1;
}
