#pragma once

#include <string_view>

/// Tells the player that something did not work.
namespace pulselane::FailureToast {

/// Shows the language table's text for `key`. When the data folder is full or read-only it says that instead, as that
/// is then the likely cause, and the one that the player can do something about.
void Show(std::string_view key, float fontSize);

/// Says that the data folder cannot be written.
void ShowStorageFailure();

/// Says that the stored profile was damaged, and that what could be read of it was kept.
void ShowStoreRecovery();

/// Says that the stored profile cannot be read, so that nothing is saved until the next start.
void ShowUnreadableStore();

}  // namespace pulselane::FailureToast
