#include "platform/crypto/Crypto.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/crypto.h>
#include <openssl/rand.h>

namespace plat::crypto {

namespace {

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> digest(const EVP_MD* md, const void* data, std::size_t size)
{
    std::array<std::uint8_t, N> out{};
    unsigned len = 0;
    if (EVP_Digest(data, size, out.data(), &len, md, nullptr) != 1 || len != N) return std::nullopt;
    return out;
}

std::optional<Bytes> cipher(bool encrypt, const std::uint8_t* key, const std::uint8_t* iv, const void* data,
                            std::size_t size, Padding padding)
{
    if (!key || !iv || (size && !data) || size > (1u << 30)) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    EVP_CIPHER_CTX_set_padding(ctx.get(), padding == Padding::Pkcs7 ? 1 : 0);
    Bytes out(size + 16);
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &n1, static_cast<const unsigned char*>(data),
                         static_cast<int>(size)) != 1)
        return std::nullopt;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + n1, &n2) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(n1 + n2));
    return out;
}

}   // namespace

std::optional<Md5Digest> md5(const void* data, std::size_t size) { return digest<16>(EVP_md5(), data, size); }
std::optional<Sha256Digest> sha256(const void* data, std::size_t size)
{
    return digest<32>(EVP_sha256(), data, size);
}

std::optional<Bytes> aes256CbcEncrypt(const std::uint8_t* key, const std::uint8_t* iv, const void* data,
                                      std::size_t size, Padding padding)
{
    return cipher(true, key, iv, data, size, padding);
}

std::optional<Bytes> aes256CbcDecrypt(const std::uint8_t* key, const std::uint8_t* iv, const void* data,
                                      std::size_t size, Padding padding)
{
    return cipher(false, key, iv, data, size, padding);
}

bool randomBytes(void* out, std::size_t size)
{
    if (size == 0) return true;
    if (!out || size > (1u << 30)) return false;
    return RAND_bytes(static_cast<unsigned char*>(out), static_cast<int>(size)) == 1;
}

void wipe(void* data, std::size_t size)
{
    if (data && size) OPENSSL_cleanse(data, size);
}

std::string toHex(const std::uint8_t* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    s.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        s += digits[data[i] >> 4];
        s += digits[data[i] & 15];
    }
    return s;
}

}   // namespace plat::crypto
