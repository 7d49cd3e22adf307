#include "utility/portwrap/QVC.h"
#include "utility/portwrap/tests/FakePortCommLib.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/spooler/Backend.h"
#include "platform/spooler/CupsBackend.h"
#include "platform/testing/PrivateCupsd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string fakeFolder(const char* variant)
{
    return std::string(POS_BIN_DIR) + "/tests/fakeport/" + variant;
}

// The fake's own state, reached through the module the wrapper loaded (same path, same module).
FakePortState* stateOf(const char* variant)
{
    static HMODULE keep[3] = {};
    HMODULE m = plat::loadModule(plat::joinPath(fakeFolder(variant), "PortCommLib.so"));
    for (auto& k : keep)
        if (!k) {
            k = m;
            break;
        }
    auto fn = plat::symbol<FAKEPORT_STATE>(m, "FakePort_State");
    return fn ? fn() : nullptr;
}

int rawStatus(DWORD, void*, void*) { return 0; }
BOOL receive(const BYTE*, DWORD, void*, void*) { return TRUE; }

struct Row {
    const char* variant;   // folder below fakeport/, or a folder without the library
    bool loaded;
    DWORD read;         // what Read answers
    DWORD receiveReg;   // what RegistReciveDataCallBack answers
    DWORD rawReg;       // RegistRawStatusCallBack with a callback
};

TEST(QVCTest, BindingDecidesEveryAnswer)
{
    const Row rows[] = {
        /* 0 */ {"missing", false, QVC_NOT_BOUND, QVC_NOT_BOUND, QVC_NOT_BOUND},
        /* 1 only QVC_GetCaller lacking: unloaded again */
        {"nogetcaller", false, QVC_NOT_BOUND, QVC_NOT_BOUND, QVC_NOT_BOUND},
        /* 2 optional receive-data entries lacking */ {"noreceive", true, 0x1234u, QVC_NOT_BOUND, 0},
        /* 3 */ {"full", true, 0x1234u, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.variant);
        CQVCEx q(fakeFolder(r.variant));
        EXPECT_EQ(q.IsLoaded(), r.loaded);
        EXPECT_EQ(q.BindResult(), r.loaded ? 0u : QVC_NOT_BOUND);
        BYTE b[8];
        DWORD n = 0;
        IQVCommEx* ex = q.Ex();
        EXPECT_EQ(ex->Read(b, sizeof b, &n, 2), r.read);
        EXPECT_EQ(q.Read(b, sizeof b, &n, 2), r.read);
        void* reg = nullptr;
        EXPECT_EQ(
            ex->RegistReciveDataCallBack(reinterpret_cast<const BYTE*>("\x1D"), 1, receive, &reg, nullptr),
            r.receiveReg);
        EXPECT_EQ(ex->UnregistReciveDataCallBack(reg), r.receiveReg);
        EXPECT_EQ(q.RegistRawStatusCallBack(rawStatus, nullptr), r.rawReg);
        q.UnregistRawStatusCallback();   // silently nothing when missing
        EXPECT_EQ(q.Call(&QVCEntryPoints::SetCaller, 3u), r.loaded ? 0u : QVC_NOT_BOUND);
        if (!r.loaded) {
            EXPECT_EQ(ex->Write(b, 1, &n, 2), QVC_NOT_BOUND);
            EXPECT_EQ(ex->Purge(), QVC_NOT_BOUND);
            EXPECT_EQ(ex->SetFlowCtrlForced(1), QVC_NOT_BOUND);
            EXPECT_EQ(ex->RecoverySending(), QVC_NOT_BOUND);
            EXPECT_EQ(q.Open(0), QVC_NOT_BOUND);
            EXPECT_EQ(q.Close(), QVC_NOT_BOUND);
            EXPECT_EQ(q.GetStatus(&n), QVC_NOT_BOUND);
            EXPECT_EQ(q.Reset(), QVC_NOT_BOUND);
            EXPECT_EQ(q.SetDisableOffOffline(), QVC_NOT_BOUND);
            EXPECT_EQ(q.SetResponseACK(1), QVC_NOT_BOUND);
        }
    }
}

TEST(QVCTest, CallsReachTheLibraryUnchanged)
{
    CQVCEx q(fakeFolder("full"));
    FakePortState* s = stateOf("full");
    ASSERT_TRUE(q.IsLoaded());
    ASSERT_NE(s, nullptr);
    const int before = s->calls[FakeAny];
    EXPECT_EQ(q.Ex()->Purge(), 0x8000000Du);   // the library's own code passes through
    s->openResult = QVC_ERR_IN_USE;
    EXPECT_EQ(q.Open(0), QVC_ERR_IN_USE);
    EXPECT_EQ(q.Call(&QVCEntryPoints::SetModelType, 0u), 0u);
    EXPECT_EQ(q.Call(&QVCEntryPoints::SetCaller, 4u), 0u);
    EXPECT_EQ(s->lastCaller, 4u);
    EXPECT_GT(s->calls[FakeAny], before);
    s->openResult = 0;
}

TEST(QVCTest, NullRawStatusCallbackIsRefusedFirst)
{
    for (const char* variant : {"missing", "full"}) {
        SCOPED_TRACE(variant);
        CQVCEx q(fakeFolder(variant));
        FakePortState* s = q.IsLoaded() ? stateOf(variant) : nullptr;
        const int before = s ? s->calls[FakeRawStatus] : 0;
        EXPECT_EQ(q.RegistRawStatusCallBack(nullptr, &q), QVC_NULL_CALLBACK);
        if (s) {
            EXPECT_EQ(s->calls[FakeRawStatus], before);
        }
    }
}

struct DriverRow {
    const char16_t* printer;
    bool ok;
    std::u16string driver;
};

void expectDriverNames(CQVCEx& q, const DriverRow* rows, size_t count)
{
    char16_t buf[MAX_PATH];
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        std::fill(std::begin(buf), std::end(buf), u'?');
        EXPECT_EQ(q.GetPrinterDriverName(rows[i].printer, buf), rows[i].ok);
        EXPECT_EQ(std::u16string(buf), rows[i].driver);
    }
}

TEST(QVCTest, PrinterDriverNameFromTheSpoolerRecord)
{
    plat::spooler::MemoryBackend backend;
    backend.addQueue(u"Receipt", u"QVBTH001", u"Receipt Driver");
    backend.addQueue(u"Long", u"QVBTH002", std::u16string(300, u'x'));
    plat::spooler::ScopedBackend installed(&backend);
    CQVCEx q(fakeFolder("missing"));
    const DriverRow rows[] = {
        /* 0 empty name: never opens */ {u"", false, u""},
        /* 1 the queue's driver, also without the port library */ {u"Receipt", true, u"Receipt Driver"},
        /* 2 unknown queue */ {u"Other", false, u""},
        /* 3 a name that does not fit is refused */ {u"Long", false, u""},
    };
    expectDriverNames(q, rows, std::size(rows));
}

TEST(QVCTest, PrinterDriverNameWithoutSpooler)
{
    plat::spooler::ScopedBackend none(nullptr);
    CQVCEx q(fakeFolder("missing"));
    const DriverRow rows[] = {{u"Receipt", false, u""}};
    expectDriverNames(q, rows, std::size(rows));
}

// On CUPS the driver is the queue's make and model.
TEST(QVCTest, PrinterDriverNameOfCupsQueues)
{
    if (const std::string missing = plat::testing::PrivateCupsd::missingTool(); !missing.empty())
        GTEST_SKIP() << missing << " is missing";
    plat::testing::PrivateCupsd cupsd(POS_BIN_DIR);
    ASSERT_TRUE(cupsd.waitUntilAnswering());
    ASSERT_TRUE(cupsd.addQueue("Receipt", "portmonitor:/QVBTH001", "TALVO RC-80T Receipt5"));
    ASSERT_TRUE(cupsd.addQueue("Plain", "ipp://127.0.0.1:8631/ipp/print", ""));
    plat::spooler::CupsBackend backend;
    plat::spooler::ScopedBackend installed(&backend);
    CQVCEx q(fakeFolder("missing"));
    const DriverRow rows[] = {
        /* 0 */ {u"Receipt", true, u"TALVO RC-80T Receipt5"},
        /* 1 a raw queue: CUPS's own name for it */ {u"Plain", true, u"Local Raw Printer"},
        /* 2 unknown queue */ {u"Other", false, u""},
    };
    expectDriverNames(q, rows, std::size(rows));
}

}   // namespace
