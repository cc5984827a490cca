#pragma once

#include <optional>
#include <string>

#include "base/Bytes.h"
#include "framework/core/ConfigBase.h"

namespace pulselane {

/// Protects the bytes that a preference store keeps.
class IEncryptor {
 public:
  virtual ~IEncryptor() = default;

  virtual Bytes Encode(ByteSpan plainData) const = 0;
  virtual Bytes Decode(ByteSpan cipherData) const = 0;
};

/// The default encryptor's key and initialisation vector, 16 ASCII characters each. What was stored under one pair
/// cannot be read under another, so a released game never changes them.
class EncryptorConfig : public ConfigBase {
 public:
  static void Describe(TypeBuilder<EncryptorConfig>& type);

  std::string DefaultKey;
  std::string DefaultIv;
};

/// AES in CBC mode with PKCS #7 padding. Equal texts give equal ciphertexts.
class DefaultEncryptor final : public IEncryptor {
 public:
  static constexpr std::size_t IV_SIZE = 16;
  /// The built-in key and initialisation vector: the bytes of the 16 ASCII characters that `EncryptorConfig` gives.
  static Bytes DEFAULT_KEY();
  static Bytes DEFAULT_IV();

  /// A missing key or IV is the default one. Throws `ArgumentError` for one of the wrong length.
  explicit DefaultEncryptor(std::optional<Bytes> key = std::nullopt, std::optional<Bytes> iv = std::nullopt);

  Bytes Encode(ByteSpan plainData) const override;
  /// Throws `CryptographicError` for data that this key and IV did not produce.
  Bytes Decode(ByteSpan cipherData) const override;

 private:
  Bytes key_;
  Bytes iv_;
};

}  // namespace pulselane
