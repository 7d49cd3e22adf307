// The unzip binding's codes, with the stand-in library loaded from its bytes.
#include "packagestub/UnZipDll.h"

#include "testing/SuiteTesting.h"

#include "platform/base/Path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace packagestub;

// A file that cannot be read comes back as an empty string, so the ASSERT_FALSE checks stop the
// test before Load sees it.
std::string library(const char* name) { return plat::readFile(plat::joinPath(POS_BIN_DIR, name)).value_or(""); }

TEST(UnZipDllTest, Codes)
{
    suitetest::TempFolder temp("unzipdll");
    const std::string unzip = library("UnZip.so"), other = library("base_test_module.so");
    ASSERT_FALSE(unzip.empty());
    ASSERT_FALSE(other.empty());
    CUnZipDll dll;
    EXPECT_EQ(dll.Unzip(temp.at("a.zip").c_str(), temp.path().c_str()), kUnzipNotLoaded);
    EXPECT_EQ(dll.Load("not a library", 13), kUnzipLoadFailed);
    // A real library without the unzip entry gets past loading and fails at the lookup. The next
    // Unzip must answer kUnzipNotLoaded, which shows that the failed Load kept nothing.
    EXPECT_EQ(dll.Load(other.data(), other.size()), kUnzipNoEntry);
    EXPECT_EQ(dll.Unzip(temp.at("a.zip").c_str(), temp.path().c_str()), kUnzipNotLoaded) << "unloaded again";

    ASSERT_EQ(dll.Load(unzip.data(), unzip.size()), kUnzipOk);
    EXPECT_EQ(dll.Unzip(nullptr, temp.path().c_str()), kUnzipNoArchive);
    // A damaged archive: the library's own code survives in the last error.
    ASSERT_TRUE(plat::writeFileAtomic(temp.at("a.zip"), "PK\x03\x04 damaged"));
    // Cleared first, so the value checked below can only come from this Unzip call: the library's
    // code 9, added to kUnzipErrorBase.
    SetLastError(0);
    EXPECT_EQ(dll.Unzip(temp.at("a.zip").c_str(), temp.path().c_str()), kUnzipFailed);
    EXPECT_EQ(GetLastError(), kUnzipErrorBase + 9);
    EXPECT_TRUE(dll.Unload());
    EXPECT_TRUE(dll.Unload()) << "nothing loaded";
}

}   // namespace
