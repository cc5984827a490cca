/*
 * Runs web requests against a local server and a temporary folder, stepping a headless application
 * until they finish. It covers equal results across kinds of address, the split between HTTP and
 * network errors, decoding into assets, stalled transfers and the frame in which a request may
 * complete.
 */
#include <gmock/gmock.h>

#include "base/files/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/render/pictures/Texture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pending.h"

namespace pulselane {
namespace {

using testing::HasSubstr;

class WebRequestTest : public testing::Test {
 protected:
  // The order matters: the application's options need the folder's path, and destruction in
  // reverse ends the application while the server and folder still exist.
  LoopbackServer server;
  TemporaryFolder streaming;
  HeadlessApp app{{.StreamingFolder = streaming.Path()}};
};

TEST_F(WebRequestTest, GetsTheSameBytesFromEveryKindOfAddress) {
  // Leading zero bytes reveal any step that treats the body as a C string, and the tail shows that
  // the end arrived. The full length is 100,003.
  const std::string body = std::string(100'000, '\0') + "end";
  const std::string file = streaming / "songs/a b.bin";
  ReplaceFile(file, body);
  const std::string served = server.Serve("/a b.bin", body);
  // The file is named by its full path, by a path relative to the streaming folder and by two
  // spellings of a file address. The redirect target writes the space as %20, which has to lead to
  // the same content.
  const std::string urls[] = {
      served, server.Redirect("/old", "/a%20b.bin"), file, "songs/a b.bin", "file://" + file, "file:///" + file};
  for (const std::string& url : urls) {
    const auto request = Finished(app, WebRequest::Get(url));
    EXPECT_EQ(request->ErrorMessage(), "");
    // Compared outside the matcher so that a mismatch does not print the whole body.
    EXPECT_TRUE(request->Text() == body) << url;
    const auto head = Finished(app, WebRequest::Head(url));
    EXPECT_FALSE(head->Failed()) << url;
    EXPECT_EQ(head->ContentLength(), std::ssize(body)) << url;
    EXPECT_EQ(head->DownloadedBytes(), 0) << url;
  }
}

TEST_F(WebRequestTest, FailuresNameTheAddressAndYieldNoBody) {
  const std::string secret = streaming / "secret";
  ReplaceFile(secret, "secret");
  // The flag tells an error status sent by the server from everything else. A missing local file
  // and an unknown scheme count as network errors, and a body cut off halfway must not leave its
  // first part in Text().
  const struct {
    std::string url;
    bool isHttpError;
  } cases[] = {{server.Url("/absent"), true},
               {server.Serve("/broken", "", 500), true},
               {server.CutOff("/cut", std::string(1000, 'x')), false},
               {LoopbackServer::RefusedUrl(), false},
               {"absent.txt", false},
               {"gopher://127.0.0.1:1/", false}};
  for (const auto& [url, isHttpError] : cases) {
    const auto request = Finished(app, WebRequest::Get(url));
    EXPECT_EQ(request->IsHttpError(), isHttpError) << url;
    EXPECT_EQ(request->IsNetworkError(), !isHttpError) << url;
    EXPECT_THAT(request->ErrorMessage(), HasSubstr(url));
    EXPECT_EQ(request->Text(), "");
  }
  // The target file exists, so the first request can fail only because a redirect may not lead
  // from the server to a local file. The second shows that a circle of redirects comes to an end.
  for (const std::string& url : {server.Redirect("/escape", "file://" + secret), server.Redirect("/loop", "/loop")}) {
    EXPECT_TRUE(Finished(app, WebRequest::Get(url))->Failed()) << url;
  }
}

TEST_F(WebRequestTest, DecodesAssetsAndReportsDamagedOnes) {
  const std::string url = server.Serve("/dot.svg", R"(<svg width="4" height="2"><rect width="4" height="2"/></svg>)");
  EXPECT_EQ(Finished(app, WebRequest::Get<Texture>(url))->GetAsset<Texture>()->Size(), Vector2(4, 2));

  // The download itself succeeds here and only decoding fails, yet the message still has to name
  // the address and the asset is null.
  const auto damaged = Finished(app, WebRequest::Get<Texture>(server.Serve("/bad.png", "no picture")));
  EXPECT_THAT(damaged->ErrorMessage(), HasSubstr("bad.png"));
  EXPECT_EQ(damaged->GetAsset<Texture>(), nullptr);
}

TEST_F(WebRequestTest, StalledRequestHoldsUpNeitherOthersNorAnAbortNorTheEnd) {
  const std::string url = server.Stall("/slow", std::string(1000, 'x'));
  const auto aborted = WebRequest::Get(url);
  const auto abandoned = WebRequest::Get(url);
  // Waiting for exactly half makes sure that both transfers are under way before anything else is
  // tried.
  ASSERT_TRUE(app.StepUntil([&] { return aborted->Progress() == 0.5f && abandoned->Progress() == 0.5f; }));
  EXPECT_EQ(Finished(app, WebRequest::Get(server.Serve("/quick", "ok")))->Text(), "ok");

  EXPECT_TRUE(aborted->Abort());
  EXPECT_TRUE(Finished(app, aborted)->IsNetworkError());
  // Aborting one request leaves the other to the same address alone. That one is still open when
  // the application ends, which must not wait for it.
  EXPECT_FALSE(abandoned->IsDone());
  app.End();
}

TEST_F(WebRequestTest, NeverCompletesInTheFrameThatStartedIt) {
  std::shared_ptr<WebRequest> request;
  // Starting and aborting inside the Input phase leaves the rest of that frame in which the
  // request could wrongly complete.
  auto once = app->Subscribe(FramePhase::Input, [&] {
    request = WebRequest::Get("absent");
    request->Abort();
  });
  app.Step();
  // Unsubscribed before the next step, which would otherwise replace the request with a new one.
  once.Reset();
  EXPECT_FALSE(request->IsDone());
  app.Step();
  EXPECT_TRUE(request->IsDone());
}

}  // namespace
}  // namespace pulselane
