#include "framework/services/preferences/Encryptor.h"

#include "base/Error.h"
#include "base/crypto/Crypto.h"

namespace pulselane {

void EncryptorConfig::Describe(TypeBuilder<EncryptorConfig>& type) {
  type.Base<ConfigBase>()
      .Field("DefaultKey", &EncryptorConfig::DefaultKey)
      .Field("DefaultIv", &EncryptorConfig::DefaultIv);
}

Bytes DefaultEncryptor::DEFAULT_KEY() { return ToBytes(ConfigBase::Require<EncryptorConfig>().DefaultKey); }

Bytes DefaultEncryptor::DEFAULT_IV() { return ToBytes(ConfigBase::Require<EncryptorConfig>().DefaultIv); }

DefaultEncryptor::DefaultEncryptor(std::optional<Bytes> key, std::optional<Bytes> iv)
    : key_(key ? std::move(*key) : DEFAULT_KEY()), iv_(iv ? std::move(*iv) : DEFAULT_IV()) {
  if (iv_.size() != IV_SIZE) throw ArgumentError("The 'IV' must be 16byte!");
  if (key_.size() != 16 && key_.size() != 24 && key_.size() != 32) {
    throw ArgumentError("The 'Key' must be 16byte 24byte or 32byte!");
  }
}

Bytes DefaultEncryptor::Encode(ByteSpan plainData) const { return AesCbcEncrypt(plainData, key_, iv_); }

Bytes DefaultEncryptor::Decode(ByteSpan cipherData) const { return AesCbcDecrypt(cipherData, key_, iv_); }

}  // namespace pulselane
