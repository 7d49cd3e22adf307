// The character marquee on its own: which types a window's size allows, the steps of a pass and
// the frame of each step, built from cell rows the test gives it.
#include "linedisplay/output/CGMarqueeInfo.h"
#include "linedisplay/output/CGTeletypeInfo.h"
#include "linedisplay/output/CLMarqueeInfo.h"
#include "linedisplay/output/tests/DisplayFixture.h"

using namespace linedisplay;
using namespace linedisplay::testkit;

namespace {

const LONG k437 = attr::characterSet(437);

std::vector<CMarqueeInfo::Row> rowsOf(const std::vector<std::string>& texts)
{
    std::vector<CMarqueeInfo::Row> rows;
    for (const std::string& t : texts) {
        CMarqueeInfo::Row row;
        for (char c : t) row.emplace_back(static_cast<BYTE>(c), k437);
        rows.push_back(row);
    }
    return rows;
}

// A marquee over a viewport at the display's corner.
struct Marquee {
    Marquee(LONG height, LONG width, std::vector<std::string> texts) : cells(rowsOf(texts))
    {
        m.SetGeometry(0, 0, width, height, static_cast<LONG>(cells.size()), static_cast<LONG>(cells[0].size()));
        m.SetCells(&cells);
    }
    Bytes step(LONG* passDone = nullptr)
    {
        LONG done = 0;
        EXPECT_EQ(m.Step(done), OPOS_SUCCESS);
        if (passDone) *passDone = done;
        CStringEx frame;
        m.GetFrame(frame, 0);
        return Bytes(frame.begin(), frame.end());
    }
    std::vector<CMarqueeInfo::Row> cells;
    CLMarqueeInfo m;
};

// A frame row as the marquee writes it: the character set before the first cell (each row starts
// from attribute 0), then the cells.
Bytes cellsOf(const std::string& s) { return s.empty() ? Bytes{} : kSet437 + text(s); }

const std::string kRow0 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
const std::string kRow1 = "0123456789opqrstuvwxyz!#$%&()*+,-./:;<=>";

}   // namespace

TEST(Marquee, TypesTheWindowSizeAllows)
{
    struct Row {
        Geometry g;
        LONG type, rc;
        const char* why;
    };
    const Row rows[] = {
        /* 0 */ {{0, 0, 2, 20, 2, 40}, marquee::kUp, OPOS_E_ILLEGAL, "up needs more rows than the viewport"},
        /* 1 */ {{0, 0, 2, 20, 2, 40}, marquee::kDown, OPOS_E_ILLEGAL, "so does down"},
        /* 2 */ {{0, 0, 2, 20, 2, 40}, marquee::kLeft, OPOS_SUCCESS, "wider window"},
        /* 3 */ {{0, 0, 2, 20, 2, 40}, marquee::kRight, OPOS_SUCCESS, "wider window"},
        /* 4 */ {{0, 0, 2, 20, 4, 20}, marquee::kLeft, OPOS_E_ILLEGAL, "left needs more columns"},
        /* 5 */ {{0, 0, 2, 20, 2, 20}, marquee::kInit, OPOS_E_ILLEGAL, "viewport as large as the window"},
        /* 6 */ {{0, 0, 2, 20, 2, 40}, marquee::kInit, OPOS_SUCCESS, "wider window"},
        /* 7 */ {{0, 0, 2, 20, 2, 40}, 6, OPOS_E_ILLEGAL, "no such type"},
        /* 8 */ {{0, 0, 2, 20, 2, 20}, marquee::kNone, OPOS_SUCCESS, "none is always taken here"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CLMarqueeInfo m;
        const Geometry& g = rows[i].g;
        m.SetGeometry(g.left, g.top, g.left + g.width, g.top + g.height, g.rows, g.columns);
        EXPECT_EQ(m.SetMarqueeType(rows[i].type), rows[i].rc) << "row " << i << " " << rows[i].why;
        EXPECT_EQ(m.type(), rows[i].rc == OPOS_SUCCESS ? rows[i].type : 0) << "row " << i;
    }

    // Format: 2 is refused; the current format again is taken even when nothing could move.
    CLMarqueeInfo whole;
    whole.SetGeometry(0, 0, 20, 2, 2, 20);
    EXPECT_EQ(whole.SetMarqueeFormat(marquee::kWalk), OPOS_SUCCESS);
    EXPECT_EQ(whole.SetMarqueeFormat(marquee::kPlace), OPOS_E_ILLEGAL);
    CLMarqueeInfo wide;
    wide.SetGeometry(0, 0, 20, 2, 2, 40);
    EXPECT_EQ(wide.SetMarqueeFormat(2), OPOS_E_ILLEGAL);
    EXPECT_EQ(wide.SetMarqueeFormat(marquee::kPlace), OPOS_SUCCESS);
}

TEST(Marquee, LeftWalksInFromTheRightEdgeAndEndsItsPassAtTheLastColumn)
{
    Marquee q(2, 20, {kRow0, kRow1});
    ASSERT_EQ(q.m.SetMarqueeType(marquee::kLeft), OPOS_SUCCESS);
    EXPECT_EQ(q.m.GetStep(), -1);
    // Step 0: the viewport empty.
    EXPECT_EQ(hex(q.step()), hex(at(1, 1) + kReset + empties(20) + kReset + empties(20)));
    // Step 1: nineteen empty cells, then window column 0 on each row.
    EXPECT_EQ(hex(q.step()), hex(at(1, 1) + kReset + empties(19) + cellsOf("A") + kReset + empties(19) + cellsOf("0")));
    LONG done = 0;
    for (LONG s = 2; s < 25; ++s) {
        q.step(&done);
        EXPECT_EQ(done, 0) << "step " << s;
    }
    // Step 25: window columns 5 to 24.
    EXPECT_EQ(hex(q.step()), hex(at(1, 1) + kReset + cellsOf(kRow0.substr(5, 20)) + kReset + cellsOf(kRow1.substr(5, 20))));
    for (LONG s = 26; s < 40; ++s) {
        q.step(&done);
        EXPECT_EQ(done, 0) << "step " << s;
    }
    q.step(&done);
    EXPECT_EQ(q.m.GetStep(), 40);
    EXPECT_EQ(done, 1);
    q.m.RestartCycle();
    EXPECT_EQ(q.m.GetStep(), -1);
}

TEST(Marquee, AReversalRunsTheContentBackOutThenGoesTheNewWay)
{
    Marquee q(2, 20, {kRow0, kRow1});
    ASSERT_EQ(q.m.SetMarqueeType(marquee::kLeft), OPOS_SUCCESS);
    std::vector<Bytes> leftFrames;
    for (LONG s = 0; s <= 5; ++s) leftFrames.push_back(q.step());
    ASSERT_EQ(q.m.SetMarqueeType(marquee::kRight), OPOS_SUCCESS);
    EXPECT_TRUE(q.m.returnPhase());
    // Back out with the left layout: steps 4, 3, 2, 1.
    for (LONG s = 4; s >= 1; --s) {
        EXPECT_EQ(hex(q.step()), hex(leftFrames[static_cast<size_t>(s)])) << "step " << s;
        EXPECT_EQ(q.m.GetStep(), s);
    }
    // At 0 the return ends; then the right layout: the last window column enters at the left.
    q.step();
    EXPECT_EQ(q.m.GetStep(), 0);
    EXPECT_FALSE(q.m.returnPhase());
    EXPECT_EQ(hex(q.step()), hex(at(1, 1) + kReset + cellsOf("n") + kReset + empties(19) + kReset + cellsOf(">") +
                                 kReset + empties(19)));
}

TEST(Marquee, PlaceFormatShowsTheRowsFromTheTopUntilTheViewportIsFull)
{
    const std::vector<std::string> rows = {"row0", "row1", "row2", "row3", "row4", "row5", "row6", "row7"};
    Marquee q(4, 4, rows);
    ASSERT_EQ(q.m.SetMarqueeFormat(marquee::kPlace), OPOS_SUCCESS);
    ASSERT_EQ(q.m.SetMarqueeType(marquee::kUp), OPOS_SUCCESS);
    q.step();   // step 0: nothing placed yet
    for (LONG p = 1; p <= 3; ++p) {
        Bytes expected = at(1, 1) + kReset;
        for (LONG r = 0; r < p; ++r) expected = expected + cellsOf(rows[static_cast<size_t>(r)]) + kReset;
        expected = expected + kReset + empties(static_cast<size_t>((4 - p) * 4));
        EXPECT_EQ(hex(q.step()), hex(expected)) << "step " << p;
    }
    // From step 4 on the walking frame: the window rows below the viewport's first rise in.
    EXPECT_EQ(hex(q.step()), hex(at(1, 1) + cellsOf("row0") + kReset + cellsOf("row1") + kReset + cellsOf("row2") +
                                 kReset + cellsOf("row3") + kReset));
    EXPECT_EQ(hex(q.step()), hex(at(1, 1) + cellsOf("row1") + kReset + cellsOf("row2") + kReset + cellsOf("row3") +
                                 kReset + cellsOf("row4") + kReset));
}

TEST(Marquee, FramesPositionFromTheViewportsCornerAndCutADoubleByteCharacterAtTheEdge)
{
    // Viewport at display row 1, column 10; a double-byte character in window columns 0 and 1.
    std::vector<CMarqueeInfo::Row> cells = rowsOf({"xxxxxxxx"});
    cells[0][0].Set(CStringEx("\x88\x9f", 2), attr::characterSet(932));
    cells[0][1] = CDispData::Empty(attr::characterSet(932));
    CLMarqueeInfo m;
    m.SetGeometry(10, 1, 14, 2, 1, 8);
    m.SetCells(&cells);
    ASSERT_EQ(m.SetMarqueeType(marquee::kLeft), OPOS_SUCCESS);
    LONG done = 0;
    CStringEx frame;
    m.Step(done);
    m.Step(done);   // step 1: only the character's first half would show
    m.GetFrame(frame, 0);
    EXPECT_EQ(hex(Bytes(frame.begin(), frame.end())), hex(at(11, 2) + kReset + empties(3) + empties(1)));
}

namespace {

Bytes dotPosition(LONG row, LONG column)
{
    return {0x1F, 0x28, 0x44, 0x04, 0x00, 0x06, 0x30, static_cast<BYTE>(column & 0xFF), static_cast<BYTE>(column >> 8),
            0x1F, 0x28, 0x44, 0x04, 0x00, 0x06, 0x31, static_cast<BYTE>(row & 0xFF), static_cast<BYTE>(row >> 8)};
}

// A graphic marquee over a viewport at display dot (top, left) and a window of rows x columns
// dots, one character 'A' (8 x 16, set 437) at window dot 0, 0.
struct GraphicMarquee {
    GraphicMarquee(LONG top, LONG left, LONG height, LONG width, LONG rows, LONG columns)
        : dots(static_cast<size_t>(rows * columns))
    {
        dots[0].first = 'A';
        dots[0].attribute = k437;
        m.SetGeometry(left, top, left + width, top + height, rows, columns);
        m.SetDotCells(&dots);
    }
    Bytes step()
    {
        LONG done = 0;
        EXPECT_EQ(m.Step(done), OPOS_SUCCESS);
        CStringEx frame;
        m.GetFrame(frame, 0);
        return Bytes(frame.begin(), frame.end());
    }
    std::vector<CGraphicWindow::Cell> dots;
    CGMarqueeInfo m;
};

}   // namespace

TEST(GraphicMarquee, UpMovesTheViewportADotAStepAndDrawsACharacterOnceItHasEntered)
{
    GraphicMarquee q(0, 0, 64, 256, 128, 256);
    ASSERT_EQ(q.m.SetMarqueeType(marquee::kUp), OPOS_SUCCESS);
    q.step();   // step 0: the cleared viewport
    const Bytes move = {0x1F, 0x28, 0x48, 0x0D, 0x00, 0x21, 0x00, 0x00, 0x01, 0x00, 0x00, 0x01, 0x3F, 0x00, 0x00,
                        0x00, 0x00, 0x00};
    for (LONG s = 1; s < 16; ++s) EXPECT_EQ(hex(q.step()), hex(move)) << "step " << s;
    // Step 16: the 16-dot character's lower edge is the step line; it is drawn on the bottom edge.
    CStringEx all;
    q.m.BuildAttributeChange(all, k437, ~k437);
    EXPECT_EQ(hex(q.step()), hex(move + dotPosition(48, 0) + Bytes(all.begin(), all.end()) + text("A")));
    EXPECT_EQ(hex(q.step()), hex(move));
}

TEST(GraphicMarquee, TypesAndReversals)
{
    // Init is taken whatever the window's size.
    GraphicMarquee whole(0, 0, 64, 256, 64, 256);
    EXPECT_EQ(whole.m.SetMarqueeType(marquee::kInit), OPOS_SUCCESS);
    EXPECT_EQ(whole.m.SetMarqueeType(marquee::kUp), OPOS_E_ILLEGAL);
    // A placing marquee turned from down to up at step 80 of a 64-row viewport over 128 rows goes
    // on from the mirrored step 64 + 128 - 80.
    GraphicMarquee q(0, 0, 64, 256, 128, 256);
    ASSERT_EQ(q.m.SetMarqueeFormat(marquee::kPlace), OPOS_SUCCESS);
    ASSERT_EQ(q.m.SetMarqueeType(marquee::kDown), OPOS_SUCCESS);
    for (LONG s = 0; s <= 80; ++s) q.step();
    ASSERT_EQ(q.m.GetStep(), 80);
    ASSERT_EQ(q.m.SetMarqueeType(marquee::kUp), OPOS_SUCCESS);
    EXPECT_EQ(q.m.GetStep(), 112);
    // The viewport is kept at the origin: a viewport at dot 16, 8 moves from 0, 0.
    GraphicMarquee at(16, 8, 32, 128, 32, 512);
    ASSERT_EQ(at.m.SetMarqueeType(marquee::kLeft), OPOS_SUCCESS);
    at.step();
    const Bytes frame = at.step();
    ASSERT_GE(frame.size(), 18u);
    EXPECT_EQ(hex(Bytes(frame.begin(), frame.begin() + 18)),
              hex({0x1F, 0x28, 0x48, 0x0D, 0x00, 0x21, 0x01, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00,
                   0x00}));
}

TEST(GraphicMarquee, AttributeChangesCarryFontSizeAndLineSpacing)
{
    CGMarqueeInfo m;
    const LONG vertical2 = 1 << 16;
    CStringEx out;
    m.BuildAttributeChange(out, k437 | vertical2 | attr::kSmallFont, k437 | vertical2);
    EXPECT_EQ(hex(Bytes(out.begin(), out.end())),
              hex({0x1F, 0x28, 0x47, 0x02, 0x00, 0x40, 0x31, 0x1F, 0x28, 0x48, 0x02, 0x00, 0x20, 0x10}));
    EXPECT_EQ(m.cellHeight(), 8);
    // Back to font 10 with magnification 1: the reset's font, size and their line spacing.
    m.BuildAttributeReset(out);
    EXPECT_EQ(m.cellHeight(), 16);
}

TEST(GraphicTeletype, CommandsInFrontOfTheCharacterGoOutWithIt)
{
    CGTeletypeInfo t;
    // Two positions, a size and a font command, then A.
    const Bytes unit = dotPosition(16, 40) + Bytes{0x1F, 0x28, 0x47, 0x03, 0x00, 0x20, 0x02, 0x02} +
                       Bytes{0x1F, 0x28, 0x47, 0x02, 0x00, 0x40, 0x30} + text("A");
    EXPECT_EQ(t.SkipCommands(CStringEx(unit.data(), static_cast<int>(unit.size())), 0), 33);
    // A US ( of no listed form is the character itself; US before another byte is one command byte.
    const Bytes odd = {0x1F, 0x28, 0x50, 0x41};
    EXPECT_EQ(t.SkipCommands(CStringEx(odd.data(), static_cast<int>(odd.size())), 0), 0);
    const Bytes lone = {0x1F, 0x7A};
    EXPECT_EQ(t.SkipCommands(CStringEx(lone.data(), static_cast<int>(lone.size())), 0), 1);
    CDispData wide;
    wide.Set(CStringEx("\x88\x9f", 2), (1 << 12) | attr::kSmallFont);
    EXPECT_EQ(t.CharacterWidth(wide), 32);   // double-byte: the 8-dot font, twice, twice as wide
    EXPECT_EQ(t.CharacterHeight(wide), 16);
}
