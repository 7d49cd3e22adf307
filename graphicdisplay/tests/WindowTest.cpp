// Display windows on device core B's double: the bytes a text operation sends, where text lands in
// the cells (wrapping, line feeds, scrolling), double-byte text, the viewport and the failures.
#include "graphicdisplay/CDispWindow.h"
#include "graphicdisplay/tests/DisplayFixture.h"

using namespace disptest;

namespace {

const std::string kSelect = str({0x1B, 0x3D, 0x02});
const std::string kCodePage437 = str({0x1F, 0x28, 0x4E, 2, 0, 0x30, 1, 0x1B, 0x74, 0, 0x1B, 0x52, 0});
const std::string kWhite = str({0x1F, 0x28, 0x47, 5, 0, 0x23, 0, 0xFF, 0xFF, 0xFF});

class WindowTest : public DisplayFixture {
protected:
    // Window `number` with the given viewport and size on a layout, character set `cs` in force.
    void make(LONG layoutNumber, LONG cs, LONG vpRow, LONG vpColumn, LONG vpHeight, LONG vpWidth, LONG rows,
              LONG columns, LONG number = 0, bool doubleByte = false)
    {
        m_layout.SetLayout(layoutNumber);
        ASSERT_EQ(m_output->SetCharacterSet(cs, std::to_string(cs)), OPOS_SUCCESS);
        m_fonts = std::make_unique<CDispFont>(cs);
        m_window = std::make_unique<CDispWindow>();
        m_window->SetDoubleByte(doubleByte);
        ASSERT_EQ(m_window->Create(vpRow, vpColumn, vpHeight, vpWidth, rows, columns, &m_properties,
                                   m_output.get(), m_fonts.get(), &m_layout),
                  OPOS_SUCCESS);
        ASSERT_EQ(m_window->Open(number), OPOS_SUCCESS);
        m_fake->clearWrites();
    }
    LONG show(const std::string& text, LONG attribute = 0)
    {
        return m_window->DisplayText(reinterpret_cast<const BYTE*>(text.data()),
                                     static_cast<LONG>(text.size()), attribute);
    }
    LONG showAt(LONG row, LONG column, const std::string& text, LONG attribute = 0)
    {
        return m_window->DisplayTextAt(row, column, reinterpret_cast<const BYTE*>(text.data()),
                                       static_cast<LONG>(text.size()), attribute);
    }
    // A row of the cells as text: the blank as a space, a double-width character's bytes as they are.
    std::string row(LONG r) const
    {
        std::string s;
        for (const CDispData& c : m_window->Cells()[static_cast<size_t>(r)])
            s += c.IsBlank() ? std::string(" ") : std::string(reinterpret_cast<const char*>(c.Bytes()));
        return s;
    }
    LONG extended() { return m_properties.GetNumber(7); }
    LONG cursorRow() { return m_window->GetPropertyNumber(5005); }
    LONG cursorColumn() { return m_window->GetPropertyNumber(5004); }

    CCommonProperty m_properties;
    CDispLayout m_layout;
    std::unique_ptr<CDispFont> m_fonts;
    std::unique_ptr<CDispWindow> m_window;
};

std::string pad(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }

TEST_F(WindowTest, DisplayTextSendsOneFramedBlock)
{
    make(3, 437, 0, 0, 2, 20, 2, 20);
    ASSERT_EQ(show("AB"), OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes(),
              std::vector<std::string>{kSelect + str({0x1B, 0x57, 1, 1, 1, 1, 0x14, 2}) + kCodePage437 +
                                       kWhite + str({0x1F, 0x24, 1, 1}) + "AB" + str({0x1B, 0x57, 1, 0})});
    EXPECT_EQ(cursorColumn(), 2);

    make(20, 437, 0, 0, 2, 20, 2, 20);
    ASSERT_EQ(show("AB"), OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes(),
              std::vector<std::string>{kSelect + str({0x1F, 0x28, 0x44, 3, 0, 4, 0, 0}) + kCodePage437 +
                                       kWhite + str({0x1F, 0x24, 1, 1}) + "AB"});
}

TEST_F(WindowTest, StandardModeWindowsAreDefinedAndDeleted)
{
    make(20, 437, 1, 5, 2, 8, 2, 8, 2);
    m_layout.SetLayout(20);
    CDispWindow w;
    ASSERT_EQ(w.Create(1, 5, 2, 8, 2, 8, &m_properties, m_output.get(), m_fonts.get(), &m_layout),
              OPOS_SUCCESS);
    m_fake->clearWrites();
    ASSERT_EQ(w.Open(3), OPOS_SUCCESS);
    ASSERT_EQ(w.Close(), OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes(),
              (std::vector<std::string>{
                  kSelect + str({0x1F, 0x28, 0x44, 0x0D, 0, 1, 3, 0x66, 1, 2, 6, 0, 2, 0, 8, 0, 2, 0}),
                  kSelect + str({0x1F, 0x28, 0x44, 2, 0, 2, 3})}));
    // A fixed-mode layout has no device windows to define.
    m_layout.SetLayout(3);
    CDispWindow f;
    ASSERT_EQ(f.Create(0, 0, 1, 10, 1, 10, &m_properties, m_output.get(), m_fonts.get(), &m_layout),
              OPOS_SUCCESS);
    m_fake->clearWrites();
    ASSERT_EQ(f.Open(1), OPOS_SUCCESS);
    EXPECT_EQ(m_fake->writes(), std::vector<std::string>{kSelect});
}

TEST_F(WindowTest, TextWrapsFeedsAndScrolls)
{
    const struct {
        const char* what;
        std::string text;
        std::string row0, row1;
        LONG cursorRow, cursorColumn;
    } rows[] = {
        /* 0*/ {"21 characters wrap", std::string(20, 'a') + "b", std::string(20, 'a'), pad("b", 20), 1, 1},
        /* 1*/
        {"past the last row scrolls", std::string(20, 'a') + std::string(20, 'b') + "c", std::string(20, 'b'),
         pad("c", 20), 1, 1},
        /* 2*/ {"A CR LF B moves once", "A\r\nB", pad("A", 20), pad("B", 20), 1, 1},
        /* 3*/ {"a lone CR returns", "AB\rC", pad("CB", 20), pad("", 20), 0, 1},
        /* 4*/ {"LF on the last row scrolls at the end", "A\nB\n", pad("B", 20), pad("", 20), 1, 0},
        /* 5*/ {"two LFs there scroll two rows", "A\nB\n\n", pad("", 20), pad("", 20), 1, 0},
        /* 6*/ {"LF on the last row scrolls at the next byte", "A\nB\nC", pad("B", 20), pad("C", 20), 1, 1},
        /* 7*/ {"escape sequences are removed", "x\x1b|2Cy\x1b|!z", pad("xy\x1b|!z", 20), pad("", 20), 0, 6},
    };
    for (const auto& r : rows) {
        make(3, 437, 0, 0, 2, 20, 2, 20);
        ASSERT_EQ(show(r.text), OPOS_SUCCESS) << r.what;
        EXPECT_EQ(row(0), r.row0) << r.what;
        EXPECT_EQ(row(1), r.row1) << r.what;
        EXPECT_EQ(cursorRow(), r.cursorRow) << r.what;
        EXPECT_EQ(cursorColumn(), r.cursorColumn) << r.what;
        EXPECT_EQ(m_fake->writes().size(), 1u) << r.what;
    }
}

TEST_F(WindowTest, ScrollingRedrawsTheViewport)
{
    make(3, 437, 0, 0, 2, 20, 2, 20);
    ASSERT_EQ(show("A\nB\nC"), OPOS_SUCCESS);
    // The first scroll keeps what was built; the rest is a picture of the viewport: rows B and C.
    const std::string block = m_fake->writes().at(0);
    EXPECT_NE(block.find(str({0x1F, 0x24, 1, 1}) + kWhite + "B" + std::string(19, '\x7f')),
              std::string::npos);
    // (Row 0's blanks carry the word of a window with no text yet, so row 1 selects its set again.)
    const size_t second =
        block.find(str({0x1F, 0x24, 1, 2}) + kCodePage437 + kWhite + "C" + std::string(19, '\x7f'));
    EXPECT_NE(second, std::string::npos);
    EXPECT_EQ(block.substr(block.size() - 4), str({0x1B, 0x57, 1, 0}));
}

TEST_F(WindowTest, LaterScrollsLetTheDisplayScrollOneRow)
{
    make(3, 437, 0, 0, 2, 20, 2, 20);
    ASSERT_EQ(show("A\nB\nC\nD"), OPOS_SUCCESS);
    EXPECT_EQ(row(0), pad("C", 20));
    EXPECT_EQ(row(1), pad("D", 20));
    // After the picture of the first scroll, the second one: the cursor to the last row, the
    // display's own scroll (US 2, LF, US 1) and that row drawn again.
    const std::string block = m_fake->writes().at(0);
    const std::string tail = str({0x1F, 0x24, 1, 2, 0x1F, 0x02, 0x0A, 0x1F, 0x01}) + kWhite + "D" +
        std::string(19, '\x7f') + str({0x1B, 0x57, 1, 0});
    ASSERT_GE(block.size(), tail.size());
    EXPECT_EQ(block.substr(block.size() - tail.size()), tail);
}

TEST_F(WindowTest, WideCharactersAtTheRowEndAndOverwritten)
{
    make(3, 932, 0, 0, 2, 4, 2, 4, 0, true);
    // No room in the last column: a blank there, the character on the next row.
    ASSERT_EQ(show("abc\x82\xa0"), OPOS_SUCCESS);
    EXPECT_EQ(row(0), "abc ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_window->Cells()[1][0].Bytes())), "\x82\xa0");
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 2);
    // A character on its right half turns the left half into a blank.
    ASSERT_EQ(showAt(1, 1, "x"), OPOS_SUCCESS);
    EXPECT_TRUE(m_window->Cells()[1][0].IsBlank());
    EXPECT_EQ(row(1), " x  ");
}

TEST_F(WindowTest, DisplayTextAtChecksAndCursorProperties)
{
    make(3, 437, 0, 0, 2, 20, 2, 20);
    EXPECT_EQ(showAt(2, 0, "x"), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), 300001);
    EXPECT_EQ(showAt(0, 21, "x"), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), 300002);
    EXPECT_EQ(showAt(5, 21, "x"), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), 300002);   // the column check wins
    ASSERT_EQ(showAt(0, 20, "xy"), OPOS_SUCCESS);
    EXPECT_EQ(row(1), pad("xy", 20));
    // An attribute the output path does not know is the text's second fault, raised by two as the
    // row and column checks take the first two numbers; nothing is sent and nothing moves.
    m_fake->clearWrites();
    for (const LONG attribute : {-1, 4, 7}) {
        EXPECT_EQ(showAt(0, 0, "zz", attribute), OPOS_E_ILLEGAL) << attribute;
        EXPECT_EQ(extended(), 300004) << attribute;
        EXPECT_EQ(show("zz", attribute), OPOS_E_ILLEGAL) << attribute;
        EXPECT_EQ(extended(), 300002) << attribute;
    }
    EXPECT_TRUE(m_fake->writes().empty());
    EXPECT_EQ(row(0), pad("", 20));
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 2);

    EXPECT_EQ(m_window->SetPropertyNumber(5004, 20), OPOS_SUCCESS);
    EXPECT_EQ(m_window->SetPropertyNumber(5005, 2), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), OPOS_EX_OUT_OF_RANGE);
    EXPECT_EQ(m_window->ReadCharacterAtCursor(), 0x7F);   // at column Columns
    EXPECT_EQ(m_window->SetPropertyNumber(5019, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(m_window->SetPropertyNumber(5019, 0), OPOS_SUCCESS);
    // Without CursorUpdate the cursor stays.
    EXPECT_EQ(m_window->SetPropertyNumber(5006, 0), OPOS_SUCCESS);
    EXPECT_EQ(m_window->SetPropertyNumber(5004, 0), OPOS_SUCCESS);
    ASSERT_EQ(show("abc"), OPOS_SUCCESS);
    EXPECT_EQ(cursorColumn(), 0);
    EXPECT_EQ(m_window->ReadCharacterAtCursor(), 'a');
}

TEST_F(WindowTest, DoubleByteText)
{
    make(3, 932, 0, 0, 2, 20, 2, 20, 0, true);
    // A lead byte with its trail, one with 'B' (a trail byte too), one whose next byte is no trail
    // byte (dropped), a lead byte last.
    ASSERT_EQ(show("\x82\xa0"
                   "A\x82"
                   "B\x82"
                   "0\x82"),
              OPOS_SUCCESS);
    const auto& cells = m_window->Cells()[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells[0].Bytes())), "\x82\xa0");
    EXPECT_TRUE(cells[1].IsBlank());   // the right half
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells[2].Bytes())), "A");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells[3].Bytes())),
              "\x82"
              "B");   // 'B' is a trail byte
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells[5].Bytes())), "0");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells[6].Bytes())), "\x82");
    ASSERT_EQ(m_window->SetPropertyNumber(5004, 1), OPOS_SUCCESS);
    EXPECT_EQ(m_window->ReadCharacterAtCursor(), 0xA0);   // the trail byte of the right half

    // A double-width character does not fit a one-column viewport.
    make(3, 932, 0, 0, 1, 1, 1, 4, 0, true);
    EXPECT_EQ(show("\x82\xa0"), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), 300001);
    EXPECT_EQ(showAt(0, 0, "\x82\xa0"), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), 300003);
    EXPECT_TRUE(m_fake->writes().empty());
}

TEST_F(WindowTest, Utf8TextTakesItsWidthFromTheFonts)
{
    make(20, 997, 0, 0, 1, 6, 1, 6);
    ASSERT_EQ(show("\xE3\x81\x82"
                   "A"),
              OPOS_SUCCESS);
    const auto& cells = m_window->Cells()[0];
    EXPECT_TRUE(cells[0].IsWide(*m_fonts));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells[2].Bytes())), "A");
    EXPECT_EQ(cursorColumn(), 3);
    ASSERT_EQ(m_window->SetPropertyNumber(5004, 1), OPOS_SUCCESS);
    EXPECT_EQ(m_window->ReadCharacterAtCursor(), 0x8281E3);   // the Unicode cell on the left
}

TEST_F(WindowTest, ScrollTextMovesTheViewportOfATallWindow)
{
    // A 4-row window shown in a 2-row viewport.
    make(3, 437, 0, 0, 2, 20, 4, 20);
    ASSERT_EQ(show("r0\nr1\nr2\nr3"), OPOS_SUCCESS);
    m_fake->clearWrites();
    EXPECT_EQ(m_window->ScrollText(1, 0), OPOS_SUCCESS);
    EXPECT_TRUE(m_fake->writes().empty());
    EXPECT_EQ(m_window->ScrollText(1, 5), OPOS_SUCCESS);
    EXPECT_EQ(m_window->ViewportRowOffset(), 2);   // bounded
    EXPECT_NE(m_fake->writes().back().find("r2"), std::string::npos);
    EXPECT_EQ(m_window->ScrollText(2, 1), OPOS_SUCCESS);
    EXPECT_EQ(m_window->ViewportRowOffset(), 1);
    EXPECT_EQ(m_window->ScrollText(2, 9), OPOS_SUCCESS);
    EXPECT_EQ(m_window->ViewportRowOffset(), 0);
    EXPECT_EQ(m_window->ScrollText(1, 0x7FFFFFFF), OPOS_SUCCESS);
    EXPECT_EQ(m_window->ViewportRowOffset(), 2);
    EXPECT_EQ(m_window->ScrollText(2, 0x7FFFFFFF), OPOS_SUCCESS);
    EXPECT_EQ(m_window->ViewportRowOffset(), 0);
    EXPECT_EQ(row(0), pad("r0", 20));   // the text itself did not move
    EXPECT_EQ(m_window->ScrollText(1, -1), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), 300002);
    EXPECT_EQ(m_window->ScrollText(7, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), 300001);

    // A window the size of its viewport scrolls its text.
    make(3, 437, 0, 0, 2, 20, 2, 20);
    ASSERT_EQ(show("r0\nr1"), OPOS_SUCCESS);
    EXPECT_EQ(m_window->ScrollText(1, 1), OPOS_SUCCESS);
    EXPECT_EQ(row(0), pad("r1", 20));
    EXPECT_EQ(m_window->ScrollText(3, 1), OPOS_SUCCESS);
    EXPECT_EQ(row(0), pad("1", 20));
}

TEST_F(WindowTest, FailedSendKeepsTheCells)
{
    make(3, 437, 0, 0, 2, 20, 2, 20);
    ASSERT_EQ(show("keep"), OPOS_SUCCESS);
    m_output->SetOutputEnabled(false);
    EXPECT_EQ(show("lost"), OPOS_E_ILLEGAL);
    EXPECT_EQ(extended(), OPOS_EX_NOT_READY);
    EXPECT_EQ(row(0), pad("keep", 20));
    EXPECT_EQ(cursorColumn(), 4);
    EXPECT_EQ(m_window->ClearText(), OPOS_E_ILLEGAL);
    EXPECT_EQ(row(0), pad("keep", 20));
    m_output->SetOutputEnabled(true);
    EXPECT_EQ(show("x", 7), OPOS_E_ILLEGAL);   // no such attribute
    EXPECT_EQ(extended(), 300002);
    ASSERT_EQ(m_window->ClearText(), OPOS_SUCCESS);
    EXPECT_EQ(row(0), pad("", 20));
    EXPECT_EQ(m_fake->writes().back(),
              kSelect + str({0x1B, 0x57, 1, 1, 1, 1, 0x14, 2, 0x1F, 0x24, 1, 1, 0x0C, 0x1B, 0x57, 1, 0}));
}

}   // namespace
