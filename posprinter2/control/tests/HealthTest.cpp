// Check health, the recovery thread, the resumption after a firmware operation and the unchecked
// NV delete on device core B's double with a ManualClock.
#include "posprinter2/control/tests/ClockedControlFixture.h"

#include "platform/base/Strings.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class HealthControl : public RecordedControl {
public:
    using RecordedControl::RecordedControl;
    using CPtrCommonCtl::m_recoveryRunning;
};

const std::string kSelect("\x1B\x3D\x01", 3);
const std::string kRealtimePrefix("\x10\x04", 2);
const std::string kSetting12Request("\x1D\x28\x45\x02\x00\x06\x0C", 7);
const std::string kRecover("\x10\x05\x02", 3);

class HealthTest : public ClockedControlFixture<HealthControl> {
protected:
    // No identity requests; claimed, enabled and idle as the service object keeps it.
    HealthControl& build()
    {
        HealthControl& c = ClockedControlFixture::build(0);
        markClaimed(true);
        base.SetNumber(PIDX_State, OPOS_S_IDLE);
        return c;
    }
    size_t writesWith(const std::string& part) const { return ClockedControlFixture::writesWith(part).size(); }
    std::u16string healthText() { return control->GetPropertyString(PIDX_CheckHealthText); }
};

TEST_F(HealthTest, LevelsStatesAndTheirTexts)
{
    HealthControl& c = build();
    struct Row {
        const char* what;
        LONG level, state, item8, outputMode;
        LONG rc, ext;
        const char16_t* text;   // nullptr: left as it was
    };
    const Row rows[] = {
        /* 0 */ {"internal, healthy", 1, OPOS_S_IDLE, 0, 0, OPOS_SUCCESS, 0, u"Internal HCheck: Complete"},
        /* 1 */ {"internal, state kind 8", 1, OPOS_S_IDLE, 1, 0, OPOS_E_ILLEGAL, OPOS_EX_NOT_READY,
                 u"Internal HCheck: Complete"},
        /* 2 */ {"level 4", 4, OPOS_S_IDLE, 0, 0, OPOS_E_ILLEGAL, badArgument(1), nullptr},
        /* 3 */ {"external while printing", 2, OPOS_S_BUSY, 0, 0, OPOS_E_BUSY, 0, nullptr},
        /* 4 */ {"interactive while printing", 3, OPOS_S_BUSY, 0, 0, OPOS_E_BUSY, 0, nullptr},
        /* 5 */ {"the family's output mode", 1, OPOS_S_IDLE, 0, 1, OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        c.GetProperty()->SetPropertyString(PIDX_CheckHealthText, u"before", -1, 1);
        base.SetNumber(PIDX_State, row.state);
        iocore::fake::setStateItem(8, -1, row.item8);
        c.SetFamilyOutputMode(row.outputMode);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.CheckHealth(row.level, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(healthText(), row.text ? row.text : u"before");
        EXPECT_TRUE(fake->writes().empty());
    }
    iocore::fake::clearStateItems();
    c.SetFamilyOutputMode(0);
    finish();
}

// The test print: its title by level (none for level 1), the kit's name, the version, the device
// name, then feed and cut; the external check prints it on the receipt.
TEST_F(HealthTest, TheTestPrintByLevel)
{
    HealthControl& c = build();
    struct Row {
        LONG level;
        std::string title;
    };
    const Row rows[] = {{2, "External HCheck !!"}, {3, "Interactive HCheck !!"}, {1, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.PrintHealthCheck(0, row.level, &ext); }), OPOS_SUCCESS) << ext;
        const std::string body = "\nTALVO OPOS RXK\nServiceObjectVersion = " +
            std::to_string(c.GetPropertyNumber(PIDX_ServiceObjectVersion)) + "\nDeviceName = ";
        ASSERT_EQ(writesWith(body), 1u);
        const auto w = fake->writes();
        const std::string& sent = *std::find_if(w.begin(), w.end(), [&](const std::string& s) {
            return s.find(body) != std::string::npos;
        });
        const size_t at = sent.find(body);
        EXPECT_EQ(sent.substr(0, at).ends_with(row.title), true);
        EXPECT_EQ(sent.find("HCheck !!") == std::string::npos, row.title.empty());
        EXPECT_NE(sent.find("\x1D\x56", at), std::string::npos) << "the cut";
    }
    fake->clearWrites();
    LONG ext = -1;
    EXPECT_EQ(run([&] { return c.CheckHealth(2, &ext); }), OPOS_SUCCESS);
    EXPECT_EQ(writesWith("External HCheck !!\nTALVO OPOS RXK"), 1u);
    EXPECT_EQ(healthText(), u"External HCheck: Complete");
    finish();
}

TEST_F(HealthTest, TheUncheckedNvDelete)
{
    HealthControl& c = build();
    c.GetProperty()->SetPropertyNumber(stid::Bitmap, 0x30, 0, 1);
    struct Row {
        LONG key;
        LONG rc, ext;
        std::string bytes;   // after ESC = 1; empty: nothing sent
    };
    const Row rows[] = {
        /* 0 */ {8837, OPOS_E_ILLEGAL, badArgument(2), ""},
        /* 1 */ {-2, OPOS_E_ILLEGAL, badArgument(2), ""},
        /* 2 */ {0, OPOS_SUCCESS, 0, std::string("\x30\x42\x20\x20", 4)},
        /* 3 */ {8835, OPOS_SUCCESS, 0, std::string("\x30\x42\x7D\x7D", 4)},
        /* 4 */ {-1, OPOS_SUCCESS, 0, std::string("\x30\x41\x43\x4C\x52", 5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        fake->clearWrites();
        LONG ext = -1;
        EXPECT_EQ(run([&] { return c.DeleteNVImageDirect(0, row.key, &ext); }), row.rc);
        EXPECT_EQ(ext, row.ext);
        if (row.bytes.empty()) {
            EXPECT_TRUE(fake->writes().empty());
        } else {
            ASSERT_EQ(fake->writes().size(), 1u);
            EXPECT_TRUE(fake->writes()[0].starts_with(kSelect));
            EXPECT_TRUE(fake->writes()[0].ends_with(row.bytes));
        }
    }
    finish();
}

// A printer that gives neither its setting 12 nor a real-time status keeps the recovery thread
// asking for the status until Release; one that answers is initialised and set up, and the
// thread ends by itself.
TEST_F(HealthTest, TheRecoveryPollsUntilReleaseOrThePrinterIsBack)
{
    setDword(kDeviceKey, u"OfflineExecutionDevice", 1);
    for (const bool answers : {false, true}) {
        SCOPED_TRACE(answers ? "the printer answers" : "a silent printer");
        freshPrinter();
        HealthControl& c = build();
        c.SetStandAlone();
        if (answers) {
            fake->script(kSetting12Request, std::string("7\x27" "12\x1F" "0\0", 7), true);
            fake->script(kRealtimePrefix, "\x12", true);
        }
        fake->clearWrites();
        clock.run([&] {
            c.StartStatusThread();
            plat::sleepMs(60000);
        });
        const bool running = WaitForSingleObject(c.m_recoveryRunning.get(), 0) == WAIT_OBJECT_0;
        EXPECT_EQ(running, !answers);
        EXPECT_EQ(c.StatePart()->IsRecovering(), answers ? 0 : 1);
        EXPECT_EQ(c.StatePart()->IsInitialized(), answers ? 1 : 0);
        if (!answers) {
            EXPECT_GE(writesWith(kSelect + kRealtimePrefix), 3u) << "asked again and again";
            EXPECT_EQ(writesWith(kRecover), 0u) << "never initialised";
            LONG ext = -1;
            EXPECT_EQ(run([&] { return c.Release(&ext); }), OPOS_SUCCESS);
            EXPECT_NE(WaitForSingleObject(c.m_recoveryRunning.get(), 0), WAIT_OBJECT_0) << "ended by Release";
            EXPECT_EQ(c.StatePart()->IsRecovering(), 0);
        } else {
            EXPECT_EQ(writesWith(kSelect + kRecover), 1u);
        }
        finish();
    }
}

// ResumeDevice takes the printer back after a firmware operation: output let through again, the
// claim steps repeated; a printer without a real-time status is not initialised.
TEST_F(HealthTest, ResumeAfterAFirmwareOperation)
{
    for (const bool answers : {true, false}) {
        SCOPED_TRACE(answers ? "the printer answers" : "no real-time status");
        freshPrinter();
        HealthControl& c = build();
        c.PortPart()->SetPortProperty(10, 1);
        if (answers) fake->script(kRealtimePrefix, "\x12", true);
        fake->clearWrites();
        LONG ext = -1;
        const LONG r = run([&] { return c.ResumeDevice(&ext); });
        LONG blocked = -1;
        c.PortPart()->GetPortProperty(10, &blocked);
        EXPECT_EQ(blocked, 0);
        if (answers) {
            EXPECT_EQ(r, OPOS_SUCCESS) << ext;
            EXPECT_EQ(writesWith(kSelect + kRecover), 1u) << "initialised";
            EXPECT_EQ(c.StatePart()->IsInitialized(), 1) << "set up";
        } else {
            EXPECT_NE(r, OPOS_SUCCESS);
            EXPECT_EQ(writesWith(kRecover), 0u);
        }
        finish();
    }
}

// An unclaimed control takes the port first: a port another object holds answers its own code with
// no extended code; an unreachable printer and a closed port are reported as the port's refusals
// map them.
TEST_F(HealthTest, ResumeClaimsThePortFirst)
{
    build();
    RecordingFactory otherFactory;
    CCommonProperty otherBase;
    RecordingEvents otherEvents;
    HealthControl other(&otherBase, &otherEvents, &otherFactory);
    LONG ext = -1;
    clock.run([&] { ASSERT_EQ(other.InitClass(u"POSPrinter\\B46", &ext), OPOS_SUCCESS); });
    EXPECT_EQ(run([&] { return other.ResumeDevice(&ext); }), OPOS_E_TIMEOUT);
    EXPECT_EQ(ext, 0);
    finish();
    fake->setReachable(false);
    ext = -1;
    // The port answers 111 for a printer it cannot reach.
    EXPECT_EQ(run([&] { return other.ResumeDevice(&ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PRINTER_OFF);
    fake->setReachable(true);
    // A port part whose port is closed refuses the claim with 106.
    other.PortPart()->Close();
    ext = -1;
    EXPECT_EQ(run([&] { return other.ResumeDevice(&ext); }), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PORT_CLAIM_REFUSED);
    clock.run([&] { other.ExitClass(); });
}

}   // namespace

}   // namespace posprinter2::testing
