// The C467MultiFont control's options at open and its print data on device core B's double: with
// extended fonts on the receipt the default character set alone, without them the default line
// characters and line spacing alone; the multi-font output (the strike-through escapes out, the
// font priorities in front of the text).
#include "platform/opos/OposConstants.h"
#include "posprinter2/models/standard/c467multifont/CPtrC467MultiFontCtl.h"
#include "posprinter2/models/shared/tests/CompactControlFixture.h"
#include "printerkit/station/tests/ExFontValues.h"

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

class C467OptionsTest : public CompactControlFixture {
protected:
    // One extended font of code page 1252 registered for the receipt.
    void registerExtendedFont()
    {
        setDword(kDeviceKey, u"Custom", 1);
        printerkit::testing::registerExFonts(kDeviceKey, {1, u"12", u"24", u"20", u"30", u"1", u"1252", u"2"});
    }
};

TEST_F(C467OptionsTest, DefaultsByTheExtendedFonts)
{
    setDword(kDeviceKey, u"OptionDefaultRecLineChars", 42);
    setDword(kDeviceKey, u"OptionDefaultRecLineSpacing", 40);
    setDword(kDeviceKey, u"OptionDefaultCharacterSet", 437);
    for (const bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        if (extended) registerExtendedFont();
        auto& c = build<CPtrC467MultiFontCtl>();
        CPtrBaseProperty* p = c.GetProperty();
        const LONG chars = p->GetPropertyNumber(PIDXPtr_RecLineChars, 0, 0),
                   spacing = p->GetPropertyNumber(PIDXPtr_RecLineSpacing, 0, 0),
                   set = p->GetPropertyNumber(PIDXPtr_CharacterSet, -1, 0);
        c.ApplyDefaultOptions();
        EXPECT_EQ(p->GetPropertyNumber(PIDXPtr_CharacterSet, -1, 0), extended ? 437 : set);
        EXPECT_EQ(p->GetPropertyNumber(PIDXPtr_RecLineChars, 0, 0), extended ? chars : 42);
        EXPECT_EQ(p->GetPropertyNumber(PIDXPtr_RecLineSpacing, 0, 0), extended ? spacing : 40);
        dropControl();
    }
}

// The text prints without the strike-through escape, after the font priorities (FS ( C 3 0 0x3C).
TEST_F(C467OptionsTest, MultiFontOutput)
{
    auto& c = build<CPtrC467MultiFontCtl>();
    enable(c);
    LONG ext = -1;
    EXPECT_EQ(run([&] { return c.PrintNormal(PTR_S_RECEIPT, "A\x1B|1stCB\n", &ext); }), OPOS_SUCCESS) << ext;
    const std::string written = allWrites();
    const size_t priority = written.find(std::string("\x1C\x28\x43\x03\x00\x3C", 6));
    const size_t text = written.find("AB");
    EXPECT_NE(priority, std::string::npos);
    EXPECT_NE(text, std::string::npos);
    EXPECT_LT(priority, text);
    EXPECT_EQ(written.find("stC"), std::string::npos);
}

}   // namespace

}   // namespace posprinter2::testing
