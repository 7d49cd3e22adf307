// The firmware file reader against files the writer makes, whole and damaged one field at a time.
#include "outside/FirmwareLib2/FirmwareFile.h"
#include "outside/testing/OutsideTesting.h"

#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace firmwarelib;

namespace {

FirmwareFile sample() { return {"RC-80T", "1.10 TLV", std::string(1000, '\x5A')}; }

void setLe32(std::string& s, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rewrites the trailing checksum so that only the damaged field is wrong.
void reseal(std::string& s) { setLe32(s, s.size() - 4, crc32(std::string_view(s).substr(0, s.size() - 4))); }

TEST(FirmwareFileTest, WriterAndReaderAgree)
{
    FirmwareFile f = sample();
    auto back = parseFirmwareFile(buildFirmwareFile(f));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->model, f.model);
    EXPECT_EQ(back->firmware, f.firmware);
    EXPECT_EQ(back->image, f.image);
    // The check value of the CRC-32 in use.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
}

TEST(FirmwareFileTest, EveryDamagedFieldIsRefused)
{
    struct Row {
        int line;
        const char* from;
        std::function<void(std::string&)> damage;
    };
    const std::string good = buildFirmwareFile(sample());
    const Row rows[] = {
        {1, "layout: magic", [](std::string& s) { s[0] = 'X', reseal(s); }},
        {2, "layout: model length 0", [](std::string& s) { s[8] = 0, s[9] = 0, reseal(s); }},
        {3, "layout: model length above 64", [](std::string& s) { s[8] = 65, reseal(s); }},
        {4, "layout: firmware length above 64", [](std::string& s) { s[10] = 0, s[11] = 1, reseal(s); }},
        {5, "layout: image length one more", [](std::string& s) { setLe32(s, 12, 1001), reseal(s); }},
        {6, "layout: image length one less", [](std::string& s) { setLe32(s, 12, 999), reseal(s); }},
        {7, "layout: image length wraps a sum",
         [](std::string& s) { setLe32(s, 12, 0xFFFFFFFFu), reseal(s); }},
        {8, "layout: checksum", [](std::string& s) { s[100] ^= 1; }},
        {9, "layout: cut short", [](std::string& s) { s.resize(s.size() - 1); }},
        {10, "layout: only a header", [](std::string& s) { s.resize(kHeaderBytes + 3); }},
        {11, "layout: texts printable", [](std::string& s) { s[kHeaderBytes] = '\n', reseal(s); }},
        {12, "at most 16 MiB", [](std::string& s) { s.resize(kMaxFileBytes + 1); }},
        {13, "layout: empty image",
         [](std::string& s) {
             s = buildFirmwareFile({"RC-80T", "1.10 TLV", ""});
         }},
    };
    ASSERT_TRUE(parseFirmwareFile(good));
    for (const Row& r : rows) {
        std::string bytes = good;
        r.damage(bytes);
        std::string why;
        EXPECT_FALSE(parseFirmwareFile(bytes, &why)) << "row " << r.line << " (" << r.from << ")";
        EXPECT_FALSE(why.empty()) << "row " << r.line;
    }
}

TEST(FirmwareFileTest, ReadsFilesOfAtMost16MiB)
{
    outtest::MachineRoot root("firmware-file");
    FirmwareFile big{"RC-80T", "2.00 TLV", std::string(kMaxFileBytes - kHeaderBytes - 4 - 14, '\x01')};
    std::string path = plat::joinPath(root.path(), "big.fw");
    ASSERT_TRUE(plat::writeFileAtomic(path, buildFirmwareFile(big)));
    auto f = readFirmwareFile(path);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->image.size(), big.image.size());
    big.image.push_back('\x01');
    ASSERT_TRUE(plat::writeFileAtomic(path, buildFirmwareFile(big)));
    std::string why;
    EXPECT_FALSE(readFirmwareFile(path, &why));
    EXPECT_EQ(why, "larger than 16 MiB");
    EXPECT_FALSE(readFirmwareFile(plat::joinPath(root.path(), "missing.fw"), &why));
    EXPECT_FALSE(readFirmwareFile(root.path(), &why)) << "a folder";
    const std::string fifo = plat::joinPath(root.path(), "pipe.fw");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(readFirmwareFile(fifo, &why)) << "a named pipe is refused, not waited on";
    EXPECT_EQ(why, "not a regular file");
}

TEST(FirmwareFileTest, VersionNumbers)
{
    struct Row {
        const char* text;
        std::optional<long> number;
    };
    const Row rows[] = {{"1.05 TLV", 1005},       {"2.04 TLV", 2004},         {"1.5", 1005},
                        {"10.100", 10100},        {"TLV 1.05", std::nullopt}, {"1.", std::nullopt},
                        {"1.0005", std::nullopt}, {"", std::nullopt}};
    for (const Row& r : rows) EXPECT_EQ(firmwareVersionNumber(r.text), r.number) << r.text;
}

}   // namespace
