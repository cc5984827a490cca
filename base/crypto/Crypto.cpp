#include "base/crypto/Crypto.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <fmt/format.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include "base/text/Strings.h"

namespace pulselane {
namespace {

enum class Direction { Decrypt = 0, Encrypt = 1 };

void Check(bool succeeded, const char* message) {
  if (succeeded) return;
  // The library's error queue is shared with this thread's TLS connections.
  ERR_clear_error();
  throw CryptographicError(message);
}

/// The library counts in `int`, and Base64 makes its input longer by a third.
int SizeOf(ByteSpan data) {
  if (data.size() > INT_MAX / 2) throw ArgumentOutOfRangeError("The data is too large to be coded in one piece.");
  return static_cast<int>(data.size());
}

Bytes Digest(const EVP_MD* algorithm, ByteSpan data) {
  Bytes digest(static_cast<std::size_t>(EVP_MD_get_size(algorithm)));
  Check(EVP_Digest(data.data(), data.size(), digest.data(), nullptr, algorithm, nullptr) == 1,
        "The digest is not available.");
  return digest;
}

const EVP_CIPHER* AesCbcFor(ByteSpan key) {
  switch (key.size()) {
    case 16: return EVP_aes_128_cbc();
    case 24: return EVP_aes_192_cbc();
    case 32: return EVP_aes_256_cbc();
    default: throw CryptographicError("An AES key has 16, 24 or 32 bytes.");
  }
}

Bytes AesCbc(Direction direction, ByteSpan input, ByteSpan key, ByteSpan iv) {
  Check(iv.size() == kAesBlockSize, "An AES initialisation vector has 16 bytes.");
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
  Check(context && EVP_CipherInit_ex(context.get(), AesCbcFor(key), nullptr, key.data(), iv.data(),
                                     static_cast<int>(direction)) == 1,
        "The cipher is not available.");

  Bytes output(input.size() + kAesBlockSize);
  int body = 0;
  int tail = 0;
  Check(EVP_CipherUpdate(context.get(), output.data(), &body, input.data(), SizeOf(input)) == 1 &&
            EVP_CipherFinal_ex(context.get(), output.data() + body, &tail) == 1,
        "The padding is invalid: the key is wrong or the data is damaged.");
  output.resize(static_cast<std::size_t>(body) + static_cast<std::size_t>(tail));
  return output;
}

bool IsBase64Digit(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '/'; }

}  // namespace

Bytes Md5(ByteSpan data) { return Digest(EVP_md5(), data); }

Bytes Sha256(ByteSpan data) { return Digest(EVP_sha256(), data); }

std::string ToHex(ByteSpan data) { return fmt::format("{:02x}", fmt::join(data, "")); }

std::string ToBase64(ByteSpan data) {
  Bytes text((data.size() + 2) / 3 * 4 + 1);
  const int length = EVP_EncodeBlock(text.data(), data.data(), SizeOf(data));
  return {text.begin(), text.begin() + length};
}

Bytes FromBase64(std::string_view text) {
  std::string code(text);
  std::erase_if(code, IsAsciiSpace);

  // The library accepts padding anywhere and decodes it as zeros, so the shape is checked here.
  const std::string_view digits = TrimEnd(code, "=");
  const std::size_t padding = code.size() - digits.size();
  if (code.size() % 4 != 0 || padding > 2 || !std::ranges::all_of(digits, IsBase64Digit)) {
    throw FormatError("The text is not valid Base64.");
  }

  Bytes data(code.size() / 4 * 3);
  if (!code.empty()) EVP_DecodeBlock(data.data(), AsBytes(code).data(), SizeOf(AsBytes(code)));
  data.resize(data.size() - padding);
  return data;
}

Bytes AesCbcEncrypt(ByteSpan plain, ByteSpan key, ByteSpan iv) { return AesCbc(Direction::Encrypt, plain, key, iv); }

Bytes AesCbcDecrypt(ByteSpan cipher, ByteSpan key, ByteSpan iv) { return AesCbc(Direction::Decrypt, cipher, key, iv); }

}  // namespace pulselane
