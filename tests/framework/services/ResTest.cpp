/*
 * Checks resource loading through its two back ends, the built-in resources and the downloadable
 * bundles. The base fixture runs an app on a temporary data and streaming folder; the bundle
 * fixture adds a local server and packs real bundles into either folder or onto the site. A
 * typical bundle test publishes a version, restarts so that the manager reads the folders, and
 * then compares the text of one note, which names the version in use. Nearly all work is
 * asynchronous, so results pass through Finished, which steps the app.
 */
#include <gmock/gmock.h>

#include "base/bundles/BundlePacker.h"
#include "base/files/Files.h"
#include "engine/assets/BundleManager.h"
#include "engine/assets/TextAsset.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Scene.h"
#include "framework/services/assets/BundleRes.h"
#include "framework/services/assets/Res.h"
#include "framework/services/assets/ResourcesRes.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Pending.h"

namespace pulselane {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

class ResTest : public testing::Test {
 protected:
  ResTest() { Launch(); }

  void Launch() {
    // Ends the old app before the next one starts on the same folders, so that what one run wrote
    // is found by the next.
    app.reset();
    app.emplace(ApplicationSettings{.DataFolder = folder / "data", .StreamingFolder = folder / "streaming"});
  }

  // Declared before app, so the app is destroyed first and the folder is removed after it.
  TemporaryFolder folder;
  std::optional<HeadlessApp> app;
};

TEST_F(ResTest, SettingsChooseTheBackEndUnlessOneIsNamed) {
  const auto shared = Res::Default();
  ConfigBase::Load<FrameworkRuntimeConfig>()->LoadType = Res::ResType::Bundles;
  EXPECT_TRUE(std::dynamic_pointer_cast<BundleRes>(Res::Create()));
  EXPECT_TRUE(std::dynamic_pointer_cast<ResourcesRes>(Res::Create(Res::ResType::Resources)));
  // The value 2 names no back end, and the result is null instead of an exception.
  EXPECT_EQ(Res::Create(static_cast<Res::ResType>(2)), nullptr);
  // The default loader was made before the setting changed and is kept; the new setting affects
  // just the loaders created afterwards.
  EXPECT_EQ(Res::Default(), shared);

  EXPECT_THROW(shared->LoadScene("Any", LoadSceneMode::Single), NotImplementedError);
  EXPECT_EQ(shared->CheckDownloadSize("main").Result(), "");
  EXPECT_TRUE(shared->DownloadAssets("main").Result()->IsDone());
}

TEST_F(ResTest, MissingAssetIsNullButMissingTemplateAndDamagedFileFail) {
  app->WriteResource("Broken.json", "{");
  // An asset that does not exist is a normal outcome: the request completes with null, full
  // progress and no exception.
  const auto missing = Finished(*app, Res::Create()->LoadAssetAsync<TextAsset>("Nothing"));
  EXPECT_EQ(missing->Result(), nullptr);
  EXPECT_EQ(missing->Exception(), nullptr);
  EXPECT_EQ(missing->Progress(), 1);

  // One key has no file and the other has a file that is not valid JSON. Copying needs a template,
  // so both must fail and name the key.
  for (const char* key : {"Nothing", "Broken"}) {
    EXPECT_THAT(MessageOf(Finished(*app, Res::Default()->InstantiateAsync<Transform>(key))->Exception()),
                HasSubstr(key));
    EXPECT_THROW(Res::Default()->Instantiate(key), Error);
  }
}

TEST_F(ResTest, CopiesArePlacedAsAsked) {
  app->WriteResource("Box.json", R"({"transform": {"LocalPosition": [1, 0, 0]}})");
  const auto parent = SceneObject::Create("Parent")->GetTransform();
  parent->SetLocalPosition({10, 0, 0});
  Res& res = *Res::Default();

  // The template's local x of 1 is taken relative to the parent at 10, which gives 11.
  EXPECT_EQ(res.Instantiate("Box", parent)->GetTransform()->Position(), Vector3(11, 0, 0));
  // The true keeps the world position instead, so the copy stays at x 1 under the same parent.
  EXPECT_EQ(Finished(*app, res.InstantiateAsync<Transform>("Box", parent, true))->Result()->Position(),
            Vector3(1, 0, 0));
  const Quaternion turn = FromEuler({0, 0, 90});
  // The position and rotation given here are local to the parent, so (0, 5, 0) ends up at (10, 5,
  // 0).
  const auto placed = Finished(*app, res.InstantiateAsync<Transform>("Box", Vector3(0, 5, 0), turn, parent))->Result();
  EXPECT_EQ(placed->Position(), Vector3(10, 5, 0));
  EXPECT_TRUE(placed->LocalRotation() == turn);
  // The box has no RectTransform, so the request ends with an empty handle.
  EXPECT_FALSE(Finished(*app, res.InstantiateAsync<RectTransform>("Box"))->Result());

  const auto orphan = res.InstantiateAsync("Box", parent);
  // The parent goes while the copy is still pending, and the request has to fail instead of
  // placing the copy somewhere else.
  DestroyImmediate(parent->GetSceneObject());
  EXPECT_NE(Finished(*app, orphan)->Exception(), nullptr);
}

TEST_F(ResTest, ReleaseSparesWhatAnotherLoaderHolds) {
  app->WriteResource("Note.txt", "x");
  for (const auto type : {Res::ResType::Resources, Res::ResType::Bundles}) {
    const auto first = Res::Create(type);
    const auto second = Res::Create(type);
    // A weak pointer, so that the test itself does not keep the note alive and can see when the
    // last loader lets go.
    const std::weak_ptr note = first->LoadAsset<TextAsset>("Note");
    Finished(*app, second->LoadAssetAsync<TextAsset>("Note"));
    Finished(*app, second->LoadAssetAsync<TextAsset>("Note"));  // one release lets go of both

    first->Release();
    EXPECT_FALSE(note.expired());
    // Loading again finds the instance that second still holds, and gives first a new hold that it
    // has to release in turn.
    EXPECT_EQ(first->LoadAsset<TextAsset>("Note"), note.lock());
    first->Release();
    second->Release();
    EXPECT_TRUE(note.expired());
  }
}

class BundleResTest : public ResTest {
 protected:
  /// Packs a version whose note has this text, and serves it.
  BundleInfo Publish(const std::string& text, const fs::path& output) {
    ReplaceFile(folder / "source/Texts/Note.txt", text);
    ReplaceFile(folder / "source/Texts/Stage.json", R"({"objects": [{"name": "Floor"}]})");
    // The text is also passed as the version, so publishing a different text makes a different
    // version.
    const BundleInfo bundle = PackBundles(folder / "source", output, "main", text).Bundles.at(0);
    // The server gets both the bundle and its manifest, so from now on it offers this version,
    // whichever folder the files were packed into.
    for (const auto& name : {bundle.FileName(), std::string("main.json")}) {
      server.Serve("/" + name, ReadFile(output / name));
    }
    return bundle;
  }

  // The loader is dropped before its app is replaced. The manager has to finish initialising
  // before the new loader is used, and the download address is set again because a new loader does
  // not have it.
  void Restart() {
    res.reset();
    Launch();
    Finished(*app, BundleManager::Get().Initialize());
    res = Res::Create(Res::ResType::Bundles);
    res->SetDownloadURL(server.Url("/"));
  }

  // Waits twice: the outer request yields a download, which then has to finish itself. Success
  // gives an empty message.
  std::string Download() {
    return MessageOf(Finished(*app, Finished(*app, res->DownloadAssets("main")).Result())->Exception());
  }
  std::string Note() const { return res->LoadAsset<TextAsset>("Texts/Note")->Text(); }

  LoopbackServer server;
  // As a member of the derived fixture it is destroyed before the app in the base.
  std::shared_ptr<Res> res;
};

TEST_F(BundleResTest, DownloadedVersionsReplaceTheShippedOneAndLast) {
  // Packed into the streaming folder, this version plays the one shipped with the app. The server
  // offers the same version, so there is nothing to download.
  Publish("one", folder / "streaming/bundles");
  Restart();
  EXPECT_EQ(Note(), "one");
  EXPECT_EQ(Finished(*app, res->CheckDownloadSize("main")).Result(), "");
  EXPECT_EQ(Download(), "");

  const BundleInfo second = Publish("two", folder / "site");
  EXPECT_EQ(Finished(*app, res->CheckDownloadSize("main")).Result(), std::to_string(second.Size) + " B");
  // Asking for the size must not switch versions; the old note stays until a download has
  // finished.
  EXPECT_EQ(Note(), "one");
  EXPECT_EQ(Download(), "");
  EXPECT_EQ(server.RequestCount("/main.json"), 2);
  EXPECT_EQ(Note(), "two");

  Restart();
  EXPECT_EQ(Note(), "two");
  Publish("three", folder / "site");
  // The source may also be a local folder instead of a server address.
  res->SetDownloadURL(folder / "site");
  EXPECT_EQ(Download(), "");
  EXPECT_EQ(Note(), "three");
  // Once the third version is in place, the bundle file of the second is cleared from the data
  // folder.
  EXPECT_FALSE(fs::exists(folder / "data/bundles" / second.FileName()));
}

TEST_F(BundleResTest, UpdatesFollowTheSiteWhereItHasMoved) {
  Publish("one", folder / "streaming/bundles");
  const BundleInfo update = Publish("two", folder / "site");
  // Both the manifest and the bundle answer at the old address with a redirect, so either request
  // has to follow it.
  for (const auto& name : {update.FileName(), std::string("main.json")}) server.Redirect("/old/" + name, "/" + name);
  Restart();
  res->SetDownloadURL(server.Url("/old/"));
  EXPECT_EQ(Download(), "");
  EXPECT_EQ(Note(), "two");
  EXPECT_EQ(server.RequestCount("/" + update.FileName()), 1);
}

TEST_F(BundleResTest, FailedUpdateFailsItsResultAndKeepsTheOldVersion) {
  Publish("one", folder / "streaming/bundles");
  const BundleInfo update = Publish("two", folder / "site");
  const std::string path = "/" + update.FileName();
  // Has exactly the expected size, so the checksum is what must catch it. One more byte then trips
  // the size limit, and the cut-off transfer fails with an error that names the path.
  const std::string forged(update.Size, 'x');
  Restart();

  server.Serve(path, forged);
  EXPECT_THAT(Download(), HasSubstr("checksum"));
  server.Serve(path, forged + "x");
  EXPECT_THAT(Download(), HasSubstr("larger"));
  server.CutOff(path, forged);
  EXPECT_THAT(Download(), HasSubstr(path));
  // This is valid JSON but not a manifest, so the error has to name the file and not just fail in
  // parsing.
  server.Serve("/main.json", "[]");
  EXPECT_THAT(MessageOf(Finished(*app, res->CheckDownloadSize("main")).Exception()), HasSubstr("main.json"));
  EXPECT_THAT(MessageOf(Finished(*app, res->DownloadAssets("other")).Exception()), HasSubstr("404"));

  // A new start reads the folders afresh and shows that none of the failed attempts left a usable
  // piece behind.
  Restart();
  EXPECT_EQ(Note(), "one");
}

TEST_F(BundleResTest, DamagedBundleIsNeverUsedAndIsFetchedAgain) {
  const BundleInfo bundle = Publish("one", folder / "data/bundles");
  // Keeps the size and changes the content, so the damage cannot be told from the length. The
  // server already holds the good bytes, which lets the later download repair the bundle.
  ReplaceFile(folder / "data/bundles" / bundle.FileName(), std::string(bundle.Size, 'x'));
  // A manifest that cannot be read is logged once and must not stop the others from loading.
  ReplaceFile(folder / "data/bundles/extra.json", "{");
  Restart();
  EXPECT_EQ(app->Log.Count("extra.json"), 1);

  EXPECT_THAT(MessageOf(Finished(*app, res->LoadAssetAsync<TextAsset>("Texts/Note"))->Exception()),
              HasSubstr(bundle.FileName()));
  EXPECT_EQ(app->Log.Count("load\tTexts/Note\terror\t"), 1);
  EXPECT_EQ(Download(), "");
  EXPECT_EQ(Note(), "one");
}

TEST_F(BundleResTest, DownloadReportsOnceASecond) {
  const BundleInfo bundle = Publish("one", folder / "site");
  server.Stall("/" + bundle.FileName(), ReadFile(folder / "site" / bundle.FileName()));
  Restart();
  const auto download = Finished(*app, res->DownloadAssets("main")).Result();
  ASSERT_TRUE(app->StepUntil([&] { return download->Progress().Progress > 0; }));
  // Half of the bundle arrives before the transfer stalls, and all of it falls into the first
  // second.
  EXPECT_EQ(download->Progress().DownloadSpeed, std::to_string(bundle.Size / 2) + " B");

  int reports = 0;
  download->Callbackable().OnProgressCallback([&](const DownloadProgress&) { ++reports; });
  app->StepSeconds(2.5);
  // Reports come at whole seconds, so 2.5 seconds bring two. Nothing more arrives in that time,
  // and the speed drops to zero.
  EXPECT_EQ(reports, 2);
  EXPECT_EQ(download->Progress().DownloadSpeed, "0 B");
  // 3 << 19 is 1572864, which is 1.5 times 1048576.
  EXPECT_EQ(BundleManager::FormatBytes(3 << 19), "1.50 MB");
}

TEST_F(BundleResTest, LoadsByBareNameAndLoadsScenes) {
  Publish("one", folder / "streaming/bundles");
  Restart();
  EXPECT_NE(Finished(*app, res->LoadAssetAsync<TextAsset>("Note"))->Exception(), nullptr);
  // Maps each packed path to its bare file name, so Texts/Note.txt answers to "Note". Without it
  // the same request has just failed, because assets go by their folder path.
  BundleManager::Get().SetLoadPathFunction([](const fs::path& path) { return path.stem(); });

  EXPECT_EQ(Finished(*app, res->LoadAssetAsync<TextAsset>("Note"))->Result()->Text(), "one");
  EXPECT_EQ(Finished(*app, res->LoadScene("Stage", LoadSceneMode::Single))->Progress(), 1);
  EXPECT_TRUE(Scene::Get().Find("Floor"));
  EXPECT_NE(Finished(*app, res->LoadScene("Nothing", LoadSceneMode::Single))->Exception(), nullptr);
}

}  // namespace
}  // namespace pulselane
