#include "pagekit/SettingTexts.h"

#include "platform/crypto/Crypto.h"

namespace pagekit {

bool SealSecretText(const plat::crypto::SecretBytes& secret, std::string& out)
{
    out.clear();
    Bytes plain(secret.data(), secret.data() + secret.size()), sealed;
    const bool ok = EncryptWithBuiltInPassPhrase(plain, sealed) && Base64Encode(sealed, out);
    plat::crypto::wipe(plain.data(), plain.size());
    if (!ok) out.clear();
    return ok;
}

bool OpenSecretText(const std::string& stored, plat::crypto::SecretBytes& out)
{
    out.clear();
    Bytes sealed, plain;
    if (stored.empty() || !Base64Decode(stored, sealed) || !DecryptWithBuiltInPassPhrase(sealed, plain))
        return false;
    out.assign(plain.data(), plain.size());
    plat::crypto::wipe(plain.data(), plain.size());
    return true;
}

}   // namespace pagekit
