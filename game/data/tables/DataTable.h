#pragma once

#include <optional>
#include <string_view>

#include "base/Global.h"
#include "base/collections/OrderedMap.h"
#include "framework/services/json/JsonMapping.h"

namespace pulselane {
namespace detail {

/// Throws `FormatError` unless `content` is a JSON object.
Json::Object ParseTable(std::string_view content);
[[noreturn]] void ThrowNoRecord(const Type& table, int id);

}  // namespace detail

/// Base of a record class that carries its own table. The table is a text asset with the class's name: a JSON object
/// whose member values are the records. It is loaded once, at start-up, and never changes.
template <class Record>
class DataTable {
 public:
  using Records = OrderedMap<int, Record>;

  /// Null until the table has been loaded.
  static const Records* Data() { return Slot() ? &*Slot() : nullptr; }

  /// Null for an id that the table lacks.
  static const Record* GetById(int id) {
    const Records* records = Data();
    return records && records->contains(id) ? &records->at(id) : nullptr;
  }

  /// Throws `KeyNotFoundError`, naming the table and the id, where `GetById` gives null.
  static const Record& Require(int id) {
    if (const Record* record = GetById(id)) return *record;
    detail::ThrowNoRecord(TypeOf<Record>(), id);
  }

  /// Only the first call counts, even when it fails. Of two records with one id the later stays.
  static void Load(std::string_view content) {
    if (Slot()) return;
    Records& records = Slot().emplace();
    for (const auto& [name, value] : detail::ParseTable(content)) {
      const auto record = ToObject<Record>(value);
      records.insert_or_assign(record.ID, record);
    }
  }

  int ID = 0;

 private:
  static std::optional<Records>& Slot() { return Global<std::optional<Records>>::Get(); }
};

}  // namespace pulselane
