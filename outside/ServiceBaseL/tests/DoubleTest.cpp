// The legacy service base against its double: the open kinds, the text conversion, and the port's
// modes, records, notices and output modes on the fake printer.
#include "outside/ServiceBaseL/include/ServiceBaseLDouble.h"
#include "outside/ServiceBaseL/include/SoBase.h"
#include "outside/ServiceBaseL/tests/TestSupport.h"

#include "platform/base/Clock.h"
#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "platform/registry/Registry.h"

#include <atomic>

namespace {

using namespace sobltest;
using namespace plat::opos;
using iocore::fake::FakePrinter;

// Gives each test two device keys, POSPrinter\LegacyPrinter and MICR\LegacyMicr, both on port
// COM1, so a printer port and a MICR port in one test meet the same fake. Members are destroyed in
// reverse order: m_scope, which is built on m_clock, goes before the clock it refers to.
class DoubleTest : public ::testing::Test {
protected:
    DoubleTest() : m_clock(20.0), m_scope(m_clock) {}
    void SetUp() override
    {
        // The tests share the COM1 fake and count its writes and reports, so it has to start
        // without what an earlier test left in it.
        FakePrinter::resetAll();
        writeDevice(u"POSPrinter", u"LegacyPrinter", u"COM1");
        writeDevice(u"MICR", u"LegacyMicr", u"COM1");
    }
    MachineRoot m_root;
    plat::ScaledClock m_clock;
    plat::ScopedClock m_scope;
};

// The smallest service object: an empty dispatch table and no hooks. The tests create it with new
// and give it up with Release, after which the pointer must not be used.
class Service : public CSoBase {
public:
    Service() : CSoBase(std::span<const plat::com::DispatchEntry>(), this) {}
};

// A service with the legacy printer's hooks: it records what the queue fires and answers errors
// with 12 (clear).
class HookedService : public CSoBase {
public:
    HookedService() : CSoBase(std::span<const plat::com::DispatchEntry>(), this) {}
    using CSoBase::SOError;
    // Stores the record before it signals, so a thread woken by firedEvent finds the entry. The
    // lock is dropped before SetEvent, so the woken thread does not run straight into a held
    // mutex. The returned value is what FireError hands back to its caller.
    LONG SOError(LONG resultCode, LONG extended, LONG locus) override
    {
        {
            std::lock_guard<std::mutex> l(mutex);
            fired.push_back({COposEvent::Error, resultCode, extended, locus});
        }
        SetEvent(firedEvent.get());
        return OPOS_ER_CLEAR;
    }
    // Pads the row with two zeros so status updates and errors have the same four columns (kind,
    // code, extended, locus) and can be compared as one list.
    LONG SOStatusUpdate(LONG status) override
    {
        {
            std::lock_guard<std::mutex> l(mutex);
            fired.push_back({COposEvent::StatusUpdate, status, 0, 0});
        }
        SetEvent(firedEvent.get());
        return 0;
    }
    // Hands over the records so far and resets the event under one lock. A hook that gets the lock
    // afterwards adds to the new list and sets the event after that, so its record is not left
    // without a signal.
    std::vector<std::vector<LONG>> takeFired()
    {
        std::lock_guard<std::mutex> l(mutex);
        ResetEvent(firedEvent.get());
        return std::exchange(fired, {});
    }
    std::mutex mutex;
    std::vector<std::vector<LONG>> fired;
    // Manual reset: the event stays set until takeFired, so a hook that ran before the test began
    // to wait still ends the wait.
    plat::UniqueHandle firedEvent{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
};

// Writes one DWORD value below HKEY_LOCAL_MACHINE, creating the key if it is missing and keeping
// its other values. A failed ASSERT_EQ returns from this helper and not from the calling test,
// which goes on with the value unset.
void setNumber(const std::u16string& keyPath, const char16_t* name, DWORD value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

const std::u16string kPrinterKey = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\LegacyPrinter";

TEST_F(DoubleTest, CheckStateAndTheConvertibleModeOfTheDeviceKey)
{
    auto* so = new Service();
    // Before OpenInit the object answers closed. OpenInit alone does not change that for the
    // service, which is why m_open is set by hand further down.
    EXPECT_EQ(so->CheckState(CSoBase::kMustBeOpen), OPOS_E_CLOSED);
    ASSERT_EQ(so->OpenInit("POSPrinter", "LegacyPrinter", nullptr, 30, 0), OPOS_SUCCESS);
    EXPECT_EQ(so->m_claimSetup, 1) << "ClaimSetup absent";
    EXPECT_EQ(so->m_secondClaim, 0);
    EXPECT_EQ(so->m_convertibleModeC, 0);
    so->m_open = 1;   // the service sets it once its open went through
    struct Row {
        LONG claimed, enabled, mask, result;
    };
    // Only the conditions named in the mask count: the row enabled but not claimed passes when the
    // mask asks for enabled alone, and mask 0 passes in any state. With claimed set and enabled
    // clear, a mask asking for both gives OPOS_E_DISABLED.
    const Row rows[] = {
        {0, 0, CSoBase::kMustBeOpen, OPOS_SUCCESS},
        {0, 0, CSoBase::kMustBeOpen | CSoBase::kMustBeClaimed, OPOS_E_NOTCLAIMED},
        {1, 0, CSoBase::kMustBeClaimed, OPOS_SUCCESS},
        {1, 0, CSoBase::kMustBeClaimed | CSoBase::kMustBeEnabled, OPOS_E_DISABLED},
        {1, 1, 7, OPOS_SUCCESS},
        {0, 1, CSoBase::kMustBeEnabled, OPOS_SUCCESS},
        {0, 0, 0, OPOS_SUCCESS},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Sets the properties directly, so CheckState is tested against them with no port claimed
        // or enabled.
        so->m_property->SetNumber(PIDX_Claimed, rows[i].claimed);
        so->m_property->SetNumber(PIDX_DeviceEnabled, rows[i].enabled);
        EXPECT_EQ(so->CheckState(rows[i].mask), rows[i].result) << "row " << i;
    }
    so->OpenExit();
    so->Release();

    // The three values differ from what an absent value gave above (1, 0 and 0), so each check
    // below proves that the value was read from the key. They are written before the second object
    // opens, because OpenInit is where they are picked up.
    setNumber(kPrinterKey, u"ClaimSetup", 0);
    setNumber(kPrinterKey, u"SecondClaim", 1);
    setNumber(kPrinterKey, u"ConvertibleModeC", 2);
    auto* again = new Service();
    ASSERT_EQ(again->OpenInit("POSPrinter", "LegacyPrinter", nullptr, 30, 0), OPOS_SUCCESS);
    EXPECT_EQ(again->m_claimSetup, 0);
    EXPECT_EQ(again->m_secondClaim, 1);
    EXPECT_EQ(again->m_convertibleModeC, 2);
    again->OpenExit();
    again->Release();
}

TEST_F(DoubleTest, QueuedEventsReachTheHooksAndRemoveAllDropsWhileFrozen)
{
    auto* so = new HookedService();
    ASSERT_EQ(so->OpenInit("POSPrinter", "LegacyPrinter", nullptr, 30, 0), OPOS_SUCCESS);
    EXPECT_EQ(so->FireError(111, 0, 2), OPOS_ER_CLEAR) << "the hook's response comes back";
    // Throws away the record of the direct FireError, which would otherwise stand in front of the
    // queued events in the comparison below.
    so->takeFired();

    // While frozen the queue holds its events back, so the three stay countable: dropping the two
    // status updates leaves one pending.
    so->Freeze(1);
    EXPECT_EQ(so->IsFrozen(), 1);
    so->QueueEvent(COposEvent::StatusUpdate, 2001, 0, 0, u"");
    so->QueueEvent(COposEvent::Error, 111, 0, 2, u"");
    so->QueueEvent(COposEvent::StatusUpdate, 2002, 0, 0, u"");
    so->m_events->RemoveAll(COposEvent::StatusUpdate);
    EXPECT_EQ(so->m_events->Pending(), 1u) << "only the error is left";
    so->Freeze(0);
    ASSERT_EQ(WaitForSingleObject(so->firedEvent.get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(so->takeFired(), (std::vector<std::vector<LONG>>{{COposEvent::Error, 111, 0, 2}}));

    so->Freeze(1);
    so->QueueEvent(COposEvent::Error, 114, 0, 2, u"");
    so->QueueEvent(COposEvent::StatusUpdate, 2001, 0, 0, u"");
    // 0 drops every kind. (The error above may still be on its way out of its hook here, and
    // Pending() counts it, so what shows the drop is what the thaw fires.)
    so->m_events->RemoveAll(0);
    so->Freeze(0);
    // A status update queued after the thaw is the only thing fired.
    so->QueueEvent(COposEvent::StatusUpdate, 2004, 0, 0, u"");
    ASSERT_EQ(WaitForSingleObject(so->firedEvent.get(), 10000), WAIT_OBJECT_0);
    EXPECT_EQ(so->takeFired(), (std::vector<std::vector<LONG>>{{COposEvent::StatusUpdate, 2004, 0, 0}}));
    so->OpenExit();
    so->Release();
}

// Tests CPortRecord::Build by itself: no port is opened, and the library folder is a plain text
// that goes into the path.
TEST_F(DoubleTest, TheDeviceKeysPortChoosesTheLibraryAndFillsTheRecord)
{
    struct Row {
        const char16_t* port;
        const char* library;   // nullptr: none, 10002
        bool serial;
    };
    const Row rows[] = {
        {u"COM7", "LegacyComIo.Dll", true},
        {u"LPT1", "LegacyLptIo.dll", false},
        {u"USB001", "LegacyUsbIo.dll", false},
        {u"NET:127.0.0.1:9100", "LegacyNetIo.dll", false},
        {u"WIR:127.0.0.1:9100", "LegacyWlanIo.dll", false},
        {u"TCP:127.0.0.1:1", nullptr, false},
        {u"com7", nullptr, false},   // the match keeps case
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        writeDevice(u"POSPrinter", u"Chosen", r.port);
        // The same device key is rewritten for each row and read by a fresh record, so nothing of
        // the previous row's port can remain in the result.
        CPortRecord record;
        LONG ext = record.Build(u"POSPrinter\\Chosen", "/opt/lib");
        if (!r.library) {
            EXPECT_EQ(ext, OPOS_EX_PRINTER_OFF) << "row " << i;
            continue;
        }
        ASSERT_EQ(ext, 0) << "row " << i;
        EXPECT_EQ(record.library, std::string("/opt/lib/") + r.library) << "row " << i;
        // The record's pointers lead into the strings of the CPortRecord itself. It must therefore
        // outlive the use of Record(), and a copy would still point at the strings of the object
        // it was copied from.
        EXPECT_STREQ(record.Record()->libraryPath, record.library.c_str());
        EXPECT_EQ(record.Record()->portName, record.port) << "row " << i;
        // The sizes hold for 8-byte pointers. Serial: 4 for size, 4 padding, two pointers (16),
        // four DWORDs (16) and four bytes make 44, padded to 48. The other record ends after the
        // timeout at 28, padded to 32.
        EXPECT_EQ(record.Record()->size, r.serial ? 48u : 32u) << "row " << i;
    }
    CPortRecord none;
    EXPECT_EQ(none.Build(u"POSPrinter\\Missing", "/opt/lib"), OPOS_EX_PRINTER_OFF) << "no key";

    // The serial values by their index tables (a missing one reads 0: the first entry).
    writeDevice(u"POSPrinter", u"Chosen", u"COM7");
    const std::u16string key = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Chosen";
    // The first four fields are the index values written to the key, the others what Build must
    // make of them.
    struct Serial {
        DWORD baud, bits, parity, stop;
        DWORD bitsPerSecond;
        BYTE dataBits, parityCode, stopCode;
    };
    // Row 0: baud index 6 gives 9600, length index 1 gives 8 bits, parity index 1 (even) gives
    // code 2, stop index 1 gives code 0. The last row has indexes beyond the end of each table,
    // which fall back to the first entry: 150, 7, 0, 0.
    const Serial serial[] = {
        {6, 1, 1, 1, 9600, 8, 2, 0},    {6, 1, 2, 0, 9600, 8, 1, 0},    {0, 0, 0, 2, 150, 7, 0, 2},
        {11, 1, 3, 1, 115200, 8, 3, 0}, {13, 0, 4, 1, 256000, 7, 4, 0}, {99, 9, 9, 9, 150, 7, 0, 0},
    };
    for (size_t i = 0; i < std::size(serial); ++i) {
        const Serial& s = serial[i];
        setNumber(key, u"BaudRate", s.baud);
        setNumber(key, u"BitLength", s.bits);
        setNumber(key, u"Parity", s.parity);
        setNumber(key, u"Stop", s.stop);
        // These three go into the record as they are, without an index table.
        setNumber(key, u"Timeout", 1000);
        setNumber(key, u"HandShake", 1);
        setNumber(key, u"OutputBuf", 512);
        CPortRecord record;
        ASSERT_EQ(record.Build(u"POSPrinter\\Chosen", "/opt/lib"), 0);
        EXPECT_EQ(record.serial.baudRate, s.bitsPerSecond) << "row " << i;
        EXPECT_EQ(record.serial.dataBits, s.dataBits) << "row " << i;
        EXPECT_EQ(record.serial.parity, s.parityCode) << "row " << i;
        EXPECT_EQ(record.serial.stopBits, s.stopCode) << "row " << i;
        EXPECT_EQ(record.serial.timeout, 1000u);
        EXPECT_EQ(record.serial.handShake, 1u);
        EXPECT_EQ(record.serial.outputBuffer, 512u);
    }
}

TEST_F(DoubleTest, OpenKnowsThePrinterMicrAndDisplayKinds)
{
    struct Row {
        const char* cls;
        const char* name;
        LONG kind, option, result;
    };
    // The option takes part in the choice as well as the kind: kinds 18 and 30 are accepted with
    // option 0 and refused with option 1. The last name holds a path to a key that exists under
    // its plain name, and is still answered as missing.
    const Row rows[] = {
        {"POSPrinter", "LegacyPrinter", 30, 0, OPOS_SUCCESS},
        {"MICR", "LegacyMicr", 23, 0, OPOS_SUCCESS},
        {"MICR", "LegacyMicr", 18, 0, OPOS_SUCCESS},   // the display's kind; the key is what counts
        {"POSPrinter", "LegacyPrinter", 18, 1, OPOS_E_ILLEGAL},   // the drawer is no legacy service
        {"POSPrinter", "LegacyPrinter", 30, 1, OPOS_E_ILLEGAL},
        {"POSPrinter", "Missing", 30, 0, OPOS_E_NOEXIST},
        {"POSPrinter", "../LegacyPrinter", 30, 0, OPOS_E_NOEXIST},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto* so = new Service();
        EXPECT_EQ(so->OpenInit(rows[i].cls, rows[i].name, nullptr, rows[i].kind, rows[i].option),
                  rows[i].result)
            << "row " << i;
        // Also runs after a refused OpenInit, so OpenExit has to cope with an object that never
        // opened.
        so->OpenExit();
        so->Release();
    }
}

TEST_F(DoubleTest, ConvertToASCIIFollowsBinaryConversion)
{
    auto* so = new Service();
    ASSERT_EQ(so->OpenInit("POSPrinter", "LegacyPrinter", nullptr, 30, 0), OPOS_SUCCESS);
    // The length is given because the first byte is zero; without it the string would be empty.
    const CoreBytes bytes("\x00\x5F\xFF", 3);
    struct Row {
        LONG mode;
        std::u16string text;
        LONG result;
    };
    // Mode 0 makes one character per byte, mode 1 two and mode 2 three decimal digits. For 0x5F,
    // mode 1 gives 0x30 + 5 = '5' and 0x30 + 15 = 0x3F = '?'; mode 2 gives 95 as "095". The fixed
    // width is what lets the text be cut into bytes again.
    const Row rows[] = {
        {0, std::u16string(u"\u0000\u005F\u00FF", 3), OPOS_SUCCESS},
        {1, u"005???", OPOS_SUCCESS},   // 0x30 + nibble: 0x00 "00", 0x5F "5?", 0xFF "??"
        {2, u"000095255", OPOS_SUCCESS},
        {3, u"", OPOS_E_ILLEGAL},
    };
    for (const Row& r : rows) {
        so->m_property->SetNumber(PIDX_BinaryConversion, r.mode);
        // Filled beforehand to show that a refused mode empties the output text and does not leave
        // the old content in it.
        std::u16string text = u"stale";
        EXPECT_EQ(so->ConvertToASCII(bytes, text), r.result) << "mode " << r.mode;
        EXPECT_EQ(text, r.text) << "mode " << r.mode;
        // ConvertToBinary follows the same BinaryConversion property, so the way back needs no
        // mode of its own.
        if (r.result == OPOS_SUCCESS) {
            CoreBytes back;
            EXPECT_EQ(so->ConvertToBinary(text, back), OPOS_SUCCESS);
            EXPECT_EQ(back, bytes) << "mode " << r.mode << " goes back";
        }
    }
    so->OpenExit();
    so->Release();
}

TEST_F(DoubleTest, MicrPortRecordsNoticesAndOutputModes)
{
    auto fake = FakePrinter::get(u"COM1");
    Receiver events;
    CSoPort port;
    // Starts at -1 so that the 0 checked after InitPort must have been written by the call.
    LONG ext = -1;
    EXPECT_EQ(port.Notify(CSoPort::NotifyRead), OPOS_E_ILLEGAL) << "before InitPort";
    ASSERT_EQ(port.InitPort(u"MICR\\LegacyMicr", CSoPort::ModeMicr, &events, &ext), OPOS_SUCCESS);
    EXPECT_EQ(ext, 0);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(15), OPOS_SUCCESS);
    EXPECT_EQ(port.Exclusive(1, 0), OPOS_SUCCESS);
    EXPECT_EQ(port.Notify(CSoPort::NotifyTypeId), OPOS_SUCCESS);
    EXPECT_EQ(port.LastNotify(), CSoPort::NotifyTypeId);

    const BYTE read[] = {0x1C, 0x61, 0x30};
    // The id is 10 plus the mode, which gives each output its own id and lets a failed report be
    // traced to its mode.
    for (LONG mode : {0, 7, CSoPort::OutMarkA | CSoPort::OutMarkB}) {
        EXPECT_EQ(port.Output(read, sizeof read, 10 + mode, mode), OPOS_SUCCESS) << "mode " << mode;
        EXPECT_EQ(port.LastOutputMode(), mode);
    }
    // A wrong mode is refused by the return value and queues nothing, so the counts below stay at
    // three reports and three writes.
    EXPECT_EQ(port.Output(read, sizeof read, 99, 32), OPOS_EX_WRONG_MODE);
    EXPECT_EQ(port.Output(read, sizeof read, 99, -1), OPOS_EX_WRONG_MODE);
    // Reports arrive on another thread, so the test waits for the third one before it looks at
    // what the fake received.
    ASSERT_TRUE(events.until([&] { return events.sends().size() == 3; }));
    for (auto [kind, id] : events.sends()) EXPECT_EQ(kind, 0) << "output " << id;
    EXPECT_EQ(fake->writes().size(), 3u);
    // The three outputs have been reported by now, so this also shows that Remove succeeds with
    // nothing left waiting.
    EXPECT_EQ(port.Remove(1, -1), OPOS_SUCCESS) << "drops what waits";
    EXPECT_EQ(port.Release(), OPOS_SUCCESS);
}

// The MICR reader's side of the fake: the send reports 0 to 3 as queued, and a port condition
// reaching the receiver.
TEST_F(DoubleTest, MicrPortSendReportsAndPortConditions)
{
    auto fake = FakePrinter::get(u"COM1");
    Receiver events;
    CSoPort port;
    LONG ext = -1;
    ASSERT_EQ(port.InitPort(u"MICR\\LegacyMicr", CSoPort::ModeMicr, &events, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(15), OPOS_SUCCESS);
    const BYTE query[] = {0x10, 0x04, 0x01};
    for (LONG kind : {0, 2, 3}) {
        // Queued before the output, since the fake uses the list for its next write. The id
        // carries the kind (40, 42, 43), so the wait below ends on this round's report and not on
        // an earlier one.
        fake->queueSendKinds({kind});
        ASSERT_EQ(port.Output(query, sizeof query, 40 + kind, 7), OPOS_SUCCESS);
        ASSERT_TRUE(events.until([&] { return !events.sends().empty() && events.sends().back().second == 40 + kind; }));
        EXPECT_EQ(events.sends().back().first, kind);
    }
    fake->queueSendKinds({1});
    ASSERT_EQ(port.Output(query, sizeof query, 41, 7), OPOS_SUCCESS);
    ASSERT_TRUE(events.until([&] { return events.sends().back() == std::pair<LONG, LONG>(1, 41); }));

    // The length is spelled out because the text contains zero bytes; 4 bytes here and 6 below
    // make the 10 waited for.
    fake->emitData(std::string("\x14\x00\x00\x0F", 4));
    ASSERT_TRUE(events.until([&] { return events.data().size() == 4; }));
    servicebasel::fake::portEvent(u"COM1", 0x40000);
    ASSERT_TRUE(events.until([&] { return events.portEvents().size() == 1; }));
    fake->emitData("_0123;");
    ASSERT_TRUE(events.until([&] { return events.data().size() == 10; }));
    EXPECT_EQ(events.portEvents(), (std::vector<std::pair<LONG, LONG>>{{0x40000, 4}}));
    EXPECT_EQ(port.Release(), OPOS_SUCCESS);
}

// A receiver that answers the printer from inside its DataEvent, as the statistics engine and the
// services do (the callback runs on the reader thread with no lock of the base held).
class AnsweringReceiver : public Receiver {
public:
    // Not owned. The test sets it before InitPort, because DataEvent uses it without a null check.
    CSoPort* port = nullptr;
    // -1 means not answered yet. Atomic because the reader thread writes it while the test thread
    // polls it.
    std::atomic<LONG> answerResult{-1};
    void DataEvent(const BYTE* data, LONG length) override
    {
        Receiver::DataEvent(data, length);
        const BYTE answer[] = {0x1B, 0x40};
        LONG expected = -1;
        // Answers the first data only; without this, further input would send the answer again.
        // Output runs before the exchange, since it is an argument of it, and its result is stored
        // before touch().
        if (answerResult.load() == -1) {
            answerResult.compare_exchange_strong(expected, port->Output(answer, sizeof answer, 21, 0));
            touch();
        }
    }
};

TEST_F(DoubleTest, OutputFromInsideDataEventAndExclusiveOutput)
{
    auto fake = FakePrinter::get(u"COM1");
    // Declared before the port, so the port is destroyed first and does not outlive its receiver.
    AnsweringReceiver answering;
    CSoPort printer;
    answering.port = &printer;
    LONG ext = 0;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\LegacyPrinter", CSoPort::ModePrinter, &answering, &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(printer.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(printer.Enable(31), OPOS_SUCCESS);
    fake->emitData("\x14\x00\x00\x0F");
    // The send's report can come before the output call has returned on the reader thread.
    ASSERT_TRUE(answering.until(
        [&] { return answering.sends().size() == 1 && answering.answerResult.load() != -1; }));
    EXPECT_EQ(answering.answerResult.load(), OPOS_SUCCESS);
    EXPECT_EQ(answering.sends()[0], (std::pair<LONG, LONG>{0, 21}));
    EXPECT_EQ(fake->writes(), (std::vector<std::string>{"\x1B\x40"}));

    // A second object of the printer takes it exclusively: the printer object's output waits
    // until it lets go.
    Receiver statisticsEvents;
    CSoPort statistics;
    // The port name COM1 leads to the same fake as the printer's device key, which makes the two
    // objects compete for one printer.
    PORT_INIT_INFO record{sizeof(PORT_INIT_INFO), "/nowhere/LegacyComIo.Dll", "COM1", 0};
    ASSERT_EQ(statistics.InitPort(&record, CSoPort::ModeRecord, &statisticsEvents, &ext), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Claim(0), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Enable(15), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Exclusive(1, 0), OPOS_SUCCESS);
    // Removes the answer sent from DataEvent, so the write lists below start with the exclusive
    // phase.
    fake->clearWrites();
    const BYTE text[] = {'A', 'B'};
    // Succeeds although the other object holds the printer: the output is queued, not refused. It
    // is handed in before the statistics request, so seeing the request alone in the writes proves
    // that it was held back.
    ASSERT_EQ(printer.Output(text, sizeof text, 22, 0), OPOS_SUCCESS);
    const BYTE request[] = {0x1D, 0x49, 0x41};
    ASSERT_EQ(statistics.Output(request, sizeof request, 0, 7), OPOS_SUCCESS);
    ASSERT_TRUE(statisticsEvents.until([&] { return statisticsEvents.sends().size() == 1; }));
    EXPECT_EQ(fake->writes(), (std::vector<std::string>{"\x1D\x49\x41"})) << "only the exclusive object's";
    EXPECT_EQ(answering.sends().size(), 1u);
    // Letting go sends the held output without a further call: report 22 comes and "AB" follows
    // the request in the writes.
    ASSERT_EQ(statistics.Exclusive(0, 0), OPOS_SUCCESS);
    ASSERT_TRUE(answering.until([&] { return answering.sends().size() == 2; }));
    EXPECT_EQ(answering.sends()[1], (std::pair<LONG, LONG>{0, 22}));
    EXPECT_EQ(fake->writes(), (std::vector<std::string>{"\x1D\x49\x41", "AB"}));

    // A release gives the exclusive use up too.
    ASSERT_EQ(statistics.Exclusive(1, 0), OPOS_SUCCESS);
    // Queued under the renewed exclusive use. Its report can come only if Release ends that use,
    // as Exclusive(0, 0) is not called this time.
    ASSERT_EQ(printer.Output(text, sizeof text, 23, 0), OPOS_SUCCESS);
    statistics.Release();
    ASSERT_TRUE(answering.until([&] { return answering.sends().size() == 3; }));
    statistics.ExitPort();
    printer.ExitPort();
}

// The line display hands its service object: the port's callbacks reach its PM slots.
class DisplayService : public CSoBase {
public:
    DisplayService() : CSoBase(std::span<const plat::com::DispatchEntry>(), this) {}
    // The PM slots are called from the port's side while the test thread reads the lists, so they
    // all take m_mutex and the getters return copies.
    void PMDataEvent(const BYTE* data, LONG length) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_data.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    }
    // Keeps the kind and the id and drops the other two arguments, which no test looks at.
    void PMSendEvent(LONG kind, LONG, LONG id, LONG) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_sends.emplace_back(kind, id);
    }
    void PMNotifyEvent(LONG code, const BYTE* data, LONG length) override
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_notices.emplace_back(code,
                               std::string(reinterpret_cast<const char*>(data), static_cast<size_t>(length)));
        m_noticed.notify_all();
    }
    // Waits (at most 20 s) until n notices came.
    std::vector<std::pair<LONG, std::string>> notices(size_t n)
    {
        std::unique_lock<std::mutex> l(m_mutex);
        // Runs on real time, not on the test's clock. After a time-out it returns what has come,
        // so the caller's comparison fails and shows the list instead of hanging.
        m_noticed.wait_for(l, std::chrono::seconds(20), [&] { return m_notices.size() >= n; });
        return m_notices;
    }
    std::string data()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_data;
    }
    std::vector<std::pair<LONG, LONG>> sends()
    {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_sends;
    }

private:
    std::mutex m_mutex;
    std::string m_data;
    std::vector<std::pair<LONG, LONG>> m_sends;
    std::condition_variable m_noticed;
    std::vector<std::pair<LONG, std::string>> m_notices;
};

TEST_F(DoubleTest, DisplayPortReportsToTheServiceObject)
{
    writeDevice(u"LineDisplay", u"LegacyDisplay", u"COM1");
    // The service is never opened; it serves purely as the receiver of the port's callbacks.
    auto* so = new DisplayService();
    CSoPort port;
    LONG ext = 0;
    ASSERT_EQ(port.InitPort(u"LineDisplay\\LegacyDisplay", CSoPort::ModeDisplay, so, &ext), OPOS_SUCCESS);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(31), OPOS_SUCCESS);
    auto fake = FakePrinter::get(u"COM1");
    fake->script("\x1B\x40", "OK");
    const BYTE init[] = {0x1B, 0x40};
    ASSERT_EQ(port.Output(init, sizeof init, 5, CSoPort::OutReply), OPOS_SUCCESS);
    // The reply and the send report may come in either order, so the wait covers both.
    ASSERT_TRUE(eventually([&] { return so->data() == "OK" && so->sends().size() == 1; }));
    EXPECT_EQ(so->sends()[0], (std::pair<LONG, LONG>{0, 5}));
    // The port calls into the service object, so it has to be shut down before the object is
    // released.
    port.ExitPort();
    so->Release();
}

TEST_F(DoubleTest, RecordPortJoinsTheProcesssClaimOfThePrinter)
{
    Receiver printerEvents, statisticsEvents;
    CSoPort printer, statistics;
    LONG ext = 0;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\LegacyPrinter", CSoPort::ModePrinter, &printerEvents, &ext),
              OPOS_SUCCESS);
    PORT_INIT_INFO record{sizeof(PORT_INIT_INFO), "/nowhere/LegacyComIo.Dll", "COM1", 0};
    // The kind of set-up and the mode must match: a record with the printer mode is refused before
    // any port is set up, and ext tells why. The same object can still be initialised properly
    // afterwards.
    EXPECT_EQ(statistics.InitPort(&record, CSoPort::ModePrinter, &statisticsEvents, &ext), OPOS_E_ILLEGAL)
        << "a record only with mode 6";
    EXPECT_EQ(ext, OPOS_EX_OUT_OF_RANGE);
    // The cast selects the overload that takes a record; the other one takes a device key text. A
    // null record is refused and not read.
    EXPECT_EQ(
        statistics.InitPort(static_cast<const void*>(nullptr), CSoPort::ModeRecord, &statisticsEvents, &ext),
        OPOS_E_ILLEGAL);
    ASSERT_EQ(statistics.InitPort(&record, CSoPort::ModeRecord, &statisticsEvents, &ext), OPOS_SUCCESS);
    // Both claims have a time-out of 0, so the second succeeds by sharing the claim and not by
    // waiting for the first to end.
    ASSERT_EQ(printer.Claim(0), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Claim(0), OPOS_SUCCESS) << "the same printer in this process";
    ASSERT_EQ(printer.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(statistics.Enable(15), OPOS_SUCCESS);

    auto fake = FakePrinter::get(u"COM1");
    // The explicit length keeps the closing zero byte: nine characters and the zero make the 10
    // bytes waited for.
    fake->script(std::string("\x1D\x49\x42", 3), std::string("_QV-C47II\0", 10));
    const BYTE request[] = {0x1D, 0x49, 0x42};
    ASSERT_EQ(statistics.Output(request, sizeof request, 0, 7), OPOS_SUCCESS);
    ASSERT_TRUE(statisticsEvents.until([&] { return statisticsEvents.data().size() == 10; }));
    EXPECT_EQ(statisticsEvents.data(), std::string("_QV-C47II\0", 10));
    ASSERT_TRUE(printerEvents.until([&] { return printerEvents.data().size() == 10; }));
    EXPECT_EQ(printerEvents.data(), statisticsEvents.data()) << "every receiver gets the input";
    // The reply may come before the writer reported its write.
    ASSERT_TRUE(statisticsEvents.until([&] { return !statisticsEvents.sends().empty(); }));
    EXPECT_EQ(statisticsEvents.sends(), (std::vector<std::pair<LONG, LONG>>{{0, 0}}));
    // Input goes to both objects on the printer, but a send report goes just to the one that made
    // the output.
    EXPECT_TRUE(printerEvents.sends().empty());
    statistics.ExitPort();
    printer.ExitPort();
}

// The port's own notices (201 notification mode on, 202 off, 203 a power notice with its byte)
// reach every object on the printer's connection in order: a receiver's NotifyEvent, the display's
// PMNotifyEvent.
TEST_F(DoubleTest, PortNoticesReachTheReceiverAndTheDisplay)
{
    writeDevice(u"LineDisplay", u"LegacyDisplay", u"COM1");
    auto fake = FakePrinter::get(u"COM1");
    Receiver events;
    CSoPort printer, display;
    auto* so = new DisplayService();
    LONG ext = 0;
    ASSERT_EQ(printer.InitPort(u"POSPrinter\\LegacyPrinter", CSoPort::ModePrinter, &events, &ext),
              OPOS_SUCCESS);
    ASSERT_EQ(display.InitPort(u"LineDisplay\\LegacyDisplay", CSoPort::ModeDisplay, so, &ext), OPOS_SUCCESS);
    ASSERT_EQ(printer.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(display.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(printer.Enable(31), OPOS_SUCCESS);
    ASSERT_EQ(display.Enable(31), OPOS_SUCCESS);
    // 201 comes twice, so the comparison also shows that a repeated notice is delivered again and
    // not merged with the earlier one.
    const std::vector<std::pair<LONG, std::string>> notices = {{201, ""}, {202, ""}, {203, "1"}, {201, ""}};
    for (const auto& [code, bytes] : notices) fake->notify(code, bytes);
    ASSERT_TRUE(events.until([&] { return events.notices().size() >= notices.size(); }));
    EXPECT_EQ(events.notices(), notices);
    // Waits on its own, since the receiver having its notices does not mean that the display
    // already has them.
    EXPECT_EQ(so->notices(notices.size()), notices);
    display.ExitPort();
    printer.ExitPort();
    so->Release();
}

}   // namespace
