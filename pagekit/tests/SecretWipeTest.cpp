// Secrets the framework opens or seals never go back to the heap unwiped. This program replaces
// the global allocation functions: while a watch is on, every block handed back is searched for
// the secret text before it is freed.
#include "pagekit/FrameworkUtil.h"
#include "pagekit/tests/PageViewFixture.h"

#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

// Short enough to stay inside a std::string of its own (no heap block of the test holds it).
constexpr char kSecret[] = "Qz7-secret-Kp4!";
constexpr std::size_t kSecretSize = sizeof kSecret - 1;

bool g_watching = false;
int g_unwiped = 0;

void inspect(void* p)
{
    if (!p || !g_watching) return;
    if (::memmem(p, ::malloc_usable_size(p), kSecret, kSecretSize)) ++g_unwiped;
}

void* allocate(std::size_t n)
{
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

}   // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void operator delete(void* p) noexcept
{
    inspect(p);
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    inspect(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    inspect(p);
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    inspect(p);
    std::free(p);
}

namespace {

using namespace pagekit;

// The blocks freed in its life that still held the secret.
class Watch {
public:
    Watch()
    {
        g_unwiped = 0;
        g_watching = true;
    }
    ~Watch() { g_watching = false; }
    int unwiped() const { return g_unwiped; }
};

// A private part made in one block of its own (no unwiped copy of the secret is left on the heap
// to turn up in a later block).
Bytes secretBytes()
{
    static constexpr char kHead[] = "-----BEGIN PRIVATE KEY-----", kTail[] = "-----END-----";
    Bytes b;
    b.reserve(sizeof kHead + kSecretSize + sizeof kTail);
    b.insert(b.end(), kHead, kHead + sizeof kHead - 1);
    b.insert(b.end(), kSecret, kSecret + kSecretSize);
    b.insert(b.end(), kTail, kTail + sizeof kTail - 1);
    return b;
}

bool holdsSecret(const Bytes& b)
{
    return std::search(b.begin(), b.end(), kSecret, kSecret + kSecretSize) != b.end();
}

void wipe(Bytes& b) { plat::crypto::wipe(b.data(), b.size()); }

// The printer's network block: sealed items, -5003 for others, the engine's size protocol.
class BlockEngine : public pvtest::DeviceInfoDouble {
public:
    BlockEngine() : pvtest::DeviceInfoDouble(log) {}
    int GetBlockData(const char*, const char* key, BYTE* buffer, DWORD size, DWORD* needed, int) override
    {
        auto it = items.find(key);
        if (it == items.end()) return -5003;
        *needed = DWORD(it->second.size());
        if (size < it->second.size()) return -5001;
        std::memcpy(buffer, it->second.data(), it->second.size());
        return 1;
    }
    std::vector<std::string> log;
    std::map<std::string, Bytes> items;
};

// A caller reads into the same buffer again, and wipes what it holds at the end as callers do:
// the first read's plain bytes must not outlive the second read, whatever its outcome.
TEST(SecretWipe, ANetworkBlockReadLeavesNoEarlierPlainBytesBehind)
{
    BlockEngine engine;
    Bytes secret = secretBytes(), sealed;
    ASSERT_TRUE(EncryptWithBuiltInPassPhrase(secret, sealed));
    wipe(secret);
    engine.items["CertPkcs12_1"] = sealed;
    const std::string open = "public part";
    ASSERT_TRUE(EncryptWithBuiltInPassPhrase(Bytes(open.begin(), open.end()), engine.items["CertCa_1"]));
    engine.items["Broken_1"] = Bytes(48, 0x5A);

    const struct {
        const char* then;
        int result;
    } rows[] = {
        {"Missing_1", -5003},   // the printer holds no such item
        {"Broken_1", -9991},    // the item does not open
        {"CertCa_1", 1},        // another item read over it
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.then);
        Watch watch;
        {
            Bytes plain;
            ASSERT_EQ(ReadNetworkBlockData(&engine, "CertPkcs12_1", plain), 1);
            ASSERT_TRUE(holdsSecret(plain));
            EXPECT_EQ(ReadNetworkBlockData(&engine, r.then, plain), r.result);
            if (r.result != 1) {
                EXPECT_TRUE(plain.empty());
            }
            wipe(plain);
        }
        EXPECT_EQ(watch.unwiped(), 0);
    }
}

TEST(SecretWipe, SealingAndOpeningLetNoBufferGoUnwiped)
{
    Bytes sealedSecret;
    {
        Bytes secret = secretBytes();
        ASSERT_TRUE(EncryptWithBuiltInPassPhrase(secret, sealedSecret));
        wipe(secret);
    }
    {
        SCOPED_TRACE("the password before a file's data");
        Watch watch;
        {
            Bytes sealed;
            ASSERT_EQ(SealUploadData(Bytes{'K', 'E', 'Y'}, kSecret, sealed), 1);
        }
        EXPECT_EQ(watch.unwiped(), 0);
    }
    {
        SCOPED_TRACE("a text sealed for a setting");
        Watch watch;
        {
            Bytes sealed;
            ASSERT_TRUE(EncryptTextWithBuiltInPassPhrase(kSecret, sealed));
        }
        EXPECT_EQ(watch.unwiped(), 0);
    }
    {
        SCOPED_TRACE("a buffer emptied before and opened into again");
        Watch watch;
        {
            Bytes plain;
            ASSERT_TRUE(DecryptWithBuiltInPassPhrase(sealedSecret, plain));
            plain.clear();
            ASSERT_TRUE(DecryptWithBuiltInPassPhrase(sealedSecret, plain));
            wipe(plain);
        }
        EXPECT_EQ(watch.unwiped(), 0);
    }
}

}   // namespace
