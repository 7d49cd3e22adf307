// The page controller's handle of the interface-setting engine on devsim's RC80T: made from the
// host's port object by the engine entry or by Initialize, handed to the views, released by
// Finalize and by the destructor; what a missing library, name or port object gives.
#include "pages/InterfacePage/SettingEngine.h"

#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/IfSettingEngine/IfSettingEngine.h"
#include "utility/include/SharedAppInfo.h"

#include "platform/base/Strings.h"
#include "platform/ui/Afx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

plat::ui::DialogTemplate viewTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = 500;
    t.cx = 80;
    t.cy = 40;
    t.style = WS_CHILD;
    return t;
}

class EngineView : public CPageView {
public:
    EngineView() : CPageView(viewTemplate()) {}
};

class EnginePage : public CFormViewCtrl {
public:
    explicit EnginePage(const OutsideEngineLib& lib) : CFormViewCtrl(0x10004) { SetOutsideEngine(lib); }
    void CreateViews() override { AddView(new EngineView); }
};

class EngineHandle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded()) << lib.error();
        ASSERT_TRUE(sim.ready()) << sim.error();
        InitCommonControls();
        std::memset(&block, 0, sizeof block);
        block.nLangId = 0x409;
        const std::u16string folder = plat::toUtf16(POS_BIN_DIR);
        std::memcpy(block.szProgramFolder, folder.c_str(), (folder.size() + 1) * sizeof(char16_t));
        // The host's port wrapper in its place; the engine sees only its first, read/write face.
        block.pPortLibrary = reinterpret_cast<IPortLibrary*>(static_cast<engineabi::IPortIo*>(sim.port()));
        ASSERT_TRUE(
            pane.CreateEx(0, nullptr, u"pane", WS_OVERLAPPED | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    }
    void TearDown() override { pane.DestroyWindow(); }
    // The baud rate read through a handle, or the read's failure.
    int baudThrough(INT_PTR handle)
    {
        IfParameters p{};
        p.mask = IFS_BAUD_RATE;
        const int r = read(reinterpret_cast<void*>(handle), &p, 0);
        return r == 1 ? static_cast<int>(p.baudRate) : r;
    }

    enginetest::SimulatedPrinter sim{"RC80T"};
    enginetest::Library lib{"IfSettingEngine"};
    decltype(&::IfReadParameters) read = lib.get<decltype(&::IfReadParameters)>("IfReadParameters");
    SharedAppInfo block;
    CWnd pane;
};

}   // namespace

TEST_F(EngineHandle, MadeOnceHandedToViewsReleasedAtFinalize)
{
    EnginePage page(interfacepage::kSettingEngine);
    ASSERT_EQ(page.InitializeEngine(&block), 0);
    const INT_PTR handle = page.EngineHandle();
    ASSERT_NE(handle, 0);
    EXPECT_EQ(baudThrough(handle), 38400);   // the printer behind the host's port

    EXPECT_EQ(page.InitializeEngine(&block), 0);
    ASSERT_EQ(page.Initialize(nullptr, &pane, &block), 0);
    EXPECT_EQ(page.EngineHandle(), handle);
    ASSERT_EQ(page.Views().size(), 1u);
    EXPECT_EQ(page.Views()[0]->GetEngineHandle(), handle);

    EXPECT_EQ(page.Finalize(), 0);
    EXPECT_EQ(page.EngineHandle(), 0);
    EXPECT_EQ(baudThrough(handle), -5000);   // the engine no longer knows it
}

TEST_F(EngineHandle, InitializeMakesItAndTheDestructorReleasesIt)
{
    INT_PTR handle = 0;
    {
        auto page = std::make_unique<EnginePage>(interfacepage::kSettingEngine);
        ASSERT_EQ(page->Initialize(nullptr, &pane, &block), 0);
        handle = page->EngineHandle();
        ASSERT_NE(handle, 0);
        EXPECT_EQ(page->Views()[0]->GetEngineHandle(), handle);
        EXPECT_EQ(baudThrough(handle), 38400);
    }
    EXPECT_EQ(baudThrough(handle), -5000);

    // Made by the engine entry alone, it goes with the controller all the same.
    {
        EnginePage page(interfacepage::kSettingEngine);
        ASSERT_EQ(page.InitializeEngine(&block), 0);
        handle = page.EngineHandle();
    }
    EXPECT_EQ(baudThrough(handle), -5000);
}

TEST_F(EngineHandle, WhatAMissingPieceGives)
{
    struct Row {
        OutsideEngineLib lib;
        bool port;
        int result;
    } rows[] = {
        /* 0 */ {{"NoSuchEngine.so", "IfCreateHandle", "IfReleaseHandle"}, true, pagectl::EngineFailed},
        /* 1 */ {{"IfSettingEngine.so", "NoSuchCreate", "IfReleaseHandle"}, true, pagectl::EngineFailed},
        /* 2 */ {{"IfSettingEngine.so", "IfCreateHandle", "NoSuchRelease"}, true, pagectl::EngineFailed},
        // Without the host's port object (a settings file): no handle, and the page goes on.
        /* 3 */ {interfacepage::kSettingEngine, false, 0},
        // A page without an engine.
        /* 4 */ {{}, true, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SharedAppInfo b = block;
        if (!rows[i].port) b.pPortLibrary = nullptr;
        EnginePage entry(rows[i].lib);
        EXPECT_EQ(entry.InitializeEngine(&b), rows[i].result) << "row " << i;
        EXPECT_EQ(entry.EngineHandle(), 0) << "row " << i;
        // Initialize gives the same and creates no views when it fails.
        EnginePage page(rows[i].lib);
        EXPECT_EQ(page.Initialize(nullptr, &pane, &b), rows[i].result) << "row " << i;
        EXPECT_EQ(page.Views().empty(), rows[i].result != 0) << "row " << i;
        if (!page.Views().empty()) {
            EXPECT_EQ(page.Views()[0]->GetEngineHandle(), 0) << "row " << i;
        }
    }
}
