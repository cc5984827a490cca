#include <csignal>

#include <fmt/format.h>
#include <sys/resource.h>

#include "base/files/Files.h"
#include "game/data/UserManager.h"
#include "game/data/tables/Tables.h"
#include "tests/game/GameTest.h"

namespace pulselane {
namespace {

using testing::Contains;
using testing::HasSubstr;

/// Makes every write to a file fail for as long as it lives, as a full disk does, whoever the user is.
class FullDisk {
 public:
  FullDisk() {
    getrlimit(RLIMIT_FSIZE, &limit_);
    const rlimit none{0, limit_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &none);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &limit_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  void (*handler_)(int) = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit_{};
};

using StorageFailure = GameTest;

TEST_F(StorageFailure, AChangeThatCannotBeSavedIsToldOnceAndWhatWasStoredStays) {
  options_.Phone = true;
  StartToHint();
  UserManager::Ins()->MusicCurrency.SetValue(7);
  StartToMenu();
  {
    const FullDisk full;
    UserManager::Ins()->MusicCurrency.SetValue(8);
    AwaitWindow("Toast");
    EXPECT_EQ(ToastText(), LanguageData::GetStr("storage_failed"));
    game_->Step(60, 100);  // beyond the toast, and the store's next try
    AwaitIdle();
    EXPECT_FALSE(IsOpen("Toast"));
    EnterSong(2);
    Quit();
  }
  EXPECT_THAT(log_.Errors(), Contains(HasSubstr("not saved")));
  EXPECT_EQ(log_.Count("Unhandled"), 0);
  StartToHint();
  EXPECT_EQ(State("profile/MusicCurrency").AsInt(), 7);
}

TEST_F(StorageFailure, AFirstLaunchWithNowhereToWriteBlamesTheStorage) {
  ReplaceFile(options_.DataFolder, "a file where a folder should be");
  options_.DataFolder /= "pulselane";
  Start();
  AwaitMenu();
  AwaitWindow("Toast");
  EXPECT_EQ(Windows().front(), "Window_Main") << "the menu must not hide the toast";
  for (int window = 0; window < std::ssize(Windows()); ++window) {
    const std::string text = fmt::format("#{}/p1/p2/Text", window);
    if (!IsOpen(text)) continue;
    EXPECT_EQ(Text(text), LanguageData::GetStr("storage_failed"));
  }
}

}  // namespace
}  // namespace pulselane
