// The marquee's frames without a device: the rows and columns each position shows, the filler, a
// wide character cut by the frame's edge, and the turns between directions.
#include "graphicdisplay/CDispCmd.h"
#include "graphicdisplay/CMarqueeInfo.h"
#include "platform/opos/OposConstants.h"

#include <gtest/gtest.h>

#include <string>

using namespace graphicdisplay;
using plat::opos::OPOS_E_ILLEGAL;
using plat::opos::OPOS_SUCCESS;

namespace {

constexpr DWORD kWhite = 0xFFFFFF;

std::string text(const CStringEx& b) { return std::string(b.begin(), b.end()); }

class MarqueeTest : public ::testing::Test {
protected:
    MarqueeTest() : m_fonts(437) { m_layout.SetLayout(20); }

    // A window of the given texts (one per row, all as long), in character set cs, shown in a
    // viewport of vpRows x vpColumns at the display's top left.
    void make(const std::vector<std::string>& rows, LONG vpRows, LONG vpColumns, LONG cs = 437)
    {
        m_cells.clear();
        for (const std::string& r : rows) {
            CDispWindow::Row row;
            for (char ch : r) {
                CDispData cell;
                const BYTE b = static_cast<BYTE>(ch);
                cell.Set(&b, 1, cs, kWhite);
                row.push_back(ch == ' ' ? CDispData::Blank(cs, kWhite) : cell);
            }
            m_cells.push_back(row);
        }
        m_marquee = std::make_unique<CMarqueeInfo>(false, &m_fonts, &m_layout);
        m_marquee->SetWindowArea(0, 0, vpColumns, vpRows, static_cast<LONG>(rows.size()),
                                 static_cast<LONG>(rows[0].size()));
        m_marquee->SetCells(&m_cells);
    }
    std::string step(LONG* cycleEnd = nullptr)
    {
        LONG end = 0;
        EXPECT_EQ(m_marquee->Step(end), OPOS_SUCCESS);
        if (cycleEnd) *cycleEnd = end;
        CStringEx frame;
        m_marquee->GetFrame(frame);
        return text(frame);
    }
    std::string cursorHome() const
    {
        CStringEx b;
        CDispCmd().MakeCursorPosition(b, 0, 0);
        return text(b);
    }
    std::string charset(LONG cs) const
    {
        CStringEx b;
        CDispCmd().MakeCharset(b, cs, false, m_fonts);
        return text(b);
    }
    std::string white() const
    {
        CStringEx b;
        CDispCmd().MakeCharacterColor(b, kWhite);
        return text(b);
    }

    CDispFont m_fonts;
    CDispLayout m_layout;
    std::vector<CDispWindow::Row> m_cells;
    std::unique_ptr<CMarqueeInfo> m_marquee;
};

const std::string kBlank3(3, '\x7F');

TEST_F(MarqueeTest, WalkUpThroughATwoRowViewportOfFourRows)
{
    make({"AAA", "BBB", "CCC", "DDD"}, 2, 3);
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeUp), OPOS_SUCCESS);
    const std::string cs = charset(437), home = cursorHome();
    struct Row {
        LONG position;
        std::string frame;
        LONG cycleEnd;
    };
    const Row rows[] = {
        /* 0 */ {0, home + kBlank3 + kBlank3, 0},
        /* 1 */ {1, home + kBlank3 + cs + "AAA", 0},   // row 0 at the bottom
        /* 2 */ {2, home + cs + "AAA" + cs + "BBB", 0},
        /* 3 */ {3, home + cs + "BBB" + cs + "CCC", 0},
        /* 4 */ {4, home + cs + "CCC" + cs + "DDD", 1},   // the cycle's end
    };
    for (const Row& r : rows) {
        LONG end = 0;
        EXPECT_EQ(step(&end), r.frame) << "position " << r.position;
        EXPECT_EQ(m_marquee->Position(), r.position);
        EXPECT_EQ(end, r.cycleEnd) << "position " << r.position;
    }
    // At the repeat the marquee starts blank again.
    m_marquee->Restart();
    EXPECT_EQ(step(), home + kBlank3 + kBlank3);
}

TEST_F(MarqueeTest, PlaceFramesFillFromTheFarSideThenWalk)
{
    make({"AAA", "BBB", "CCC", "DDD"}, 2, 3);
    ASSERT_EQ(m_marquee->SetFormat(CMarqueeInfo::FormatPlace), OPOS_SUCCESS);
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeUp), OPOS_SUCCESS);
    const std::string cs = charset(437), home = cursorHome();
    EXPECT_EQ(step(), home + kBlank3 + kBlank3);               // 0
    EXPECT_EQ(step(), home + cs + "AAA" + kBlank3);            // 1: row 0 at the top
    EXPECT_EQ(step(), home + cs + "AAA" + cs + "BBB");         // 2: the walk frame from here on
    EXPECT_EQ(step(), home + cs + "BBB" + cs + "CCC");

    make({"ABCDEF"}, 1, 3);
    ASSERT_EQ(m_marquee->SetFormat(CMarqueeInfo::FormatPlace), OPOS_SUCCESS);
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeRight), OPOS_SUCCESS);
    step();
    EXPECT_EQ(step(), home + std::string(2, '\x7F') + cs + white() + "F");   // 1: the last column, right
}

TEST_F(MarqueeTest, LeftAndRightCutAWideCharacterAtTheFramesEdge)
{
    // "ab", a double-byte character in columns 2-3, "cd".
    make({"ab  cd"}, 1, 3, 932);
    const BYTE wide[] = {0x82, 0xA0};
    m_cells[0][2].Set(wide, 2, 932, kWhite);
    const std::string home = cursorHome(), cs = charset(932);
    make({"ab  cd"}, 1, 3, 932);
    m_cells[0][2].Set(wide, 2, 932, kWhite);
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeLeft), OPOS_SUCCESS);
    step();
    EXPECT_EQ(step(), home + "\x7F\x7F" + cs + white() + "a");   // position 1: filler, column 0
    EXPECT_EQ(step(), home + "\x7F" + cs + "ab");
    EXPECT_EQ(step(), home + cs + "ab\x7F");   // position 3: its right half would fall outside
    const std::string wideText(reinterpret_cast<const char*>(wide), 2);
    EXPECT_EQ(step(), home + cs + "b" + wideText);   // position 4: whole, its right half skipped
    step();
    EXPECT_EQ(step(), home + cs + "\x7F" + "cd");   // position 6: the right half alone is a blank

    make({"ab  cd"}, 1, 3, 932);
    m_cells[0][2].Set(wide, 2, 932, kWhite);
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeRight), OPOS_SUCCESS);
    for (int i = 0; i < 5; ++i) step();
    EXPECT_EQ(step(), home + cs + "b" + wideText);   // position 5: columns 1..3
    EXPECT_EQ(step(), home + cs + "ab\x7F");        // position 6: columns 0..2, the character cut
}

TEST_F(MarqueeTest, TurningLeftToRightEarlyWalksBackOut)
{
    make({"ABCDEF"}, 1, 3);
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeLeft), OPOS_SUCCESS);
    step();
    step();
    step();
    ASSERT_EQ(m_marquee->Position(), 2);
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeRight), OPOS_SUCCESS);
    EXPECT_TRUE(m_marquee->Retreating());
    const std::string back = step();   // position 1, still seen as the left marquee
    EXPECT_EQ(m_marquee->Position(), 1);
    EXPECT_EQ(back, cursorHome() + "\x7F\x7F" + charset(437) + "A");
    step();   // position 0: the walk back is over
    EXPECT_EQ(m_marquee->Position(), 0);
    EXPECT_FALSE(m_marquee->Retreating());
    EXPECT_EQ(step(), cursorHome() + charset(437) + "F\x7F\x7F");   // the right marquee begins
    EXPECT_EQ(m_marquee->Position(), 1);
}

TEST_F(MarqueeTest, TurningRightToLeftKeepsTheColumnsInView)
{
    make({"ABCDEF"}, 1, 3);
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeRight), OPOS_SUCCESS);
    std::string frame;
    for (int i = 0; i < 5; ++i) frame = step();   // position 4: columns 2..4
    EXPECT_EQ(frame, cursorHome() + charset(437) + "CDE");
    ASSERT_EQ(m_marquee->SetType(CMarqueeInfo::TypeLeft), OPOS_SUCCESS);
    EXPECT_EQ(m_marquee->Position(), 3 + 6 - 4);   // VC + WC - P: the left marquee's columns 2..4
    EXPECT_FALSE(m_marquee->Retreating());
    EXPECT_EQ(step(), cursorHome() + charset(437) + "DEF");   // and on from there
}

TEST_F(MarqueeTest, NoRoomRefusesTypesAndFormats)
{
    make({"AB", "CD"}, 2, 2);
    for (LONG type : {1, 2, 3, 4, 5, 6, -1}) EXPECT_EQ(m_marquee->SetType(type), OPOS_E_ILLEGAL) << type;
    EXPECT_EQ(m_marquee->SetType(0), OPOS_SUCCESS);
    EXPECT_EQ(m_marquee->SetFormat(1), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_marquee->SetFormat(0), OPOS_SUCCESS);   // the same format: accepted

    make({"ABCD"}, 1, 2);   // room sideways only
    EXPECT_EQ(m_marquee->SetType(CMarqueeInfo::TypeUp), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_marquee->SetType(CMarqueeInfo::TypeDown), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_marquee->SetType(CMarqueeInfo::TypeLeft), OPOS_SUCCESS);
    EXPECT_EQ(m_marquee->SetFormat(2), OPOS_E_ILLEGAL);
    // Init and none build no frame.
    EXPECT_EQ(m_marquee->SetType(CMarqueeInfo::TypeInit), OPOS_SUCCESS);
    EXPECT_EQ(step(), "");
}

}   // namespace
