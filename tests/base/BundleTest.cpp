/*
 * Packs a small folder into bundles, reads the manifest and one archive back, then damages
 * manifests and archives to see them refused. PackBundles writes both into the output folder, and
 * the manifest leads to each bundle through its FileName.
 */
#include <gmock/gmock.h>

#include "base/bundles/BundlePacker.h"
#include "base/bundles/ZipArchive.h"
#include "base/files/Files.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Strings.h"

namespace pulselane {
namespace {

using testing::ElementsAre;

TEST(Bundles, PackingMakesOneBundlePerFolderAndIsRepeatable) {
  const TemporaryFolder folder;
  ReplaceFile(folder / "in/Art/Icons/Star.svg", "star");
  ReplaceFile(folder / "in/Art/Empty.txt", "");
  ReplaceFile(folder / "in/Menu.json", "menu");

  PackBundles(folder / "in", folder / "out", "main", "7");

  const auto manifest = BundleManifest::Parse(ReadFile(folder / "out/main.json"));
  EXPECT_EQ(manifest.Version, "7");
  ASSERT_EQ(manifest.Bundles.size(), 2u);
  EXPECT_THAT(manifest.Bundles[1].Files, ElementsAre("Menu.json"));
  // The Art folder comes first and the file at the root second, so the indexes depend on the order
  // in which bundles are listed.
  const BundleInfo& art = manifest.Bundles[0];
  const std::string bytes = ReadFile(folder / "out" / art.FileName());
  EXPECT_TRUE(art.Matches(bytes));
  const ZipArchive archive(bytes);
  EXPECT_EQ(archive.Read("Art/Icons/Star.svg"), "star");
  EXPECT_EQ(archive.Read("Art/Empty.txt"), "");
  EXPECT_THROW(archive.Read("Menu.json"), FormatError);
  // Packing the same input into another folder must give equal bundle entries, so nothing that
  // changes from run to run may get into them.
  EXPECT_EQ(PackBundles(folder / "in", folder / "again", "main", "7").Bundles, manifest.Bundles);
}

TEST(Bundles, DamagedArchivesAreErrors) {
  EXPECT_THROW(ZipArchive("not an archive"), FormatError);
  std::string bytes = ZipArchive::Pack({{"a", "qwertz"}});
  // The name "a" ends at index 30, so the content starts at 31 and index 32 is the "w" of
  // "qwertz". The archive still opens; only reading the entry finds the damage.
  bytes[32] ^= 1;  // The content follows a header of 30 bytes and the name.
  const ZipArchive archive(bytes);
  EXPECT_THROW(archive.Read("a"), FormatError);
}

TEST(Bundles, NoNameInAManifestCanLeaveItsFolder) {
  const std::string sha(64, 'a');
  const std::string good = BundleManifest{"1", {{"art", 10, sha, {"Art/Star.svg"}}}}.Write();
  EXPECT_NO_THROW(BundleManifest::Parse(good));
  // Each pair changes one piece of a manifest that parses. The damaged hash keeps its 64
  // characters, so its length alone cannot give it away.
  const std::pair<std::string, std::string> damages[] = {{"\"art\"", "\"../art\""},
                                                         {"Art/Star", "../Star"},
                                                         {"Art/Star", "/Star"},
                                                         {sha, "../" + sha.substr(3)},
                                                         {"10", "-1"},
                                                         {"\"files\"", "\"f\""},
                                                         {"{", "["}};
  for (const auto& [from, to] : damages)
    EXPECT_THROW(BundleManifest::Parse(Replace(good, from, to)), FormatError) << to;
  EXPECT_THROW(BundleManifest::FileName("../main"), ArgumentError);
}

}  // namespace
}  // namespace pulselane
