/*
 * Compares digests, Base64 and AES-CBC with published test vectors, then feeds the decoders
 * damaged input. FromHex and ToHex translate between the vectors' hex text and bytes.
 */
#include <gtest/gtest.h>

#include "base/crypto/Crypto.h"

namespace pulselane {
namespace {

// Takes two digits a byte, so the text needs an even length: "abc" would give ab and 0c.
Bytes FromHex(const std::string& hex) {
  Bytes data;
  for (std::size_t i = 0; i < hex.size(); i += 2) data.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
  return data;
}

TEST(Crypto, DigestsMatchRfc1321AndFips180) {
  EXPECT_EQ(ToHex(Md5({})), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(ToHex(Sha256(AsBytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(Crypto, Base64MatchesRfc4648AndRefusesDamage) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, code] : cases) {
    EXPECT_EQ(ToBase64(AsBytes(plain)), code);
    EXPECT_EQ(FromBase64(code), ToBytes(plain));
  }
  // Whitespace is skipped around and inside the code, even between a group's characters and its
  // padding.
  EXPECT_EQ(FromBase64(" Zm9v\r\nYg== "), ToBytes("foob"));
  for (const char* code : {"Zg=", "Z===", "====", "Zg==Zg==", "Zm9*"}) {
    EXPECT_THROW(FromBase64(code), FormatError) << code;
  }
}

TEST(Crypto, AesCbcMatchesNistSp80038a) {
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  // The keys have 16, 24 and 32 bytes, one for each AES key size.
  const std::pair<const char*, const char*> cases[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
      {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
       "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"},
      {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
       "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"}};
  for (const auto& [key, expected] : cases) {
    const Bytes cipher = AesCbcEncrypt(plain, FromHex(key), iv);
    // The plain text fills exactly two blocks, so padding adds a whole third one: 32 bytes become
    // 48. The published vectors have no padding, so just the first 32 are compared.
    ASSERT_EQ(cipher.size(), plain.size() + kAesBlockSize);
    EXPECT_EQ(ToHex(std::span(cipher).first(plain.size())), expected);
    EXPECT_EQ(AesCbcDecrypt(cipher, FromHex(key), iv), plain);
  }
}

TEST(Crypto, AesRefusesWrongKeysAndCutData) {
  const Bytes key(16, 1);
  // Empty input still encrypts to one block, made of padding alone.
  const Bytes cipher = AesCbcEncrypt({}, key, key);
  EXPECT_EQ(AesCbcDecrypt(cipher, key, key), Bytes());
  EXPECT_THROW(AesCbcDecrypt(cipher, Bytes(16, 2), key), CryptographicError);
  // Fifteen bytes are not a whole block. Below, 20 bytes is no AES key size, and an initialization
  // vector of 8 bytes is half a block.
  EXPECT_THROW(AesCbcDecrypt(std::span(cipher).first(15), key, key), CryptographicError);
  EXPECT_THROW(AesCbcEncrypt({}, Bytes(20), key), CryptographicError);
  EXPECT_THROW(AesCbcEncrypt({}, key, Bytes(8)), CryptographicError);
}

}  // namespace
}  // namespace pulselane
