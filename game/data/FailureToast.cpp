#include "game/data/FailureToast.h"

#include "base/files/Files.h"
#include "engine/host/Application.h"
#include "framework/Runtime/UI/messages/Toast.h"
#include "framework/core/ConfigManager.h"
#include "game/data/tables/Tables.h"

namespace pulselane::FailureToast {
namespace {

constexpr float kSeconds = 3;
constexpr float kStorageFontSize = 56;
/// A failed download gives its room back, so a disk counts as full when a long song would not fit.
constexpr std::uintmax_t kRoomForASong = 16 << 20;

}  // namespace

void Show(std::string_view key, float fontSize) {
  if (RoomIn(Application::Get().DataFolder()) < kRoomForASong) return ShowStorageFailure();
  Toast::Show(LanguageData::GetStr(key), fontSize, kSeconds);
}

void ShowStorageFailure() {
  // The first write of a first launch comes before the language table.
  ConfigManager& tables = ConfigManager::Ins();
  if (!tables.Loaded()) return tables.AddLoadedCallback(ShowStorageFailure);
  Toast::Show(LanguageData::GetStr("storage_failed"), kStorageFontSize, kSeconds);
}

void ShowStoreRecovery() {
  // The profile is read before the language table.
  ConfigManager& tables = ConfigManager::Ins();
  if (!tables.Loaded()) return tables.AddLoadedCallback(ShowStoreRecovery);
  Toast::Show(LanguageData::GetStr("store_recovered"), kStorageFontSize, kSeconds);
}

void ShowUnreadableStore() {
  ConfigManager& tables = ConfigManager::Ins();
  if (!tables.Loaded()) return tables.AddLoadedCallback(ShowUnreadableStore);
  Toast::Show(LanguageData::GetStr("store_unreadable"), kStorageFontSize, kSeconds);
}

}  // namespace pulselane::FailureToast
