// The grey-scale tone converter against fake raster-tone libraries: the two calls and their
// arguments, the checks on what the library reports, and which library files it loads at all.
#include "platform/base/Module.h"
#include "platform/opos/OposConstants.h"
#include "platform/testing/PlatformTesting.h"
#include "printerkit/bitmap/tests/BitmapFixture.h"
#include "printerkit/parts/CPtrGradationGrayscale.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace printerkit;
using namespace plat::opos;
namespace fs = std::filesystem;

const std::string kFake = POS_TEST_BIN_DIR "/fake-rastertone";
const std::string kNoExport = POS_TEST_BIN_DIR "/fake-rastertone-noexport";

// As the fake records a call.
struct Call {
    std::int32_t length, levels, outLenIn, mode;
    std::int32_t params[4];
    bool nullOut;
};

template <class Base> class InFolder : public Base {
public:
    InFolder(CPtrBaseProperty** p, const std::string& folder) : Base(p, folder) {}
};

class GradationTest : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        // Copies of the built fakes, so that the build's file modes do not matter.
        m_folder = copyWithMode("fake", 0755);
        m_noExport = copyWithMode("noexport", 0755, kNoExport);
        m_fake = plat::loadModule(m_folder + "/RasterToneLib.so");
        ASSERT_NE(m_fake, nullptr) << plat::lastModuleError();
    }
    void TearDown() override
    {
        if (m_fake) FreeLibrary(m_fake);
        MachineRootTest::TearDown();
    }
    void script(std::int32_t firstRc, std::int32_t size, std::int32_t secondRc, std::int32_t written)
    {
        plat::symbol<void (*)(std::int32_t, std::int32_t, std::int32_t, std::int32_t)>(
            m_fake, "FakeToneScript")(firstRc, size, secondRc, written);
    }
    std::vector<Call> calls()
    {
        Call c[8];
        const int n = plat::symbol<int (*)(void*, int)>(m_fake, "FakeToneCalls")(c, 8);
        return std::vector<Call>(c, c + std::min(n, 8));
    }
    // A copy of the fake library in a folder of the test, with the given mode.
    std::string copyWithMode(const std::string& name, mode_t mode, const std::string& from = kFake)
    {
        const std::string folder = at(name);
        fs::create_directories(folder);
        fs::copy_file(from + "/RasterToneLib.so", folder + "/RasterToneLib.so");
        ::chmod((folder + "/RasterToneLib.so").c_str(), mode);
        return folder;
    }

    printerkit::testing::StationValues values;
    CPtrBaseProperty* m_property = &values;
    std::string m_folder, m_noExport;
    HMODULE m_fake = nullptr;
    const CStringEx m_image = CStringEx("BMimage-bytes", 13);
};

TEST_F(GradationTest, TwoCallsWithTheParameterBlockAndTheHeadsMode)
{
    struct Row {
        const char* from;
        bool c132;
        LONG dpiX;
        std::int32_t mode, reserved;
    } rows[] = {
        {"1: 180 dpi head: mode 0, block {112, 1, 1, 0}", false, 180, 0, 0},
        {"2: 203 dpi receipt head: mode 2", false, 203, 2, 0},
        {"3: the C132 variant ends its block with 368", true, 203, 2, 368},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        values.set[{stid::DpiX, 0}] = r.dpiX;
        script(0, 16, 0, 16);
        std::unique_ptr<CPtrGradationGrayscale> g;
        if (r.c132)
            g = std::make_unique<InFolder<CPtrC132GradationGrayscale>>(&m_property, m_folder);
        else
            g = std::make_unique<InFolder<CPtrGradationGrayscale>>(&m_property, m_folder);
        ASSERT_TRUE(g->LibraryLoaded());
        CStringEx out;
        EXPECT_EQ(g->Convert(out, m_image, 13), OPOS_SUCCESS);
        EXPECT_EQ(out, CStringEx(std::string(16, '\xA5').data(), 16));
        const auto c = calls();
        ASSERT_EQ(c.size(), 2u);
        EXPECT_TRUE(c[0].nullOut);
        EXPECT_FALSE(c[1].nullOut);
        EXPECT_EQ(c[1].outLenIn, 16);
        for (const Call& k : c) {
            EXPECT_EQ(k.length, 13);
            EXPECT_EQ(k.levels, 16);
            EXPECT_EQ(k.mode, r.mode);
            EXPECT_EQ(k.params[0], 112);
            EXPECT_EQ(k.params[1], 1);
            EXPECT_EQ(k.params[2], 1);
            EXPECT_EQ(k.params[3], r.reserved);
        }
    }
}

TEST_F(GradationTest, WhatTheLibraryReportsIsChecked)
{
    struct Row {
        const char* from;
        std::int32_t firstRc, size, secondRc, written;
        long rc;
        std::size_t calls, bytes;
    } rows[] = {
        {"1: the size call fails", 3, 16, 0, 16, OPOS_E_FAILURE, 1, 0},
        {"2: size 0", 0, 0, 0, 0, OPOS_E_FAILURE, 1, 0},
        {"3: size -1", 0, -1, 0, 0, OPOS_E_FAILURE, 1, 0},
        {"4: size 2^31 - 1: nothing allocated", 0, INT_MAX, 0, 0, OPOS_E_FAILURE, 1, 0},
        {"5: size just above 64 MiB", 0, (64 << 20) + 1, 0, 0, OPOS_E_FAILURE, 1, 0},
        {"6: the fill call fails", 0, 16, 2, 16, OPOS_E_FAILURE, 2, 0},
        {"7: fewer bytes written: those are taken", 0, 16, 0, 8, OPOS_SUCCESS, 2, 8},
        {"8: no bytes written", 0, 16, 0, 0, OPOS_E_FAILURE, 2, 0},
        {"9: more bytes reported than the buffer holds", 0, 16, 0, 17, OPOS_E_FAILURE, 2, 0},
    };
    InFolder<CPtrGradationGrayscale> g(&m_property, m_folder);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.from);
        script(r.firstRc, r.size, r.secondRc, r.written);
        CStringEx out("kept", 4);
        EXPECT_EQ(g.Convert(out, m_image, 13), r.rc);
        EXPECT_EQ(calls().size(), r.calls);
        if (r.rc == OPOS_SUCCESS)
            EXPECT_EQ(out.size(), r.bytes);
        else
            EXPECT_EQ(out, CStringEx("kept", 4));
    }
}

TEST_F(GradationTest, OnlyATrustedLibraryWithTheExportIsUsed)
{
    CStringEx out;
    InFolder<CPtrGradationGrayscale> noExport(&m_property, m_noExport);
    EXPECT_TRUE(noExport.LibraryLoaded());
    EXPECT_EQ(noExport.Convert(out, m_image, 13), OPOS_E_FAILURE);

    fs::create_directories(at("empty"));
    InFolder<CPtrGradationGrayscale> missing(&m_property, at("empty"));
    EXPECT_FALSE(missing.LibraryLoaded());
    EXPECT_EQ(missing.Convert(out, m_image, 13), OPOS_E_ILLEGAL);

    InFolder<CPtrGradationGrayscale> groupWritable(&m_property, copyWithMode("group", 0775));
    EXPECT_FALSE(groupWritable.LibraryLoaded());
    EXPECT_EQ(groupWritable.Convert(out, m_image, 13), OPOS_E_ILLEGAL);
    InFolder<CPtrGradationGrayscale> otherWritable(&m_property, copyWithMode("other", 0757));
    EXPECT_FALSE(otherWritable.LibraryLoaded());

    InFolder<CPtrGradationGrayscale> own(&m_property, m_folder);
    EXPECT_TRUE(own.LibraryLoaded());

    // The service's own folder: the test program's has no such library.
    CPtrGradationGrayscale beside(&m_property);
    EXPECT_FALSE(beside.LibraryLoaded());
}

}   // namespace
