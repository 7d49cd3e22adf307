// This service's escapes that feed, cut, and put registered bitmaps into the print data, on the
// kit's text fixture with a builder that names every command by its id ("[28 1]").
#include "posprinter2/output/CPtrServiceText.h"

#include "printerkit/bitmap/CPtrBaseBmp.h"
#include "printerkit/factories/CPtrRegisteredBmpList.h"
#include "printerkit/text/tests/TextFixture.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace stid = printerkit::stid;

namespace posprinter2 {

namespace {

using namespace plat::opos;

// A registered bitmap that builds fixed bytes: its printing method, size and speed are the test's.
class FixedBitmap : public printerkit::CPtrBaseBmp {
public:
    FixedBitmap(LONG method, std::string bytes, LONG result = 0)
        : m_method(method), m_bytes(std::move(bytes)), m_result(result)
    {}
    void Clear() override {}
    LONG PrintBitmap(const std::string&, LONG, LONG, LONG&, LONG) override { return 0; }
    LONG PrintMemoryBitmap(const std::string&, LONG, LONG, LONG, LONG&, LONG) override { return 0; }
    LONG GetDefineData(CStringEx&) override { return 0; }
    LONG MakePrintData(CStringEx& out, LONG alignmentAfter, LONG rotation, LONG pageMode) override
    {
        m_asked = {alignmentAfter, rotation, pageMode};
        if (m_result != 0) return m_result;
        out = CStringEx(m_bytes.data(), static_cast<int>(m_bytes.size()));
        return 0;
    }
    LONG GetPrintMethod() override { return m_method; }
    LONG GetPrintWidth() override { return 96; }
    LONG GetPrintHeight() override { return 48; }
    LONG GetPrintSpeed() override { return 0; }
    void SetPrintSpeed(LONG) override {}
    LONG GetRowSize() override { return 24; }
    LONG PrintToneBitmap(const std::string&, LONG, LONG, LONG&, LONG, LONG) override { return 0; }
    void SetBitmapNumber(LONG) override {}
    LONG GetBitmapNumber() override { return 0; }

    std::array<LONG, 3> m_asked{};

private:
    LONG m_method;
    std::string m_bytes;
    LONG m_result;
};

constexpr LONG kColumn = printerkit::kBmpMethodColumn, kSentGraphics = printerkit::kBmpMethodGraphics;
constexpr LONG kStoredGraphics = printerkit::kBmpMethodGraphics | printerkit::kBmpMethodDownload;

// What the escape asked of its barcode builder.
struct BuilderCalls {
    std::vector<LONG> created;   // symbologies CreateBarcode was given
    LONG prepared = 0, rotation = 0, pageMode = -1;
    std::string data;
};

// A builder that answers "<BAR>" and a width of 300 dots, or the result a row sets.
class RecordingBarcode : public printerkit::CPtrEscapeBarcode {
public:
    RecordingBarcode(BuilderCalls& calls, LONG checkResult) : m_calls(calls), m_check(checkResult) {}
    LONG CheckData(LONG, LONG symbology, CStringEx& data, LONG*) override
    {
        m_calls.prepared = symbology;
        m_calls.data.assign(data.begin(), data.end());
        return m_check;
    }
    LONG Build(LONG, const printerkit::PTR_BARCODE_ESCAPE_INFO&, LONG& width, LONG rotation, CStringEx& out,
               LONG pageMode) override
    {
        m_calls.rotation = rotation;
        m_calls.pageMode = pageMode;
        width = 300;
        out = CStringEx("<BAR>", 5);
        return 0;
    }

private:
    BuilderCalls& m_calls;
    LONG m_check;
};

// This service's text part with the recording builder in place of the real ones; symbology 999
// has none.
class RecordingText : public CPtrServiceText {
public:
    using CPtrServiceText::CPtrServiceText;
    std::unique_ptr<printerkit::CPtrEscapeBarcode> CreateBarcode(LONG, LONG symbology) override
    {
        calls.created.push_back(symbology);
        if (symbology == 999) return nullptr;
        return std::make_unique<RecordingBarcode>(calls, checkResult);
    }
    BuilderCalls calls;
    LONG checkResult = 0;
};

class PrintDataEscapes : public printerkit::testing::TextTest {
protected:
    void SetUp() override
    {
        TextTest::SetUp();
        m_rcmd = std::make_unique<printerkit::testing::NamingRcmd>(&m_storePtr);
        m_rcmdPtr = m_rcmd.get();
        auto text = std::make_unique<RecordingText>(&m_storePtr, &m_rcmdPtr, &m_bitmaps, nullptr);
        m_recording = text.get();
        m_text = std::move(text);
        value(8517, 1);         // CapRecBitmap
        value(stid::Bitmap, 0x07);        // line, raster and column images
        value(stid::ReverseFeedMax, 1);   // reverse feed
        m_bitmaps.StoreBitmap(0, 5, new FixedBitmap(kColumn, "<BMP>"));
        m_bitmaps.StoreBitmap(0, 6, new FixedBitmap(kStoredGraphics, "<NV>"));
        m_bitmaps.StoreBitmap(0, 9, new FixedBitmap(kColumn, "<BIG>", OPOS_E_EXTENDED));
    }
    std::string out(const std::string& data, LONG station = 0)
    {
        PTR_DATA_INFO info = job(station);
        const CStringEx bytes = m_text->MakePrintData(b(data), info);
        m_last = info;
        std::string s(bytes.begin(), bytes.end());
        // The job's closing reset is the same in every row.
        const std::string end =
            "[36 " + std::to_string(m_storePtr->GetPropertyNumber(stid::FontIndex, 0, 1)) + "][26 0]";
        if (s.ends_with(end)) s.erase(s.size() - end.size());
        return s;
    }
    LONG validate(const std::string& data, LONG station = 0)
    {
        return m_text->ValidatePrintData(station, b(data), 0);
    }
    // ESC|#R with its parameter text.
    static std::string escape(const std::string& parameters)
    {
        return "\x1b|" + std::to_string(parameters.size()) + "R" + parameters;
    }
    printerkit::CPtrRegisteredBmpList m_bitmaps;
    RecordingText* m_recording = nullptr;
    PTR_DATA_INFO m_last;
};

TEST_F(PrintDataEscapes, FeedsCutsAndBitmapsInTheData)
{
    value(stid::Cutter, 0x32);   // cut kinds without 70 percent
    value(8516, 1);         // CapRecBarCode
    struct Row {
        const char* data;
        LONG station;
        std::string bytes;
        LONG validation;
    };
    const Row rows[] = {
        /*  0 */ {"\x1b|P", 0, "[76 100]", OPOS_E_ILLEGAL},   // no number: a full cut, reported
        /*  1 */ {"\x1b|0P", 0, "[76 0]", 0},
        /*  2 */ {"\x1b|70P", 0, "[76 70]", OPOS_E_ILLEGAL},   // the cut kinds lack 0x40: sent, reported
        /*  3 */ {"\x1b|fP", 0, "[31 0 1][114 100]", 0},       // the feed to the cutter, then its cut
        /*  4 */ {"\x1b|90fP", 0, "[31 0 1][114 90]", 0},
        /*  5 */ {"\x1b|3lF", 0, "[28 3]", 0},
        /*  6 */ {"\x1b|12000lF", 0, "[28 9999]", OPOS_E_ILLEGAL},
        /*  7 */ {"\x1b|2rF", 0, "[32 2]", 0},
        /*  8 */ {"\x1b|0rF", 0, "", 0},
        /*  9 */ {"\x1b|21B", 0, "", OPOS_E_FAILURE},   // beyond the twenty numbers
        /* 10 */ {"\x1b|7B", 0, "", 0},                 // nothing registered under 7
        /* 11 */ {"\x1b|5B", 1, "", OPOS_E_FAILURE},    // not the receipt
        /* 12 */ {"\x1b|6B", 0, "", OPOS_E_FAILURE},    // a method the receipt lacks
        /* 13 */ {"\x1b|9B", 0, "", OPOS_E_FAILURE},    // its bytes cannot be built
        // A bitmap first in a call gets no line feed in front; after text it ends the line first.
        /* 14 */ {"\x1b|5B", 0, "<BMP>", 0},
        /* 15 */ {"AB\x1b|5B", 0, "AB[28 1]<BMP>", 0},
        /* 16 */ {"AB\n\x1b|5B", 0, "AB[29]<BMP>", 0},
        // ESC|200R with fewer bytes than it names takes the rest as its parameters, reported.
        /* 17 */ {"\x1b|200Rs104h50w200a-2t-13d4901234567894e", 0, "<BAR>", OPOS_E_ILLEGAL},
        /* 18 */ {"\x1b|200Rs104h50", 0, "", OPOS_E_ILLEGAL},
        /* 19 */ {"\x1b|3Rsde", 1, "", OPOS_E_FAILURE},   // a barcode for another station
        /* 20 */ {"\x1b|sL", 0, "", OPOS_E_FAILURE},      // no stamp on this receipt
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << printerkit::testing::show(b(r.data)));
        EXPECT_EQ(out(r.data, r.station), r.bytes);
        EXPECT_EQ(validate(r.data, r.station), r.validation);
    }
}

TEST_F(PrintDataEscapes, TheStampOnAReceiptWithOne)
{
    value(8530, 1);   // CapRecStamp
    EXPECT_EQ(out("\x1b|sL"), "[75]");
    EXPECT_EQ(m_text->GetStatistics().Stamps, 1);
    EXPECT_EQ(out("\x1b|sL", 1), "") << "the receipt's stamp only";
}

TEST_F(PrintDataEscapes, ABitmapsFlagsWidthAndStatistics)
{
    text(1008009, u"R90,180");   // the receipt's bitmap rotations: no left turn
    auto* bitmap = static_cast<FixedBitmap*>(m_bitmaps.GetBitmap(0, 5));
    out("\x1b|cA");
    const printerkit::PTR_STATS_INFO before = m_text->GetStatistics();
    EXPECT_TRUE(out("\x1b|cA\x1b|5B").starts_with("[30][25 -2]<BMP>"));
    EXPECT_EQ(bitmap->m_asked, (std::array<LONG, 3>{-2, 1, 0})) << "the last justification, no page";
    EXPECT_EQ(m_last.Reserved, 96) << "ImageWidth";
    EXPECT_EQ(m_last.DummySize, 24) << "a column image raises the column height to its first row";
    EXPECT_TRUE(m_last.Control & printerkit::txf::ColumnImage);
    const printerkit::PTR_STATS_INFO stats = m_text->GetStatistics();
    EXPECT_EQ(stats.Characters - before.Characters, 96 * 48 / (12 * 24));
    EXPECT_EQ(stats.Lines - before.Lines, 48 / 24);
    EXPECT_EQ(stats.LineFeeds - before.LineFeeds, 48 / 24);

    // A graphics image sent with the data is a raster image: no column height.
    value(stid::Bitmap, kSentGraphics | kColumn);
    m_bitmaps.StoreBitmap(0, 8, new FixedBitmap(kSentGraphics, "<GR>"));
    EXPECT_EQ(out("\x1b|8B"), "<GR>");
    EXPECT_EQ(m_last.Control & (printerkit::txf::RasterImage | printerkit::txf::ColumnImage),
              printerkit::txf::RasterImage);
    EXPECT_EQ(m_last.DummySize, 0);

    // Turned: the rotation must be in the receipt's bitmap rotation list.
    for (const auto& [rotation, want] : {std::pair{257, 0L}, {258, OPOS_E_ILLEGAL}, {259, 0L}}) {
        SCOPED_TRACE(rotation);
        PTR_DATA_INFO info = job();
        info.Rotation = rotation;
        LONG speed = 0;
        CStringEx bytes;
        EXPECT_EQ(m_text->PrintRegisteredBitmap(bytes, info, 5, speed), want);
    }
}

TEST_F(PrintDataEscapes, SidewaysLinesAndPageMode)
{
    // A sideways line (one-line mode): no line feeds, and a reverse feed does nothing.
    PTR_DATA_INFO info = job();
    info.Control |= printerkit::txf::OneLine;
    printerkit::PtrTextAttributes attr;
    LONG aux = 0;
    CStringEx bytes;
    EXPECT_EQ(m_text->DispatchControl(printerkit::ctl::FeedLines, 3, bytes, info, attr, aux, {}, 0),
              OPOS_E_FAILURE);
    EXPECT_EQ(m_text->DispatchControl(printerkit::ctl::FeedReverse, 3, bytes, info, attr, aux, {}, 0), 0);
    EXPECT_TRUE(bytes.empty());

    // A page takes no cut: the feed and cut is dropped with 106.
    PTR_DATA_INFO page = job();
    EXPECT_EQ(m_text->DispatchControl(printerkit::ctl::FeedCut, -1, bytes, page, attr, aux, {}, 1),
              OPOS_E_ILLEGAL);
    EXPECT_TRUE(bytes.empty());

    // A bitmap on the page: the page's descriptor, its direction and its position.
    value(8046, 0x1);
    value(8048, 3);
    value(8047, 40);
    text(1008009, u"180");
    page.Control = 0x20;
    EXPECT_EQ(m_text->DispatchControl(printerkit::ctl::Bitmap, 5, bytes, page, attr, aux, {}, 1), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "<BMP>");
    EXPECT_EQ(static_cast<FixedBitmap*>(m_bitmaps.GetBitmap(0, 5))->m_asked, (std::array<LONG, 3>{40, 3, 1}));
    EXPECT_EQ(page.Control & 0x26, 0x06);
    value(8048, 2);   // the left turn is not in the list
    EXPECT_EQ(m_text->DispatchControl(printerkit::ctl::Bitmap, 5, bytes, page, attr, aux, {}, 1),
              OPOS_E_ILLEGAL);
    value(8046, 0);
    EXPECT_EQ(m_text->DispatchControl(printerkit::ctl::Bitmap, 5, bytes, page, attr, aux, {}, 1),
              OPOS_E_FAILURE);
}

TEST_F(PrintDataEscapes, BarcodesInTheData)
{
    value(8516, 1);   // CapRecBarCode
    const std::string qr = escape("s204h200w200a-2t-11dHELLO 123e");
    // First in the call: no line feed in front; after text: the line is ended first.
    EXPECT_EQ(out(qr), "<BAR>");
    EXPECT_EQ(m_recording->calls.created, (std::vector<LONG>{505})) << "204 is handed on as 505";
    EXPECT_EQ(m_recording->calls.prepared, 505);
    EXPECT_EQ(m_recording->calls.data, "HELLO 123");
    EXPECT_EQ(m_recording->calls.pageMode, 0);
    EXPECT_EQ(m_last.Reserved, 300) << "ImageWidth is the builder's width";
    EXPECT_EQ(out("AB" + qr), "AB[28 1]<BAR>");
    EXPECT_EQ(out("AB\n" + qr), "AB[29]<BAR>");

    struct Row {
        const char* what;
        std::string data;
        LONG checkResult;
        LONG validation;
    };
    const Row rows[] = {
        /*  0 */ {"no builder for the symbology", escape("s999h50w200a-2t-11dABCe"), 0, OPOS_E_ILLEGAL},
        /*  1 */
        {"the builder refuses the data", escape("s104h50w200a-2t-13d12e"), OPOS_E_ILLEGAL, OPOS_E_ILLEGAL},
        /*  2 */ {"a field that is no number", escape("s104hxw200a-2t-13d12e"), 0, OPOS_E_ILLEGAL},
        /*  3 */ {"no final e", escape("s104h50w200a-2t-13d12"), 0, OPOS_E_ILLEGAL},
        /*  4 */ {"133 is stacked DataBar 509", escape("s133h50w200a-2t-13d0112345678901231e"), 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].what);
        m_recording->checkResult = rows[i].checkResult;
        m_recording->calls = {};
        EXPECT_EQ(validate(rows[i].data), rows[i].validation);
        EXPECT_EQ(out(rows[i].data), rows[i].validation == 0 ? "<BAR>" : "");
    }
    EXPECT_EQ(m_recording->calls.created.back(), 509);
    m_recording->checkResult = 0;

    // Turned: the rotation must be in the receipt's barcode rotation list, and reaches the builder.
    text(1008007, u"L90");
    PTR_DATA_INFO info = job();
    info.Rotation = 258;
    CStringEx bytes;
    const std::string parameters = "s104h50w200a-2t-13d4901234567894e";
    const ByteSpan p(reinterpret_cast<const BYTE*>(parameters.data()), parameters.size());
    EXPECT_EQ(m_text->PrintEscapeBarcode(bytes, info, p), 0);
    EXPECT_EQ(m_recording->calls.rotation, 258);
    info.Rotation = 257;
    EXPECT_EQ(m_text->PrintEscapeBarcode(bytes, info, p), OPOS_E_ILLEGAL);

    // On a page: PageModeDescriptor 0x02, the direction against the list, the builder in page
    // mode with the direction; after text the line is ended first, no overprint line closed.
    value(8048, 2);
    PTR_DATA_INFO page = job();
    page.Control = 0;
    bytes.clear();
    EXPECT_EQ(m_text->PrintEscapeBarcodePage(bytes, page, p), OPOS_E_FAILURE);
    value(8046, 0x2);
    EXPECT_EQ(m_text->PrintEscapeBarcodePage(bytes, page, p), 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "[28 1]<BAR>");
    EXPECT_EQ(m_recording->calls.pageMode, 1);
    EXPECT_EQ(m_recording->calls.rotation, 2);
    EXPECT_EQ(page.Control & 0x22, 0x02);
    value(8048, 4);   // R90 is not in the list
    EXPECT_EQ(m_text->PrintEscapeBarcodePage(bytes, page, p), OPOS_E_ILLEGAL);
}

TEST_F(PrintDataEscapes, LogoStore)
{
    auto* text = static_cast<CPtrServiceText*>(m_text.get());
    LONG ext = -1;
    EXPECT_EQ(text->CheckLogoEscape(1, b("TOP\n"), &ext), 0);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(text->CheckLogoEscape(2, b("A\x1b|tLB"), &ext), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 300002);
    EXPECT_EQ(text->GetLogoData(1), b("TOP\n"));
    EXPECT_TRUE(text->GetLogoData(2).empty()) << "a refused logo leaves the stored one";
}

}   // namespace

}   // namespace posprinter2
