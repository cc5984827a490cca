#include <array>
#include <thread>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/files/Files.h"
#include "framework/services/download/FileDownloader.h"
#include "framework/services/download/Progress.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pending.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::UnorderedElementsAre;

constexpr float kNoHurry = 1000;

class FileDownloaderTest : public testing::Test {
 protected:
  FileDownload StartStalled(const fs::path& target, float overtimeTime) {
    const auto download = downloader.DownloadFileAsync(server.Stall("/slow", body), target, overtimeTime);
    EXPECT_TRUE(app.StepUntil([&] { return download->Progress().Progress() == 0.5f; }));
    return download;
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
    return names;
  }

  const std::string body = std::string(50'000, 'a') + std::string(50'000, 'b');
  LoopbackServer server;
  TemporaryFolder folder;
  HeadlessApp app;
  WebRequestFileDownloader downloader;
};

TEST_F(FileDownloaderTest, TargetIsReplacedOnlyByTheWholeBody) {
  ReplaceFile(folder / "song", "old");
  const auto download = StartStalled(folder / "song", kNoHurry);
  EXPECT_EQ(ReadFile(folder / "song"), "old");
  EXPECT_EQ(fs::file_size(folder / "song.tmp"), body.size() / 2);

  server.Resume();
  Finished(app, download);

  EXPECT_EQ(download->Result(), folder / "song");
  EXPECT_TRUE(ReadFile(folder / "song") == body);
  EXPECT_THAT(Files(), ElementsAre("song"));
  EXPECT_EQ(download->Progress().CompletedCount, 1);
  EXPECT_EQ(download->Progress().ToString(), "100000 / 100000 ");
}

TEST_F(FileDownloaderTest, PrefixedNameAndMissingFolderAreFine) {
  const fs::path target = folder / "new/deep/song";
  Finished(app, downloader.DownloadFileAsync(server.Serve("/song", "x"), "file:///" + target.native(), kNoHurry));
  EXPECT_EQ(ReadFile(target), "x");
}

TEST_F(FileDownloaderTest, AMovedFileIsSizedAndFetchedAtItsNewAddress) {
  server.Serve("/new", body);
  const std::string moved = server.Redirect("/old", "/new");
  Finished(app, downloader.DownloadFileAsync(moved, folder / "single", kNoHurry));
  const auto batch = downloader.DownloadFileAsync({{moved, folder / "batch"}});
  Finished(app, batch);

  EXPECT_EQ(MessageOf(batch->Exception()), "");
  EXPECT_EQ(batch->Result().at(0).FileSize, std::ssize(body));
  EXPECT_EQ(server.RequestCount("/old", "HEAD"), 1);
  for (const char* name : {"single", "batch"}) EXPECT_TRUE(ReadFile(folder / name) == body) << name;
}

TEST_F(FileDownloaderTest, FailuresAreReportedAsThemselvesAndLeaveTheTargetAlone) {
  ReplaceFile(folder / "song", "old");
  ReplaceFile(folder / "taken/by a folder", "");
  const struct {
    std::string url;
    fs::path target;
    std::string hint;
  } cases[] = {{server.Url("/absent"), folder / "song", "404"},
               {server.CutOff("/cut", body), folder / "song", "/cut"},
               {LoopbackServer::RefusedUrl(), folder / "song", "connect"},
               {server.Serve("/good", body), folder / "taken", "Could not replace"},
               {server.Url("/good"), folder / "song/below a file", "Could not create"}};
  for (const auto& [url, target, hint] : cases) {
    const auto download = downloader.DownloadFileAsync(url, target, kNoHurry);
    Finished(app, download);
    EXPECT_THAT(MessageOf(download->Exception()), HasSubstr(hint));
    EXPECT_EQ(ReadFile(folder / "song"), "old");
    EXPECT_THAT(Files(), UnorderedElementsAre("song", "taken")) << url;
  }
}

TEST_F(FileDownloaderTest, TimeOutCancellationAndQuittingLeaveNothingBehind) {
  ReplaceFile(folder / "song", "old");
  const auto timedOut = StartStalled(folder / "song", kNoHurry);
  app.Step(1, kNoHurry);
  EXPECT_THROW(timedOut->Synchronized().WaitForResult(0ns), TimeoutError);
  EXPECT_THAT(Files(), ElementsAre("song"));

  app.Step();
  EXPECT_TRUE(StartStalled(folder / "song", kNoHurry)->Cancel());
  app.Step();
  EXPECT_THAT(Files(), ElementsAre("song"));

  StartStalled(folder / "song", kNoHurry);
  app.End();
  EXPECT_THAT(Files(), ElementsAre("song"));
  EXPECT_EQ(ReadFile(folder / "song"), "old");
}

TEST_F(FileDownloaderTest, TwoDownloadsOntoOneTargetBothSucceed) {
  ReplaceFile(folder / "song.tmp", body + "left by a crash");
  const FileDownload downloads[] = {StartStalled(folder / "song", kNoHurry), StartStalled(folder / "song", kNoHurry)};
  server.Resume();
  for (const auto& download : downloads) {
    Finished(app, download);
    EXPECT_EQ(MessageOf(download->Exception()), "");
    EXPECT_TRUE(ReadFile(folder / "song") == body);
  }
  EXPECT_THAT(Files(), ElementsAre("song"));
}

TEST_F(FileDownloaderTest, BatchSizesItsFilesSkipsThoseItHasAndKeepsToItsLimit) {
  ReplaceFile(folder / "here", "123");
  downloader.SetMaxTaskCount(1);
  const auto batch = downloader.DownloadFileAsync({{server.Serve("/here", "other"), folder / "here"},
                                                   {server.Stall("/slow", body), folder / "slow", 100'000},
                                                   {server.Serve("/last", "1234"), folder / "last"}});

  ASSERT_TRUE(app.StepUntil([&] { return batch->Progress().CompletedSize() == 50'003; }));
  EXPECT_EQ(batch->Progress().TotalSize(), 100'007);
  EXPECT_EQ(batch->Progress().CompletedCount, 1);
  EXPECT_THAT(Files(), UnorderedElementsAre("here", "slow.tmp"));
  server.Resume();
  Finished(app, batch);

  EXPECT_EQ(batch->Result().at(2).FileSize, 4);
  EXPECT_EQ(batch->Progress().CompletedCount, 3);
  EXPECT_EQ(batch->Progress().Progress(), 1);
  EXPECT_EQ(ReadFile(folder / "here") + ReadFile(folder / "last"), "1231234");
  EXPECT_EQ(server.RequestCount("/slow", "HEAD") + server.RequestCount("/here"), 0);
}

TEST_F(FileDownloaderTest, ABatchUnderWayFollowsAChangeOfItsLimit) {
  downloader.SetMaxTaskCount(1);
  const auto batch = downloader.DownloadFileAsync(
      {{server.Stall("/slow", body), folder / "slow", 1}, {server.Serve("/next", "x"), folder / "next", 1}});
  ASSERT_TRUE(app.StepUntil([&] { return server.RequestCount("/slow") == 1; }));
  downloader.SetMaxTaskCount(5);
  EXPECT_TRUE(app.StepUntil([&] { return fs::exists(folder / "next"); }));
  EXPECT_FALSE(batch->IsDone());
  server.Resume();
  Finished(app, batch);
}

TEST_F(FileDownloaderTest, ABatchOfFilesThatAreAllThereEndsInAFrameAndReportsNothing) {
  ReplaceFile(folder / "a", "12");
  ReplaceFile(folder / "b", "345");
  const auto batch = downloader.DownloadFileAsync(
      {{server.Serve("/a", "other"), folder / "a"}, {server.Serve("/b", "other"), folder / "b", 3}});
  int reports = 0;
  batch->Callbackable().OnProgressCallback([&](const ProgressInfo&) { ++reports; });
  EXPECT_FALSE(batch->IsDone());
  app.Step();
  ASSERT_TRUE(batch->IsDone());
  EXPECT_EQ(batch->Result().at(0).FileSize, 2);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(ReadFile(folder / "a") + ReadFile(folder / "b"), "12345");
  EXPECT_EQ(server.RequestCount("/a") + server.RequestCount("/a", "HEAD") + server.RequestCount("/b"), 0);
}

TEST_F(FileDownloaderTest, FirstFailureEndsTheBatch) {
  downloader.SetMaxTaskCount(-5);
  const auto batch = downloader.DownloadFileAsync(
      {{server.Stall("/slow", body), folder / "slow", 1}, {server.Url("/absent"), folder / "absent"}});
  Finished(app, batch);
  const std::string reason = MessageOf(batch->Exception());
  EXPECT_THAT(reason, HasSubstr("404"));
  EXPECT_EQ(app.Log.Count("Downloads file '" + (folder / "absent").native() + "' failure from the address '" +
                          server.Url("/absent") + "'.Reason:" + reason),
            1);
  EXPECT_THAT(Files(), testing::IsEmpty());
}

/// Answers one request with a head that says `length` for the length of a body that it never sends.
class OddLengthServer {
 public:
  explicit OddLengthServer(std::string length) : length_(std::move(length)) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
    socklen_t size = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(socket_, 1) != 0 ||
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      throw IoError("No loopback port is free.");
    }
    port_ = ntohs(address.sin_port);
    answering_ = std::thread([this] {
      const int connection = ::accept(socket_, nullptr, nullptr);
      if (connection < 0) return;
      std::array<char, 4096> request{};
      [[maybe_unused]] const auto got = ::recv(connection, request.data(), request.size(), 0);
      const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: " + length_ + "\r\nConnection: close\r\n\r\n";
      [[maybe_unused]] const auto sent = ::send(connection, head.data(), head.size(), MSG_NOSIGNAL);
      ::close(connection);
    });
  }
  ~OddLengthServer() {
    ::shutdown(socket_, SHUT_RDWR);
    ::close(socket_);
    answering_.join();
  }

  std::string Url() const { return fmt::format("http://127.0.0.1:{}/odd", port_); }

 private:
  std::string length_;
  int socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int port_ = 0;
  std::thread answering_;
};

// Only a regular file at a target counts as downloaded, and a length that is no number ends the batch: neither may
// pass for a batch that succeeded.
TEST_F(FileDownloaderTest, ABatchFailsForAFolderAtATargetOrALengthThatIsNoNumber) {
  const struct {
    const char* Case;
    std::int64_t Size;
    std::string Length;
  } cases[] = {
      {"a folder of a known size", 4, ""},
      {"a folder of no known size", -1, ""},
      {"a length that is no number", -1, "abc"},
      {"a length of words after a number", -1, "12 bytes"},
  };
  for (const auto& [what, size, length] : cases) {
    const fs::path target = folder / "target";
    fs::remove_all(target);
    if (length.empty()) CreateFolder(target / "inside");
    const OddLengthServer odd(length);
    const std::string address = length.empty() ? server.Serve("/file", "body") : odd.Url();
    const auto batch = downloader.DownloadFileAsync({{address, target, size}});
    Finished(app, batch);
    EXPECT_TRUE(batch->Exception()) << what;
    EXPECT_FALSE(FileExists(target)) << what;
  }
}

TEST_F(FileDownloaderTest, ATimeOutOfZeroFailsInTheFirstFrameThatTakesTime) {
  app.Step(1, 0);
  const auto download = downloader.DownloadFileAsync(server.Stall("/slow", body), folder / "song", 0);
  app.Step(3, 0);
  EXPECT_FALSE(download->IsDone());
  app.Step(1, 0.01f);
  ASSERT_TRUE(download->IsDone());
  EXPECT_THROW(download->Synchronized().WaitForResult(0ns), TimeoutError);
}

TEST(FileDownloaderBase, TakesTwiceTheProcessorsForACountOfZeroOrLess) {
  const int standard = std::max(2 * static_cast<int>(std::thread::hardware_concurrency()), 1);
  WebRequestFileDownloader downloader;
  EXPECT_EQ(downloader.MaxTaskCount(), standard);
  for (const int count : {0, -5, 3}) {
    downloader.SetMaxTaskCount(count);
    EXPECT_EQ(downloader.MaxTaskCount(), count > 0 ? count : standard) << count;
  }
}

TEST(FileDownloaderBase, ACopyHasACountOfItsOwn) {
  WebRequestFileDownloader original;
  original.SetMaxTaskCount(3);
  WebRequestFileDownloader copy = original;
  copy.SetMaxTaskCount(7);
  original = copy;
  copy.SetMaxTaskCount(2);
  EXPECT_EQ(original.MaxTaskCount(), 7);
  EXPECT_EQ(copy.MaxTaskCount(), 2);
}

TEST(ProgressInfo, SpeedIsMeasuredAgainstTheOlderSample) {
  const ProgressInfo::TimePoint start;
  ProgressInfo progress(std::int64_t{6} << 30, 0, start);
  EXPECT_EQ(progress.GetTotalSize(UNIT::GB), 6);
  const struct {
    std::chrono::milliseconds at;
    std::int64_t kilobytes;
    float speed;
  } updates[] = {{0ms, 1, 0}, {500ms, 2, 4}, {1000ms, 3, 3}, {1500ms, 9, 6}, {2000ms, 13, 10}};
  for (const auto& [at, kilobytes, speed] : updates) {
    progress.SetCompletedSize(kilobytes * 1024);
    progress.OnUpdate(start + at);
    EXPECT_EQ(progress.GetSpeed(UNIT::KB), speed) << at.count();
  }
  EXPECT_EQ(ProgressInfo(0, 5).Progress(), 0);
}

TEST(Progress, ReportsFromAnyThreadArriveOnTheMainThreadHandlerFirst) {
  HeadlessApp app;
  std::vector<int> heard;
  const auto progress = std::make_shared<Progress<int>>([&](int value) {
    if (value < 0) throw Error("negative");
    heard.push_back(app->IsMainThread() ? value : 0);
  });
  const auto listening = progress->ProgressChanged.Add([&](auto&, int value) { heard.push_back(-value); });

  std::thread([&] { progress->Report(7); }).join();
  ASSERT_TRUE(app.StepUntil([&] { return !heard.empty(); }));
  EXPECT_THAT(heard, ElementsAre(7, -7));
  progress->Report(-1);
  Progress<int>().Report(1);

  Progress<int> plain([&](int value) { heard.push_back(value); });
  std::thread([&] { plain.Report(3); }).join();
  ASSERT_TRUE(app.StepUntil([&] { return heard.size() == 3; }));
  EXPECT_EQ(heard.back(), 3);
  EXPECT_THAT(app.Log.Errors(), ElementsAre(HasSubstr("negative")));
  EXPECT_THROW(Progress<int>(nullptr), ArgumentNullError);
}

}  // namespace
}  // namespace pulselane
