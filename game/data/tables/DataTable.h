#pragma once

#include <optional>
#include <string_view>

#include "base/Global.h"
#include "base/collections/OrderedMap.h"
#include "framework/services/json/JsonMapping.h"

namespace pulselane {
namespace detail {

/// The records of a table, read by the JSON mapping's rule for records, with its problems. Throws `FormatError` unless
/// `content` is a JSON object.
RecordReader ReadTableRecords(std::string_view content, const Type& table);
/// The same, with the problems logged as warnings that name the table.
std::vector<RecordReader::Entry> ReadTable(std::string_view content, const Type& table);
[[noreturn]] void ThrowNoRecord(const Type& table, int id);

}  // namespace detail

/// Base of a record class that carries its own table. The table is a text asset with the class's name: a JSON object
/// whose member values are the records. It is loaded once, at start-up, and never changes.
template <class Record>
class DataTable {
 public:
  using Records = OrderedMap<int, Record>;

  /// Null until the table has been loaded. Kept on purpose: read-only, as nothing but `Load` may fill a table.
  static const Records* Data() { return Slot() ? &*Slot() : nullptr; }

  /// Null for an id that the table lacks.
  static const Record* GetById(int id) {
    const Records* records = Data();
    return records && records->contains(id) ? &records->at(id) : nullptr;
  }

  /// Throws `KeyNotFoundError`, naming the table and the id, where `GetById` gives null. Kept on purpose: the readers
  /// fail with a message rather than on a null record.
  static const Record& Require(int id) {
    if (const Record* record = GetById(id)) return *record;
    detail::ThrowNoRecord(TypeOf<Record>(), id);
  }

  /// Only the first call counts, even when it fails. Kept on purpose: a record that the JSON mapping refuses is left
  /// out, and of two with one id the later stays, each with a warning.
  static void Load(std::string_view content) {
    if (Slot()) return;
    Records& records = Slot().emplace();
    for (auto& entry : detail::ReadTable(content, TypeOf<Record>())) {
      auto record = std::move(entry.Record.template Ref<Record>());
      records.insert_or_assign(record.ID, std::move(record));
    }
  }

  int ID = 0;

 private:
  static std::optional<Records>& Slot() { return Global<std::optional<Records>>::Get(); }
};

}  // namespace pulselane
