#include "game/data/tables/DataTable.h"

#include <fmt/format.h>

#include "framework/services/log/Log.h"

namespace pulselane::detail {

RecordReader ReadTableRecords(std::string_view content, const Type& table) {
  // Kept on purpose: a table's text may hold comments, as the templates may, so that its sources stay readable.
  const Json parsed = Json::Parse(content, JsonComments::Allowed);
  if (!parsed.IsObject()) throw FormatError("A table must be a JSON object of records.");
  RecordReader reader(table);
  for (const auto& [name, value] : parsed.AsObject()) reader.Add(name, value);
  return reader;
}

std::vector<RecordReader::Entry> ReadTable(std::string_view content, const Type& table) {
  RecordReader reader = ReadTableRecords(content, table);
  for (const std::string& problem : reader.Problems) Log::Warning("The table", table.Name(), "has a fault:", problem);
  return reader.Take();
}

void ThrowNoRecord(const Type& table, int id) {
  throw KeyNotFoundError(fmt::format("The table {} has no record {}.", table.Name(), id));
}

}  // namespace pulselane::detail
