#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

namespace {

using namespace plat::crypto;

std::vector<std::uint8_t> fromHex(std::string_view h)
{
    std::vector<std::uint8_t> out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(h.substr(i, 2)), nullptr, 16)));
    return out;
}

TEST(Crypto, DigestsKnownAnswers)
{
    struct Row {
        const char* input;
        const char* md5;
        const char* sha256;
        const char* source;
    };
    const Row rows[] = {
        /* 0 */ {"", "d41d8cd98f00b204e9800998ecf8427e",
                 "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
                 "RFC 1321 A.5, FIPS 180-2"},
        /* 1 */
        {"abc", "900150983cd24fb0d6963f7d28e17f72",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", "RFC 1321 A.5, FIPS 180-2 B.1"},
        /* 2 */ {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", nullptr, "RFC 1321 A.5"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto m = md5(rows[i].input);
        ASSERT_TRUE(m) << "row " << i;
        EXPECT_EQ(toHex(*m), rows[i].md5) << "row " << i << " " << rows[i].source;
        if (rows[i].sha256) {
            auto s = sha256(rows[i].input);
            ASSERT_TRUE(s) << "row " << i;
            EXPECT_EQ(toHex(*s), rows[i].sha256) << "row " << i << " " << rows[i].source;
        }
    }
}

// NIST SP 800-38A F.2.5, first two blocks.
TEST(Crypto, Aes256CbcKnownAnswerAndRoundTrip)
{
    auto key = fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    auto iv = fromHex("000102030405060708090a0b0c0d0e0f");
    auto plain = fromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    auto c = aes256CbcEncrypt(key.data(), iv.data(), plain.data(), plain.size(), Padding::None);
    ASSERT_TRUE(c);
    EXPECT_EQ(toHex(c->data(), c->size()),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    auto back = aes256CbcDecrypt(key.data(), iv.data(), c->data(), c->size(), Padding::None);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);

    // Padded form: 5 bytes become one block and come back; a damaged last block is refused.
    auto p = aes256CbcEncrypt(key.data(), iv.data(), "hello", 5);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size(), 16u);
    auto q = aes256CbcDecrypt(key.data(), iv.data(), p->data(), p->size());
    ASSERT_TRUE(q);
    EXPECT_EQ(std::string(q->begin(), q->end()), "hello");
    EXPECT_FALSE(aes256CbcEncrypt(key.data(), iv.data(), "hello", 5, Padding::None));
}

TEST(Crypto, RandomBytesFillAndDiffer)
{
    std::array<std::uint8_t, 32> a{}, b{};
    ASSERT_TRUE(randomBytes(a.data(), a.size()));
    ASSERT_TRUE(randomBytes(b.data(), b.size()));
    EXPECT_NE(a, b);
}

}   // namespace
