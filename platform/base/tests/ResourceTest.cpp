/*
 * Checks that a program with a resource table behind it survives a write and a read through a
 * temporary file, and that damaged tables are refused. One test builds the bytes once and reuses
 * them for its damage rows; the other puts the Win32 resource calls to the running test program,
 * which has no resources.
 */
#include "platform/base/Resource.h"
#include "platform/base/Path.h"
#include "platform/testing/PlatformTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plat::ResourceEntry;
using plat::ResourceFile;

TEST(ResourceTest, TableRoundTripAndDamage)
{
    plat::testing::TempFolder temp("resource");
    // The literal is split after \x7f because the E of ELF is a hex digit and would join the
    // escape. The second entry has no bytes, so an empty resource has to survive too.
    const ResourceFile made{"\x7f" "ELF program bytes", {{"ZIP", 202, 0, "archive"}, {"ZIP", 204, 1041, ""}, {"#10", 7, 0, "x"}}};
    const std::string bytes = plat::writeResourceFile(made);
    ASSERT_TRUE(plat::writeFileAtomic(temp.at("p"), bytes));
    auto read = plat::readResourceFile(temp.at("p"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, made.program);
    ASSERT_EQ(read->entries.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read->entries[i].type, made.entries[i].type);
        EXPECT_EQ(read->entries[i].id, made.entries[i].id);
        EXPECT_EQ(read->entries[i].language, made.entries[i].language);
        EXPECT_EQ(read->entries[i].bytes, made.entries[i].bytes);
    }

    // A file without a table is a program without resources.
    ASSERT_TRUE(plat::writeFileAtomic(temp.at("plain"), "just a program"));
    read = plat::readResourceFile(temp.at("plain"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->program, "just a program");
    EXPECT_TRUE(read->entries.empty());

    // Offsets and sizes that leave the file are refused, never read past.
    const size_t trailer = bytes.size() - 32;
    // Bytes 6 and 7 are the high end of an eight-byte little-endian number, so 0x40 in byte 7
    // makes the program size at least 2^62, far beyond the file.
    struct Row {
        const char* what;
        size_t at;
        char value;
    } rows[] = {
        {"program size beyond the file", trailer + 8 + 7, '\x40'},
        {"table offset beyond the file", trailer + 16 + 7, '\x40'},
        {"table size beyond the file", trailer + 24 + 6, '\x40'},
        {"an entry's size beyond the table", made.program.size() + 8 + 4 + 2 + 3 + 4 + 2 + 8 + 6, '\x40'},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::string damaged = bytes;
        damaged[r.at] = r.value;
        ASSERT_TRUE(plat::writeFileAtomic(temp.at("d"), damaged));
        EXPECT_FALSE(plat::readResourceFile(temp.at("d")));
    }
}

TEST(ResourceTest, TheRunningProgramWithoutResources)
{
    // Cleared so that the error read below comes from this lookup and not from an earlier call.
    SetLastError(0);
    EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(202), u"ZIP"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND);
    EXPECT_EQ(FindResourceW(nullptr, nullptr, u"ZIP"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LockResource(LoadResource(nullptr, nullptr)), nullptr);
}

}   // namespace
