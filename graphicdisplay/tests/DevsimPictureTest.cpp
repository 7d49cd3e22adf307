// The blocks the windows send on device core B's double, fed to an in-process RC-80T with the
// graphic display: the glass lights exactly the cells written, where the layout puts its text area.
#include "graphicdisplay/CDispWindow.h"
#include "graphicdisplay/tests/DisplayFixture.h"
#include "outside/devsim/GraphicDisplay.h"
#include "platform/base/Path.h"

#include <cstdlib>
#include <set>

using namespace disptest;

namespace {

using Cell = std::pair<int, int>;   // row, column

struct Grid {
    int left, top, cellWidth, cellHeight;
};

class DevsimPictureTest : public DisplayFixture {
protected:
    void make(LONG layoutNumber, LONG vpRow, LONG vpColumn, LONG vpHeight, LONG vpWidth, LONG rows, LONG columns)
    {
        m_layout.SetLayout(layoutNumber);
        ASSERT_EQ(m_output->SetCharacterSet(437, "437"), OPOS_SUCCESS);
        m_fonts = std::make_unique<CDispFont>(437);
        m_window = std::make_unique<CDispWindow>();
        ASSERT_EQ(m_window->Create(vpRow, vpColumn, vpHeight, vpWidth, rows, columns, &m_properties,
                                   m_output.get(), m_fonts.get(), &m_layout),
                  OPOS_SUCCESS);
        ASSERT_EQ(m_window->Open(0), OPOS_SUCCESS);
        m_fake->clearWrites();
    }
    LONG show(const std::string& text)
    {
        return m_window->DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()),
                                     0);
    }
    // The layout selected, then every block the windows sent, then the printer selected again.
    devsim::GraphicDisplayPicture shown(const std::string& name)
    {
        devsim::Options options;
        options.graphicDisplay = true;
        auto printer = devsim::Printer::create("RC80T", options);
        EXPECT_TRUE(printer);
        if (!printer) return {};
        CStringEx select;
        m_layout.MakeSelectCommand(select);
        std::string bytes = str({0x1B, 0x3D, 0x02}) + std::string(select.begin(), select.end());
        for (const std::string& block : m_fake->writes()) bytes += block;
        bytes += str({0x1B, 0x3D, 0x01});
        printer->receive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        m_screen = devsim::graphicDisplayScreen(*printer);
        devsim::GraphicDisplayPicture pic = devsim::displayPicture(*printer);
        save(pic, name);
        return pic;
    }
    // Into POSSUITE_SCREENSHOT_DIR when it is set, lit dots black, to be looked at.
    static void save(const devsim::GraphicDisplayPicture& pic, const std::string& name)
    {
        const char* folder = std::getenv("POSSUITE_SCREENSHOT_DIR");
        if (!folder || !*folder) return;
        devsim::Bitmap b;
        b.width = pic.width;
        b.height = pic.height;
        for (std::uint32_t c : pic.rgb) b.dots.push_back(c == 0 ? 0 : 1);
        devsim::writePng(b, plat::joinPath(folder, "graphicdisplay_" + name + ".png"));
    }
    // The cells of the grid with a lit dot; a dot outside the grid's cells counts as (-1, -1).
    static std::set<Cell> litCells(const devsim::GraphicDisplayPicture& pic, const Grid& g, int rows, int columns)
    {
        std::set<Cell> out;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const std::uint32_t c = pic.at(x, y);
                if (c == 0) continue;
                const int row = y >= g.top ? (y - g.top) / g.cellHeight : -1;
                const int column = x >= g.left ? (x - g.left) / g.cellWidth : -1;
                out.insert(row < 0 || column < 0 || row >= rows || column >= columns ? Cell{-1, -1}
                                                                                     : Cell{row, column});
            }
        return out;
    }

    // The colours of the lit dots in a cell.
    static std::set<std::uint32_t> coloursIn(const devsim::GraphicDisplayPicture& pic, const Grid& g, Cell cell)
    {
        std::set<std::uint32_t> out;
        for (int y = g.top + cell.first * g.cellHeight; y < g.top + (cell.first + 1) * g.cellHeight; ++y)
            for (int x = g.left + cell.second * g.cellWidth; x < g.left + (cell.second + 1) * g.cellWidth; ++x)
                if (pic.at(x, y) != 0) out.insert(pic.at(x, y));
        return out;
    }

    CCommonProperty m_properties;
    CDispLayout m_layout;
    std::unique_ptr<CDispFont> m_fonts;
    std::unique_ptr<CDispWindow> m_window;
    devsim::GraphicDisplayScreen m_screen;
};

TEST_F(DevsimPictureTest, FixedLayoutThreeLightsTheMiddleBand)
{
    // 20 columns: cells 40 x 80, the two rows in the middle of the 480 dots.
    make(3, 0, 0, 2, 20, 2, 20);
    ASSERT_EQ(show("AB"), OPOS_SUCCESS);
    const auto pic = shown("layout3");
    ASSERT_EQ(pic.width, 800);
    ASSERT_EQ(pic.height, 480);
    EXPECT_EQ(litCells(pic, {0, 160, 40, 80}, 2, 20), (std::set<Cell>{{0, 0}, {0, 1}}));
}

TEST_F(DevsimPictureTest, StandardLayoutsLightTheirCells)
{
    // Layout 20: the whole glass in 24 x 48 cells.
    make(20, 0, 0, 10, 33, 10, 33);
    ASSERT_EQ(m_window->DisplayTextAt(3, 5, reinterpret_cast<const BYTE*>("AB"), 2, 0), OPOS_SUCCESS);
    auto pic = shown("layout20");
    EXPECT_EQ(m_screen.text[3], "     AB");
    EXPECT_EQ(litCells(pic, {0, 0, 24, 48}, 10, 33), (std::set<Cell>{{3, 5}, {3, 6}}));

    // Layout 22: the text area is the right half, 16 columns of 25 dots, 9 rows of 53.
    make(22, 0, 0, 9, 16, 9, 16);
    ASSERT_EQ(show("AB"), OPOS_SUCCESS);
    pic = shown("layout22");
    EXPECT_EQ(litCells(pic, {400, 0, 25, 53}, 9, 16), (std::set<Cell>{{0, 0}, {0, 1}}));
}

TEST_F(DevsimPictureTest, ACharacterShowsInItsColour)
{
    make(20, 0, 0, 10, 33, 10, 33);
    m_window->SetCharacterColor(0xFF8000);
    ASSERT_EQ(show("W"), OPOS_SUCCESS);
    m_window->SetCharacterColor(0x00FF00);
    ASSERT_EQ(show("X"), OPOS_SUCCESS);
    const Grid grid{0, 0, 24, 48};
    auto pic = shown("colour");
    EXPECT_EQ(litCells(pic, grid, 10, 33), (std::set<Cell>{{0, 0}, {0, 1}}));
    EXPECT_EQ(coloursIn(pic, grid, {0, 0}), (std::set<std::uint32_t>{0xFF8000}));
    EXPECT_EQ(coloursIn(pic, grid, {0, 1}), (std::set<std::uint32_t>{0x00FF00}));

    // Brightness step 2 of 4 (level 40): every colour at half.
    LONG ext = 0;
    ASSERT_EQ(m_output->SetBrightness(40, ext, false), OPOS_SUCCESS);
    pic = shown("dimmed");
    EXPECT_EQ(coloursIn(pic, grid, {0, 0}), (std::set<std::uint32_t>{0x7F4000}));
    EXPECT_EQ(coloursIn(pic, grid, {0, 1}), (std::set<std::uint32_t>{0x007F00}));
}

TEST_F(DevsimPictureTest, RowColoursPaintTheTextOfTheirRows)
{
    // Four rows written in white; the odd rows (1 and 3 counted from 1) blue, then row 2 red.
    make(20, 0, 0, 4, 10, 4, 10);
    ASSERT_EQ(show("A\nB\nC\nD"), OPOS_SUCCESS);
    ASSERT_EQ(m_window->SetRowPatternColor(0x0000FF, 1), OPOS_SUCCESS);
    ASSERT_EQ(m_window->SetRowColor(0xFF0000, 2), OPOS_SUCCESS);
    const Grid grid{0, 0, 24, 48};
    const auto pic = shown("rowcolours");
    EXPECT_EQ(litCells(pic, grid, 10, 33), (std::set<Cell>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    const struct {
        int row;
        std::uint32_t colour;
    } rows[] = {{0, 0x0000FF}, {1, 0xFF0000}, {2, 0x0000FF}, {3, 0xFFFFFF}};
    for (const auto& r : rows)
        EXPECT_EQ(coloursIn(pic, grid, {r.row, 0}), (std::set<std::uint32_t>{r.colour})) << "row " << r.row;
}

TEST_F(DevsimPictureTest, AScrolledWindowShowsItsLastRows)
{
    make(20, 0, 0, 2, 20, 2, 20);
    ASSERT_EQ(show("ONE\nTWO\nTHREE"), OPOS_SUCCESS);
    const auto pic = shown("scrolled");
    EXPECT_EQ(m_screen.text[0], "TWO");
    EXPECT_EQ(m_screen.text[1], "THREE");
    EXPECT_EQ(litCells(pic, {0, 0, 24, 48}, 10, 33),
              (std::set<Cell>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}));
}

TEST_F(DevsimPictureTest, PortraitLayoutIsTallerThanWide)
{
    // Layout 21: 480 x 800, 20 columns of 24 dots, 16 rows of 50.
    make(21, 0, 0, 16, 20, 16, 20);
    ASSERT_EQ(show("AB\nC"), OPOS_SUCCESS);
    const auto pic = shown("layout21");
    ASSERT_EQ(pic.width, 480);
    ASSERT_EQ(pic.height, 800);
    EXPECT_EQ(litCells(pic, {0, 0, 24, 50}, 16, 20), (std::set<Cell>{{0, 0}, {0, 1}, {1, 0}}));
}

}   // namespace
