// The wide families' device-preparation parts on the device core's double with a manual clock: the
// paper-width read (the reply byte, where its record goes, a short reply), the width and paper-type
// writes and the printer's restart, the barcode width mode with the firmware threshold, and the
// identity check of the four classes.
#include "posprinter/models/wide/c13/CPtrC13DevicePreparationParts.h"
#include "posprinter/models/wide/c13/CPtrC13Parts.h"
#include "posprinter/models/wide/c13/CPtrC13Property.h"

#include "outside/IoCoreCommon/FakePrinter.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "posprinter/models/wide/common/WideIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"

#include <memory>
#include <string>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Copies by iterator pair, so the zero bytes inside the requests survive; going through a C string
// would cut kWidthRequest at its fifth byte.
std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

// Built with the count constructor, because std::string("\0") would be empty and the scripted
// replies would lose their closing zero.
const std::string kNul(1, '\0');
const std::string kSelect = "\x1B\x3D\x01";
const CStringEx kWidthRequest = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
const CStringEx kTypeRequest = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});
const CStringEx kSwitch8Request = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});

// Frames one customized value as the printer sends it: valueReply("3", "6") gives 7'3, the byte
// 0x1F, 6 and a closing zero. The separator is a literal of its own, since a digit written
// straight after \x1F would be read as part of the escape.
std::string valueReply(const char* number, const char* value) { return std::string("7'") + number + "\x1F" + value + kNul; }

enum class Kind { C13, C132, C132Mlt, C13KP };

class C13PreparationPartsTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        propertyPtr = &recording;
        io = OpenIO();
        // Gets the address of propertyPtr rather than of the store, so propertyPtr has to stay
        // valid as long as familyRcmd is in use.
        familyRcmd = std::make_unique<CPtrC13Rcmd>(&propertyPtr);
        recording.SetPropertyNumber(stid::Paper, 0x201, 0, 1);
        recording.SetPropertyNumber(pid::ModelId, 46, -1, 1);
        recording.SetPropertyNumber(8516, 1, 0, 1);
        // -5 marks a number as untouched: no row expects the code under test to write it, so
        // finding it afterwards shows that nothing was recorded.
        recording.SetPropertyNumber(stid::LineWidthMax, -5, 0, 1);
        // Default answers for the three requests. A test that needs another answer scripts the
        // same request again with its own reply.
        fake->script(core(kWidthRequest), valueReply("3", "6"), true);
        fake->script(core(kTypeRequest), valueReply("116", "1"), true);
        fake->script(core(kSwitch8Request), "7!00010000" + kNul, true);
    }
    // Builds a fresh part of the wanted class behind the base pointer, so calls go through the
    // base interface. The part gets plain pointers to objects the fixture keeps, and must not
    // outlive them. A new Kind needs its case here, otherwise parts is still null when SetParts is
    // called.
    std::unique_ptr<CPtrC13DevicePreparationParts> Make(Kind kind)
    {
        std::unique_ptr<CPtrC13DevicePreparationParts> parts;
        switch (kind) {
        case Kind::C13: parts = std::make_unique<CPtrC13DevicePreparationParts>(); break;
        case Kind::C132: parts = std::make_unique<CPtrC132DevicePreparationParts>(); break;
        case Kind::C132Mlt: parts = std::make_unique<CPtrC132MltDevicePreparationParts>(); break;
        case Kind::C13KP: parts = std::make_unique<CPtrC13KPDevicePreparationParts>(); break;
        }
        parts->SetParts(state.get(), nullptr, &recording, options.get(), familyRcmd.get(), &info, nullptr,
                        io.get(), nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    // The writes since the last clear that carry the bytes.
    size_t writesWith(const CStringEx& b)
    {
        // Counts writes, not occurrences: the bytes may sit anywhere in a write, for instance
        // behind a select prefix, and a write holding them twice still counts once.
        size_t n = 0;
        for (const std::string& w : fake->writes()) n += w.find(core(b)) != std::string::npos ? 1 : 0;
        return n;
    }

    RecordingProperty recording;
    TableInfo info;
    std::unique_ptr<CPtrC13Rcmd> familyRcmd;
    std::unique_ptr<TestIO> io;
};

TEST_F(C13PreparationPartsTest, PaperWidthReadAndItsRecord)
{
    struct Row {
        int line;
        Kind kind;
        const char* value;   // customized value 3 as the printer answers it, null: a short reply
        // In the C13 and C13KP rows the index is recorded with 1 or 3 here, but not with 2 or -1.
        // The C132 and C132Mlt rows record it even with -1.
        LONG invariable;
        LONG result, ext, index, record;   // record -5: untouched
    };
    // The index depends on the class as well as on the reply: "3" is index 1 for C13 and C13KP but
    // 0 for C132Mlt, and "2" is index 2 for C13 but 1 for C132. A short reply gives index -1 and
    // leaves the record alone.
    const Row rows[] = {
        {__LINE__, Kind::C13, "6", -1, 0, 0, 0, -5},
        {__LINE__, Kind::C13, "3", -1, 0, 0, 1, -5},
        {__LINE__, Kind::C13, "2", 1, 0, 0, 2, 2},
        {__LINE__, Kind::C13KP, "3", 3, 0, 0, 1, 1},
        {__LINE__, Kind::C13, "3", 2, 0, 0, 1, -5},
        {__LINE__, Kind::C132, "2", -1, 0, 0, 1, 1},
        {__LINE__, Kind::C132Mlt, "3", -1, 0, 0, 0, 0},
        {__LINE__, Kind::C13, nullptr, -1, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, -1, -5},
        {__LINE__, Kind::C132, nullptr, -1, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, -1, -5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // The short reply stops after the value's number, with neither separator nor value.
        fake->script(core(kWidthRequest), row.value ? valueReply("3", row.value) : std::string("7'3") + kNul);
        options->SetOption(setupoption::PaperInvariable, row.invariable, 0);
        // The store is shared by all rows, so the mark is set again; otherwise the 1 recorded by
        // the fourth row would still be there in the fifth, which expects -5.
        recording.SetPropertyNumber(stid::LineWidthMax, -5, 0, 1);
        fake->clearWrites();
        auto parts = Make(row.kind);
        // Start values that no row expects, so the call has to set both outputs, on failure too.
        LONG index = -7, ext = -7;
        auto [r, ms] = Drive([&] { return parts->ReadUserSetting(&index, &ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(index, row.index);
        EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.record);
        // Stops here when nothing was written, since front() on an empty list is undefined.
        ASSERT_FALSE(fake->writes().empty());
        EXPECT_EQ(fake->writes().front(), kSelect + core(kWidthRequest));
    }
}

TEST_F(C13PreparationPartsTest, TheSettingsStepWritesWhatDiffersAndWaitsForTheRestart)
{
    iocore::fake::setStateItem(5, -1, 1);   // the printer is back at once after a restart
    const CStringEx widthTo3 = bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, 0x03, 0x00});
    // Only the last byte varies, so one lambda covers the four types checked below.
    const auto typeTo = [](int t) { return bytes({0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, t}); };
    struct Row {
        int line;
        Kind kind;
        LONG paperIndex, invariable, paperType;   // options, -1 absent
        const char* printerType;                  // customized value 116
        size_t widthWrites;
        int typeWritten;   // -1 none
        bool changed;
    };
    // SetUp leaves the printer at width "6", index 0 for C13, so PaperIndex 1 costs one write of
    // value 3 unless PaperInvariable is 1. Without a PaperType option, "1" stays, "257" brings a
    // write of type 0 and "9999" is left alone. The type written need not equal the option: 5 ends
    // in type 3.
    const Row rows[] = {
        {__LINE__, Kind::C13, -1, -1, -1, "1", 0, -1, false},
        {__LINE__, Kind::C13, 1, -1, -1, "1", 1, -1, true},
        {__LINE__, Kind::C13, 1, 1, -1, "1", 0, -1, false},
        {__LINE__, Kind::C132, 1, -1, -1, "1", 0, -1, false},
        {__LINE__, Kind::C13, -1, -1, -1, "257", 0, 0, true},
        {__LINE__, Kind::C13KP, -1, -1, 1, "257", 0, -1, false},
        {__LINE__, Kind::C13, -1, -1, 2, "513", 0, 2, true},
        {__LINE__, Kind::C132, -1, -1, 5, "769", 0, 3, true},
        {__LINE__, Kind::C13, -1, -1, -1, "9999", 0, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // All three options are set in each row, with -1 for absent, so that nothing carries over
        // from the row before.
        options->SetOption(setupoption::PaperIndex, row.paperIndex, 0);
        options->SetOption(setupoption::PaperInvariable, row.invariable, 0);
        options->SetOption(setupoption::PaperType, row.paperType, 0);
        fake->script(core(kTypeRequest), valueReply("116", row.printerType), true);
        fake->clearWrites();
        auto parts = Make(row.kind);
        LONG ext = -7;
        auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); }, 100);
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(writesWith(widthTo3), row.widthWrites);
        // Checks each type for its exact count: the expected one once, the others not at all. With
        // typeWritten -1 no t matches, so all four must be zero.
        for (int t = 0; t < 4; ++t) EXPECT_EQ(writesWith(typeTo(t)), t == row.typeWritten ? 1u : 0u) << "type " << t;
        EXPECT_EQ(parts->SettingsChanged(), row.changed);
        // The test never asks for the mode itself; SetupDevice has to read memory switch 8 along
        // the way, using the reply scripted in SetUp.
        EXPECT_EQ(recording.GetPropertyNumber(wideid::BarcodeWidthMode, -1, 1), 1)
            << "switch 4 of memory switch 8 is on";
    }
}

TEST_F(C13PreparationPartsTest, APrinterThatDoesNotComeBackFailsTheWrite)
{
    // With no state item queued, nothing reports the printer as back after the restart.
    iocore::fake::clearStateItems();
    // The option asks for index 2 while the call below passes 0, so there is a difference to
    // write.
    options->SetOption(setupoption::PaperIndex, 2, 0);
    auto parts = Make(Kind::C13);
    LONG ext = -7, changed = -7;
    auto [r, ms] = Drive([&] { return parts->SetPaperIndex(0, &changed, &ext); }, 200);
    EXPECT_EQ(r, OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, OPOS_EX_NOT_READY);
    EXPECT_EQ(changed, 0);
    // The wait may not give up before ten seconds have passed on the manual clock.
    EXPECT_GE(ms, 10000u);
}

TEST_F(C13PreparationPartsTest, TheWidthModeFollowsTheSwitchAndTheFirmwareThreshold)
{
    struct Row {
        int line;
        const char* switches;
        LONG rom;
        bool multiByte;   // the multilingual C13 property class (threshold 3)
        LONG mode;
    };
    // The mode is 1 only when the fourth digit is 1 and the firmware reaches the class's
    // threshold: 6 passes and 5 fails for the plain class, 5 passes for the multilingual one, and
    // 9 does not help when the switch is off.
    const Row rows[] = {
        {__LINE__, "00010000", 6, false, 1}, {__LINE__, "00010000", 5, false, 0},
        {__LINE__, "00010000", 5, true, 1},  {__LINE__, "00000000", 9, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        fake->script(core(kSwitch8Request), std::string("7!") + row.switches + kNul, true);
        // Uses real property classes instead of the recording double, because the threshold comes
        // from the class of the store.
        std::unique_ptr<CPtrC13Property> store = row.multiByte ? std::make_unique<CPtrC13MltProperty>(nullptr)
                                                               : std::make_unique<CPtrC13Property>(nullptr);
        store->InitProperties(u"POSPrinter\\Printer1");
        store->SetPropertyNumber(8516, 1, 0, 1);
        store->SetPropertyNumber(pid::InfoKind, 0, -1, 1);
        // Not built with Make, which would connect the recording store instead of this one.
        auto parts = std::make_unique<CPtrC13DevicePreparationParts>();
        parts->SetParts(state.get(), nullptr, store.get(), options.get(), familyRcmd.get(), &info, nullptr, io.get(),
                        nullptr, nullptr);
        LONG ext = -7;
        auto [r, ms] = Drive([&] { return parts->ReadBarcodeWidthMode(&ext); });
        ASSERT_EQ(r, OPOS_SUCCESS);
        // Second half of the decision: the read above fetches the switch, this call weighs it
        // against the firmware number, so the read has to succeed first.
        parts->CheckBarcodeWidthMode(row.rom);
        EXPECT_EQ(store->GetPropertyNumber(wideid::BarcodeWidthMode, -1, 1), row.mode);
    }
    // Only two digits arrive, so the fourth, which decides the mode, is absent.
    fake->script(core(kSwitch8Request), "7!00" + kNul, true);
    auto parts = Make(Kind::C13);
    LONG ext = -7;
    auto [r, ms] = Drive([&] { return parts->ReadBarcodeWidthMode(&ext); });
    EXPECT_EQ(r, OPOS_E_ILLEGAL) << "a reply without switch 4 is no answer";
    EXPECT_EQ(ext, OPOS_EX_NO_REPLY);
}

TEST_F(C13PreparationPartsTest, IdentityOfTheFourClasses)
{
    struct Row {
        int line;
        Kind kind;
        const char* maker;
        const char* firmware;
        const char* font;   // null: unreadable
        LONG infoKind, capCharacterSet;
        LONG result, ext;
        LONG codePage, singleByteMode, gb18030, characterSet;   // -5 untouched (codePage 0)
    };
    // The maker "OTHER" is refused with infoKind 2 but accepted with 1. The font text picks the
    // code page: GB2312 and GB18030 give 936, BIG-5 950, THAI 874, while the KANJI row replaces
    // none and sets the single-byte mode to 1. C13KP leaves that mode untouched.
    const Row rows[] = {
        {__LINE__, Kind::C13, "TALVO", "1.0", "CHINA GB2312  ", 2, 11, 0, 0, 936, 0, -5, 1252},
        {__LINE__, Kind::C13, "OTHER", "1.0", nullptr, 2, 998, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0, -5, -5, -5},
        {__LINE__, Kind::C13, "OTHER", "1.0", nullptr, 1, 998, 0, 0, 0, -5, -5, 1252},
        {__LINE__, Kind::C13KP, "TALVO", "1.0", "TAIWAN BIG-5", 2, 11, 0, 0, 950, -5, -5, -5},
        {__LINE__, Kind::C132, "TALVO", "1.0", "THAI 3 PASS", 2, 11, 0, 0, 874, 0, -5, -5},
        {__LINE__, Kind::C132Mlt, "TALVO", "1.0-A", "KANJI JAPANESE", 2, 11, 0, 0, 0, 1, -5, 1252},
        {__LINE__, Kind::C132Mlt, "TALVO", "1.0", "CHINA GB18030", 2, 11, 0, 0, 936, 0, 1, 1252},
    };
    // The value that accepted C13 and C132Mlt rows must copy to number 8002; the C13KP and C132
    // rows leave that number at -5.
    options->SetOption(1039, 1252, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        // Assigning the whole map also drops the font text of the row before, so a null font
        // really leaves entry 13 out.
        info.texts = {{10, row.maker}, {9, row.firmware}};
        if (row.font) info.texts[13] = row.font;
        info.numbers = {{8, 0}, {1, 46}, {7, 6}};
        // Zero stands for no code page replaced; without the reset, the 936 of the first row would
        // show up in the second.
        recording.replaced = 0;
        recording.SetPropertyNumber(pid::InfoKind, row.infoKind, -1, 1);
        recording.SetPropertyNumber(8548, row.capCharacterSet, -1, 1);
        for (LONG id : {pid::SingleByteMultilingual, pid::Gb18030})
            recording.SetPropertyNumber(id, -5, -1, 1);
        recording.SetPropertyNumber(8002, -5, 0, 1);
        LONG ext = -7;
        EXPECT_EQ(Make(row.kind)->VerifyDevice(&ext), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(recording.replaced, row.codePage);
        EXPECT_EQ(recording.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByteMode);
        EXPECT_EQ(recording.GetPropertyNumber(pid::Gb18030, -1, 1), row.gb18030);
        EXPECT_EQ(recording.GetPropertyNumber(8002, 0, 0), row.characterSet);
    }
}

}   // namespace
}   // namespace posprinter::testing
