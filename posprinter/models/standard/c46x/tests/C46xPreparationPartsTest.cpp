// The C46x device-preparation parts on the device core's double: the paper-width read and where its
// record goes, the identity check of the seven classes (maker, font names, the firmware variant,
// the character set), the C464 paper type and the liner-free mode by the printer's information bits.
#include "posprinter/models/shared/CPtrC472Rcmd.h"
#include "posprinter/models/standard/c46x/CPtrC46xDevicePreparationParts.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/DevicePort.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "posprinter/models/shared/tests/PreparationDoubles.h"
#include "printerkit/station/StationIds.h"

#include <map>
#include <memory>
#include <string>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

// Copies by range rather than through a C string, so zero bytes inside a command survive on the
// way to the fake, whose scripts and logged writes use std::string.
std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

// Appending the literal "\0" would add nothing, because a C string ends at its first zero byte.
// The length given here makes it a real one-byte string to close the replies with.
const std::string kNul(1, '\0');
// Each request serves twice: as the key under which the fake finds its reply, and as the pattern
// to look for in the logged writes.
const CStringEx kPaperWidthRequest = bytes({0x1D, 0x49, 0x70});
const CStringEx kInfoBitsRequest = bytes({0x1D, 0x49, 0x6F});
const CStringEx kCustomValue116Request = bytes({0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74});

enum class Kind { C462, C463, C463Mlt, C463XMlt, C464, C464Mlt, C464Tackpad };

class C46xPartsTest : public OutputFixture {
protected:
    // The order matters: the base fixture is set up first, and the property pointer is then turned
    // to the recording double before the port and the builder are made, so that both work on the
    // properties the tests inspect.
    void SetUp() override
    {
        OutputFixture::SetUp();
        propertyPtr = &recording;
        io = OpenIO();
        // The C46x builder gives ids 79 to 82 the compact bytes.
        familyRcmd = std::make_unique<CPtrC472Rcmd>(&propertyPtr);
        // Bit 0x1 on station 0 is what makes the paper width readable; the width test clears it at
        // its end to show the case without it.
        recording.SetPropertyNumber(stid::Paper, 0x01, 0, 1);
        // The identity check compares this with number 1 of the info table, so the tests that
        // expect success put 32 there as well.
        recording.SetPropertyNumber(pid::ModelId, 32, -1, 1);
    }
    // Each call gives a new object of the class wanted, wired to the fixture's shared doubles.
    // State kept in the object therefore ends with the row, while state in the properties, options
    // and info table carries on and has to be reset by the test.
    std::unique_ptr<CPtrC462DevicePreparationParts> Make(Kind kind)
    {
        std::unique_ptr<CPtrC462DevicePreparationParts> parts;
        switch (kind) {
        case Kind::C462: parts = std::make_unique<CPtrC462DevicePreparationParts>(); break;
        case Kind::C463: parts = std::make_unique<CPtrC463DevicePreparationParts>(); break;
        case Kind::C463Mlt: parts = std::make_unique<CPtrC463MltDevicePreparationParts>(); break;
        case Kind::C463XMlt: parts = std::make_unique<CPtrC463XMltDevicePreparationParts>(); break;
        case Kind::C464: parts = std::make_unique<CPtrC464DevicePreparationParts>(); break;
        case Kind::C464Mlt: parts = std::make_unique<CPtrC464MltDevicePreparationParts>(); break;
        case Kind::C464Tackpad: parts = std::make_unique<CPtrC464TackpadDevicePreparationParts>(); break;
        }
        // The parts receive plain pointers to objects that the fixture goes on owning, so a parts
        // object must not outlive the fixture.
        parts->SetParts(state.get(), nullptr, &recording, options.get(), familyRcmd.get(), &info, nullptr,
                        io.get(), nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }

    // Declared ahead of the builder and the port, which are therefore destroyed first and do not
    // outlive the properties they were given.
    RecordingProperty recording;
    TableInfo info;
    std::unique_ptr<CPtrC472Rcmd> familyRcmd;
    std::unique_ptr<TestIO> io;
};

TEST_F(C46xPartsTest, PaperWidthReadAndItsRecord)
{
    struct Row {
        Kind kind;
        const char* reply;
        LONG invariable;   // OptionPaperInvariable, -1 absent
        // The digit of the reply becomes the setting, "_1" giving 1. Whether it is also stored in
        // the record is a separate question, and -5 is a value no reply here produces, so it shows
        // that nothing was written.
        LONG setting, record;   // record -5: untouched
        const char* source;
    };
    // Only bit 0x1 of the option counts: with 1 the record follows, with 2 the bit test fails and
    // it stays. The last two classes are run with the option absent and must store the width all
    // the same.
    const Row rows[] = {
        {Kind::C462, "_1", -1, 1, -5, "'1': narrow paper; the record stays without OptionPaperInvariable"},
        {Kind::C463, "_1", 1, 1, 1, "OptionPaperInvariable bit 0x1: the record follows"},
        {Kind::C464, "_0", 2, 0, -5, "another bit: the record stays"},
        {Kind::C464Mlt, "_1", -1, 1, 1, "the C464 multi-byte parts always store it"},
        {Kind::C464Tackpad, "_0", -1, 0, 0, "and the liner-free ones"},
    };
    fake->clearWrites();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        fake->script(core(kPaperWidthRequest), row.reply + kNul);
        options->SetOption(setupoption::PaperInvariable, row.invariable, 0);
        // Put back for each row, since an earlier row may have stored its width here.
        recording.SetPropertyNumber(stid::LineWidthMax, -5, 0, 1);
        auto parts = Make(row.kind);
        LONG setting = -7, ext = -7;
        auto [r, ms] = Drive([&] { return parts->ReadUserSetting(&setting, &ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        EXPECT_EQ(setting, row.setting);
        EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.record);
        // The question has to be the last thing written and to go out together with its ESC = 1
        // prefix as one write.
        EXPECT_EQ(fake->writes().back(), core(cat({bytes({0x1B, 0x3D, 0x01}), kPaperWidthRequest})));
    }
    recording.SetPropertyNumber(stid::Paper, 0, 0, 1);
    auto parts = Make(Kind::C462);
    LONG setting = -7, ext = -7;
    // Remembers how much was written so far; an equal count afterwards proves that the refused
    // read sent nothing.
    const size_t before = fake->writes().size();
    // Called without Drive, as no reply has to be waited for. The result is still success, with -1
    // as the setting for "not known".
    EXPECT_EQ(parts->ReadUserSetting(&setting, &ext), OPOS_SUCCESS);
    EXPECT_EQ(setting, -1) << "no station reads its width: nothing asked";
    EXPECT_EQ(fake->writes().size(), before);
}

TEST_F(C46xPartsTest, IdentityOfTheSevenClasses)
{
    struct Row {
        Kind kind;
        const char* maker;
        const char* firmware;   // text item 9
        const char* font;       // text item 13, nullptr unreadable
        LONG result, ext;
        // The fifth column pair needs care: kanji is compared with pid::FirmwareVersion, where
        // only the C462 rows expect 73, and codePage with the number the recording double notes in
        // replaced.
        LONG codePage, gb18030, singleByteMode, kanji, characterSet;   // -1 untouched (0 codePage)
        const char* source;
    };
    // The maker is checked before anything is stored. In the last row, firmware 1.02 and font
    // GB18030 would give mode 0 and code page 936, as in the row above it, but the foreign maker
    // leaves every value untouched.
    const Row rows[] = {
        {Kind::C462, "OTHER", "1.0", "CHINA GB18030", 0, 0, 932, -1, -1, 73, -1,
         "C462: no maker check, GB18030 unknown (932, a Japanese printer), no character set"},
        {Kind::C462, "TALVO", "1.0", "KANJI JAPANESE  ", 0, 0, 932, -1, -1, 73, -1, "trailing blanks"},
        {Kind::C463, "OTHER", "1.0", "CHINA GB2312", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0, -1, -1, -1, -1,
         "C463: the maker is compared"},
        {Kind::C463, "TALVO", "1.0", "CHINA GB18030", 0, 0, 932, -1, -1, -1, 1252,
         "C463: GB18030 unknown, 0x1000A stays, the default character set"},
        {Kind::C463Mlt, "TALVO", "1.0", "CHINA GB18030", 0, 0, 936, 1, 0, -1, 1252,
         "C463 multi-byte: GB18030 936 with its flag, single-byte mode off"},
        {Kind::C463XMlt, "TALVO", "1.0", "CHINA GB2312", 0, 0, 936, 0, -1, -1, 1252,
         "C463X multi-byte: GB2312 flag 0, the mode stays"},
        {Kind::C463XMlt, "TALVO", "1.0", "THAI 1 PASS", 0, 0, 932, -1, -1, -1, 1252,
         "the standard multi-byte parts do not know Thai one pass"},
        {Kind::C464, "OTHER", "1.0", nullptr, 0, 0, 0, -1, -1, -1, 1252,
         "C464: no maker check; an unreadable font name still succeeds"},
        {Kind::C464Tackpad, "TALVO", "1.0", "TAIWAN BIG-5", 0, 0, 950, -1, -1, -1, 1252, "Tackpad as C464"},
        {Kind::C464Mlt, "TALVO", "1.02-A", "KANJI JAPANESE", 0, 0, 0, -1, 1, -1, 1252,
         "C464 multi-byte, a firmware with -A: single-byte mode, no code page"},
        {Kind::C464Mlt, "TALVO", "1.02", "CHINA GB18030", 0, 0, 936, 1, 0, -1, 1252,
         "C464 multi-byte without -A: mode 0 and the font's code page"},
        {Kind::C464Mlt, "OTHER", "1.02", "CHINA GB18030", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0, -1, -1, -1,
         -1, "C464 multi-byte compares the maker"},
    };
    recording.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    recording.SetPropertyNumber(pid::CapCharacterSet, 11, -1, 1);
    // This is the default character set that the rows with 1252 in their last column expect to
    // find in property 8002.
    options->SetOption(1039, 1252, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        // The double is shared by all rows, so the noted code page and the properties below go
        // back to their "untouched" values before each check.
        recording.replaced = 0;
        for (LONG id : {pid::Gb18030, pid::SingleByteMultilingual, pid::FirmwareVersion})
            recording.SetPropertyNumber(id, -1, -1, 1);
        recording.SetPropertyNumber(8002, -1, 0, 0);
        info.numbers = {{8, 0}, {1, 32}};
        // The whole map is replaced, which also drops item 13 of the previous row. A row with a
        // null font thus really has no font name to read.
        info.texts = {{10, row.maker}, {9, row.firmware}};
        if (row.font) info.texts[13] = row.font;
        auto parts = Make(row.kind);
        LONG value = 5, ext = -7;
        EXPECT_EQ(parts->VerifyDevice(&value, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        // The value starts at 5 and must come back as -1 on success and failure alike.
        EXPECT_EQ(value, -1);
        EXPECT_EQ(recording.replaced, row.codePage);
        EXPECT_EQ(recording.GetPropertyNumber(pid::Gb18030, -1, 1), row.gb18030);
        EXPECT_EQ(recording.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByteMode);
        EXPECT_EQ(recording.GetPropertyNumber(pid::FirmwareVersion, -1, 1), row.kanji);
        EXPECT_EQ(recording.GetPropertyNumber(8002, 0, 0), row.characterSet);
    }
    // Another model id, or item 8 set: 10003 for every class.
    for (Kind kind : {Kind::C462, Kind::C464Tackpad}) {
        for (const auto& numbers : {std::map<LONG, LONG>{{8, 0}, {1, 33}}, std::map<LONG, LONG>{{8, 1}, {1, 32}}}) {
            // The texts are still those of the last row, with the maker OTHER. The C462 is shown
            // above to accept that maker, so its refusal here can only come from the numbers:
            // model 33 instead of 32, or item 8 set.
            info.numbers = numbers;
            LONG value = 0, ext = 0;
            EXPECT_EQ(Make(kind)->VerifyDevice(&value, &ext), OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, OPOS_EX_WRONG_PRINTER);
        }
    }
}

TEST_F(C46xPartsTest, PaperTypeAndLinerFreeByTheInformationBits)
{
    struct Row {
        Kind kind;
        // After the '_' each character carries four bits in its low half, lowest group first. 'L'
        // is 0x4C, so in third place its C stands for 0xC00, that is 0x400 and 0x800 together; 'D'
        // is 0x44 and gives 0x400 alone. The reply "_@@" has two characters where the others have
        // four.
        const char* infoReply;   // GS I 0x6F
        LONG option;             // OptionPaperType
        LONG result, ext;
        bool askedCustomValue;
        // These are read back from property 8553, the liner-free property and property 8525, in
        // that order. The C464 rows leave the last two alone, and the Tackpad rows leave the first
        // alone.
        LONG capRecColor, linerFree, nearEnd;   // -5 untouched
        const char* source;
    };
    const Row rows[] = {
        {Kind::C464, "_@@@@", 1, 0, 0, true, 3, -5, -5, "value 257 and option 1: two-colour values"},
        {Kind::C464, "_@@L@", 1, 0, 0, false, 1, -5, -5,
         "bits 0x400 and 0x800: no custom value traffic, single-colour values whatever the option"},
        {Kind::C464, "_@@", 1, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, false, -5, -5, -5,
         "a short information reply: 10007, reported 10003 by the settings step"},
        {Kind::C464Tackpad, "_@@L@", 1, 0, 0, false, -5, 1, 0, "liner-free paper: 0x80017 on, no near-end sensor"},
        {Kind::C464Tackpad, "_@@D@", 1, 0, 0, false, -5, 0, 1, "one of the bits only: not liner-free"},
    };
    fake->script(core(kPaperWidthRequest), "_0" + kNul, true);
    // The literal is split on purpose: a hex escape takes in all hex digits that follow, so
    // without the break the 257 would become part of \x1F.
    fake->script(core(kCustomValue116Request), "7'116\x1F" "257" + kNul, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        fake->script(core(kInfoBitsRequest), std::string(row.infoReply) + kNul);
        // Sets the paper-type bit and, by replacing the whole value, clears the width bit 0x1 that
        // SetUp had put there.
        recording.SetPropertyNumber(stid::Paper, 0x200, 0, 1);
        options->SetOption(setupoption::PaperType, row.option, 0);
        for (LONG id : {8553, stid::LinerFreePaper, 8525}) recording.SetPropertyNumber(id, -5, 0, 1);
        // Only the writes of this row may count when the custom value request is looked for below.
        fake->clearWrites();
        auto parts = Make(row.kind);
        LONG ext = -7;
        auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        bool asked = false;
        // The request is searched for inside each write rather than compared with it, because a
        // command may go out with a prefix in the same write, as the width question does.
        for (const std::string& w : fake->writes()) asked |= w.find(core(kCustomValue116Request)) != std::string::npos;
        EXPECT_EQ(asked, row.askedCustomValue);
        EXPECT_EQ(recording.GetPropertyNumber(8553, 0, 1), row.capRecColor);
        EXPECT_EQ(recording.GetPropertyNumber(stid::LinerFreePaper, 0, 1), row.linerFree);
        EXPECT_EQ(recording.GetPropertyNumber(8525, 0, 1), row.nearEnd);
        if (row.kind == Kind::C464Tackpad) {
            // A static_cast is not checked at run time and holds only as long as the Tackpad parts
            // derive from the C464 parts. The answer must be 0 in both Tackpad rows, even with
            // both information bits set.
            EXPECT_EQ(static_cast<CPtrC464DevicePreparationParts*>(parts.get())->TwoColourUnavailable(), 0);
        }
    }
}

TEST_F(C46xPartsTest, RecoveryKeepsTheSlipStateOnTheC463Generation)
{
    for (Kind kind : {Kind::C463, Kind::C463Mlt, Kind::C464}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // The slip state and the dummy size are set again for each class, because the recovery
        // before it has already changed them on the shared doubles.
        recording.SetPropertyNumber(stid::SlipSideToFeed, 5, 1, 1);
        io->SetDummySize(7);
        auto parts = Make(kind);
        LONG ext = -7;
        auto [r, ms] = Drive([&] { return parts->Recover(&ext); });
        EXPECT_EQ(r, OPOS_SUCCESS);
        EXPECT_EQ(ext, 0);
        // Clearing the dummy size is expected of all three classes; they differ only in the slip
        // state checked next, where the two C463 classes keep 5 and the C464 goes to 0.
        EXPECT_EQ(io->GetDummySize(), 0);
        EXPECT_EQ(recording.GetPropertyNumber(stid::SlipSideToFeed, 1, 1), kind == Kind::C464 ? 0 : 5)
            << "only the common recovery clears the slip state";
    }
}

}   // namespace
}   // namespace posprinter::testing
