// The QV-Y8111V and QV-Y8111IV device-preparation parts and information part on the device core's
// double: the set-up string (112 and 129, the slip's removal settings), the settings check that is
// the user-setting read alone, the identity checks of both leaves, and printer ID 33 kept for
// another logical device of the printer.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/slip/common/SlipPreparation.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Rcmd.h"
#include "posprinter/models/slip/y3k/CPtrY3kDevicePreparationParts.h"
#include "posprinter/models/slip/common/CPtrY8k5DevicePreparationParts.h"
#include "posprinter/models/slip/y8k5/CPtrY8k5Info.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "outside/IoCoreA/include/IoCoreDouble.h"
#include "outside/IoCoreCommon/PortCodes.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "printerkit/station/StationIds.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Copies by range and not by C string, so that the 00 bytes inside the commands stay in the
// comparison.
std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

class Y8k5PreparationPartsTest : public OutputFixture {
protected:
    // The recording table is put behind propertyPtr before OpenIO, so the port part works on the
    // same properties as the parts under test. The wait for the active state comes before the
    // tests set up their own doubles, and as an ASSERT it ends the set-up if the device doesn't
    // become active within 5 s.
    void SetUp() override
    {
        OutputFixture::SetUp();
        propertyPtr = &recording;
        io = OpenIO();
        fake->emitData(std::string("\x10\x00\x00\x00", 4));
        ASSERT_EQ(WaitForSingleObject(state->GetActiveHandle(), 5000), WAIT_OBJECT_0);
        familyRcmd = std::make_unique<CPtrY8k5Rcmd>(&propertyPtr);
        recording.SetPropertyNumber(pid::StatusRequests, 0x1101, -1, 1);
        recording.SetPropertyNumber(pid::ClearBufferOnError, 1, -1, 1);
    }
    // The parts get plain pointers to objects the fixture owns, so they must not outlive it. The
    // null arguments are places these tests leave empty; a test that reaches one of them needs a
    // double there first.
    template <class Parts> std::unique_ptr<Parts> Make()
    {
        auto parts = std::make_unique<Parts>();
        parts->SetParts(state.get(), nullptr, &recording, options.get(), familyRcmd.get(), &info, nullptr, io.get(),
                        nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }

    RecordingProperty recording;
    TableInfo info;
    std::unique_ptr<CPtrY8k5Rcmd> familyRcmd;
    // Declared last and so destroyed first, while the property table and the command part are
    // still alive.
    std::unique_ptr<TestIO> io;
};

TEST_F(Y8k5PreparationPartsTest, TheSetupStringWith112AndTheSlipSetting)
{
    recording.SetPropertyNumber(pid::CapSlpPresent, 1, -1, 1);
    recording.SetPropertyNumber(pid::CapSlpPresent, 1, 1, 1);
    recording.SetPropertyNumber(stid::FunctionFlags, 0x10000, 1, 1);   // the reverse removal (74)
    recording.SetPropertyNumber(stid::Else, 1, 1, 1);         // the removal length (73)
    recording.SetPropertyNumber(stid::EndorseFont, 1, 1, 1);
    recording.SetPropertyNumber(stid::EndorseMultiFont, 1, 1, 1);   // the slip takes GS ( z
    const CStringEx head = cat({bytes({0x1B, 0x3D, 0x01}), familyRcmd->GetCommand(24, 0, -1), familyRcmd->GetCommand(25, 0, 0)});
    // Two commands in a row, each with the count of its remaining bytes, low byte first: 02 00 for
    // 33 07, and 05 00 for 61 46 37 45 38. Whoever changes the parameters here or in the strings
    // below must keep the count in step.
    const CStringEx extended = bytes({0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0x07, 0x1D, 0x28, 0x42, 0x05, 0x00, 0x61,
                                      0x46, 0x37, 0x45, 0x38});
    const CStringEx clearing = bytes({0x1D, 0x28, 0x4A, 0x02, 0x00, 0x01, 0x01, 0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02,
                                      0x01, 0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x01});
    const CStringEx settingStation = bytes({0x1D, 0x28, 0x48, 0x02, 0x00, 0x40, 0x01});
    const CStringEx panel = familyRcmd->GetCommand(106, 0, 0);
    const CStringEx slipSetting = bytes({0x1D, 0x28, 0x7A, 0x02, 0x00, 0x30, 0x30});   // 129 with the slip's 0x40423
    struct Row {
        int line;
        LONG backHead;                  // -1: information 6000 unreadable
        LONG panelOption, removeLength, reverseOption;
        CStringEx expected;
        const char* source;
        bool y3k = false;   // the Y3k family's parts
    };
    // The order of the pieces is part of what is checked. Option 9 chooses the last byte of 1B 46,
    // 0x31 for 1 and 0x30 for 0. Option 8 goes into 1B 43 as a single byte: 10 is 0A and 255 is
    // FF, but 256 no longer fits, and the command is left out while the rest is still sent. The
    // panel command appears when option 0 is 1.
    const Row rows[] = {
        {__LINE__, 1, 0, 10, 1,
         cat({head, extended, clearing, settingStation, bytes({0x1B, 0x46, 0x31}), bytes({0x1B, 0x43, 10}),
              slipSetting}),
         "the back head: 10004; the removal settings by options 9 and 8; 129 with the slip's 0x40423"},
        {__LINE__, 0, 1, 255, 0,
         cat({head, clearing, settingStation, panel, bytes({0x1B, 0x46, 0x30}), bytes({0x1B, 0x43, 0xFF}),
              slipSetting}),
         "no back head; OptionPanel 1; option 8 at 255"},
        {__LINE__, 0, 0, 256, 0, cat({head, clearing, settingStation, bytes({0x1B, 0x46, 0x30}), slipSetting}),
         "option 8 at 256: no 73"},
        {__LINE__, -1, 0, 10, 0, {}, "6000 unreadable: nothing sent"},
        {__LINE__, 1, 0, 10, 1,
         cat({head, clearing, settingStation, bytes({0x1B, 0x46, 0x31}), bytes({0x1B, 0x43, 10}), slipSetting}),
         "the Y3k family's parts: no extended status enable, the back head or not", true},
        {__LINE__, -1, 1, 10, 0,
         cat({head, clearing, settingStation, panel, bytes({0x1B, 0x46, 0x30}), bytes({0x1B, 0x43, 10}), slipSetting}),
         "the Y3k family's parts: 6000 is not read", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The table is emptied for each row, and a number that isn't in it can't be read. That is
        // how -1 makes 6000 unreadable, instead of giving it the value -1.
        info.numbers.clear();
        if (row.backHead >= 0) info.numbers[6000] = row.backHead;
        options->SetOption(0, row.panelOption, 0);
        options->SetOption(8, row.removeLength, 0);
        options->SetOption(9, row.reverseOption, 0);
        // A new part for each row, so nothing an earlier InitializeDevice may have kept can shape
        // the next string.
        std::unique_ptr<CPtrDevicePreparationParts> parts;
        if (row.y3k)
            parts = Make<CPtrY3kDevicePreparationParts>();
        else
            parts = Make<CPtrY8k5DevicePreparationParts>();
        fake->clearWrites();
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return parts->InitializeDevice(&ext); });
        // 6000 decides about the extended status enable, so it has to be read before anything goes
        // out: when the read fails, the printer has received no half of the set-up. The Y3k family
        // doesn't depend on it and goes on to the checks below.
        if (row.backHead < 0 && !row.y3k) {
            EXPECT_EQ(r, OPOS_E_ILLEGAL);
            EXPECT_TRUE(fake->writes().empty());
            continue;
        }
        EXPECT_EQ(r, OPOS_SUCCESS) << "extended " << ext;
        ASSERT_TRUE(fake->waitWrites(1));
        // Compares one write with the whole string, so a set-up sent in several pieces would fail
        // here even if the bytes were right.
        EXPECT_EQ(fake->writes().back(), core(row.expected));
    }
}

TEST_F(Y8k5PreparationPartsTest, TheSettingsCheckIsTheUserSettingReadAlone)
{
    const std::string request("\x1B\x3D\x01\x1D\x28\x45\x02\x00\x06\x03", 10);
    recording.SetPropertyNumber(stid::Paper, 0x201, 0, 1);   // the user setting, and a paper type
    recording.SetPropertyNumber(stid::LineWidthMax, -1, 0, 1);
    // With options 5 and 6 both at 1, the leaves still send the one request, as the write count
    // below shows.
    options->SetOption(5, 1, 0);
    options->SetOption(6, 1, 0);
    std::vector<std::unique_ptr<CPtrY8k5DevicePreparationParts>> leaves;
    leaves.push_back(Make<CPtrY8k5DevicePreparationParts>());
    leaves.push_back(Make<CPtrY8k5MltDevicePreparationParts>());
    for (auto& parts : leaves) {
        fake->clearWrites();
        // The literal is split after \x1F because a hex escape runs on as long as hex digits
        // follow, so the '2' would be drawn into it. The length 5 covers the characters up to that
        // '2', and the closing 0 is added as the sixth byte.
        fake->script(request, std::string("7'3\x1F" "2", 5) + '\0');
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        ASSERT_EQ(fake->writes().size(), 1u) << "no memory switch is read or written";
        EXPECT_EQ(fake->writes()[0], request);
        // The reply's '2' ends up in two places: LineWidthMax becomes 1, and the port part's value
        // store keeps the character itself, 0x32, which is read back below.
        EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), 1);
        DWORD kept = 0, returned = 0;
        EXPECT_EQ(io->IOCtl(iocore::IoGetNumber, kCustomValue3Name, sizeof kCustomValue3Name, &kept, sizeof kept,
                            &returned),
                  0);
        EXPECT_EQ(kept, 0x32u);
    }
}

TEST_F(Y8k5PreparationPartsTest, TheIdentityOfBothLeaves)
{
    struct Row {
        int line;
        bool mlt;
        LONG infoKind;
        std::map<LONG, LONG> numbers;
        std::string font;   // text 13, "" unreadable
        LONG result, ext;
        LONG bothSides, faceBits, faceValue;   // -9: untouched
        LONG codePage, multiByteFont, language;   // codePage 0 none chosen; -9: untouched
        const char* source;
    };
    const std::map<LONG, LONG> good{{1, 36}, {8, 0}, {6, 1}, {6001, 1}};
    // The model row fails because number 1 gives 37 where ModelId is 36. The plain leaf takes both
    // sides, bits and value from 6001: 1, 0x60 and 90 when set, 0, 0x20 and 0 when clear. The Mlt
    // leaf leaves these three alone and goes by the font name, so it succeeds without number 1 but
    // fails without text 13. GB2312 and GB18030 share code page 936 and differ in the multi-byte
    // font, 0 or 1.
    const Row rows[] = {
        {__LINE__, false, 0, good, "", OPOS_SUCCESS, 0, -9, -9, -9, 0, -9, -9, "0x10000 0: nothing asked"},
        {__LINE__, false, 2, good, "", OPOS_SUCCESS, 0, 1, 0x60, 90, 0, -9, -9, "6001 set: 0x60 / 90"},
        {__LINE__, false, 2, {{1, 36}, {8, 0}, {6, 0}, {6001, 0}}, "", OPOS_SUCCESS, 0, 0, 0x20, 0, 0, -9, -9,
         "6001 clear: 0x20 / 0; number 6 of 0"},
        {__LINE__, false, 2, good, "THAI 3 PASS ", OPOS_SUCCESS, 0, 1, 0x60, 90, 874, -9, -9,
         "the code page; the language number stays"},
        {__LINE__, false, 2, {{1, 37}, {8, 0}}, "", OPOS_E_ILLEGAL, 10003, -9, -9, -9, 0, -9, -9, "another model"},
        {__LINE__, true, 2, good, "CHINA GB2312", OPOS_SUCCESS, 0, -9, -9, -9, 936, 0, 0, "Mlt: GB2312"},
        {__LINE__, true, 2, good, "CHINA GB18030", OPOS_SUCCESS, 0, -9, -9, -9, 936, 1, 0, "Mlt: GB18030"},
        {__LINE__, true, 2, good, "TAIWAN BIG-5", OPOS_SUCCESS, 0, -9, -9, -9, 950, -9, 0, "Mlt: BIG-5"},
        {__LINE__, true, 2, good, "THAI 3 PASS", OPOS_SUCCESS, 0, -9, -9, -9, 874, -9, 0, "Mlt: Thai as everywhere"},
        {__LINE__, true, 2, good, "KANJI JAPANESE", OPOS_SUCCESS, 0, -9, -9, -9, 932, -9, 0, "Mlt: Japanese"},
        {__LINE__, true, 2, good, "", OPOS_E_ILLEGAL, 0, -9, -9, -9, 0, -9, -9, "Mlt: the font name's read is the result"},
        {__LINE__, true, 2, {{8, 0}}, "KANJI JAPANESE", OPOS_SUCCESS, 0, -9, -9, -9, 932, -9, 0,
         "Mlt: number 1 unreadable, the font name's read decides"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        recording.SetPropertyNumber(pid::InfoKind, row.infoKind, -1, 1);
        recording.SetPropertyNumber(pid::ModelId, 36, -1, 1);
        // The condition is the whole of row.mlt || !row.font.empty(). A plain row without a font
        // name gets 998, and there the unreadable text 13 does not spoil the result.
        recording.SetPropertyNumber(pid::CapCharacterSet, row.mlt || !row.font.empty() ? 11 : 998, -1, 1);
        const std::pair<LONG, LONG> watched[] = {{stid::CapSlpBothSidesPrint, 1},
                                                 {stid::Paper, 1},
                                                 {stid::ValidationPrintLen, 1},
                                                 {pid::SingleByteMultilingual, -1},
                                                 {pid::Gb18030, -1}};
        // Starts each watched property at -9, a value no row expects to be written, so that a
        // property the part left alone can be told from one it set to 0.
        for (auto [id, station] : watched) recording.SetPropertyNumber(id, -9, station, 1);
        recording.replaced = 0;
        info.reads = 0;
        info.numbers = row.numbers;
        info.texts = {{10, "TALVO"}};
        if (!row.font.empty()) info.texts[13] = row.font;
        std::unique_ptr<CPtrDevicePreparationParts> parts;
        if (row.mlt)
            parts = Make<CPtrY8k5MltDevicePreparationParts>();
        else
            parts = Make<CPtrY8k5DevicePreparationParts>();
        // Starts at a value no row expects, so the check of 0 shows that VerifyDevice sets the
        // extended result on success as well.
        LONG ext = -7;
        EXPECT_EQ(parts->VerifyDevice(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        // With InfoKind 0 the verification must not ask the printer at all. With 2 the count is 1
        // in each row, whether the identity is accepted or refused.
        EXPECT_EQ(info.reads, row.infoKind == 0 ? 0 : 1);
        EXPECT_EQ(recording.GetPropertyNumber(stid::CapSlpBothSidesPrint, 1, 1), row.bothSides);
        EXPECT_EQ(recording.GetPropertyNumber(stid::Paper, 1, 1), row.faceBits);
        EXPECT_EQ(recording.GetPropertyNumber(stid::ValidationPrintLen, 1, 1), row.faceValue);
        EXPECT_EQ(recording.replaced, row.codePage);
        EXPECT_EQ(recording.GetPropertyNumber(pid::Gb18030, -1, 1), row.multiByteFont);
        EXPECT_EQ(recording.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.language);
    }
}

// The information part on the double: GS I 0x21 answered as the printer answers it.
TEST_F(Y8k5PreparationPartsTest, PrinterId33KeptForAnotherLogicalDevice)
{
    recording.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    // The information part takes the address of a base-class pointer, which the unique_ptr can't
    // supply. It may go on reading through that address, so holder is declared first and outlives
    // the part.
    CPtrCommonRcmd* holder = familyRcmd.get();
    CPtrY8k5Info y8k5{&propertyPtr, &holder, io.get()};
    const std::string request("\x1B\x3D\x01\x1D\x49\x21", 6);
    struct Row {
        int line;
        std::string reply;   // empty: none
        LONG result, ext;
        std::string kept;    // what the value store holds afterwards
        const char* source;
    };
    // What is kept is the part between "=!" and the closing 0, three bytes such as 40 64 41. A
    // reply of four bytes still returns success but leaves the store as it was, so the result
    // alone doesn't tell a caller that a new value was kept.
    const Row rows[] = {
        {__LINE__, std::string("=!\x40\x64\x41", 5) + '\0', OPOS_SUCCESS, 0, "\x40\x64\x41", "the back head"},
        {__LINE__, std::string("=!\x40\x40\x40", 5) + '\0', OPOS_SUCCESS, 0, "\x40\x40\x40", "no back head"},
        {__LINE__, std::string("=!\x40", 3) + '\0', OPOS_SUCCESS, 0, "before", "four bytes: nothing kept"},
        {__LINE__, "", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, "before", "no reply"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The store is filled anew for each row, so "before" afterwards proves that the read did
        // not write, and a value from the previous row can't pass for this one's.
        std::string before = "before";
        DWORD returned = 0;
        ASSERT_EQ(io->IOCtl(iocore::IoSetBytes, kPrinterId33Name, sizeof kPrinterId33Name, before.data(),
                            static_cast<DWORD>(before.size()), &returned),
                  0);
        fake->clearWrites();
        // Without a script the double answers nothing, and the read has to end by its own time
        // limit with OPOS_EX_NO_REPLY.
        if (!row.reply.empty()) fake->script(request, row.reply);
        LONG ext = -1;
        auto [r, ms] = Drive([&] { return y8k5.ReadPrinterId33(&ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        std::string text;
        // Reads the value back through the port part's store and not from the information part,
        // which is the way open to another logical device. It succeeds in the failing rows too,
        // because the earlier value is still there.
        EXPECT_TRUE(ReadStoredPrinterId33(io.get(), text));
        EXPECT_EQ(text, row.kept);
    }
}

}   // namespace
}   // namespace posprinter::testing
