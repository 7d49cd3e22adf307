// The slip family's device-preparation parts on the device core's double: the family's set-up
// string of the second and third generations (the extended status enable by information 6000, the
// third generation's GS ( H, no slip setting) and the device key's InitDeviceCustom bytes, refused
// over 4 KiB.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/CPtrY8kDevicePreparationParts.h"
#include "posprinter/models/slip/common/CPtrY8kRcmd.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>
#include <string>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

class Y8kPreparationPartsTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        propertyPtr = &recording;
        io = OpenIO();
        // The printer's first automatic status: the set-up send checks the printer's state.
        fake->emitData(std::string("\x10\x00\x00\x00", 4));
        // Waits until the status has made the printer active. A failed ASSERT in SetUp keeps the
        // test body from running, so no test starts on a printer whose state is unknown.
        ASSERT_EQ(WaitForSingleObject(state->GetActiveHandle(), 5000), WAIT_OBJECT_0);
        // One third-generation builder serves all tests, including those that make first- or
        // second-generation parts, so what differs between their strings comes from the parts.
        // Flags 0x1101 contain 0x100 and 0x1000, without which the builder gives no extended
        // status enable.
        familyRcmd = std::make_unique<CPtrY8k3Rcmd>(&propertyPtr);
        recording.SetPropertyNumber(pid::StatusRequests, 0x1101, -1, 1);
        recording.SetPropertyNumber(pid::ClearBufferOnError, 1, -1, 1);
    }
    // The parts receive plain pointers to objects the fixture owns, so they must go before the
    // fixture does. The device name selects the registry key under which the tests write
    // InitDeviceCustom and GroupID.
    template <class Parts> std::unique_ptr<Parts> Make()
    {
        auto parts = std::make_unique<Parts>();
        parts->SetParts(state.get(), nullptr, &recording, options.get(), familyRcmd.get(), &info, nullptr, io.get(),
                        nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    // RegOpenKeyExW does not create a key, so the device key must already exist. A failed ASSERT
    // ends this function but not the calling test.
    void SetCustom(const std::string& bytes)
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", 0,
                                KEY_ALL_ACCESS, &key),
                  ERROR_SUCCESS);
        RegSetValueExW(key, u"InitDeviceCustom", 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
        RegCloseKey(key);
    }
    // Clears the recorded writes, runs InitializeDevice and returns the last write, which has to
    // hold the whole set-up string. When a failure is expected it returns an empty string without
    // waiting for a write, so the caller has to look at fake->writes() itself to see that nothing
    // went out.
    std::string Sent(CPtrDevicePreparationParts& parts, LONG expected = OPOS_SUCCESS)
    {
        fake->clearWrites();
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return parts.InitializeDevice(&ext); });
        EXPECT_EQ(r, expected) << "extended " << ext;
        if (expected != OPOS_SUCCESS) return {};
        EXPECT_TRUE(fake->waitWrites(1));
        return fake->writes().empty() ? std::string() : fake->writes().back();
    }

    RecordingProperty recording;
    TableInfo info;
    std::unique_ptr<CPtrY8k3Rcmd> familyRcmd;
    std::unique_ptr<TestIO> io;
};

TEST_F(Y8kPreparationPartsTest, TheFamilysSetupString)
{
    // Commands 24 and 25 are taken from the builder, so this test fixes their place and
    // parameters, while the bytes written out below fix the family's own part.
    const CStringEx head = cat({bytes({0x1B, 0x3D, 0x01}), familyRcmd->GetCommand(24, 0, -1), familyRcmd->GetCommand(25, 0, 0)});
    const CStringEx extended = bytes({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x07, 0x1D, 0x28, 0x42, 0x05, 0x00, 0x61,
                                      0x46, 0x37, 0x45, 0x38});
    const CStringEx clearing = bytes({0x1D, 0x28, 0x4A, 0x02, 0x00, 0x01, 0x01, 0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02,
                                      0x01, 0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x01});
    const CStringEx third = bytes({0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01});
    struct Row {
        int line;
        bool gen3;
        LONG backHead;   // -1: information 6000 unreadable
        CStringEx expected;
    };
    // The order is head, extended status enable, clearing, and for the third generation its GS (
    // H. Information 6000 decides the second piece: 1 sends it, 0 leaves it out, and without a
    // readable value the set-up fails before sending.
    const Row rows[] = {
        {__LINE__, false, 1, cat({head, extended, clearing})},
        {__LINE__, false, 0, cat({head, clearing})},
        {__LINE__, true, 1, cat({head, extended, clearing, third})},
        {__LINE__, true, 0, cat({head, clearing, third})},
        {__LINE__, false, -1, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        info.numbers.clear();
        if (row.backHead >= 0) info.numbers[6000] = row.backHead;
        std::unique_ptr<CPtrDevicePreparationParts> parts;
        if (row.gen3)
            parts = Make<CPtrY8k3DevicePreparationParts>();
        else
            parts = Make<CPtrY8k2DevicePreparationParts>();
        if (row.backHead < 0) {
            Sent(*parts, OPOS_E_ILLEGAL);
            EXPECT_TRUE(fake->writes().empty()) << "nothing is sent";
            continue;
        }
        const std::string sent = Sent(*parts);
        EXPECT_EQ(sent, core(row.expected)) << "no slip setting (GS ( z) at the end";
    }
}

TEST_F(Y8kPreparationPartsTest, InitDeviceCustomUpToFourKilobytes)
{
    info.numbers[6000] = 0;
    auto parts = Make<CPtrY8k2DevicePreparationParts>();
    // Taken before this test writes the registry value, as the base for the comparisons. The same
    // parts object is used throughout, so the later results show that the value is read again at
    // each InitializeDevice.
    const std::string plain = Sent(*parts);
    SetCustom("\x1B\x74\x02");
    EXPECT_EQ(Sent(*parts), plain + "\x1B\x74\x02") << "appended unchanged";
    SetCustom(std::string(DeviceSetup::kInitDeviceCustomLimit, 'x'));
    EXPECT_EQ(Sent(*parts).size(), plain.size() + DeviceSetup::kInitDeviceCustomLimit) << "at the limit";
    // One byte too many drops the whole value rather than cutting it to the limit, and the set-up
    // still reports success.
    SetCustom(std::string(DeviceSetup::kInitDeviceCustomLimit + 1, 'x'));
    EXPECT_EQ(Sent(*parts), plain) << "over the limit: refused, the rest is sent";
}

TEST_F(Y8kPreparationPartsTest, ThePaperIndexSwitchAndTheSharedGroupsReadBack)
{
    recording.SetPropertyNumber(stid::Paper, 0x01, 0, 1);   // the printer keeps the paper index
    const CStringEx request = cat({bytes({0x1B, 0x3D, 0x01}), familyRcmd->GetCommand(79, 0, -1)});
    const CStringEx write1 = cat({bytes({0x1B, 0x3D, 0x01}), familyRcmd->GetCommand(81, 0, 1)});
    // Two lead bytes, eight switch characters and a zero, eleven bytes in all; the paper index is
    // the sixth character. The zero is added as a one-character string because a literal's own
    // terminator is not copied.
    const auto reply = [](char bit) { return std::string("7!xxxxx") + bit + "xx" + std::string(1, '\0'); };
    struct Row {
        int line;
        LONG option5, option24;    // -1: absent
        char before, after;        // the switch as read first, and after a failed write
        bool writeFails;
        const char16_t* group;
        LONG result, ext;
        bool written;
        const char* source;
    };
    // A write needs option 5 to differ from the switch and bit 0x1 of option 24 to be clear. In
    // group Ptrs_E a failed write is followed by a second read: '1' confirms the write and turns
    // the result into success, '0' returns the failure. With Ptrs_S the failure stands.
    const Row rows[] = {
        {__LINE__, -1, -1, '0', 0, false, u"", OPOS_SUCCESS, 0, false, "option 5 absent counts as 0: nothing written"},
        {__LINE__, 1, 1, '0', 0, false, u"", OPOS_SUCCESS, 0, false, "option 24 bit 0x1: nothing written"},
        {__LINE__, 1, -1, '1', 0, false, u"", OPOS_SUCCESS, 0, false, "already as configured"},
        {__LINE__, 1, -1, '0', 0, false, u"", OPOS_SUCCESS, 1, true, "written, the restart awaited"},
        {__LINE__, 1, -1, '0', '1', true, u"Ptrs_E", OPOS_SUCCESS, 1, true, "a failed write the read-back confirms"},
        {__LINE__, 1, -1, '0', '0', true, u"Ptrs_E", OPOS_E_ILLEGAL, -1, true, "the read-back differs: the write's failure"},
        {__LINE__, 1, -1, '0', 0, true, u"Ptrs_S", OPOS_E_ILLEGAL, -1, true, "another group: the write's failure"},
    };
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", 0,
                            KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    iocore::fake::setStateItem(5, 0, 1);   // the restarted printer is back once it has had time to go
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The size counts bytes with the terminator: (6 + 1) * 2 = 14 for Ptrs_E and 2 for the
        // empty name.
        RegSetValueExW(key, u"GroupID", 0, REG_SZ, reinterpret_cast<const BYTE*>(row.group),
                       static_cast<DWORD>((std::char_traits<char16_t>::length(row.group) + 1) * 2));
        options->SetOption(5, row.option5, 0);
        options->SetOption(24, row.option24, 0);
        fake->clearWrites();
        fake->script(core(request), reply(row.before));
        if (row.writeFails) {
            // Results are queued in the order of sending: the read of the switch succeeds, the
            // write after it fails.
            fake->queueSendKinds({0});   // the read
            fake->queueSendKinds({1});   // the write
        }
        auto parts = Make<CPtrY8kDevicePreparationParts>();
        LONG ext = -7;
        // The read-back's answer is scripted once the first read has been answered.
        auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); }, 20, [&] {
            // The read and the read-back send the same request, so the script is replaced between
            // them. Scripted too early, the '1' of the fifth row would answer the first read, and
            // the switch would count as already configured, with no write at all.
            if (row.after) fake->script(core(request), reply(row.after));
        });
        EXPECT_EQ(r, row.result);
        if (row.ext >= 0) {
            EXPECT_EQ(ext, row.ext);
        }
        const std::vector<std::string> writes = fake->writes();
        const bool written = std::any_of(writes.begin(), writes.end(),
                                         [&](const std::string& w) { return w.find(core(write1)) != std::string::npos; });
        EXPECT_EQ(written, row.written);
    }
    RegCloseKey(key);
}

TEST_F(Y8kPreparationPartsTest, ThePaperTypeSwitchByOption6)
{
    recording.SetPropertyNumber(stid::Paper, 0x200, 0, 1);   // the printer keeps the paper type
    const CStringEx request = cat({bytes({0x1B, 0x3D, 0x01}), familyRcmd->GetCommand(116, 0, -1)});
    const auto write = [&](LONG type) { return core(cat({bytes({0x1B, 0x3D, 0x01}), familyRcmd->GetCommand(117, 0, type)})); };
    // Here the switch character is the fifth of the eight, the place where command 117 carries the
    // paper type; in the paper index reply it is the sixth.
    const auto reply = [](char bit) { return std::string("7!xxxx") + bit + "xxx" + std::string(1, '\0'); };
    struct Row {
        int line;
        LONG option6;
        char before, after;   // the switch as read first, and after a failed write (0: none)
        bool writeFails;
        LONG result, ext, writtenType;   // writtenType -1: nothing written
        const char* source;
    };
    // Options 0 and 1 name the wanted type and lead to a write when the printer has the other one.
    // Option 2 writes whatever was read, so '1' sends type 1 although the type stays the same, and
    // extended code 1 is still returned.
    const Row rows[] = {
        {__LINE__, -1, '0', 0, false, OPOS_SUCCESS, 0, -1, "absent with type 0: nothing"},
        {__LINE__, 0, '1', 0, false, OPOS_SUCCESS, 1, 0, "0 with type 1: written"},
        {__LINE__, 1, '0', 0, false, OPOS_SUCCESS, 1, 1, "1 with type 0: written"},
        {__LINE__, 2, '1', 0, false, OPOS_SUCCESS, 1, 1, "2: the type just read is written again"},
        {__LINE__, 1, '0', '1', true, OPOS_SUCCESS, 1, 1, "Ptrs_E: a failed write the read-back confirms"},
        {__LINE__, 1, '0', '0', true, OPOS_E_ILLEGAL, -1, 1, "Ptrs_E: the read-back differs, the write's failure"},
    };
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\Printer1", 0,
                            KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"GroupID", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"Ptrs_E"), 14);
    RegCloseKey(key);
    iocore::fake::setStateItem(5, 0, 1);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        options->SetOption(6, row.option6, 0);
        fake->clearWrites();
        fake->script(core(request), reply(row.before));
        if (row.writeFails) {
            fake->queueSendKinds({0});
            fake->queueSendKinds({1});
        }
        auto parts = Make<CPtrY8k2DevicePreparationParts>();
        LONG ext = -7;
        auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); }, 20, [&] {
            if (row.after) fake->script(core(request), reply(row.after));
        });
        EXPECT_EQ(r, row.result);
        if (row.ext >= 0) {
            EXPECT_EQ(ext, row.ext);
        }
        const std::vector<std::string> writes = fake->writes();
        for (LONG type : {0, 1}) {
            const bool sent = std::any_of(writes.begin(), writes.end(),
                                          [&](const std::string& w) { return w.find(write(type)) != std::string::npos; });
            EXPECT_EQ(sent, row.writtenType == type) << "type " << type;
        }
    }
}

TEST_F(Y8kPreparationPartsTest, TheIdentityAndWhatItDecides)
{
    struct Row {
        int line;
        bool later;                      // the second generation's parts
        std::map<LONG, LONG> numbers;    // information numbers that read
        std::string maker, font;         // texts 10 and 13 ("" unreadable)
        LONG result, ext;
        LONG bothSides, faceBits, faceValue, codePage;   // -1: not checked
        const char* source;
    };
    // The values that pass: 1 matches the ModelId 36 set below, 8 has to be 0, 6 ends up in 8555
    // as the both-sides value, and 6001 is read by the second generation's parts for the back-side
    // bit.
    const std::map<LONG, LONG> good{{1, 36}, {8, 0}, {6, 1}, {6001, 0}};
    // The generations differ over a missing number. Without number 6 the first one fails, while
    // the later one skips it and goes on; without 6001 the later one fails, having already stored
    // number 6. A wrong identity carries extended code 10003, an unreadable number 0. With 6001 at
    // 1, Paper becomes 0x60 instead of 0x20 and ValidationPrintLen 93 instead of 0.
    const Row rows[] = {
        {__LINE__, false, good, "", "", OPOS_SUCCESS, 0, 1, -1, -1, 0, "the model: both sides from number 6"},
        {__LINE__, false, {{1, 36}, {8, 0}, {6, 0}}, "", "", OPOS_SUCCESS, 0, 0, -1, -1, 0, "number 6 of 0 clears it"},
        {__LINE__, false, {{1, 36}, {8, 0}}, "", "", OPOS_E_ILLEGAL, 0, -1, -1, -1, 0, "number 6 unreadable: the result"},
        {__LINE__, false, {{1, 36}, {8, 1}, {6, 1}}, "", "", OPOS_E_ILLEGAL, 10003, -1, -1, -1, 0, "number 8 not 0"},
        {__LINE__, false, {{1, 37}, {8, 0}, {6, 1}}, "", "", OPOS_E_ILLEGAL, 10003, -1, -1, -1, 0, "another model"},
        {__LINE__, false, good, "", "CHINA GB2312   ", OPOS_SUCCESS, 0, 1, -1, -1, 936, "the font name, trailing blanks"},
        {__LINE__, false, good, "", "KOREA", OPOS_SUCCESS, 0, 1, -1, -1, 932, "another font name: 932"},
        {__LINE__, true, good, "TALVO", "TAIWAN BIG-5", OPOS_SUCCESS, 0, 1, 0x20, 0, 950, "later: no back-side bit"},
        {__LINE__, true, {{1, 36}, {8, 0}, {6001, 1}}, "TALVO", "", OPOS_SUCCESS, 0, -1, 0x60, 93, 0,
         "later: bit 5 set; number 6 unreadable is skipped"},
        {__LINE__, true, {{1, 36}, {8, 0}, {6, 1}}, "TALVO", "", OPOS_E_ILLEGAL, 0, 1, -1, -1, 0,
         "later: number 6001 unreadable is the result"},
        {__LINE__, true, good, "OTHER", "", OPOS_E_ILLEGAL, 10003, -1, -1, -1, 0, "later: another maker"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        recording.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
        recording.SetPropertyNumber(pid::ModelId, 36, -1, 1);
        // Rows with a font name run with 11, the value the multilingual stores report, and expect
        // a code page in replaced; the others run with 998 and expect 0.
        recording.SetPropertyNumber(pid::CapCharacterSet, row.font.empty() ? 998 : 11, -1, 1);
        // recording is shared by the rows, so the outputs are set to -1, which no compared value
        // equals; a result left by the row before cannot pass for this row's.
        recording.SetPropertyNumber(8555, -1, 1, 1);
        recording.SetPropertyNumber(stid::Paper, -1, 1, 1);
        recording.SetPropertyNumber(stid::ValidationPrintLen, -1, 1, 1);
        recording.replaced = 0;
        info.numbers = row.numbers;
        info.texts.clear();
        if (!row.maker.empty()) info.texts[10] = row.maker;
        if (!row.font.empty()) info.texts[13] = row.font;
        std::unique_ptr<CPtrDevicePreparationParts> parts;
        if (row.later)
            parts = Make<CPtrY8k2DevicePreparationParts>();
        else
            parts = Make<CPtrY8kDevicePreparationParts>();
        // ext starts at -7 and is compared in every row, so VerifyDevice has to write it on
        // success and on failure.
        LONG ext = -7;
        EXPECT_EQ(parts->VerifyDevice(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        if (row.bothSides >= 0) {
            EXPECT_EQ(recording.GetPropertyNumber(8555, 1, 1), row.bothSides);
        }
        if (row.faceBits >= 0) {
            EXPECT_EQ(recording.GetPropertyNumber(stid::Paper, 1, 1), row.faceBits);
            EXPECT_EQ(recording.GetPropertyNumber(stid::ValidationPrintLen, 1, 1), row.faceValue);
        }
        EXPECT_EQ(recording.replaced, row.codePage);
    }
}

}   // namespace
}   // namespace posprinter::testing
