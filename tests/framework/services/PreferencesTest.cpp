/*
 * Checks the chain that stores preferences: values become text through type encoders, text may be
 * encrypted, and the result goes into the key-value store or into a binary file of its own. The
 * serializer and the encryptor are tested alone first, then both stores across simulated restarts,
 * and last the exact stored form of each. Those exact forms are pinned because data written by one
 * run has to stay readable for the next. Damaged files, bad keys and names that point outside the
 * data folder are covered as well.
 */
#include <map>

#include <gmock/gmock.h>

#include "base/crypto/Crypto.h"
#include "base/files/Files.h"
#include "base/text/DateTime.h"
#include "base/text/Version.h"
#include "engine/device/KeyValueStore.h"
#include "framework/services/preferences/BinaryFilePreferences.h"
#include "framework/services/preferences/KeyValueStorePreferences.h"
#include "tests/support/HeadlessApp.h"

namespace pulselane {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

/// Writes every int as one fixed text, or fails when that is empty.
struct FixedIntEncoder : ITypeEncoder {
  // The 2000 passed to the base is enough for this encoder to be asked before the one that writes
  // 5 as "5".
  explicit FixedIntEncoder(std::string text) : ITypeEncoder(2000), Text(std::move(text)) {}
  bool IsSupport(const Type& type) const override { return type.Is<int>(); }
  std::string Encode(const Any&) const override { return Text.empty() ? throw Error("broken encoder") : Text; }
  Any Decode(const Type&, std::string_view) const override { throw Error("cannot decode"); }
  std::string Text;
};

TEST(DefaultSerializer, WritesEachKindOfValueAndReadsItBack) {
  HeadlessApp app;
  // Each row has to survive both directions. The uint8_t shows that a byte is written as a number
  // and not as a character, the map keys become quoted names, and the OrderedMap keeps 9 before 2
  // where a sorted map would swap them.
  const std::pair<Any, const char*> cases[] = {{5, "5"},
                                               {true, "True"},
                                               {0.1f, "0.1"},
                                               {-2.5, "-2.5"},
                                               {'x', "x"},
                                               {uint8_t{200}, "200"},
                                               {UINT64_MAX, "18446744073709551615"},
                                               {"plain \"text\"", "plain \"text\""},
                                               {*TryParseDateTime("2026-01-02 03:04:05"), "2026-01-02T03:04:05"},
                                               {Version{1, 2, 0}, "1.2.0"},
                                               {std::vector{3, 1}, "[3,1]"},
                                               {std::map<int, int>{{7, 900}}, R"({"7":900})"},
                                               {OrderedMap<int, int>{{9, 1}, {2, 3}}, R"({"9":1,"2":3})"}};
  DefaultSerializer serializer;
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(serializer.Serialize(value), text);
    // The text alone does not tell its type, "5" could be several, so the type of the original
    // value is passed along.
    EXPECT_TRUE(serializer.Deserialize(text, value.GetType()) == value) << text;
  }
}

TEST(DefaultSerializer, NamesWhatItCannotConvert) {
  HeadlessApp app;
  DefaultSerializer serializer;
  EXPECT_THAT([&] { serializer.Serialize({}); },
              ThrowsMessage<NotSupportedError>(StrEq("Unsupported type, this value \"\" cannot be serialized")));
  EXPECT_THAT([&] { serializer.Deserialize("abc", TypeOf<int>()); },
              ThrowsMessage<NotSupportedError>(StrEq("This value \"abc\" cannot be converted to the type \"int\"")));
  // A version part may not be negative, even though "-2" reads as a number.
  EXPECT_THROW(serializer.Deserialize("1.-2", TypeOf<Version>()), NotSupportedError);
}

TEST(DefaultSerializer, AsksEncodersByPriorityAndPassesOverFailures) {
  HeadlessApp app;
  DefaultSerializer serializer;
  const auto custom = std::make_shared<FixedIntEncoder>("custom");
  serializer.AddTypeEncoder(custom);
  EXPECT_EQ(serializer.Serialize(5), "custom");
  serializer.RemoveTypeEncoder(custom);

  const auto broken = std::make_shared<FixedIntEncoder>("");
  // Adding the same encoder twice does not ask it twice: the one Serialize call logs a single
  // failure and then falls back to "5". The failing Decode is passed over without an error in the
  // log.
  serializer.AddTypeEncoder(broken);
  serializer.AddTypeEncoder(broken);
  EXPECT_EQ(serializer.Serialize(5), "5");
  EXPECT_EQ(serializer.Deserialize("5", TypeOf<int>()).As<int>(), 5);
  EXPECT_THAT(app.Log.Errors(), ElementsAre(testing::HasSubstr("broken encoder")));
}

TEST(DefaultEncryptor, MatchesThePublishedVectorAndChecksItsKeys) {
  // NIST SP 800-38A, F.2.1; a block of padding follows.
  const Bytes key = FromBase64("K34VFiiu0qar9xWICc9PPA=="), iv = FromBase64("AAECAwQFBgcICQoLDA0ODw==");
  const Bytes cipher = DefaultEncryptor(key, iv).Encode(FromBase64("a8G+4i5An5bpPX4Rc5MXKg=="));
  // 16 bytes of input fill one block exactly, and the padding adds a whole second one, hence 32.
  // The comparison below covers the first block.
  EXPECT_EQ(cipher.size(), 32u);
  EXPECT_THAT(ToHex(cipher), testing::StartsWith("7649abac8119b246cee98e9b12e9197d"));
  // Empty input still yields one block of padding, which decodes back to nothing.
  const Bytes padding = DefaultEncryptor(key, iv).Encode(ByteSpan());
  EXPECT_EQ(padding.size(), 16u);
  EXPECT_TRUE(DefaultEncryptor(key, iv).Decode(padding).empty());

  // The key has an accepted length but is not the one that encrypted the data, so the failure
  // shows up in decoding and not in the constructor.
  EXPECT_THROW(DefaultEncryptor(Bytes(32), iv).Decode(cipher), CryptographicError);
  EXPECT_THAT([&] { DefaultEncryptor(Bytes(20), iv); },
              ThrowsMessage<ArgumentError>(StrEq("The 'Key' must be 16byte 24byte or 32byte!")));
  // With both lengths wrong the message names the IV, so that check comes first.
  EXPECT_THAT([&] { DefaultEncryptor(Bytes(20), Bytes(8)); },
              ThrowsMessage<ArgumentError>(StrEq("The 'IV' must be 16byte!")));
}

TEST(Preferences, BothStoresKeepValuesAcrossARestartUntilDeleted) {
  for (const bool inOwnFile : {false, true}) {
    SCOPED_TRACE(inOwnFile);
    const TemporaryFolder folder;
    // Every call builds and destroys an app on the same folder, which stands for one run of the
    // program. The file store is saved explicitly before its app goes, since its changes stay in
    // memory until then.
    const auto run = [&](const std::function<void(Preferences&)>& use) {
      HeadlessApp app({.DataFolder = folder.Path()});
      if (inOwnFile) Preferences::SetFactory(std::make_shared<BinaryFilePreferencesFactory>());
      EXPECT_EQ(Preferences::GetPreferences(""), Preferences::GetGlobalPreferences());
      use(*Preferences::GetGlobalPreferences());
      if (inOwnFile) Preferences::SaveAll();
    };
    run([](Preferences& store) {
      store.SetInt("coins", -40);
      store.SetString("name", "玩家");
      store.SetObject("stars", std::map<int, int>{{1, 3}});
      // The empty word in the middle must not be lost or merge with its neighbours.
      store.SetArray<std::string>("words", {"a", "", "c"});
      store.SetArray<int>("none", {});
    });
    run([](Preferences& store) {
      EXPECT_EQ(store.GetInt("coins"), -40);
      EXPECT_EQ(store.GetString("name"), "玩家");
      EXPECT_EQ(store.GetFloat("missing", 7), 7);
      EXPECT_THAT((store.GetObject<std::map<int, int>>("stars")), ElementsAre(std::pair(1, 3)));
      EXPECT_THAT(store.GetArray<std::string>("words"), ElementsAre("a", "", "c"));
      // An empty array was stored, yet it reads back as the default that the caller gives.
      EXPECT_THAT(store.GetArray<int>("none", {9}), ElementsAre(9));
      EXPECT_THROW(store.GetInt("name"), NotSupportedError);
      // Deleting happens in the second run and is checked in the third, so the deletion itself has
      // to last across a restart.
      Preferences::DeleteAll();
    });
    run([](Preferences& store) { EXPECT_FALSE(store.ContainsKey("coins")); });
  }
}

TEST(KeyValueStorePreferences, KeepsItsStoredForm) {
  HeadlessApp app;
  // Both texts have 16 characters, a length that the encryptor accepts for the key and for the IV.
  app.WriteResource("Config/EncryptorConfig.json",
                    R"({"DefaultKey": "0123456789abcdef", "DefaultIv": "fedcba9876543210"})");
  const auto store = Preferences::GetGlobalPreferences();
  KeyValueStore& entries = KeyValueStore::Get();

  store->SetInt("a", 1);
  // A null string is stored as an entry: its key is listed, and reading it gives an empty text
  // instead of the default.
  store->SetString("b", std::nullopt);
  // Overwrites the int set above under the same key, which must not list "a" a second time.
  store->SetArray<int>("a", {1, 2, 3});
  EXPECT_EQ(entries.GetString("_GLOBAL_.a"), "7bexOqx9S4SZeqe/fpmEVQ==");
  EXPECT_EQ(entries.GetString("_GLOBAL_._KEYS_"), "a,b");
  EXPECT_EQ(store->GetString("b", "default"), "");

  entries.SetString("_GLOBAL_.a", "not Base64!");
  EXPECT_THROW(store->GetInt("a"), FormatError);
  // Removing works although the entry can no longer be decoded, so a broken value can still be
  // cleared.
  store->Remove("a");
  EXPECT_EQ(entries.GetString("_GLOBAL_._KEYS_"), "b");
  store->Remove("b");
  // When the last key goes, the listing itself is deleted instead of being left empty.
  EXPECT_FALSE(entries.HasKey("_GLOBAL_._KEYS_"));
}

TEST(KeyValueStorePreferences, RemoveTakesTheFirstListingOfTheKey) {
  HeadlessApp app;
  KeyValueStore::Get().SetString("_GLOBAL_._KEYS_", "a,,a,b");
  const auto store = Preferences::GetGlobalPreferences();
  store->Remove("a");
  // Of "a,,a,b" the first "a" is taken out and the empty listing is dropped too, while the second
  // "a" stays.
  EXPECT_EQ(KeyValueStore::Get().GetString("_GLOBAL_._KEYS_"), "a,b");
}

class PreferenceFile : public testing::Test {
 protected:
  // Each call reads the file anew, so opening again shows what is on disk. The null last argument
  // leaves the content unencrypted, which lets the tests compare plain bytes.
  static BinaryFilePreferences Open(std::string_view name = "slot") {
    return {name, std::make_shared<DefaultSerializer>(), nullptr};
  }

  HeadlessApp app;
  // Uses app in its initialiser, so it has to stay declared after it.
  const std::filesystem::path file = app->DataFolder() / "slot/prefs.dat";
};

TEST_F(PreferenceFile, KeepsItsStoredForm) {
  auto store = Open();
  store.SetString("z", std::string(300, 'x'));
  store.SetBool("a", true);
  EXPECT_FALSE(exists(file));
  store.Save();
  // The file starts with the entry count as four little-endian bytes, followed by each key and
  // value with its length in front, in the order they were set. Lengths take seven bits per byte,
  // lowest first: 300 is 2 * 128 + 44, so it becomes 0xAC (44 with the high bit set) and 2. The s
  // suffix keeps the zero bytes in the literal.
  EXPECT_EQ(ReadFile(file), "\2\0\0\0\1z\xAC\2"s + std::string(300, 'x') + "\1a\4True");
  EXPECT_EQ(Open().GetString("z"), std::string(300, 'x'));

  // Here a null string leaves no entry behind, unlike in the key-value store. With "a" removed as
  // well the store is empty, and saving an empty store deletes the file.
  store.SetString("z", std::nullopt);
  store.Remove("a");
  store.Save();
  EXPECT_FALSE(exists(file));
}

TEST_F(PreferenceFile, DamageCostsOnlyTheEntriesAfterItAndTheFileIsKept) {
  // The rows are a count of 2147483647 with one entry present, a second value that claims
  // 2147483647 bytes, a key length that runs on past five bytes, a count of -1 when read as
  // signed, and a file that ends within the count. The flag says whether the entry "k" in front of
  // the damage is still read.
  const std::pair<std::string, bool> cases[] = {{"\xFF\xFF\xFF\x7F\1k\1v"s, true},
                                                {"\2\0\0\0\1k\1v\1q\xFF\xFF\xFF\xFF\x07"s, true},
                                                {"\1\0\0\0\x80\x80\x80\x80\x80\0"s, false},
                                                {"\xFF\xFF\xFF\xFF\1k\1v"s, false},
                                                {"\1\0"s, false}};
  for (int warnings = 0; const auto& [damaged, firstSurvives] : cases) {
    ReplaceFile(file, damaged);
    auto store = Open();
    // The log is not cleared between rows, so the expected count grows by one for each file
    // loaded.
    EXPECT_EQ(app.Log.Count("Load failed >> "), ++warnings);
    EXPECT_EQ(store.ContainsKey("k"), firstSurvives);
    store.Save();
    const std::filesystem::path aside = file.string() + ".damaged";
    EXPECT_EQ(ReadFile(aside), damaged);
    // Removed so that the next row cannot pass on the copy left by this one.
    remove(aside);
  }
}

TEST_F(PreferenceFile, LoadingAgainDropsWhatWasNotSaved) {
  // Brings Load into public reach so that the test can repeat it on a live store.
  struct Reloading : BinaryFilePreferences {
    using BinaryFilePreferences::BinaryFilePreferences;
    using BinaryFilePreferences::Load;
  } store("slot", std::make_shared<DefaultSerializer>(), nullptr);
  store.SetInt("saved", 1);
  store.Save();
  store.SetInt("unsaved", 2);
  store.Load();
  EXPECT_EQ(store.GetInt("saved"), 1);
  EXPECT_FALSE(store.ContainsKey("unsaved"));
}

TEST_F(PreferenceFile, ANameCannotLeaveTheDataFolder) {
  // The second name first enters a folder and then climbs out past it, so looking at its beginning
  // would not be enough; the third is absolute.
  for (const char* name : {"..", "a/../../b", "/tmp"}) EXPECT_THROW(Open(name), ArgumentError) << name;
}

}  // namespace
}  // namespace pulselane
