#include "game/data/tables/DataTable.h"

#include <fmt/format.h>

namespace pulselane::detail {

Json::Object ParseTable(std::string_view content) {
  Json table = Json::Parse(content, JsonComments::Allowed);
  if (!table.IsObject()) throw FormatError("A table must be a JSON object of records.");
  return std::move(table.AsObject());
}

void ThrowNoRecord(const Type& table, int id) {
  throw KeyNotFoundError(fmt::format("The table {} has no record {}.", table.Name(), id));
}

}  // namespace pulselane::detail
