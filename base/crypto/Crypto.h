#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/Bytes.h"
#include "base/Error.h"

namespace pulselane {

/// A key of the wrong size, or data that was not encrypted with this key.
class CryptographicError : public Error {
 public:
  using Error::Error;
};

inline constexpr std::size_t kAesBlockSize = 16;

Bytes Md5(ByteSpan data);
Bytes Sha256(ByteSpan data);

/// Two lower-case digits per byte.
std::string ToHex(ByteSpan data);

std::string ToBase64(ByteSpan data);
/// Ignores white space; throws `FormatError` for anything else that is not standard, padded Base64.
Bytes FromBase64(std::string_view text);

/// AES in CBC mode with PKCS #7 padding. The key has 16, 24 or 32 bytes and the IV has 16.
Bytes AesCbcEncrypt(ByteSpan plain, ByteSpan key, ByteSpan iv);
Bytes AesCbcDecrypt(ByteSpan cipher, ByteSpan key, ByteSpan iv);

}  // namespace pulselane
