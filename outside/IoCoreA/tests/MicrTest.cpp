// What the core gives a MICR reader's service object, over the double's fake printer: the open of a
// MICR key with its convertible mode and flags, the data conversion, queued events dropped by
// type, the port in MICR mode, and the MICR statistics.
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "outside/IoCoreA/include/PtrStatistics.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "outside/IoCoreA/tests/TestSupport.h"

#include "platform/base/Path.h"
#include "platform/opos/OposConstants.h"

#include <array>
#include <map>

using namespace plat::opos;

using iocore::fake::FakePrinter;

namespace {

// A MICR logical device with the given number values ("Port" always).
void writeMicrDevice(const std::u16string& name, const std::map<std::u16string, DWORD>& numbers)
{
    HKEY key = nullptr;
    const std::u16string path = u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\MICR\\" + name;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    const std::u16string port = u"TCP:127.0.0.1:1";
    // REG_SZ data is counted in bytes with its terminator: the 15 characters of this port give (15
    // + 1) * 2 = 32.
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(port.c_str()),
                   static_cast<DWORD>((port.size() + 1) * 2));
    // An empty map leaves the key with "Port" alone, which is how a test reaches the core's
    // defaults.
    for (const auto& [value, number] : numbers)
        RegSetValueExW(key, value.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(key);
}

// The least service object the core can be opened through: it adds no dispatch entries, so the
// tests call the base's methods directly.
class MicrService : public CSoBase {
public:
    // dispatchMap() has to be static, since it is called here before the base object is
    // constructed.
    MicrService() : CSoBase(dispatchMap(), this) {}
    static std::span<const plat::com::DispatchEntry> dispatchMap() { return {}; }
};

class MicrCoreTest : public ::testing::Test {
protected:
    // The fake printers are looked up by name, not owned by the fixture, so they are reset before
    // each test: results queued by one test must not answer the sends of another.
    void SetUp() override { FakePrinter::resetAll(); }
    iotest::MachineRoot m_root;
};

TEST_F(MicrCoreTest, OpenReadsTheConvertibleModeAndTheFlags)
{
    struct Row {
        const char16_t* name;
        std::map<std::u16string, DWORD> values;
        LONG claimSetup, secondClaim, modeC, usbSerial, deferred;
    };
    // The first row pins the defaults, where only ClaimSetup is 1. The second turns each of the
    // five values to its opposite, so a value that is not read from the registry shows up as a
    // mismatch.
    const Row rows[] = {
        {u"Absent", {}, 1, 0, 0, 0, 0},
        {u"AllSet",
         {{u"ClaimSetup", 0}, {u"SecondClaim", 1}, {u"ConvertibleModeC", 1}, {u"UsbSerialCompatible", 1},
          {u"DeferredAutoDisable", 1}},
         0, 1, 1, 1, 1},
    };
    for (const Row& r : rows) {
        writeMicrDevice(r.name, r.values);
        auto* so = new MicrService();
        const std::string name = plat::toUtf8(r.name);
        ASSERT_EQ(so->OpenInit("MICR", name.c_str(), nullptr, 23, 0), OPOS_SUCCESS) << name;
        EXPECT_EQ(so->m_deviceKey, u"MICR\\" + std::u16string(r.name));
        EXPECT_EQ(so->m_open, 0) << "the service sets the open flag";
        EXPECT_EQ((std::array{so->m_claimSetup, so->m_secondClaim, so->m_convertibleModeC,
                              so->m_usbSerialCompatible, so->m_deferredAutoDisable}),
                  (std::array{r.claimSetup, r.secondClaim, r.modeC, r.usbSerial, r.deferred}))
            << name;
        // OpenExit undoes OpenInit while the object still exists; the object made with new is then
        // given up by Release, not by delete.
        so->OpenExit();
        so->Release();
    }
}

TEST_F(MicrCoreTest, ConvertToAsciiFollowsBinaryConversion)
{
    writeMicrDevice(u"Micr1", {});
    auto* so = new MicrService();
    ASSERT_EQ(so->OpenInit("MICR", "Micr1", nullptr, 23, 0), OPOS_SUCCESS);
    struct Row {
        LONG mode, result;
        std::u16string text;
    };
    const Row rows[] = {
        {0, OPOS_SUCCESS, std::u16string(u"t\x00ff", 2)},
        {1, OPOS_SUCCESS, u"74??"},
        {2, OPOS_SUCCESS, u"116255"},
        {3, OPOS_E_ILLEGAL, u""},
    };
    for (const Row& r : rows) {
        so->m_property->SetPropertyNumber(PIDX_BinaryConversion, r.mode);
        // Filled beforehand to show that the result replaces the old text, and that a refused mode
        // empties it.
        std::u16string text = u"left over";
        EXPECT_EQ(so->ConvertToASCII(CoreBytes("t\xFF", 2), text), r.result) << "mode " << r.mode;
        EXPECT_EQ(text, r.text) << "mode " << r.mode;
    }
    so->OpenExit();
    so->Release();
}

// The MICR drops its queued data events, then its error events, and leaves the others.
TEST_F(MicrCoreTest, QueuedEventsAreDroppedByType)
{
    COposEvent events(nullptr);
    // Frozen before anything is queued, so that the events stay in the queue and Pending() can
    // count them.
    events.Freeze(true);
    for (LONG type : {COposEvent::Data, COposEvent::Error, COposEvent::StatusUpdate, COposEvent::Data})
        events.QueueEvent(type, 0, 0, 0, u"");
    events.RemoveAll(COposEvent::Data);
    EXPECT_EQ(events.Pending(), 2u) << "the error and the status update wait";
    events.RemoveAll(COposEvent::Error);
    EXPECT_EQ(events.Pending(), 1u);
    // Type 0 also takes out the status update, which the two calls by type left in place.
    events.RemoveAll(0);
    EXPECT_EQ(events.Pending(), 0u);
}

TEST_F(MicrCoreTest, PortInMicrModeReportsEachSendAndRecordsItsNotices)
{
    CSoPort missing;
    iotest::Receiver rx;
    LONG ext = 0;
    EXPECT_EQ(missing.InitPort(u"MICR\\NoSuchReader", CSoPort::KindMicr, &rx, &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_PRINTER_OFF) << "the device is not found";
    EXPECT_EQ(missing.Notify(CSoPort::NotifyRead, 0, 0), OPOS_E_ILLEGAL) << "before InitPort";

    writeMicrDevice(u"Micr1", {});
    // The fake goes by the bare device name, while the port is opened with the class in front, as
    // MICR\Micr1.
    auto fake = FakePrinter::get(u"Micr1");
    CSoPort port;
    ASSERT_EQ(port.InitPort(u"MICR\\Micr1", CSoPort::KindMicr, &rx, &ext), OPOS_SUCCESS);
    EXPECT_EQ(port.LastNotify(), 0);
    ASSERT_EQ(port.Claim(1000), OPOS_SUCCESS);
    ASSERT_EQ(port.Enable(15), OPOS_SUCCESS);
    LONG reporting = 0;
    EXPECT_EQ(port.GetProperty(3, &reporting), OPOS_SUCCESS);
    EXPECT_EQ(reporting, 2) << "a network port reports its power by the connection";

    EXPECT_EQ(port.Notify(CSoPort::NotifyRead, 0, 0), OPOS_SUCCESS);
    EXPECT_EQ(port.LastNotify(), CSoPort::NotifyRead);
    EXPECT_EQ(port.Exclusive(1, 0), OPOS_SUCCESS);
    // Forgets earlier output, so that the calls recorded from here on match modes[] index by
    // index.
    iocore::fake::clearOutputCalls();
    // Each send with a mode of the reader's, reported as the printer took it.
    const LONG modes[] = {0, 3, 4, 7};
    // One result is queued for each send and used up in order: 0, 2, 3, 0 for the modes 0, 3, 4,
    // 7.
    fake->queueSendKinds({0});
    fake->queueSendKinds({2});
    fake->queueSendKinds({3});
    fake->queueSendKinds({0});
    for (LONG mode : modes) {
        const CoreBytes bytes = "\x1C\x61\x30";
        // Output succeeds even for the sends whose queued result is 2 or 3: the result of the send
        // reaches the receiver, not the caller.
        EXPECT_EQ(port.Output(reinterpret_cast<const BYTE*>(bytes.data()), 3, 1, mode), OPOS_SUCCESS) << mode;
    }
    // Each pair is the send's result and its id; the id is 1 throughout because every Output above
    // passes 1.
    EXPECT_EQ(rx.waitSends(4), (std::vector<std::pair<LONG, LONG>>{{0, 1}, {2, 1}, {3, 1}, {0, 1}}));
    const auto calls = iocore::fake::outputCalls();
    ASSERT_EQ(calls.size(), std::size(modes));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].mode, modes[i]);
        EXPECT_TRUE(calls[i].exclusive) << "the port is held for the read";
    }
    EXPECT_EQ(port.Exclusive(0, 0), OPOS_SUCCESS);
    EXPECT_EQ(port.Release(), OPOS_SUCCESS);
}

TEST_F(MicrCoreTest, MicrStatisticsKeepTheReaderCountersInTheirOwnFile)
{
    {
        // This object ends with the block, so the counts 1 and 2 read further down can only come
        // from the file it wrote.
        CMicrStatistics s(u"MICR\\Micr1");
        ASSERT_EQ(s.InitStatistics(), OPOS_SUCCESS);
        EXPECT_EQ(s.SetValue(CMicrStatistics::kGoodReadCount, 1), OPOS_SUCCESS);
        EXPECT_EQ(s.SetValue(CMicrStatistics::kFailedDataParseCount, 2), OPOS_SUCCESS);
        EXPECT_EQ(s.SetValue(0x20009, 1), OPOS_E_ILLEGAL) << "a printer counter";
        EXPECT_EQ(s.ExitStatistics(), OPOS_SUCCESS);
    }
    // The backslash of the device key becomes a dot in the file name: MICR\Micr1 is kept in
    // MICR.Micr1.xml.
    const std::string file = plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData),
                                            "IoCoreA/Statistics/MICR.Micr1.xml");
    EXPECT_TRUE(plat::fileExists(file)) << file;

    CMicrStatistics s(u"MICR\\Micr1");
    ASSERT_EQ(s.InitStatistics(), OPOS_SUCCESS);
    EXPECT_EQ(s.Value(CMicrStatistics::kGoodReadCount), 1);
    EXPECT_EQ(s.Value(CMicrStatistics::kFailedDataParseCount), 2);
    EXPECT_EQ(s.Value(CMicrStatistics::kFailedReadCount), 0);
    // Equipment texts are numbered from kFirstEquipment; the reader keeps the one at offset 3 and
    // refuses the one at offset 5.
    EXPECT_EQ(s.SetValue(CMicrStatistics::kFirstEquipment + 3, u"QV-Y8111III"), OPOS_SUCCESS);
    EXPECT_EQ(s.SetValue(CMicrStatistics::kFirstEquipment + 5, u"2016"), OPOS_E_ILLEGAL) << "not kept";
    std::u16string xml;
    LONG ext = 0;
    ASSERT_EQ(s.RetrieveStatistics(xml, &ext), OPOS_SUCCESS);
    const std::string x = plat::toUtf8(xml);
    for (const char* name : {"HoursPoweredCount", "CommunicationErrorCount", "GoodReadCount", "FailedReadCount",
                             "FailedDataParseCount"})
        EXPECT_NE(x.find(std::string("<Name>") + name + "</Name>"), std::string::npos) << name;
    EXPECT_NE(x.find("UPOS=\"MICR\""), std::string::npos) << x;
    EXPECT_EQ(x.find("PaperCutCount"), std::string::npos);
    EXPECT_NE(x.find("QV-Y8111III"), std::string::npos) << "the model name";
    // A printer's counter is refused by name here, just as its number was refused by SetValue
    // above.
    EXPECT_EQ(s.ResetStatistics(u"PaperCutCount", &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_BAD_ARGUMENT);
    EXPECT_EQ(s.ResetStatistics(u"GoodReadCount", &ext), OPOS_SUCCESS);
    EXPECT_EQ(s.Value(CMicrStatistics::kGoodReadCount), 0);
    EXPECT_EQ(s.ExitStatistics(), OPOS_SUCCESS);
}

}   // namespace
