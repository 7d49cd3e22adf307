// The C472 device-preparation parts on the device core's double: the paper-width request and its
// reply (exactly three bytes), the paper type applied from the option, and the identity check with
// the font-name tables of the single-byte and the multilingual classes.
#include "printerkit/devcore/DevicePort.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/C472SettingSteps.h"
#include "posprinter/models/shared/CPtrC472DevicePreparationParts.h"
#include "posprinter/models/shared/CPtrC472Rcmd.h"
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

std::string core(const CStringEx& s) { return std::string(s.begin(), s.end()); }

const CStringEx kSelect = bytes({0x1B, 0x3D, 0x01});
const CStringEx kPaperWidthRequest = bytes({0x1D, 0x49, 0x70});

class C472PreparationTest : public OutputFixture {
protected:
    void SetUp() override
    {
        OutputFixture::SetUp();
        propertyPtr = &recording;
        io = OpenIO();
        familyRcmd = std::make_unique<CPtrC472Rcmd>(&propertyPtr);
        recording.SetPropertyNumber(stid::Paper, 0x01, 0, 1);
        recording.SetPropertyNumber(pid::ModelId, 99, -1, 1);
    }
    template <class Parts> std::unique_ptr<Parts> Make()
    {
        auto parts = std::make_unique<Parts>();
        parts->SetParts(state.get(), nullptr, &recording, options.get(), familyRcmd.get(), &info, nullptr,
                        io.get(), nullptr, nullptr);
        parts->SetDeviceName(u"POSPrinter\\Printer1");
        return parts;
    }
    std::u16string StoredWidthText()
    {
        char16_t text[8] = {};
        DWORD returned = 0;
        io->IOCtl(CSoPort::IoGetText, kC472PaperWidthKey, sizeof kC472PaperWidthKey, text, sizeof text,
                  &returned);
        return std::u16string(text, returned / sizeof(char16_t));
    }

    RecordingProperty recording;
    TableInfo info;
    std::unique_ptr<CPtrC472Rcmd> familyRcmd;
    std::unique_ptr<TestIO> io;
};

TEST_F(C472PreparationTest, PaperWidthRequestAndItsReply)
{
    struct Row {
        std::string reply;   // "" no reply
        LONG result, ext, width;
        const char16_t* stored;
        const char* source;
    };
    const std::string nul(1, '\0');
    const Row rows[] = {
        /* 0*/ {"_1" + nul, OPOS_SUCCESS, 0, 1, u"1", "'1': 58 mm, paper record 1"},
        /* 1*/ {"_0" + nul, OPOS_SUCCESS, 0, 0, u"0", "'0': 80 mm, paper record 0"},
        /* 2*/
        {"_1x" + nul, OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 0, u"0", "a reply not of three bytes is unusable"},
        /* 3*/ {"", OPOS_E_ILLEGAL, OPOS_EX_NO_REPLY, 0, u"0", "no reply within 5000 ms"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        fake->clearWrites();
        if (!row.reply.empty()) fake->script(core(kPaperWidthRequest), row.reply);
        auto parts = Make<CPtrC472DevicePreparationParts>();
        LONG width = -7, ext = -7;
        auto [r, ms] = Drive([&] { return parts->ReadPaperWidth(&width, &ext); });
        EXPECT_EQ(r, row.result);
        EXPECT_EQ(ext, row.ext);
        ASSERT_FALSE(fake->writes().empty());
        EXPECT_EQ(fake->writes().back(), core(cat({kSelect, kPaperWidthRequest})));
        if (r == OPOS_SUCCESS) {
            EXPECT_EQ(width, row.width);
        }
        // A failed read leaves the paper record of the row before.
        EXPECT_EQ(recording.GetPropertyNumber(stid::LineWidthMax, 0, 1), row.width);
        EXPECT_EQ(StoredWidthText(), row.stored);
        if (row.reply.empty()) {
            EXPECT_GE(ms, DeviceSetup::kReplyWaitMs);
        }
    }

    // Without the paper-width setting nothing is asked.
    recording.SetPropertyNumber(stid::Paper, 0, 0, 1);
    fake->clearWrites();
    auto parts = Make<CPtrC472DevicePreparationParts>();
    LONG width = -7, ext = -7;
    EXPECT_EQ(parts->ReadPaperWidth(&width, &ext), OPOS_SUCCESS);
    EXPECT_EQ(width, -1);
    EXPECT_TRUE(fake->writes().empty());
}

TEST_F(C472PreparationTest, SettingsStepAppliesThePaperTypeOption)
{
    struct Row {
        LONG option;   // OptionPaperType, -1 absent
        LONG capRecColor, pageMax, bitmap, paperModeBit;
        const char* source;
    };
    const Row rows[] = {
        /* 0*/ {1, 3, 831, 1914, 0x02, "two-colour paper"},
        /* 1*/ {-1, 1, 1662, 1658, 0, "no option: single-colour"},
        /* 2*/ {0, 1, 1662, 1658, 0, "single-colour"},
    };
    const std::string nul(1, '\0');
    fake->script(core(kPaperWidthRequest), "_0" + nul, true);
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        if (row.option == -1)
            options->SetOption(setupoption::PaperType, -1, 0);
        else
            options->SetOption(setupoption::PaperType, row.option, 0);
        recording.SetPropertyNumber(stid::PaperMode, 0x05, 0, 1);
        for (bool multilingual : {false, true}) {
            std::unique_ptr<CPtrC472DevicePreparationParts> parts = multilingual
                ? std::unique_ptr<CPtrC472DevicePreparationParts>(Make<CPtrC532MltDevicePreparationParts>())
                : Make<CPtrC472DevicePreparationParts>();
            LONG ext = -7;
            auto [r, ms] = Drive([&] { return parts->SetupDevice(&ext); });
            EXPECT_EQ(r, OPOS_SUCCESS);
            if (multilingual) continue;   // the multilingual classes do not apply a paper type
            EXPECT_EQ(recording.GetPropertyNumber(8553, 0, 1), row.capRecColor);
            EXPECT_EQ(recording.GetPropertyNumber(8515, 0, 1), row.capRecColor == 3 ? 1 : 0);
            EXPECT_EQ(recording.GetPropertyNumber(stid::PageMax, 0, 1), row.pageMax);
            EXPECT_EQ(recording.GetPropertyNumber(stid::PageAreaY, 0, 1), row.pageMax);
            EXPECT_EQ(recording.GetPropertyNumber(stid::Bitmap, 0, 1), row.bitmap);
            EXPECT_EQ(recording.GetPropertyNumber(stid::RasterBandX, 0, 1), 2048);
            EXPECT_EQ(recording.GetPropertyNumber(stid::RasterBandY, 0, 1), 256);
            EXPECT_EQ(recording.GetPropertyNumber(stid::PaperMode, 0, 1), 0x05 | row.paperModeBit)
                << "the other bits of the paper mode stay";
            recording.SetPropertyNumber(8553, 0, 0, 1);
        }
        EXPECT_EQ(recording.GetPropertyNumber(8553, 0, 1), 0) << "the multilingual road left the values";
    }
}

TEST_F(C472PreparationTest, IdentityAndFontNames)
{
    enum Parts { Single, Multilingual, Multilingual42 };
    struct Row {
        Parts parts;
        LONG kind, bad, model, capCharacterSet;
        const char* maker;
        const char* name;   // text item 9
        const char* font;   // text item 13, nullptr unreadable
        LONG result, ext;
        LONG codePage, gb18030, singleByteMode, kanji;   // 0 / -1: untouched
        const char* source;
    };
    const Row rows[] = {
        /*  0*/ {Single, 0, 1, 12, 11, "TALVO", "", "CHINA GB2312", OPOS_SUCCESS, 0, 0, -1, -1, -1,
                 "device-information kind 0: nothing checked"},
        /*  1*/
        {Single, 2, 1, 99, 998, "TALVO", "", nullptr, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0, -1, -1, -1,
         "item 8 not 0"},
        /*  2*/
        {Single, 2, 0, 98, 998, "TALVO", "", nullptr, OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0, -1, -1, -1,
         "another model id"},
        /*  3*/
        {Single, 2, 0, 99, 998, "OTHER", "", nullptr, OPOS_SUCCESS, 0, 0, -1, -1, -1,
         "the single-byte parts do not compare the maker"},
        /*  4*/
        {Multilingual, 2, 0, 99, 11, "OTHER", "", "KANJI JAPANESE", OPOS_E_ILLEGAL, OPOS_EX_WRONG_PRINTER, 0,
         -1, -1, -1, "the multilingual parts do"},
        /*  5*/
        {Single, 2, 0, 99, 11, "TALVO", "", "CHINA GB2312", OPOS_SUCCESS, 0, 936, -1, -1, -1,
         "GB2312 by the single-byte parts: 936, 0x80012 untouched"},
        /*  6*/
        {Multilingual, 2, 0, 99, 11, "TALVO", "", "CHINA GB2312", OPOS_SUCCESS, 0, 936, 0, 0, -1,
         "GB2312 by the multilingual parts: 0x80012 0"},
        /*  7*/
        {Multilingual42, 2, 0, 99, 11, "TALVO", "", "CHINA GB18030  ", OPOS_SUCCESS, 0, 936, 1, 0, -1,
         "GB18030 with trailing blanks: 0x80012 1"},
        /*  8*/
        {Multilingual, 2, 0, 99, 11, "TALVO", "", "THAI 1 PASS", OPOS_SUCCESS, 0, 0, -1, 1, -1,
         "Thai one pass: the code page stays, single-byte mode on"},
        /*  9*/
        {Multilingual, 2, 0, 99, 11, "TALVO", "QV-C53IIM-A", "KANJI JAPANESE", OPOS_SUCCESS, 0, 0, -1, 1, -1,
         "a model name with -A: single-byte mode, no font read"},
        /* 10*/
        {Single, 2, 0, 99, 11, "TALVO", "", "KANJI JAPANESE", OPOS_SUCCESS, 0, 932, -1, -1, 73,
         "Japanese: 932 and 0x1000A 73"},
        /* 11*/
        {Single, 2, 0, 99, 11, "TALVO", "", "SOMETHING ELSE", OPOS_SUCCESS, 0, 932, -1, -1, 73,
         "any other font name: 932"},
        /* 12*/
        {Multilingual, 2, 0, 99, 11, "TALVO", "", "TAIWAN BIG-5", OPOS_SUCCESS, 0, 950, -1, 0, -1,
         "Big-5: 950"},
        /* 13*/
        {Single, 2, 0, 99, 11, "TALVO", "", nullptr, OPOS_E_ILLEGAL, 0, 0, -1, -1, -1,
         "an unreadable font name is the read's result, nothing chosen"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << row.source);
        recording.replaced = 0;
        recording.SetPropertyNumber(pid::InfoKind, row.kind, -1, 1);
        recording.SetPropertyNumber(pid::CapCharacterSet, row.capCharacterSet, -1, 1);
        recording.SetPropertyNumber(pid::Gb18030, -1, -1, 1);
        recording.SetPropertyNumber(pid::SingleByteMultilingual, -1, -1, 1);
        recording.SetPropertyNumber(pid::FirmwareVersion, -1, -1, 1);
        info.reads = 0;
        info.numbers = {{8, row.bad}, {1, row.model}};
        info.texts = {{10, row.maker}, {9, row.name}};
        if (row.font) info.texts[13] = row.font;
        std::unique_ptr<CPtrC472DevicePreparationParts> parts;
        if (row.parts == Single) parts = Make<CPtrC472DevicePreparationParts>();
        if (row.parts == Multilingual) parts = Make<CPtrC532MltDevicePreparationParts>();
        if (row.parts == Multilingual42) parts = Make<CPtrC532Mode42CMltDevicePreparationParts>();
        LONG modelIndex = 5, ext = -7;
        EXPECT_EQ(parts->VerifyDevice(&modelIndex, &ext), row.result);
        EXPECT_EQ(ext, row.ext);
        EXPECT_EQ(modelIndex, -1);
        EXPECT_EQ(info.reads, row.kind == 0 ? 0 : 1);
        EXPECT_EQ(recording.replaced, row.codePage);
        EXPECT_EQ(recording.GetPropertyNumber(pid::Gb18030, -1, 1), row.gb18030);
        EXPECT_EQ(recording.GetPropertyNumber(pid::SingleByteMultilingual, -1, 1), row.singleByteMode);
        EXPECT_EQ(recording.GetPropertyNumber(pid::FirmwareVersion, -1, 1), row.kanji);
    }
}

TEST_F(C472PreparationTest, MultilingualCharacterSetAfterTheCheck)
{
    recording.SetPropertyNumber(pid::InfoKind, 2, -1, 1);
    info.numbers = {{8, 0}, {1, 99}};
    info.texts = {{10, "TALVO"}, {9, "QV-C53IIM"}};
    auto parts = Make<CPtrC532MltDevicePreparationParts>();
    LONG modelIndex = 0, ext = 0;
    recording.SetPropertyNumber(pid::ReapplyCharacterSet, 1, -1, 1);
    EXPECT_EQ(parts->VerifyDevice(&modelIndex, &ext), OPOS_SUCCESS);
    EXPECT_EQ(recording.reapplied, 1) << "0x103FB: the stations' character set again";

    recording.SetPropertyNumber(pid::ReapplyCharacterSet, 0, -1, 1);
    options->SetOption(1039, 1252, 0);
    EXPECT_EQ(parts->VerifyDevice(&modelIndex, &ext), OPOS_SUCCESS);
    EXPECT_EQ(recording.reapplied, 1);
    EXPECT_EQ(recording.GetPropertyNumber(8002, 0, 0), 1252) << "OptionDefaultCharacterSet";
}

}   // namespace
}   // namespace posprinter::testing
