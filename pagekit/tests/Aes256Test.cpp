/*
 * Checks the pass-phrase encryption envelope: an 8-byte marker, an 8-byte salt, then AES-256-CBC
 * blocks whose key and IV are derived from pass phrase and salt with MD5. Seal and Open wrap the
 * two-step calls, asking for the size first and then filling a buffer, and most tests go through
 * them. Encrypt and Decrypt need LoadCng on the same object beforehand, while HashData does not.
 * The results are held against libcrypto's own derivation and, where it is installed, against the
 * openssl program in both directions.
 */
#include "pagekit/Aes256.h"

#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/crypto/Crypto.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
// Used as plain characters and never decoded. It must equal the built-in pass phrase, since the
// settings test expects this value when no file is there.
const char kPass[] = "pQ7rVb0Kx3MwZt5NhY9aLc2GfE8dJu4SoW6iTk1Bn0o=";

Bytes Seal(const Bytes& plain, const char* pass = kPass)
{
    CAes256 aes;
    EXPECT_EQ(aes.LoadCng(), 0);
    DWORD size = 0;
    // With no buffer and size 0 the answer is -2, and size then holds the bytes needed.
    EXPECT_EQ(aes.Encrypt(pass, plain.data(), static_cast<DWORD>(plain.size()), nullptr, &size), -2);
    Bytes out(size);
    EXPECT_EQ(aes.Encrypt(pass, plain.data(), static_cast<DWORD>(plain.size()), out.data(), &size), 0);
    out.resize(size);
    return out;
}

// Returns the code of the step that failed, or 0 with the plaintext; after a failed second step
// the plaintext is empty.
int Open(const Bytes& envelope, Bytes& plain, const char* pass = kPass)
{
    CAes256 aes;
    aes.LoadCng();
    DWORD size = 0;
    int r = aes.Decrypt(pass, envelope.data(), static_cast<DWORD>(envelope.size()), nullptr, &size);
    // Anything but -2 to the size question is a refusal, and there is no size to go on with.
    if (r != -2) return r;
    // Decrypt wants a capacity larger than the plaintext, not merely equal: 5 bytes need room for
    // 6. The spare byte is cut off again below.
    plain.assign(size + 1, 0);
    size = static_cast<DWORD>(plain.size());
    r = aes.Decrypt(pass, envelope.data(), static_cast<DWORD>(envelope.size()), plain.data(), &size);
    plain.resize(r == 0 ? size : 0);
    return r;
}

TEST(Aes256, EnvelopeSizesFollowThePaddedLength)
{
    struct Row {
        std::size_t plain;
        std::size_t envelope;
    };
    // 16 header bytes and the plaintext padded to the next whole block.
    const Row rows[] = {/* 0 */ {0, 32}, /* 1 */ {15, 32}, /* 2 */ {16, 48}, /* 3 */ {17, 48},
                        /* 4 */ {100, 128}};
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        // Padding adds 1 to 16 bytes, so a full block gains another: 15 bytes give 16 + 16 = 32,
        // 16 give 16 + 32 = 48, and 100 pad to 112 and give 128.
        const Bytes env = Seal(Bytes(rows[i].plain, 'x'));
        EXPECT_EQ(env.size(), rows[i].envelope) << "row " << i;
        ASSERT_GE(env.size(), 16u);
        EXPECT_EQ(std::memcmp(env.data(), "Salted__", 8), 0) << "row " << i;
    }
}

TEST(Aes256, KeyAndIvAreThoseOfTheMd5Derivation)
{
    // Decipher an empty plaintext's envelope by hand with libcrypto's own derivation: the last block
    // is a whole block of padding.
    const Bytes env = Seal({});
    ASSERT_EQ(env.size(), 32u);
    unsigned char key[32], iv[16];
    // The salt starts at byte 8, after the marker, and the derivation runs one round. The return
    // value is the key length, 32.
    ASSERT_EQ(EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), env.data() + 8,
                             reinterpret_cast<const unsigned char*>(kPass), int(std::strlen(kPass)), 1, key,
                             iv),
              32);
    // Padding is left in place so that it can be examined: sixteen bytes of 0x10 appear only if
    // key and IV are both right.
    auto block = plat::crypto::aes256CbcDecrypt(key, iv, env.data() + 16, 16, plat::crypto::Padding::None);
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, Bytes(16, 0x10));
}

TEST(Aes256, SaltsDifferBetweenCallsOfOneSecond)
{
    const Bytes a = Seal(Bytes(5, 'p')), b = Seal(Bytes(5, 'p'));
    // Bytes 8 to 15 are the salt. Equal plaintexts must still give different envelopes.
    EXPECT_NE(Bytes(a.begin() + 8, a.begin() + 16), Bytes(b.begin() + 8, b.begin() + 16));
    EXPECT_NE(a, b);
}

TEST(Aes256, RefusedInputsAndSizeAnswers)
{
    CAes256 unloaded;
    const Bytes plain(5, 'a');
    // Ample room, so that the refusals below come from the missing LoadCng and not from the size.
    DWORD size = 100;
    Bytes out(100);
    EXPECT_EQ(unloaded.Encrypt(kPass, plain.data(), 5, out.data(), &size), -1) << "no LoadCng";
    const Bytes env = Seal(plain);
    EXPECT_EQ(unloaded.Decrypt(kPass, env.data(), DWORD(env.size()), out.data(), &size), -1) << "no LoadCng";

    Bytes opened;
    EXPECT_EQ(Open(Bytes(env.begin(), env.begin() + 16), opened), -1) << "header only";
    Bytes wrongHeader = env;
    wrongHeader[0] = 'X';
    EXPECT_EQ(Open(wrongHeader, opened), -1) << "no Salted__ header";
    // One byte short leaves 15 bytes of ciphertext, which is no whole block.
    EXPECT_EQ(Open(Bytes(env.begin(), env.end() - 1), opened), -1) << "not whole blocks";
    EXPECT_EQ(Open(env, opened, ""), -1) << "empty pass phrase";

    // An envelope whose last deciphered byte is 0, made by hand.
    unsigned char key[32], iv[16];
    const unsigned char salt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EVP_BytesToKey(EVP_aes_256_cbc(), EVP_md5(), salt, reinterpret_cast<const unsigned char*>(kPass),
                   int(std::strlen(kPass)), 1, key, iv);
    const Bytes zeros(16, 0);
    // Encrypted without padding, so the zero byte at the end stands where the padding count, 1 to
    // 16, is expected.
    auto c = plat::crypto::aes256CbcEncrypt(key, iv, zeros.data(), 16, plat::crypto::Padding::None);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->size(), 16u);
    Bytes zeroPad(32);
    std::memcpy(zeroPad.data(), "Salted__", 8);
    std::memcpy(zeroPad.data() + 8, salt, 8);
    std::memcpy(zeroPad.data() + 16, c->data(), 16);
    EXPECT_EQ(Open(zeroPad, opened), -1) << "last byte 0";

    // The empty pass phrase seals; the capacity answers of both directions.
    CAes256 aes;
    aes.LoadCng();
    size = 0;
    EXPECT_EQ(aes.Encrypt("", plain.data(), 5, nullptr, &size), -2);
    EXPECT_EQ(size, 32u);
    // Five bytes need an envelope of 32: a capacity of 31 gets the size answer, while 32 is
    // enough, and then the null buffer is the error.
    size = 31;
    EXPECT_EQ(aes.Encrypt("", plain.data(), 5, out.data(), &size), -2);
    EXPECT_EQ(size, 32u);
    size = 32;
    EXPECT_EQ(aes.Encrypt("", plain.data(), 5, nullptr, &size), -1);
    size = 0;
    EXPECT_EQ(aes.Decrypt(kPass, env.data(), DWORD(env.size()), nullptr, &size), -2);
    EXPECT_EQ(size, 5u);
    // The capacity is judged before the buffer: 5 is not larger than 5, so the null pointer still
    // gets -2 and not -1.
    size = 5;
    EXPECT_EQ(aes.Decrypt(kPass, env.data(), DWORD(env.size()), nullptr, &size), -2) << "not larger: -2";
    size = 4;
    EXPECT_EQ(aes.Decrypt(kPass, env.data(), DWORD(env.size()), out.data(), &size), -2);
    EXPECT_EQ(aes.Encrypt(nullptr, plain.data(), 5, out.data(), &size), -1);
    EXPECT_EQ(aes.Encrypt(kPass, plain.data(), 5, out.data(), nullptr), -1);
}

TEST(Aes256, HashData)
{
    CAes256 aes;   // needs no loading
    const BYTE abc[] = {'a', 'b', 'c'};
    DWORD size = 0;
    // Selector 1 gives the 32-byte SHA-256 and 0 the 16-byte MD5, as the known digests of abc
    // show; 2 is refused. The size stored here serves as the capacity of the next call.
    EXPECT_EQ(aes.HashData(abc, 3, 1, nullptr, &size), -2);
    EXPECT_EQ(size, 32u);
    BYTE out[32];
    EXPECT_EQ(aes.HashData(abc, 3, 1, out, &size), 0);
    EXPECT_EQ(plat::crypto::toHex(out, 32),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    size = 16;
    EXPECT_EQ(aes.HashData(abc, 3, 0, out, &size), 0);
    EXPECT_EQ(plat::crypto::toHex(out, 16), "900150983cd24fb0d6963f7d28e17f72");
    size = 32;
    EXPECT_EQ(aes.HashData(abc, 3, 2, out, &size), -1);
    // Empty input is refused, although a digest of nothing exists.
    EXPECT_EQ(aes.HashData(abc, 0, 1, out, &size), -1);
    EXPECT_EQ(aes.HashData(abc, 3, 1, nullptr, &size), -1);
}

TEST(Aes256, PassPhraseSetting)
{
    plat::testing::TempFolder folder;
    const std::string ini = folder.at("SETTING.INI");
    EXPECT_EQ(ReadPassPhraseSetting(ini), kPass) << "no file: the firmware's value";
    // The value contains a space, which shows that the whole rest of the line is taken.
    ASSERT_TRUE(plat::writeFileAtomic(ini, "[Envelope]\r\nPassPhrase=other phrase\r\n"));
    EXPECT_EQ(ReadPassPhraseSetting(ini), "other phrase");
    EXPECT_EQ(BuiltInPassPhrase(), kPass) << "the test program's folder has no setting";
}

// The openssl program makes and opens the same envelopes.
class Aes256Interop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!plat::fileExists(kOpenssl)) GTEST_SKIP() << kOpenssl << " is not installed";
        m_passFile = m_folder.at("pass");
        // openssl reads only the first line of a password file, so the newline is not part of the
        // pass phrase.
        ASSERT_TRUE(plat::writeFileAtomic(m_passFile, std::string(kPass) + "\n", 0600));
    }
    // Runs openssl enc, which encrypts unless -d is given. The digest is named because newer
    // openssl versions no longer default to MD5, and a different digest would derive another key.
    // No exit code counts as failure, like a non-zero one.
    bool RunEnc(bool decrypt, const std::string& in, const std::string& out)
    {
        std::vector<std::string> args = {"enc"};
        if (decrypt) args.push_back("-d");
        for (const char* a : {"-aes-256-cbc", "-md", "md5"}) args.push_back(a);
        args.insert(args.end(), {"-pass", "file:" + m_passFile, "-in", in, "-out", out});
        std::string output;
        auto rc = plat::runProcess(kOpenssl, args, 20000, &output);
        return rc && *rc == 0;
    }
    static constexpr const char* kOpenssl = "/usr/bin/openssl";
    plat::testing::TempFolder m_folder;
    std::string m_passFile;
};

TEST_F(Aes256Interop, BothWays)
{
    // The sizes cover no data, part of a block, exactly one block and several blocks.
    for (std::size_t n : {0u, 5u, 16u, 100u}) {
        std::string plain;
        for (std::size_t i = 0; i < n; ++i) plain += char('A' + i % 26);
        const std::string p = m_folder.at("plain"), e = m_folder.at("env"), back = m_folder.at("back");

        const Bytes env = Seal(Bytes(plain.begin(), plain.end()));
        ASSERT_TRUE(plat::writeFileAtomic(e, std::string(env.begin(), env.end())));
        ASSERT_TRUE(RunEnc(true, e, back)) << n << " bytes: openssl opens ours";
        // The question mark keeps an unreadable file from passing as the empty plaintext of the
        // first round.
        EXPECT_EQ(plat::readFile(back).value_or("?"), plain) << n << " bytes";

        ASSERT_TRUE(plat::writeFileAtomic(p, plain));
        ASSERT_TRUE(RunEnc(false, p, e)) << n << " bytes: openssl seals";
        const std::string theirs = plat::readFile(e).value_or("");
        Bytes opened;
        EXPECT_EQ(Open(Bytes(theirs.begin(), theirs.end()), opened), 0) << n << " bytes";
        EXPECT_EQ(std::string(opened.begin(), opened.end()), plain) << n << " bytes";
    }
}

}   // namespace
