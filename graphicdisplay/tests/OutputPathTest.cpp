// The output path on device core B's double: the packet around the data, delivery and process-id
// waits, the printer's state before a write, and the device-wide commands.
#include "graphicdisplay/tests/DisplayFixture.h"

#include "outside/IoCoreB/include/PtrCommonState.h"
#include "platform/base/Clock.h"

using namespace disptest;

namespace {

const std::string kSelect = str({0x1B, 0x3D, 0x02});
std::string processIdRequest(int slot)
{
    return str({0x1B, 0x3D, 0x01, 0x1D, 0x28, 0x48, 0x06, 0x00, 0x30, 0x30}) +
        COutputDisp::MakeProcessId(slot);
}

class OutputPathTest : public DisplayFixture {};

TEST_F(OutputPathTest, PacketsCarryTheDisplaySelectAndForWindowsTheProcessId)
{
    answerProcessIds();
    CPtrCommonState state(0);
    m_output->SetPrinterState(&state, true);
    LONG ext = -1;
    const std::string data = "AB";
    ASSERT_EQ(m_output->SendToDisplay(reinterpret_cast<const BYTE*>(data.data()), 2, 2, ext, false),
              OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    // The device slot is never tracked.
    ASSERT_EQ(m_output->SendToDisplay(reinterpret_cast<const BYTE*>(data.data()), 2, COutputDisp::kDeviceSlot,
                                      ext, false),
              OPOS_SUCCESS);
    ASSERT_EQ(m_output->SendToDisplay(reinterpret_cast<const BYTE*>(data.data()), 2, 0, ext, false),
              OPOS_SUCCESS);
    const auto writes = m_fake->writes();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], kSelect + "AB" + processIdRequest(2));
    EXPECT_EQ(writes[1], kSelect + "AB");
    EXPECT_EQ(writes[2], kSelect + "AB" + processIdRequest(0));
    EXPECT_EQ(m_output->ShownWindows(), (std::vector<LONG>{0, 2}));

    // Without tracking a window's packet has no request behind it.
    m_output->SetPrinterState(&state, false);
    ASSERT_EQ(m_output->SendToDisplay(reinterpret_cast<const BYTE*>(data.data()), 2, 1, ext, false),
              OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes().back(), kSelect + "AB");
}

TEST_F(OutputPathTest, BrightnessStepsAndBlinkCommands)
{
    LONG ext = 0;
    const struct {
        LONG level;
        LONG rc, ext;
        std::string sent;   // empty: nothing sent
    } rows[] = {
        /* 0*/ {39, OPOS_SUCCESS, 0, str({0x1F, 0x58, 1})},
        /* 1*/ {40, OPOS_SUCCESS, 0, str({0x1F, 0x58, 2})},
        /* 2*/ {79, OPOS_SUCCESS, 0, str({0x1F, 0x58, 3})},
        /* 3*/ {100, OPOS_SUCCESS, 0, str({0x1F, 0x58, 4})},
        /* 4*/ {101, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, ""},
        /* 5*/ {-1, OPOS_E_ILLEGAL, OPOS_EX_OUT_OF_RANGE, ""},
        /* 6*/ {70, OPOS_SUCCESS, 0, str({0x1F, 0x58, 3})},
        /* 7*/ {70, OPOS_SUCCESS, 0, ""},   // the same level again
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        m_fake->clearWrites();
        ext = 0;
        EXPECT_EQ(m_output->SetBrightness(rows[i].level, ext, false), rows[i].rc) << "row " << i;
        EXPECT_EQ(ext, rows[i].ext) << "row " << i;
        const auto writes = m_fake->writes();
        if (rows[i].sent.empty())
            EXPECT_TRUE(writes.empty()) << "row " << i;
        else
            EXPECT_EQ(writes, std::vector<std::string>{kSelect + rows[i].sent}) << "row " << i;
    }
    EXPECT_EQ(m_output->GetBrightness(), 70);

    const struct {
        LONG ms;
        LONG stored;
    } rates[] = {{149, 100}, {150, 200}, {30, 100}, {100000, 25400}, {1000, 1000}};
    for (const auto& r : rates) {
        EXPECT_EQ(m_output->SetBlinkRate(r.ms, false, ext), OPOS_SUCCESS) << r.ms;
        EXPECT_EQ(m_output->GetBlinkRate(), r.stored) << r.ms;
    }
    EXPECT_EQ(m_output->SetBlinkRate(0, false, ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);

    // A blinking attribute puts US E n in front of the next packet, once.
    m_fake->clearWrites();
    EXPECT_EQ(m_output->SetBlinkState(1, false), 0);
    EXPECT_EQ(m_output->SetBlinkState(4, false), -1);
    const BYTE x = 'x';
    ASSERT_EQ(m_output->SendToDisplay(&x, 1, COutputDisp::kDeviceSlot, ext, false), OPOS_SUCCESS);
    ASSERT_EQ(m_output->SendToDisplay(&x, 1, COutputDisp::kDeviceSlot, ext, false), OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes(),
              (std::vector<std::string>{kSelect + str({0x1F, 0x45, 10}) + "x", kSelect + "x"}));
    // While blinking, a new rate applied now goes out at once.
    m_fake->clearWrites();
    EXPECT_EQ(m_output->SetBlinkRate(500, true, ext), OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes(), (std::vector<std::string>{kSelect + str({0x1F, 0x45, 5})}));
    EXPECT_EQ(m_output->SetBlinkState(0, false), 0);
    ASSERT_EQ(m_output->SendToDisplay(&x, 1, COutputDisp::kDeviceSlot, ext, false), OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes().back(), kSelect + str({0x1F, 0x45, 0}) + "x");
}

TEST_F(OutputPathTest, DimDisplayRemembersBlinkingWithoutSendingIt)
{
    LONG ext = 0;
    ASSERT_EQ(m_output->SetBrightness(10, ext, false), OPOS_SUCCESS);
    m_fake->clearWrites();
    EXPECT_EQ(m_output->SetBlinkState(3, false), 0);
    EXPECT_EQ(m_output->GetBlinkState(), 3);
    const BYTE x = 'x';
    ASSERT_EQ(m_output->SendToDisplay(&x, 1, COutputDisp::kDeviceSlot, ext, false), OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes(), std::vector<std::string>{kSelect + "x"});
}

TEST_F(OutputPathTest, PrinterInErrorFailsTheWriteWithItsReason)
{
    CPtrCommonState state(0);
    state.InitInstance();
    state.SetState(CPtrCommonState::KindAsb, str({0x10, 0x08, 0x00, 0x00}));   // cutter error
    m_output->SetPrinterState(&state, true);
    const BYTE x = 'x';
    LONG ext = -1;
    EXPECT_EQ(m_output->SendToDisplay(&x, 1, 0, ext, false), OPOS_E_FAILURE);
    EXPECT_EQ(ext, 0);
    m_output->SetReportPrinterCode(true);
    EXPECT_EQ(m_output->SendToDisplay(&x, 1, 0, ext, false), OPOS_E_FAILURE);
    EXPECT_EQ(ext, OPOS_EX_CUTTER);
    EXPECT_EQ(m_output->SendRaw(&x, 1, 0, ext, 0), OPOS_E_FAILURE);
    EXPECT_TRUE(m_fake->writes().empty());
    // Skipping the check sends; when no send report comes, the printer's error ends the wait of a
    // packet whose own limit (5 ms a byte) has not passed. An untracked packet (tracking off, or the
    // device slot) is then not shown: the printer's reason.
    constexpr LONG kBig = 300;
    const std::vector<BYTE> big(kBig, 'x');
    m_output->SetPrinterState(&state, false);
    for (LONG slot : {LONG{0}, LONG{COutputDisp::kDeviceSlot}}) {
        ext = -1;
        m_fake->queueSendKinds({});
        EXPECT_EQ(m_output->SendToDisplay(big.data(), kBig, slot, ext, true), OPOS_E_FAILURE) << slot;
        EXPECT_EQ(ext, OPOS_EX_CUTTER) << slot;
    }
    m_output->SetReportPrinterCode(false);
    m_fake->queueSendKinds({});
    EXPECT_EQ(m_output->SendToDisplay(big.data(), kBig, 5, ext, true), OPOS_E_FAILURE);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(m_fake->writes().size(), 3u);
    // A tracked packet waits for its process id once the printer stopped: answered, it was shown;
    // unanswered, it fails after the process-id wait.
    m_output->SetPrinterState(&state, true);
    m_fake->queueSendKinds({});
    EXPECT_EQ(m_output->SendToDisplay(big.data(), kBig, 2, ext, true), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    answerProcessIds();
    m_fake->queueSendKinds({});
    EXPECT_EQ(m_output->SendToDisplay(big.data(), kBig, 2, ext, true), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
}

TEST_F(OutputPathTest, DisabledOutputAndFailedReports)
{
    const BYTE x = 'x';
    LONG ext = 0;
    m_output->SetOutputEnabled(false);
    EXPECT_EQ(m_output->SendToDisplay(&x, 1, 5, ext, false), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_TRUE(m_fake->writes().empty());
    m_output->SetOutputEnabled(true);

    // A failed send is judged at the end of the first pass.
    m_fake->queueSendKinds({1});
    const auto start = now();
    EXPECT_EQ(m_output->SendToDisplay(&x, 1, 5, ext, false), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_GE(now() - start, 1000u);
    m_output->SetProperty(CSoPort::PropResumeOutput, 1);

    // A report of "accepted, not confirmed" fails at once with the output withdrawn.
    m_fake->queueSendKinds({100});
    EXPECT_EQ(m_output->SendToDisplay(&x, 1, 5, ext, false), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);

    EXPECT_EQ(m_output->SendToDisplay(&x, 1, -1, ext, false), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_output->SendToDisplay(&x, 1, 6, ext, false), OPOS_E_ILLEGAL);
}

TEST_F(OutputPathTest, DeliveredWindowPacketWaitsForItsProcessId)
{
    CPtrCommonState state(0);
    m_output->SetPrinterState(&state, true);
    const BYTE x = 'x';
    LONG ext = 0;
    const auto start = now();
    EXPECT_EQ(m_output->SendToDisplay(&x, 1, 3, ext, false), OPOS_E_ILLEGAL);   // the printer never answers
    EXPECT_EQ(ext, OPOS_EX_OUTPUT_INCOMPLETE);
    EXPECT_GE(now() - start, 10000u);

    answerProcessIds();
    EXPECT_EQ(m_output->SendToDisplay(&x, 1, 3, ext, false), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
}

TEST_F(OutputPathTest, TrackedPacketKeepsItsIdWithTheManagerUntilAnswered)
{
    answerProcessIds();
    CPtrCommonState state(0);
    m_output->SetPrinterState(&state, true);
    // The printer service's own job, out before the display's packet.
    m_ids.Lock();
    ASSERT_EQ(m_ids.RegisterID(0x11), u"0011");
    m_ids.Unlock();
    const BYTE x = 'x';
    LONG ext = -1;
    ASSERT_EQ(m_output->SendToDisplay(&x, 1, 3, ext, false), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    // The answer "KD03" was found as text and completed the earlier id too; the display's id is
    // gone once its wait ended, the printer service's stays for it to release.
    EXPECT_EQ(m_service->completed(), (std::vector<std::u16string>{u"0011", u"KD03"}));
    EXPECT_EQ(m_ids.Registered(), 1u);
    EXPECT_EQ(m_ids.ReleaseID(u"0011"), OPOS_SUCCESS);

    // An untracked packet registers nothing.
    ASSERT_EQ(m_output->SendToDisplay(&x, 1, COutputDisp::kDeviceSlot, ext, false), OPOS_SUCCESS);
    EXPECT_EQ(m_ids.Registered(), 0u);
}

TEST_F(OutputPathTest, CharacterSetMustBeListed)
{
    EXPECT_EQ(m_output->SetCharacterSet(932, "437,932,997"), OPOS_SUCCESS);
    EXPECT_EQ(m_output->GetCharacterSet(), 932);
    EXPECT_EQ(m_output->SetCharacterSet(932, ""), OPOS_SUCCESS);   // already current
    EXPECT_EQ(m_output->SetCharacterSet(850, "437,932,997"), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_output->SetCharacterSet(997, "437,932,997"), OPOS_SUCCESS);
    EXPECT_EQ(m_output->IsUnicode(), 1);
    EXPECT_EQ(m_output->SetCharacterSet(0, ""), OPOS_E_ILLEGAL);
    EXPECT_TRUE(m_fake->writes().empty());   // nothing is sent for it
}

TEST(ProcessIds, TextsAndSlots)
{
    EXPECT_EQ(COutputDisp::MakeProcessId(3), "KD03");
    EXPECT_EQ(COutputDisp::MakeProcessId(10), "KD0A");
    EXPECT_EQ(COutputDisp::SlotOfProcessId(reinterpret_cast<const BYTE*>("KD04"), 4), 4);
    EXPECT_EQ(COutputDisp::SlotOfProcessId(reinterpret_cast<const BYTE*>("KD05"), 4), -1);
    EXPECT_EQ(COutputDisp::SlotOfProcessId(reinterpret_cast<const BYTE*>("0011"), 4), -1);
}

// The output path on a manual clock: the waits are timed to the millisecond.
class OutputPathTimingTest : public ::testing::Test {
protected:
    OutputPathTimingTest() : m_scope(m_clock), m_part(m_clock.takePart()) {}
    void SetUp() override
    {
        FakePrinter::resetAll();
        iocore::fake::clearStateItems();
        writeDisplayKey(u"LD1", u"COM1");
        m_fake = FakePrinter::get(u"COM1");
        m_service = new ReceiverService();
        m_output = std::make_unique<COutputDisp>(nullptr);
        m_service->m_output = m_output.get();
        m_clock.run([&] {
            LONG ext = 0;
            ASSERT_EQ(m_output->InitPort(u"LineDisplay\\LD1", CSoPort::ModeDisplay,
                                         static_cast<CSoBase*>(m_service), &ext),
                      OPOS_SUCCESS);
        });
    }
    void TearDown() override
    {
        m_clock.run([&] {
            if (m_claimed) m_output->Release();
            m_output->ExitPort();
        });
        m_service->m_output = nullptr;
        m_output.reset();
        m_service->Release();
    }
    void claim()
    {
        m_clock.run([&] {
            ASSERT_EQ(m_output->Claim(1000), OPOS_SUCCESS);
            ASSERT_EQ(m_output->Enable(31), OPOS_SUCCESS);
        });
        m_claimed = true;
    }
    // The result, extended code and milliseconds of one SendToDisplay on the running clock.
    struct Sent {
        LONG result, extended;
        std::uint64_t tookMs;
    };
    Sent send(const std::string& data, LONG slot)
    {
        Sent out{};
        m_clock.run([&] {
            const std::uint64_t start = m_clock.nowMs();
            out.result = m_output->SendToDisplay(reinterpret_cast<const BYTE*>(data.data()),
                                                 static_cast<LONG>(data.size()), slot, out.extended, false);
            out.tookMs = m_clock.nowMs() - start;
        });
        return out;
    }

    plat::ManualClock m_clock;
    plat::ScopedClock m_scope;
    plat::ClockPart m_part;
    std::shared_ptr<FakePrinter> m_fake;
    ReceiverService* m_service = nullptr;
    std::unique_ptr<COutputDisp> m_output;
    bool m_claimed = false;
};

TEST_F(OutputPathTimingTest, UnconfirmedWindowPacketIsWithdrawnThenFails)
{
    claim();
    CPtrCommonState state(0);
    m_output->SetPrinterState(&state, true);
    // The limit is 5 ms a byte of the packet (the data, the select and the request: n + 17); the
    // packet is withdrawn at the end of the first pass of a second beyond it and fails 5000 ms later.
    struct Case {
        size_t bytes;
        std::uint64_t tookMs;
    };
    // 183 bytes make a limit of exactly 1000 ms: the first pass is not beyond it.
    for (const Case& c : {Case{100, 1000 + 5000}, Case{182, 1000 + 5000}, Case{183, 2000 + 5000},
                          Case{200, 2000 + 5000}}) {
        m_fake->queueSendKinds({});   // no report at all
        const Sent sent = send(std::string(c.bytes, 'z'), 1);
        EXPECT_EQ(sent.result, OPOS_E_ILLEGAL) << c.bytes;
        EXPECT_EQ(sent.extended, OPOS_EX_OUTPUT_INCOMPLETE) << c.bytes;
        EXPECT_EQ(sent.tookMs, c.tookMs) << c.bytes;
    }
}

TEST_F(OutputPathTimingTest, PortNotReadyAfterTenReads)
{
    // Not claimed: the port property never turns ready; ten reads 25 ms apart.
    const Sent sent = send("x", 0);
    EXPECT_EQ(sent.result, OPOS_E_ILLEGAL);
    EXPECT_EQ(sent.extended, OPOS_EX_NOT_READY);
    EXPECT_EQ(sent.tookMs, 225u);
}

}   // namespace
