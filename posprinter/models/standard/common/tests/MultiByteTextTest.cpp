// The multi-byte text, rotated-print and page-mode parts over the kit's text fixture (a store the
// test sets value by value, the real command builder): the character classes and widths of the
// two compositions in every text class that binds them, the ruled line beside four-byte
// characters, the rotated lines and their feeds, the Thai page's start, and the page lines.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/standard/common/CPtrC38MltSetting.h"
#include "posprinter/models/standard/common/CPtrMultiBytePageMode.h"
#include "posprinter/models/standard/common/CPtrMultiByteRotate.h"
#include "posprinter/models/standard/common/CPtrMultiByteText.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/tests/TextFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

using namespace plat::opos;

constexpr LONG kOneLine = 0x10;
constexpr LONG kSingle = 12, kDouble = 24;   // the fixture's cells

using TextMaker = std::function<std::unique_ptr<CPtrText>(CPtrBaseProperty**, CPtrCommonRcmd**)>;

template <class T> TextMaker maker()
{
    return [](CPtrBaseProperty** store, CPtrCommonRcmd** rcmd) { return std::make_unique<T>(store, rcmd, nullptr, nullptr); };
}

struct TextClass {
    const char* name;
    TextMaker make;
};
const TextClass kTextClasses[] = {
    {"CPtrC463Text", maker<CPtrC463Text>()},       {"CPtrC464MltText", maker<CPtrC464MltText>()},
    {"CPtrC38MltText", maker<CPtrC38MltText>()},   {"CPtrC382MltText", maker<CPtrC382MltText>()},
};

enum class Font { Single, Kanji, Gb2312, Gb18030 };

class MultiByteTextTest : public TextTest {
public:
    void use(const TextClass& cls)
    {
        m_text = cls.make(&m_storePtr, &m_rcmdPtr);
    }
    void font(Font f)
    {
        value(8548, f == Font::Single ? 998 : 11, kDeviceLevel);
        value(8002, f == Font::Kanji ? 932 : f == Font::Single ? 437 : 936, kDeviceLevel);
        value(pid::Gb18030, f == Font::Gb18030 ? 1 : 0, kDeviceLevel);
    }
    // The one-line column follows each character's width.
    PTR_DATA_INFO oneLine()
    {
        PTR_DATA_INFO info = job();
        info.Control |= kOneLine;
        return info;
    }
};

TEST_F(MultiByteTextTest, CharactersAreCountedAndMeasuredByTheirClass)
{
    struct Row {
        int line;
        Font font;
        std::string bytes;
        LONG characters, column, result;
    };
    const Row rows[] = {
        {__LINE__, Font::Kanji, "\x82\xA0\x41", 2, kDouble + kSingle, OPOS_SUCCESS},    // one pair, one single
        {__LINE__, Font::Gb18030, "\x81\x30\x81\x30", 1, kDouble, OPOS_SUCCESS},        // four bytes, one cell
        {__LINE__, Font::Gb18030, "\x81\x30\x41\x30", 4, 4 * kSingle, OPOS_SUCCESS},    // no valid tail
        {__LINE__, Font::Gb18030, "\x81\x41", 1, kDouble, OPOS_SUCCESS},                // two-byte GB18030
        {__LINE__, Font::Kanji, "\x41\x82", 2, 2 * kSingle, OPOS_SUCCESS},              // lead byte last
        {__LINE__, Font::Gb18030, "\x41\x81", 2, 2 * kSingle, OPOS_SUCCESS},            // lead byte last
        {__LINE__, Font::Gb2312, "\xB0\xA1\x81\x30", 3, kDouble + 2 * kSingle, OPOS_SUCCESS},   // GB2312 pairs
        {__LINE__, Font::Single, "\x82\xA0", 2, 2 * kSingle, OPOS_SUCCESS},             // no double-byte sets
        {__LINE__, Font::Kanji, "A\x01" "B", 3, 2 * kSingle, OPOS_E_ILLEGAL},           // a control byte
    };
    // Fonts of kind 0: the one-line column does not double them.
    value(stid::FontCharType, 0);
    value(stid::FontDualCharType, 0);
    for (const TextClass& cls : kTextClasses) {
        use(cls);
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << cls.name << ", row at line " << row.line);
            font(row.font);
            PTR_DATA_INFO info = oneLine();
            m_text->MakePrintData(CStringEx(), info);   // a fresh job: column 0
            m_text->ResetStatistics();
            PtrTextAttributes attr;
            CStringEx out("x", 1);
            EXPECT_EQ(m_text->ComposeLine(ByteSpan(reinterpret_cast<const BYTE*>(row.bytes.data()), row.bytes.size()),
                                          out, info, attr),
                      row.result);
            EXPECT_EQ(out, CStringEx("x", 1) + b(row.bytes)) << "ComposeLine copies every byte";
            EXPECT_EQ(m_text->GetStatistics().Characters, row.characters);
            EXPECT_EQ(m_text->GetColumn(), row.column);
        }
    }
}

TEST_F(MultiByteTextTest, AnEmptyRunChangesNothing)
{
    for (const TextClass& cls : kTextClasses) {
        SCOPED_TRACE(cls.name);
        use(cls);
        font(Font::Kanji);
        m_text->ResetStatistics();
        PTR_DATA_INFO info = job();
        const PTR_DATA_INFO before = info;
        PtrTextAttributes attr;
        PtrLineState line;
        line.LineWidth = 100;
        line.SegmentWidth = 30;
        CStringEx out;
        EXPECT_EQ(m_text->ComposeLine({}, out, info, attr), OPOS_SUCCESS);
        EXPECT_EQ(m_text->ComposeLineEx({}, out, info, attr, line), OPOS_SUCCESS);
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(info.Control, before.Control);
        EXPECT_EQ(line.SegmentWidth, 30);
        EXPECT_EQ(m_text->GetStatistics().Content, 0);
    }
}

TEST_F(MultiByteTextTest, TheWrappedLineDropsControlBytesAndFeedsBeforeAnOverflowingCharacter)
{
    struct Row {
        int line;
        Font font;
        std::string bytes;
        LONG lineWidth, column;
        std::string expected;   // with "|" for the feed of one line
        LONG columnAfter, result;
    };
    const Row rows[] = {
        {__LINE__, Font::Kanji, "A", 100, 90, "|A", kSingle, OPOS_SUCCESS},   // 90 + 12 passes 100
        {__LINE__, Font::Kanji, "A", 102, 90, "A", 102, OPOS_SUCCESS},        // exactly full
        {__LINE__, Font::Kanji, "A\x01" "B", 100, 0, "AB", 2 * kSingle, OPOS_E_ILLEGAL},
        {__LINE__, Font::Gb18030, "\x81\x30\x81\x30", 100, 80, "|\x81\x30\x81\x30", kDouble, OPOS_SUCCESS},
        {__LINE__, Font::Kanji, "\x82\xA0" "A", 30, 0, "\x82\xA0|A", kSingle, OPOS_SUCCESS},
    };
    for (const TextClass& cls : kTextClasses) {
        use(cls);
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << cls.name << ", row at line " << row.line);
            font(row.font);
            PTR_DATA_INFO info = job();
            PtrTextAttributes attr;
            PtrLineState line;
            line.LineWidth = row.lineWidth;
            line.SegmentWidth = row.column;
            CStringEx out;
            EXPECT_EQ(m_text->ComposeLineEx(ByteSpan(reinterpret_cast<const BYTE*>(row.bytes.data()), row.bytes.size()),
                                            out, info, attr, line),
                      row.result);
            CStringEx expected;
            for (char ch : row.expected) {
                if (ch == '|')
                    expected = expected + c(27, 0, 1);
                else
                    expected.push_back(static_cast<BYTE>(ch));
            }
            EXPECT_EQ(show(out), show(expected));
            EXPECT_EQ(line.SegmentWidth, row.columnAfter);
        }
    }
}

TEST_F(MultiByteTextTest, TheRuledLineTakesFourBytesAndMergesBeforeTheOverflowingCharacter)
{
    const std::string four = "\x81\x30\x81\x30", two = "\x81\x41";
    for (const TextClass& cls : kTextClasses) {
        SCOPED_TRACE(cls.name);
        use(cls);
        font(Font::Gb18030);
        // A four-byte character is one glyph of the ruled line with the two bytes it lacks as 0.
        const CStringEx struckFour = print("\x1b|2stC" + four + "\x1b|!stC\n");
        const CStringEx struckTwo = print("\x1b|2stC" + two + "\x1b|!stC\n");
        const int glyphAt = struckTwo.FindString("\x1b\x24");
        ASSERT_GT(glyphAt, 0) << show(struckTwo);
        // Two more bytes of text and two more of glyph.
        EXPECT_EQ(struckFour.size(), struckTwo.size() + 4) << show(struckFour) << " / " << show(struckTwo);
        EXPECT_EQ(show(struckFour.Left(glyphAt + 2)), show(b(four) + struckTwo.Mid(2, glyphAt - 2)));
        // 21 cells of 24 dots fill 504 of the 512 dots; the 22nd goes on the next line, after the
        // merged ruled line.
        std::string line;
        for (int i = 0; i < 22; ++i) line += four;
        const CStringEx wrapped = print("\x1b|2stC" + line + "\x1b|!stC\n");
        EXPECT_EQ(wrapped.FindString("\x1b\x24"), 21 * 4) << show(wrapped);
        EXPECT_EQ(show(wrapped.Left(21 * 4)), show(b(line.substr(0, 21 * 4))));
    }
}

// ---- rotated text

constexpr LONG kRight = 257;
constexpr LONG kSpacing = 30;

class MultiByteRotateTest : public MultiByteTextTest {
public:
    void SetUp() override
    {
        MultiByteTextTest::SetUp();
        m_text = std::make_unique<CPtrC463Text>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
        m_textPtr = m_text.get();
        value(stid::PageMax, 1662);
        value(stid::BaseLine, 30);   // taller than the 24-dot cells: their base offset is 1
        value(stid::FontCellHeight, 24);
        value(stid::FontDualCellHeight, 24);
        value(8010, kSpacing);
        value(8540, 1);
    }
    void TearDown() override
    {
        m_rotate.reset();
        MultiByteTextTest::TearDown();
    }
    template <class T> T& make()
    {
        auto part = std::make_unique<T>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr);
        T& ref = *part;
        m_rotate = std::move(part);
        m_rotate->SetRotation(kRight);
        return ref;
    }
    void lay(const std::string& run, LONG vscale = 1)
    {
        PtrTextAttributes attr;
        attr.Height = vscale;
        m_rotate->LayoutText(ByteSpan(reinterpret_cast<const BYTE*>(run.data()), run.size()), attr);
    }
    CStringEx feed(LONG dots) { return c(30, 0, dots, 0); }

    CPtrText* m_textPtr = nullptr;
    std::unique_ptr<CPtrRotate> m_rotate;
};

TEST_F(MultiByteRotateTest, LinesEndBeforeThePageLengthAndTallerCharactersRaiseTheirLine)
{
    struct Row {
        int line;
        const char* name;
        std::function<void(MultiByteRotateTest&)> run;
        std::function<CStringEx(MultiByteRotateTest&)> block;
        LONG longest;
    };
    const std::string a138(138, 'A');
    const Row rows[] = {
        // 138 characters of 12 dots take 1656 of 1662 dots: the 139th starts the next line.
        {__LINE__, "the 139th character", [&](MultiByteRotateTest& t) { t.lay(a138 + "B"); },
         [&](MultiByteRotateTest& t) { return t.b(a138) + t.feed(kSpacing) + t.feed(0) + t.b("B"); }, 1656},
        {__LINE__, "a pair takes the double-byte cell",
         [](MultiByteRotateTest& t) {
             t.font(Font::Kanji);
             t.lay("\x82\xA0" "A");
         },
         [](MultiByteRotateTest& t) {
             return t.b("\x82\xA0"
                        "A");
         },
         kDouble + kSingle},
        {__LINE__, "the first raise of a page goes in front", [](MultiByteRotateTest& t) { t.lay("A", 2); },
         [](MultiByteRotateTest& t) { return t.feed(24) + t.b("A"); }, kSingle},
        {__LINE__, "a raise rewrites the placeholder",
         [](MultiByteRotateTest& t) {
             t.value(stid::PageMax, 2 * kSingle);
             t.lay("AB");
             t.lay("C", 2);
         },
         // (2 - 1) x (24 - base offset 1)
         [](MultiByteRotateTest& t) { return t.b("AB") + t.feed(kSpacing) + t.feed(23) + t.b("C"); },
         2 * kSingle},
        {__LINE__, "a raise longer than one feed replaces the placeholder",
         [](MultiByteRotateTest& t) {
             t.value(stid::PageMax, 2 * kSingle);
             t.value(stid::FontCellHeight, 300);
             t.value(stid::BaseLine, 400);
             t.lay("AB");
             t.lay("C", 2);
         },
         [](MultiByteRotateTest& t) { return t.b("AB") + t.feed(kSpacing) + t.feed(299) + t.b("C"); },
         2 * kSingle},
        {__LINE__, "a character of kind 2 vanishes",
         [](MultiByteRotateTest& t) {
             t.font(Font::Kanji);
             t.value(stid::FontDualCharType, 2);
             t.lay("A\x82\xA0" "B\x82\xA1" "C");
         },
         [](MultiByteRotateTest& t) { return t.b("ABC"); }, 3 * kSingle},
        {__LINE__, "GB18030 four bytes in one cell",
         [](MultiByteRotateTest& t) {
             t.font(Font::Gb18030);
             t.lay("\x81\x30\x81\x30" "A");
         },
         [](MultiByteRotateTest& t) {
             return t.b("\x81\x30\x81\x30"
                        "A");
         },
         kDouble + kSingle},
    };
    ASSERT_GT(c(30, 0, 299, 0).size(), c(30, 0, 0, 0).size()) << "299 dots take more than one feed";
    using Make = std::function<void(MultiByteRotateTest&)>;
    const std::pair<const char*, Make> classes[] = {
        {"CPtrC463MltRotate", [](MultiByteRotateTest& t) { t.make<CPtrC463MltRotate>(); }},
        {"CPtrC464MltRotate", [](MultiByteRotateTest& t) { t.make<CPtrC464MltRotate>(); }},
        {"CPtrC38MltRotate", [](MultiByteRotateTest& t) { t.make<CPtrC38MltRotate>(); }},
        {"CPtrC382MltRotate", [](MultiByteRotateTest& t) { t.make<CPtrC382MltRotate>(); }},
    };
    for (const auto& [name, makeRotate] : classes) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << name << ", row at line " << row.line << ": " << row.name);
            TearDown();
            SetUp();
            makeRotate(*this);
            row.run(*this);
            EXPECT_EQ(show(m_rotate->Block()), show(row.block(*this)));
            EXPECT_EQ(m_rotate->LongestLine(), row.longest);
        }
    }
}

TEST_F(MultiByteRotateTest, TheTextPartCountsTheRotatedCharacters)
{
    font(Font::Gb18030);
    make<CPtrC464MltRotate>();
    m_text->ResetStatistics();
    lay("\x81\x30\x81\x30" "AB");
    EXPECT_EQ(m_text->GetStatistics().Characters, 3);
    lay("");
    EXPECT_EQ(m_text->GetStatistics().Characters, 3) << "an empty run counts nothing";
}

TEST_F(MultiByteRotateTest, AThaiPageStartsBelowTheThaiBaseLineAndANewRotationForgetsIt)
{
    CPtrC464MltRotate& rotate = make<CPtrC464MltRotate>();
    value(8002, 874, kDeviceLevel);
    value(pid::OnePassThai, 0, kDeviceLevel);
    value(pid::OrdinaryThai, 0, kDeviceLevel);
    value(0x4041E, 40);   // Thai base line above the station's 30
    value(stid::ThaiBase, 50);
    value(stid::DpiX, 180);
    value(stid::BasePitchX, 360);
    EXPECT_EQ(rotate.BufferedCodePage(), -1);
    EXPECT_EQ(rotate.AddPrintData(b("\xA1\xA2")), OPOS_SUCCESS);
    EXPECT_EQ(rotate.BufferedCodePage(), 874);
    CStringEx out;
    EXPECT_EQ(rotate.Flush(out), OPOS_SUCCESS);
    const CStringEx frame = c(41, 0, kRight, rotate.LongestLine());
    ASSERT_GE(out.size(), frame.size() + 4) << show(out);
    EXPECT_EQ(show(out.Left(static_cast<int>(frame.size()))), show(frame));
    // 40 dots of 180 dpi are 80 motion units of 360.
    EXPECT_EQ(show(out.Mid(static_cast<int>(frame.size()), 4)), show(b(std::string("\x1D\x24\x50\x00", 4))));
    rotate.SetRotation(kRight);
    EXPECT_EQ(rotate.BufferedCodePage(), -1) << "the same rotation starts a page without Thai text";
    value(8002, 437, kDeviceLevel);
    CStringEx empty;
    EXPECT_EQ(rotate.FlushThai(empty), OPOS_SUCCESS) << "the block of the same rotation is kept";
}

// ---- page mode

constexpr LONG kArea = 512;

class MultiBytePageTest : public MultiByteTextTest {
public:
    void SetUp() override
    {
        MultiByteTextTest::SetUp();
        m_text = std::make_unique<CPtrC463Text>(&m_storePtr, &m_rcmdPtr, nullptr, nullptr);
        m_textPtr = m_text.get();
        value(stid::PrintAreaX, 0);
        value(stid::PrintAreaY, 0);
        value(stid::PrintAreaWidth, kArea);
        value(stid::PrintAreaHeight, 400);
        value(stid::PageAreaX, kArea);
        value(stid::PageAreaY, 800);
        value(stid::PageMax, 1000);
        value(8048, 1);
        value(8047, 0);
        value(8050, 0);
        value(stid::BaseLine, 20);
        value(stid::FontCellHeight, 24);
        value(stid::FontDualCellHeight, 24);
        value(8010, kSpacing);
        value(8018, kSpacing);
        value(8017, 24);
        value(stid::LfMin, 0);
        value(0x8000F, 0);
        value(stid::FontIndex, 0);
    }
    void TearDown() override
    {
        m_page.reset();
        MultiByteTextTest::TearDown();
    }
    template <class T> void make() { m_page = std::make_unique<T>(0, &m_storePtr, &m_rcmdPtr, &m_textPtr); }
    void lay(const std::string& run, LONG vscale = 1)
    {
        PtrTextAttributes attr;
        attr.Height = vscale;
        m_page->LayoutText(ByteSpan(reinterpret_cast<const BYTE*>(run.data()), run.size()), attr);
    }
    CStringEx feed(LONG dots) { return c(30, 0, dots, 1); }
    // The position of a left-aligned line's start (ESC $ 0).
    CStringEx leftStart() { return b(std::string("\x1b\x24\x00\x00", 4)); }

    CPtrText* m_textPtr = nullptr;
    std::unique_ptr<CPtrC463MltPageMode> m_page;
};

TEST_F(MultiBytePageTest, ALineEndsBeforeACharacterThatWouldPassTheArea)
{
    struct Row {
        int line;
        LONG doubled, kind;
        size_t fits;   // characters on the first line
    };
    const Row rows[] = {
        {__LINE__, 0, 0, 42},   // 42 x 12 = 504 of 512 dots
        {__LINE__, 1, 0, 85},   // 0x8000E: 1024 dots across
        {__LINE__, 1, 1, 42},   // ... and a wide font measured at 24
    };
    const std::pair<const char*, std::function<void(MultiBytePageTest&)>> classes[] = {
        {"CPtrC463MltPageMode", [](MultiBytePageTest& t) { t.make<CPtrC463MltPageMode>(); }},
        {"CPtrC464MltPageMode", [](MultiBytePageTest& t) { t.make<CPtrC464MltPageMode>(); }},
        {"CPtrC38MltPageMode", [](MultiBytePageTest& t) { t.make<CPtrC38MltPageMode>(); }},
        {"CPtrC382MltPageMode", [](MultiBytePageTest& t) { t.make<CPtrC382MltPageMode>(); }},
    };
    for (const auto& [name, makePage] : classes) {
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << name << ", row at line " << row.line);
            value(stid::PageAreaIndex, row.doubled);
            value(stid::FontCharType, row.kind);
            makePage(*this);
            lay(std::string(row.fits + 1, 'A'));
            const CStringEx expected = leftStart() + b(std::string(row.fits, 'A')) + feed(kSpacing);
            EXPECT_EQ(show(m_page->PageBuffer()), show(expected));
        }
    }
}

TEST_F(MultiBytePageTest, TheRaiseOfAMagnifiedDoubleByteCharacterIsFedBeforeItsLine)
{
    font(Font::Kanji);
    make<CPtrC464MltPageMode>();
    lay("A");
    lay("\x82\xA0", 2);
    EXPECT_EQ(m_page->PendingRaise(), 20) << "(2 - 1) x the smaller of 24 and the ascent 20";
    m_page->PrintPageData(-1);
    // The closing feed grows by the base offset 4 of the doubled line.
    EXPECT_EQ(show(m_page->PageBuffer()), show(feed(20) + leftStart() + b("A\x82\xA0") + feed(kSpacing + 4)));
}

// A Thai line that would end below the area is dropped, as the printer clips a page.
TEST_F(MultiBytePageTest, AThaiLineBelowTheAreaIsDropped)
{
    value(8002, 874, kDeviceLevel);
    value(pid::OnePassThai, 0, kDeviceLevel);
    value(pid::OrdinaryThai, 0, kDeviceLevel);
    value(8048, 3);
    value(0x4041E, 20);
    value(stid::ThaiBase, 24);
    struct Row {
        int line;
        LONG height;
        bool printed;
    };
    const Row rows[] = {
        {__LINE__, 400, true},
        {__LINE__, 10, false},   // the line's base line (20) is below 10 dots
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line);
        value(stid::PrintAreaHeight, row.height);
        make<CPtrC464MltPageMode>();
        m_page->PageModePrint(1);
        EXPECT_EQ(m_page->AddPrintData(b("\xA1\xA2")), OPOS_SUCCESS);
        EXPECT_EQ(m_text->GetStatistics().Characters, 2) << "the text part counts the Thai cells";
        // The line's closing feed is in the page only when the line is.
        EXPECT_EQ(m_page->PageBuffer().FindString("\x1b\x4a") != -1, row.printed) << show(m_page->PageBuffer());
    }
}

TEST_F(MultiBytePageTest, AnAreaOfNoWidthPrintsNothing)
{
    make<CPtrC38MltPageMode>();
    EXPECT_EQ(m_page->AddPrintData(b("AB")), OPOS_E_ILLEGAL) << "outside page mode";
    m_page->PageModePrint(1);
    const CStringEx start = m_page->PageBuffer();
    value(stid::PrintAreaWidth, 0);
    EXPECT_EQ(m_page->AddPrintData(b("AB\n")), OPOS_SUCCESS);
    EXPECT_EQ(show(m_page->PageBuffer()), show(start));
    value(stid::PrintAreaWidth, kArea);
    EXPECT_EQ(m_page->AddPrintData(b("AB\n")), OPOS_SUCCESS);
    EXPECT_NE(m_page->PageBuffer().FindString("AB"), -1);
}

TEST_F(MultiBytePageTest, TheMultiByteTransactionsTakeTheFamilySettingPart)
{
    CPtrC38MltTransaction c38(0, &m_storePtr, &m_rcmdPtr);
    CPtrC382MltTransaction c382(0, &m_storePtr, &m_rcmdPtr);
    EXPECT_NE(dynamic_cast<CPtrC38MltSetting*>(c38.GetSetting()), nullptr);
    EXPECT_NE(dynamic_cast<CPtrC382MltSetting*>(c382.GetSetting()), nullptr);
}

}   // namespace
}   // namespace posprinter::testing
