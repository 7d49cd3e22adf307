// Character windows on a recording sink: cells, cursor and the bytes of each block.
#include "linedisplay/output/tests/DisplayFixture.h"

using namespace linedisplay;
using namespace linedisplay::testkit;

// Drives a character window through its public calls and compares three results: the cells as
// row() prints them, with a dot for an empty cell, the window's cursor, and the bytes that reached
// the sink. A window is used in the order Create, Initialize, work, Destroy, and body() gives the
// last block without the frame that the first test spells out. Rows and columns passed to the
// window count from 0, while the positions in the bytes count from 1 with the column first.
// Refused or failed calls are checked as closely as successful ones, because they must leave cells
// and cursor as they were.
TEST(LineWindow, FramesEveryBlockAsTheViewportWindow)
{
    Window a(k2x20);
    ASSERT_EQ(a.w.ClearText(), OPOS_SUCCESS);
    EXPECT_EQ(a.sink.blocks.back(), (Bytes{0x1F, 0x28, 0x44, 0x03, 0x00, 0x04, 0x00, 0x31, 0x1B, 0x57, 0x01, 0x01, 0x01,
                                           0x01, 0x14, 0x02, 0x1F, 0x24, 0x01, 0x01, 0x0C, 0x1B, 0x57, 0x01, 0x00}));

    // The viewport from display row 1, column 10: positions count from there.
    Window b({1, 10, 1, 5, 1, 5});
    ASSERT_EQ(b.w.ClearText(), OPOS_SUCCESS);
    // Skips the 8 bytes in front and takes the window definition: columns 10 to 14 become 0B to 0F
    // and display row 1 becomes 02, both as first and as last row.
    EXPECT_EQ(Bytes(b.sink.blocks.back().begin() + 8, b.sink.blocks.back().begin() + 16),
              (Bytes{0x1B, 0x57, 0x01, 0x01, 0x0B, 0x02, 0x0F, 0x02}));
    EXPECT_EQ(hex(b.body()), hex(at(0x0B, 0x02) + Bytes{0x0C}));
}

TEST(LineWindow, WindowsFromOneOnStartWithAnEmptyBlock)
{
    // The fixture's own window has sent nothing by the time it is ready, which is the contrast to
    // the hand-made window 2 below.
    Window device(k2x20);
    EXPECT_TRUE(device.sink.blocks.empty());

    RecordingSink sink;
    CLineWindow w;
    w.SetSharedObjects(2, 0, 0);
    ASSERT_EQ(w.Create(0, 0, 1, 10, 1, 10, sink, 1), OPOS_SUCCESS);
    ASSERT_EQ(w.Initialize(2), OPOS_SUCCESS);
    // The block is sent but holds no bytes, not even the frame, and it carries the number given to
    // Initialize.
    EXPECT_EQ(sink.blocks, std::vector<Bytes>{Bytes{}});
    EXPECT_EQ(sink.windows, std::vector<LONG>{2});

    CLineWindow refused;
    // The failure is set before Create, which still succeeds; Initialize is the first call to
    // return it, together with the extended code 4711.
    sink.failWith = OPOS_E_FAILURE;
    ASSERT_EQ(refused.Create(0, 0, 1, 10, 1, 10, sink, 1), OPOS_SUCCESS);
    EXPECT_EQ(refused.Initialize(3), OPOS_E_FAILURE);
    EXPECT_EQ(refused.ResultCodeExtended(), 4711);
}

TEST(LineWindow, TextGivesCellsCursorAndBytes)
{
    Window a(k2x20);
    ASSERT_EQ(a.show(text("HELLO")), OPOS_SUCCESS);
    // The font selection comes first, then the position, the text and the closing reset. Column 0,
    // row 0 of the window goes out as at(1, 1).
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(1, 1) + text("HELLO") + kReset));
    EXPECT_EQ(a.row(0), "HELLO...............");
    EXPECT_EQ(a.w.cursorColumn(), 5);

    // The row comes first here and the column second, the reverse of at(), so row 1, column 0 is
    // at(1, 2) in the bytes.
    ASSERT_EQ(a.w.DisplayTextAt(1, 0, reinterpret_cast<const BYTE*>("TOTAL"), 5, 0), OPOS_SUCCESS);
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(1, 2) + text("TOTAL") + kReset));
    EXPECT_EQ(a.w.cursorRow(), 1);
    EXPECT_EQ(a.w.cursorColumn(), 5);

    // A carriage return alone goes out as 0D; the display's cursor follows without a position.
    ASSERT_EQ(a.show(text("AB\rC")), OPOS_SUCCESS);
    // The text continues where TOTAL ended, at column 5 of row 1, so the position is at(6, 2). AB
    // lands in columns 5 and 6, then the carriage return takes C to column 0, over the T.
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(6, 2) + text("AB\rC") + kReset));
    EXPECT_EQ(a.row(1), "COTALAB.............");
}

TEST(LineWindow, TextCasesGiveTheirCellsAndCursor)
{
    struct Case {
        const char* what;
        // The start position handed to DisplayTextAt; the cursor fields below are where the text
        // must leave it.
        LONG row, column;
        Bytes data;
        LONG attribute;
        LONG cursorRow, cursorColumn;
        const char* row0;
        const char* row1;
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // A full row leaves the cursor at column 20, one past the last cell, and the wrap waits for
    // the next character. Case 0 therefore ends at 20 without a scroll, while the U of case 1
    // first scrolls and then lands in column 0, leaving the cursor at 1. In case 7 the unfinished
    // sequence loses its escape and bar, so A, b and q fill three cells; in case 8 the interrupted
    // one keeps all three of its characters, and only the completed sequence after it is taken
    // out.
    const Case cases[] = {
        /*  0*/ {"20 characters fill the last row: no scroll", 1, 0, text(twenty), 0, 1, 20, "....................", twenty.c_str()},
        /*  1*/ {"one more scrolls and lands at column 0", 1, 0, text(twenty + "U"), 0, 1, 1, twenty.c_str(), "U..................."},
        /*  2*/ {"line feed at the last row scrolls at the end", 1, 0, text("AB\n"), 0, 1, 0, "AB..................", "...................."},
        /*  3*/ {"line feed then text scrolls before the text", 1, 0, text("AB\nC"), 0, 1, 1, "AB..................", "C..................."},
        /*  4*/ {"carriage return alone: same row, column 0", 0, 0, text("AB\rC"), 0, 0, 1, "CB..................", "...................."},
        /*  5*/ {"carriage return and line feed: next row", 0, 0, text("AB\r\nC"), 0, 1, 1, "AB..................", "C..................."},
        /*  6*/ {"unknown escape sequence stays as text", 0, 0, text("\x1b|xyzC"), 0, 0, 6, "\x1b|xyzC..............", "...................."},
        /*  7*/ {"escape sequence open at the end: its text", 0, 0, text("A\x1b|bq"), 0, 0, 3, "Abq.................", "...................."},
        /*  8*/ {"second escape start: the first as text", 0, 0, text("\x1b|q\x1b|bCZ"), 0, 0, 4, "\x1b|qZ................", "...................."},
        /*  9*/ {"column equal to columns: the next character wraps", 0, 20, text("A"), 0, 1, 1, "....................", "A..................."},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.what);
        // A new window for each case, so that rows and cursor start empty and no case depends on
        // the one before.
        Window a(k2x20);
        ASSERT_EQ(a.w.DisplayTextAt(c.row, c.column, c.data.data(), static_cast<LONG>(c.data.size()), c.attribute),
                  OPOS_SUCCESS);
        EXPECT_EQ(a.w.cursorRow(), c.cursorRow);
        EXPECT_EQ(a.w.cursorColumn(), c.cursorColumn);
        EXPECT_EQ(a.row(0), c.row0);
        EXPECT_EQ(a.row(1), c.row1);
    }
}

// The line ends: a line feed after a full row sends nothing (the display window has wrapped its
// cursor already), and a pending scroll is made at the end only when the data ends with the line
// end.
TEST(LineWindow, LineEndsAfterAFullRowAndAtTheEnd)
{
    struct Case {
        const char* what;
        LONG row;
        Bytes data;
        // The bytes matter here as well as the cells, since a line feed can move the window's
        // cursor without anything being sent for it.
        Bytes body;
        LONG cursorRow, cursorColumn;
        const char* row0;
        const char* row1;
    };
    const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
    // In case 0 the line feed already puts the cursor at column 0 of row 1, but the scroll stays
    // pending and is not made, because the data ends with ESC | N. In cases 1 and 2 the twentieth
    // character has used up the row, so the line feed leads to row 1 and U goes out with no
    // position of its own.
    const Case cases[] = {
        /* 0*/ {"line feed at the last row, then only an escape sequence: no scroll", 1, text("EF\n\x1b|N"),
                kStart437 + at(1, 2) + text("EF") + kReset, 1, 0, "....................", "EF.................."},
        /* 1*/ {"line feed after a full row: the next character without a position", 0, text(twenty + "\nU"),
                kStart437 + at(1, 1) + text(twenty + "U") + kReset, 1, 1, twenty.c_str(), "U..................."},
        /* 2*/ {"line feed and carriage return after a full row: only the 0D", 0, text(twenty + "\n\rU"),
                kStart437 + at(1, 1) + text(twenty + "\rU") + kReset, 1, 1, twenty.c_str(), "U..................."},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << c.what);
        Window a(k2x20);
        ASSERT_EQ(a.w.DisplayTextAt(c.row, 0, c.data.data(), static_cast<LONG>(c.data.size()), 0), OPOS_SUCCESS);
        EXPECT_EQ(hex(a.body()), hex(c.body));
        EXPECT_EQ(a.w.cursorRow(), c.cursorRow);
        EXPECT_EQ(a.w.cursorColumn(), c.cursorColumn);
        EXPECT_EQ(a.row(0), c.row0);
        EXPECT_EQ(a.row(1), c.row1);
    }
}

TEST(LineWindow, ScrollIsShownAtTheEndWithTheWholeViewport)
{
    Window a(k2x20);
    // Row 0 to row 1, AB, then a line feed at the last row: the row goes out as written, then the
    // scroll, whose first showing in a text output redraws the viewport from the cells.
    ASSERT_EQ(a.show(text("\nAB\n")), OPOS_SUCCESS);
    // An empty cell goes out as 7F, so a row of 20 is the 2 letters and 18 of these.
    const Bytes row0 = text("AB") + Bytes(18, 0x7F);
    // Three parts in order: the line feed in the empty first row, which goes out as 0D 0A between
    // two mode bytes pairs, then AB as it was written in row 2, then the redraw after the scroll,
    // where AB stands in row 1 and row 2 is empty.
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(1, 1) + text("\x1f\x02\r\n\x1f\x01") + at(1, 2) + text("AB") + kStart437 +
                                     at(1, 1) + row0 +
                            at(1, 2) + Bytes(20, 0x7F) + kReset));
    EXPECT_EQ(a.w.cursorRow(), 1);
    EXPECT_EQ(a.w.cursorColumn(), 0);
}

TEST(LineWindow, LaterScrollsAreShownOneStepBehindTheCells)
{
    // Two wraps at the last row of a 2 x 5 window: the first shown scroll redraws the viewport,
    // the last is a line feed in the display window and the bottom row again.
    Window a({0, 0, 2, 5, 2, 5});
    // ABCDE fills row 1, F makes the first scroll and K the second. The cells end as FGHIJ over
    // KL, with the cursor's row still the last one.
    ASSERT_EQ(a.w.DisplayTextAt(1, 0, reinterpret_cast<const BYTE*>("ABCDEFGHIJKL"), 12, 0), OPOS_SUCCESS);
    EXPECT_EQ(a.row(0), "FGHIJ");
    EXPECT_EQ(a.row(1), "KL...");
    // The first scroll is shown only when the second is due, as a redraw with ABCDE over FGHIJ.
    // The second needs no redraw: a line feed from the bottom row moves the picture up, and KL
    // with three empty cells is written over the new bottom row.
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(1, 2) + text("ABCDE") + kStart437 + at(1, 1) + text("ABCDE") +
                                 at(1, 2) + text("FGHIJ") + at(1, 2) + text("\x1f\x02\n\x1f\x01") + text("KL") +
                                 Bytes(3, 0x7F) + kReset));
}

TEST(LineWindow, EscapeSequencesSetBlinkReverseAndNormal)
{
    Window a(k2x20);
    // The sequences add up: blink stays on when reverse is added, and ESC | N ends both at once.
    // They take no cells, so A, B, C and D stand in columns 0 to 3.
    ASSERT_EQ(a.show(text("A\x1b|bCB\x1b|rvCC\x1b|ND")), OPOS_SUCCESS);
    const auto& cells = a.w.cells()[0];
    // A cell's attribute combines the character set number with the flag bits, so a plain cell
    // reads 437 and not 0.
    EXPECT_EQ(cells[0].attribute(), 437);
    EXPECT_EQ(cells[1].attribute(), 437 | attr::kBlink);
    EXPECT_EQ(cells[2].attribute(), 437 | attr::kBlink | attr::kReverse);
    EXPECT_EQ(cells[3].attribute(), 437);
    // Attribute bytes go out only where the attribute changes, in front of the first character
    // that has the new one.
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(1, 1) + text("A") + kBlinkOn + text("B") + kReverseOn + text("C") + kBlinkOff +
                            kReverseOff + text("D") + kReset));

    // Asked for reverse, ESC | N keeps reverse; the unknown sequence goes out as its bytes.
    Window b(k2x20);
    ASSERT_EQ(b.show(text("\x1b|rvCA\x1b|NB\x1b|xyzC"), 2), OPOS_SUCCESS);
    // B follows ESC | N and is still reversed, because the normal state of this call is the
    // attribute 2 it was given. Nothing changes between A and B, so they go out side by side.
    EXPECT_EQ(b.w.cells()[0][1].attribute(), 437 | attr::kReverse);
    EXPECT_EQ(hex(b.body()), hex(kBlinkOff + kReverseOn + kSet437 + at(1, 1) + text("AB\x1b|xyzC") + kReset));
}

TEST(LineWindow, DoubleByteCharacters)
{
    // One character of code page 932: the lead byte 88 and the trail byte 9F.
    const Bytes kanji = {0x88, 0x9F};
    {
        SCOPED_TRACE("at the last column: the column stays empty, the character lands on the next row");
        Window a(k2x20, 1, 932);
        // Column 19 is the last of 20 and the character needs two, so it moves on whole and the
        // cursor ends at column 2 of the next row.
        ASSERT_EQ(a.w.DisplayTextAt(0, 19, kanji.data(), 2, 0), OPOS_SUCCESS);
        EXPECT_EQ(a.row(0), "....................");
        // row() prints both bytes for the character's first cell and a dot for its second, so this
        // text is one byte longer than the row has columns.
        EXPECT_EQ(a.row(1), "\x88\x9f...................");
        EXPECT_EQ(a.w.cursorRow(), 1);
        EXPECT_EQ(a.w.cursorColumn(), 2);
    }
    {
        SCOPED_TRACE("a lead byte without its trail byte: both dropped");
        Window a(k2x20, 1, 932);
        // 20 cannot be a trail byte in code page 932. The blank goes with the lead byte, so B
        // follows A directly.
        ASSERT_EQ(a.show({'A', 0x88, 0x20, 'B'}), OPOS_SUCCESS);
        EXPECT_EQ(a.row(0), "AB..................");
    }
    {
        SCOPED_TRACE("overwriting the second column empties the first; reading there gives the trail byte");
        Window a(k2x20, 1, 932);
        ASSERT_EQ(a.show(kanji), OPOS_SUCCESS);
        ASSERT_EQ(a.w.SetProperty(winprop::kCursorColumn, 1), OPOS_SUCCESS);
        EXPECT_EQ(a.w.ReadCharacterAtCursor(), 0x9F);
        ASSERT_EQ(a.show(text("X")), OPOS_SUCCESS);
        // Half a character cannot be shown, so writing X on its second cell has to clear the first
        // one too.
        EXPECT_EQ(a.row(0), ".X..................");
    }
    {
        SCOPED_TRACE("without double-byte characters on the device: two single bytes");
        Window a(k2x20, 0, 932);
        ASSERT_EQ(a.show(kanji), OPOS_SUCCESS);
        EXPECT_EQ(a.row(0), "\x88\x9f..................");
        EXPECT_FALSE(a.w.cells()[0][0].isDoubleByte());
    }
    {
        SCOPED_TRACE("a one-column viewport refuses a double-byte character and keeps its cells");
        // The window is 20 columns wide, but only one of them is in view, and the viewport is what
        // decides the refusal.
        Window a({0, 0, 2, 1, 2, 20}, 1, 932);
        ASSERT_EQ(a.show(text("AB")), OPOS_SUCCESS);
        const size_t sent = a.sink.blocks.size();
        // C alone would have fitted. The call is refused as a whole, so neither C nor a block may
        // be left behind by it.
        EXPECT_EQ(a.show(text("C") + kanji), OPOS_E_ILLEGAL);
        EXPECT_EQ(a.w.ResultCodeExtended(), winerr::kRowOutside);
        EXPECT_EQ(a.row(0), "AB..................");
        EXPECT_EQ(a.w.cursorColumn(), 2);
        EXPECT_EQ(a.sink.blocks.size(), sent);
    }
}

TEST(LineWindow, TextOutsideTheViewportChangesCellsOnly)
{
    // The geometry gives the position on the display, then the rows and columns of the viewport,
    // then those of the window: here 20 of 40 columns are in view.
    Window a({0, 0, 2, 20, 2, 40});
    ASSERT_EQ(a.w.DisplayTextAt(0, 19, reinterpret_cast<const BYTE*>("ABC"), 3, 0), OPOS_SUCCESS);
    // A takes the last column in view, 19, which is at(20, 1). B and C go to columns 20 and 21 and
    // are kept in the cells alone.
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(20, 1) + text("A") + kReset));
    EXPECT_EQ(a.row(0).substr(19, 3), "ABC");
    // Back into view: the next character positions itself.
    ASSERT_EQ(a.w.DisplayTextAt(0, 25, reinterpret_cast<const BYTE*>("D"), 1, 0), OPOS_SUCCESS);
    ASSERT_EQ(a.w.DisplayTextAt(1, 3, reinterpret_cast<const BYTE*>("E"), 1, 0), OPOS_SUCCESS);
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(4, 2) + text("E") + kReset));
    // Scrolling left by 20 brings column 20 on: the viewport is redrawn.
    ASSERT_EQ(a.w.ScrollText(3, 20), OPOS_SUCCESS);
    EXPECT_EQ(a.w.columnOffset(), 20);
    // The view now covers columns 20 to 39: B and C, three empty cells for 22 to 24, D at 25 and
    // fourteen empty cells make up the 20.
    EXPECT_EQ(hex(a.body()), hex(kStart437 + at(1, 1) + text("BC") + Bytes(3, 0x7F) + text("D") + Bytes(14, 0x7F) + at(1, 2) + Bytes(20, 0x7F)));
}

TEST(LineWindow, RefusalsAndFailuresLeaveCellsAndCursor)
{
    struct Case {
        const char* what;
        LONG row, column, attribute;
        LONG extended;
    };
    // Column 21 is the first one refused, since 20 is the legal position after a full row.
    const Case cases[] = {
        /*  0*/ {"row outside", 2, 0, 0, winerr::kRowOutside},
        /*  1*/ {"column outside", 0, 21, 0, winerr::kColumnOutside},
        /*  2*/ {"both outside: the column's code", -1, -1, 0, winerr::kColumnOutside},
        /*  3*/ {"attribute outside 0 to 3: raised by the placing", 0, 0, 4, winerr::kPlacedColumnOutside},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i << ": " << cases[i].what);
        Window a(k2x20);
        // Text already in the window shows whether the refused Z has touched a cell.
        ASSERT_EQ(a.show(text("AB")), OPOS_SUCCESS);
        EXPECT_EQ(a.w.DisplayTextAt(cases[i].row, cases[i].column, reinterpret_cast<const BYTE*>("Z"), 1,
                                    cases[i].attribute),
                  OPOS_E_ILLEGAL);
        EXPECT_EQ(a.w.ResultCodeExtended(), cases[i].extended);
        EXPECT_EQ(a.row(0), "AB..................");
    }

    Window a(k2x20);
    ASSERT_EQ(a.show(text("AB")), OPOS_SUCCESS);
    a.sink.failWith = OPOS_E_FAILURE;
    // The failure comes from the sink, after the text itself was acceptable. The new cells and
    // cursor count only once the block has gone out, so CD must not appear and the cursor stays at
    // 2; the same holds for clearing.
    EXPECT_EQ(a.show(text("CD")), OPOS_E_FAILURE);
    EXPECT_EQ(a.w.ResultCodeExtended(), 4711);
    EXPECT_EQ(a.row(0), "AB..................");
    EXPECT_EQ(a.w.cursorColumn(), 2);
    EXPECT_EQ(a.w.ClearText(), OPOS_E_FAILURE);
    EXPECT_EQ(a.row(0), "AB..................");
}

TEST(LineWindow, ScrollTextAndCursorReading)
{
    Window a(k2x20);
    ASSERT_EQ(a.show(text("AB")), OPOS_SUCCESS);
    const size_t sent = a.sink.blocks.size();
    // Scrolling by 0 units succeeds and sends no block.
    EXPECT_EQ(a.w.ScrollText(1, 0), OPOS_SUCCESS);
    EXPECT_EQ(a.sink.blocks.size(), sent);
    // A bad number of units is reported with the column's code and, below, a bad direction with
    // the row's code.
    EXPECT_EQ(a.w.ScrollText(1, -1), OPOS_E_ILLEGAL);
    EXPECT_EQ(a.w.ResultCodeExtended(), winerr::kColumnOutside);
    EXPECT_EQ(a.w.ScrollText(5, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(a.w.ResultCodeExtended(), winerr::kRowOutside);
    // A window as large as its viewport moves its contents.
    ASSERT_EQ(a.w.ScrollText(4, 1), OPOS_SUCCESS);
    EXPECT_EQ(a.row(0), ".AB.................");
    ASSERT_EQ(a.w.ScrollText(2, 1), OPOS_SUCCESS);
    EXPECT_EQ(a.row(1), ".AB.................");

    // Column 20 is accepted as a cursor position although no cell is there; reading it gives 7F,
    // the byte of an empty cell.
    ASSERT_EQ(a.w.SetProperty(winprop::kCursorColumn, 20), OPOS_SUCCESS);
    EXPECT_EQ(a.w.ReadCharacterAtCursor(), 0x7F);
    EXPECT_EQ(a.w.SetProperty(winprop::kCursorColumn, 21), OPOS_E_ILLEGAL);
    EXPECT_EQ(a.w.ResultCodeExtended(), winerr::kIllegalValue);
    EXPECT_EQ(a.w.SetProperty(winprop::kCursorType, 1), OPOS_E_ILLEGAL);
}

TEST(LineWindow, TimedValuesAreRecordedWhileDisabledAndAppliedInOrderAtEnabling)
{
    // With a viewport as large as the window the marquee settings below would be refused, even
    // while disabled.
    Window win({0, 0, 2, 20, 2, 40});   // wider than its viewport
    CLineWindow& w = win.w;
    ASSERT_EQ(w.SetProperty(winprop::kDeviceEnabled, 0), OPOS_SUCCESS);
    EXPECT_TRUE(w.workerPaused());
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeUnitWait, 200), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kInterCharacterWait, 10), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kInterCharacterWait, 20), OPOS_SUCCESS);
    // Type 3 is followed by 0, so after enabling the marquee must be off: the values have to be
    // applied in the order they were set.
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeType, 3), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeType, 0), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeFormat, 1), OPOS_SUCCESS);
    // Read back as set while disabled.
    EXPECT_EQ(w.GetProperty(winprop::kMarqueeUnitWait), 200);
    EXPECT_EQ(w.GetProperty(winprop::kInterCharacterWait), 20);

    ASSERT_EQ(w.SetProperty(winprop::kDeviceEnabled, 1), OPOS_SUCCESS);
    EXPECT_FALSE(w.workerPaused());
    EXPECT_EQ(w.GetProperty(winprop::kMarqueeUnitWait), 200);
    EXPECT_EQ(w.GetProperty(winprop::kInterCharacterWait), 20);   // the later setting last
    EXPECT_EQ(w.GetProperty(winprop::kMarqueeType), 0);
    EXPECT_EQ(w.GetProperty(winprop::kMarqueeFormat), 1);

    // Live values set while enabled are kept as the saved ones at the next disabling.
    ASSERT_EQ(w.SetProperty(winprop::kMarqueeRepeatWait, 900), OPOS_SUCCESS);
    ASSERT_EQ(w.SetProperty(winprop::kDeviceEnabled, 0), OPOS_SUCCESS);
    EXPECT_EQ(w.GetProperty(winprop::kMarqueeRepeatWait), 900);
    EXPECT_EQ(w.GetProperty(winprop::kMarqueeUnitWait), 200);
}

TEST(LineWindow, TimedValueRefusals)
{
    struct Row {
        Geometry g;
        LONG enabled, index, value, rc;
        const char* why;
    };
    // A marquee needs a window larger than its viewport in the direction of the walk. Row 4 has 40
    // columns behind 20 but no spare rows, so up is refused and right, in row 5, is accepted; row
    // 6 is the reverse, with spare rows only. InterCharacterWait has no such condition and refuses
    // just negative values.
    const Row rows[] = {
        /*  0 */ {{0, 0, 2, 20, 2, 20}, 1, winprop::kMarqueeType, 0, OPOS_E_ILLEGAL, "viewport as large as the window, even 0"},
        /*  1 */ {{0, 0, 2, 20, 2, 20}, 0, winprop::kMarqueeUnitWait, 100, OPOS_E_ILLEGAL, "viewport as large as the window"},
        /*  2 */ {{0, 0, 2, 20, 2, 20}, 1, winprop::kMarqueeRepeatWait, 100, OPOS_E_ILLEGAL, "viewport as large as the window"},
        /*  3 */ {{0, 0, 2, 20, 2, 20}, 1, winprop::kMarqueeFormat, 0, OPOS_E_ILLEGAL, "viewport as large as the window"},
        /*  4 */ {{0, 0, 2, 20, 2, 40}, 0, winprop::kMarqueeType, 1, OPOS_E_ILLEGAL, "up needs a taller window"},
        /*  5 */ {{0, 0, 2, 20, 2, 40}, 0, winprop::kMarqueeType, 4, OPOS_SUCCESS, "right in a wider window"},
        /*  6 */ {{0, 0, 1, 20, 4, 20}, 0, winprop::kMarqueeType, 3, OPOS_E_ILLEGAL, "left needs a wider window"},
        /*  7 */ {{0, 0, 2, 20, 2, 40}, 1, winprop::kMarqueeFormat, 2, OPOS_E_ILLEGAL, "neither walk nor place"},
        /*  8 */ {{0, 0, 2, 20, 2, 20}, 1, winprop::kInterCharacterWait, -1, OPOS_E_ILLEGAL, "below 0"},
        /*  9 */ {{0, 0, 2, 20, 2, 20}, 1, winprop::kInterCharacterWait, 0, OPOS_SUCCESS, "0 on any window"},
        /* 10 */ {{0, 0, 2, 20, 2, 40}, 1, winprop::kMarqueeUnitWait, -5, OPOS_E_ILLEGAL, "below 0"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        Window win(rows[i].g);
        win.w.SetProperty(winprop::kDeviceEnabled, rows[i].enabled);
        // Read after the enabled state is set, so that the comparison below shows only what the
        // refused setting did.
        const LONG before = win.w.GetProperty(rows[i].index);
        EXPECT_EQ(win.w.SetProperty(rows[i].index, rows[i].value), rows[i].rc) << "row " << i << " " << rows[i].why;
        if (rows[i].rc != OPOS_SUCCESS) {
            EXPECT_EQ(win.w.ResultCodeExtended(), winerr::kIllegalValue) << "row " << i;
            EXPECT_EQ(win.w.GetProperty(rows[i].index), before) << "row " << i;
        }
    }
}

TEST(LineWindow, TheWorkerLivesFromInitializeToDestroy)
{
    Window win({0, 0, 2, 20, 2, 20});
    EXPECT_TRUE(win.w.workerRunning());
    // Pausing holds the worker without ending it, so ResumeThread can let it go on; only Destroy
    // below ends it.
    win.w.PauseThread();
    EXPECT_TRUE(win.w.workerPaused());
    win.w.ResumeThread();
    EXPECT_FALSE(win.w.workerPaused());
    EXPECT_EQ(win.w.Destroy(), OPOS_SUCCESS);
    EXPECT_FALSE(win.w.workerRunning());
    // A second stop finds nothing to end.
    EXPECT_EQ(win.w.StopThread(), OPOS_SUCCESS);
}
