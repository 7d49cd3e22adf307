// The inkjet text part over the kit's text fixture: under the OCR-B font the attribute escapes that
// switch on send nothing and change nothing, those that switch off send the common bytes; under the
// normal font every escape is the common one. The rotation part bound to the slip side it
// started on.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Rotate.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Setting.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Text.h"
#include "posprinter/models/inkjet/g9444/G9444Ids.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

class G9444TextTest : public TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        m_inkjet = std::make_unique<CPtrG9444Text>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
    }
    std::unique_ptr<CPtrG9444Text> m_inkjet;
};

TEST_F(G9444TextTest, AttributesUnderOcrBAndTheNormalFont)
{
    using Call = std::function<LONG(CPtrText&, CStringEx&, PTR_DATA_INFO&, PtrTextAttributes&)>;
    struct Row {
        int line;
        const char* source;
        Call call;
        bool switchesOn;
    };
    const Row rows[] = {
        {__LINE__, "bold on", [](CPtrText& t, CStringEx& o, PTR_DATA_INFO& i, PtrTextAttributes& a) { return t.SetBold(o, i, a, 1); }, true},
        {__LINE__, "bold off", [](CPtrText& t, CStringEx& o, PTR_DATA_INFO& i, PtrTextAttributes& a) { return t.SetBold(o, i, a, 0); }, false},
        {__LINE__, "reverse on", [](CPtrText& t, CStringEx& o, PTR_DATA_INFO& i, PtrTextAttributes& a) { return t.SetReverseVideo(o, i, a, 1); }, true},
        {__LINE__, "reverse off", [](CPtrText& t, CStringEx& o, PTR_DATA_INFO& i, PtrTextAttributes& a) { return t.SetReverseVideo(o, i, a, 0); }, false},
        {__LINE__, "underline 2", [](CPtrText& t, CStringEx& o, PTR_DATA_INFO& i, PtrTextAttributes& a) { return t.SetUnderline(o, i, a, 2); }, true},
        {__LINE__, "underline -1 (1)", [](CPtrText& t, CStringEx& o, PTR_DATA_INFO& i, PtrTextAttributes& a) { return t.SetUnderline(o, i, a, -1); }, true},
        {__LINE__, "underline off", [](CPtrText& t, CStringEx& o, PTR_DATA_INFO& i, PtrTextAttributes& a) { return t.SetUnderline(o, i, a, 0); }, false},
        {__LINE__, "size 1 by 1", [](CPtrText& t, CStringEx& o, PTR_DATA_INFO& i, PtrTextAttributes& a) { return t.SetCharacterScale(o, i, a, 1, 1); }, false},
    };
    for (const Row& row : rows) {
        for (LONG ocrB : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source << ", OCR-B " << ocrB);
            value(g9444id::TypefaceState, ocrB, 0);
            PTR_DATA_INFO info = job();
            PtrTextAttributes start;
            start.Bold = 1;
            start.Reverse = 1;
            start.Underline = 1;
            PtrTextAttributes commonAttr = start, inkjetAttr = start;
            CStringEx commonOut, inkjetOut;
            const LONG commonRc = row.call(*m_text, commonOut, info, commonAttr);
            const LONG inkjetRc = row.call(*m_inkjet, inkjetOut, info, inkjetAttr);
            EXPECT_EQ(inkjetRc, commonRc);
            if (ocrB == 1 && row.switchesOn) {
                EXPECT_EQ(inkjetOut, CStringEx()) << show(inkjetOut);
                EXPECT_EQ(inkjetAttr, start) << "the attributes stay";
            } else {
                ASSERT_FALSE(commonOut.empty());
                EXPECT_EQ(inkjetOut, commonOut) << show(inkjetOut);
                EXPECT_EQ(inkjetAttr, commonAttr);
            }
        }
    }
}

// The normal escape: every attribute off as the common part sends it; under OCR-B without the font
// command (the printer stays in the OCR-B font the station reads).
TEST_F(G9444TextTest, TheNormalEscapeKeepsOcrB)
{
    const auto hasFontCommand = [](const CStringEx& out) {
        for (size_t i = 0; i + 1 < out.size(); ++i)
            if (out[i] == 0x1B && (out[i + 1] == 0x21 || out[i + 1] == 0x4D)) return true;
        return false;
    };
    for (LONG ocrB : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "OCR-B " << ocrB);
        value(g9444id::TypefaceState, ocrB, 0);
        PTR_DATA_INFO info = job();
        PtrTextAttributes start;
        start.Bold = 1;
        start.Reverse = 1;
        start.Underline = 1;
        start.Width = start.Height = 2;
        PtrTextAttributes commonAttr = start, inkjetAttr = start;
        CStringEx commonOut, inkjetOut;
        EXPECT_EQ(m_text->SetNormal(commonOut, info, commonAttr), 0);
        EXPECT_EQ(m_inkjet->SetNormal(inkjetOut, info, inkjetAttr), 0);
        EXPECT_EQ(inkjetAttr, commonAttr) << "every attribute off";
        EXPECT_EQ(commonAttr.Bold + commonAttr.Reverse + commonAttr.Underline, 0);
        ASSERT_TRUE(hasFontCommand(commonOut)) << show(commonOut);
        if (ocrB == 0) {
            EXPECT_EQ(inkjetOut, commonOut) << show(inkjetOut);
        } else {
            EXPECT_FALSE(hasFontCommand(inkjetOut)) << show(inkjetOut);
            EXPECT_FALSE(inkjetOut.empty()) << "the attributes' off bytes";
        }
    }
}

// The typeface escape by the station's font (0x80015): OCR-B by the font command of mode 2 after
// the line is ended, the normal font again with the recorded attributes; the same font nothing; the
// bounds.
TEST_F(G9444TextTest, TheTypefaceEscape)
{
    const auto cat = [](std::initializer_list<CStringEx> parts) {
        CStringEx all;
        for (const CStringEx& p : parts) all.Append(p);
        return all;
    };
    struct Row {
        int line;
        LONG font, control, number, result;
        CStringEx bytes;
        LONG controlAfter;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 0, 0, 1, 0, cat({c(27, 0, 1), c(35, 0, 2)}), 0x02, "OCR-B: the line ended first"},
        {__LINE__, 0, 0x02, 1, 0, c(35, 0, 2), 0x02, "OCR-B on an ended line"},
        {__LINE__, 0, 0x20, 1, 0, c(35, 0, 2), 0x04, "OCR-B with a line part pending: at the line start"},
        {__LINE__, 1, 0x02, 1, 0, CStringEx(), 0x02, "the same font"},
        {__LINE__, 1, 0x02, -3, 0,
         cat({c(35, 0, 0), c(34, 0, 0, 1, 0, 1, 1), c(36, 0, 0, 1, 0, 1, 1), c(37, 0, 0, 1, 0, 1, 1), c(38, 0, 0)}),
         0x02, "below 0: the normal font, bold again"},
        {__LINE__, 0, 0x02, 2, plat::opos::OPOS_E_ILLEGAL, CStringEx(), 0x02, "above 1"},
    };
    text(1008006, u"OCR-B", -1);
    value(stid::FontIndex, 0, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        value(g9444id::TypefaceState, row.font, 0);
        PTR_DATA_INFO info = job();
        info.Control = row.control;
        PtrTextAttributes attr;
        attr.Bold = 1;
        CStringEx out;
        EXPECT_EQ(m_inkjet->SelectTypeface(out, info, attr, row.number), row.result);
        EXPECT_EQ(out, row.bytes) << show(out);
        EXPECT_EQ(info.Control, row.controlAfter);
    }
    text(1008006, u"", -1);
    CStringEx out;
    PTR_DATA_INFO info = job();
    PtrTextAttributes attr;
    EXPECT_EQ(m_inkjet->SelectTypeface(out, info, attr, 1), plat::opos::OPOS_E_FAILURE) << "no typeface list";
}

TEST_F(G9444TextTest, ASizeUnderOcrBIsKeptWithoutBytes)
{
    value(g9444id::TypefaceState, 1, 0);
    PTR_DATA_INFO info = job();
    PtrTextAttributes attr;
    CStringEx out;
    EXPECT_EQ(m_inkjet->SetCharacterScale(out, info, attr, 2, 2), 0);
    EXPECT_EQ(out, CStringEx());
    EXPECT_EQ(attr.Width, 2);
    EXPECT_EQ(attr.Height, 2);
    value(8506, 0, 0);
    EXPECT_EQ(m_inkjet->SetBold(out, info, attr, 1), plat::opos::OPOS_E_FAILURE) << "no bold capability";
}

TEST_F(G9444TextTest, ARotationKeepsTheSlipSideItStartedOn)
{
    constexpr LONG kSlip = 1;
    CPtrText* text = m_text.get();
    CPtrG9444Rotate inkjet(kSlip, &m_storePtr, &m_rcmdPtr, &text);
    CPtrRotate common(kSlip, &m_storePtr, &m_rcmdPtr, &text);
    EXPECT_NE(dynamic_cast<CPtrG9444Setting*>(inkjet.GetSetting()), nullptr) << "the family's setting part";
    const CStringEx data = b("Slip line\n");
    for (CPtrRotate* r : {static_cast<CPtrRotate*>(&inkjet), &common}) r->SetRotation(257);
    value(stid::SlpPrintSide, 2, kSlip);
    const LONG first = common.AddPrintData(data);
    EXPECT_EQ(inkjet.AddPrintData(data), first) << "the first data records the side";
    EXPECT_EQ(inkjet.StartSide(), 2);
    value(stid::SlpPrintSide, 1, kSlip);
    EXPECT_EQ(inkjet.AddPrintData(data), plat::opos::OPOS_E_ILLEGAL) << "the side changed between two calls";
    CStringEx out = b("x");
    EXPECT_EQ(inkjet.Flush(out), plat::opos::OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
    value(stid::SlpPrintSide, 2, kSlip);
    EXPECT_EQ(inkjet.AddPrintData(data), common.AddPrintData(data)) << "back on its side";
    CStringEx expected;
    const LONG flushed = common.Flush(expected);
    EXPECT_EQ(inkjet.Flush(out), flushed);
    // A new rotation starts on the side of its first data.
    inkjet.SetRotation(258);
    value(stid::SlpPrintSide, 0, kSlip);
    inkjet.AddPrintData(data);
    EXPECT_EQ(inkjet.StartSide(), 1) << "side 0 reads as 1";
}

}   // namespace
}   // namespace posprinter::testing
