// How the menu tree draws its entries: the look of each entry by its kind, level and state, the
// tree's font, the stretched and transparent bars, the pictures of the menu file or the program's
// own, and, on the headless frame, the drawn tree, the pointer's moves with the capture and the
// redraw after an expansion.
#include "utility/frame/tests/FrameFixture.h"

#include "platform/gdi/Image.h"
#include "platform/ui/UserInput.h"

#include <gtest/gtest.h>

using namespace frametest;
using menudraw::Bar;
using menudraw::ItemState;

namespace {

constexpr COLORREF kColor = RGB(0x11, 0x22, 0x33);
constexpr COLORREF kSelectedColor = RGB(0x44, 0x55, 0x66);

MenuSettings settingsWithIndents()
{
    MenuSettings s;
    const int indents[5] = {5, 10, 20, 30, 40};
    std::copy(std::begin(indents), std::end(indents), s.indents);
    s.defaultFontSize = 6;   // a tree font of 10 points
    return s;
}

TEST(MenuDrawing, LookOfEachEntry)
{
    struct Row {
        bool selecting;
        bool bold;
        int fontSize;
        int level;
        bool shown;
        menudraw::ItemFacts facts;   // expanded, focused, pressed, hot
        // expected
        ItemState state;
        Bar bar;
        int indent;
        bool wantBold;
        int points;
        COLORREF color;
        UINT marker;
    };
    const Row rows[] = {
        /*  0 a plain page's entry: tree font, own colour */
        {true, false, 0, 1, false, {}, ItemState::Plain, Bar::None, 10, false, 10, kColor, 0},
        /*  1 the shown entry: the selected bar and colour */
        {true, false, 0, 1, true, {}, ItemState::Shown, Bar::Selected, 10, false, 10, kSelectedColor, 0},
        /*  2 the shown entry under a pressed pointer keeps the selected bar */
        {true, false, 0, 1, true, {false, false, true, true}, ItemState::Shown, Bar::Selected, 10, false, 10,
         kSelectedColor, 0},
        /*  3 pressed before hot */
        {true, false, 0, 2, false, {false, false, true, true}, ItemState::Plain, Bar::Selecting, 20, false, 10,
         kColor, 0},
        /*  4 hot */
        {true, false, 0, 2, false, {false, false, false, true}, ItemState::Plain, Bar::Hot, 20, false, 10, kColor, 0},
        /*  5 focused */
        {true, false, 0, 0, false, {false, true, false, false}, ItemState::Focused, Bar::None, 5, false, 10, kColor, 0},
        /*  6 its own size and bold */
        {true, true, 12, 3, false, {}, ItemState::Plain, Bar::None, 30, true, 12, kColor, 0},
        /*  7 levels above 4 take the last indent */
        {true, false, 0, 7, false, {}, ItemState::Plain, Bar::None, 40, false, 10, kColor, 0},
        /*  8 a closed heading: bold, 10 points, the heading colour, marker 180 */
        {false, false, 14, 0, false, {}, ItemState::Plain, Bar::None, 5, true, 10, menudraw::kHeadingColor,
         menupic::kGroupClosed},
        /*  9 an open heading: state 3, marker 181; hot like any entry */
        {false, false, 0, 1, false, {true, false, false, true}, ItemState::Expanded, Bar::Hot, 10, true, 10,
         menudraw::kHeadingColor, menupic::kGroupOpen},
        /* 10 expanded comes before shown */
        {true, false, 0, 0, true, {true, false, false, false}, ItemState::Expanded, Bar::Selected, 5, false, 10,
         kSelectedColor, 0},
    };
    const MenuSettings s = settingsWithIndents();
    const int treePoints = menudraw::TreeFontPoints(s);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Row& r = rows[i];
        CMenuItem item;
        item.m_bSelecting = r.selecting;
        item.m_bBold = r.bold;
        item.m_nFontSize = r.fontSize;
        item.m_nLevel = r.level;
        item.m_bShown = r.shown ? 1 : 0;
        item.m_color = kColor;
        item.m_selectedColor = kSelectedColor;
        const menudraw::ItemLook look = menudraw::LookOf(item, s, treePoints, r.facts);
        EXPECT_EQ(look.state, r.state);
        EXPECT_EQ(look.bar, r.bar);
        EXPECT_EQ(look.indent, r.indent);
        EXPECT_EQ(look.textLeft, r.indent + menudraw::kTextOffset);
        EXPECT_EQ(look.bold, r.wantBold);
        EXPECT_EQ(look.points, r.points);
        EXPECT_EQ(look.color, r.color);
        EXPECT_EQ(look.marker, r.marker);
    }
}

TEST(MenuDrawing, TreeFontAndStretchedBars)
{
    struct FontRow {
        int defaultFontSize;
        int points;
    } fonts[] = {
        /* 0 no size in the file: the window's font, not -1 + 4 */ {-1, menudraw::kWindowFontPoints},
        /* 1 */ {0, 4},
        /* 2 */ {8, 12},
    };
    for (const FontRow& r : fonts) {
        MenuSettings s;
        s.defaultFontSize = r.defaultFontSize;
        EXPECT_EQ(menudraw::TreeFontPoints(s), r.points) << r.defaultFontSize;
    }
    struct BarRow {
        bool stretch;
        int itemWidth, itemHeight;
        LONG cx, cy;   // of a 200 x 28 bar
    } bars[] = {
        /* 0 not stretched: its own size */ {false, 300, 40, 200, 28},
        /* 1 stretched to at least the item's size */ {true, 300, 40, 300, 40},
        /* 2 never shrunk */ {true, 150, 20, 200, 28},
        /* 3 -1 keeps the bar's size */ {true, -1, -1, 200, 28},
    };
    for (size_t i = 0; i < std::size(bars); ++i) {
        MenuSettings s;
        s.stretch = bars[i].stretch;
        s.itemWidth = bars[i].itemWidth;
        s.itemHeight = bars[i].itemHeight;
        const SIZE size = menudraw::BarSize(200, 28, s);
        EXPECT_EQ(size.cx, bars[i].cx) << "row " << i;
        EXPECT_EQ(size.cy, bars[i].cy) << "row " << i;
    }
}

// A 4 x 2 picture: its pixel (1, 1) is the key colour of a transparent draw.
plat::gdi::Dib smallPicture()
{
    auto dib = *plat::gdi::makeDib(4, 2, 24, true);
    const COLORREF pixels[2][4] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 0, 255), RGB(0, 0, 255)},
                                   {RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 0), RGB(255, 0, 255)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) dib.setPixel(x, y, pixels[y][x]);
    return dib;
}

TEST(MenuDrawing, TransparentAndStretchedDraws)
{
    const MenuPicture picture(smallPicture());
    struct Row {
        bool transparent;
        int w, h;
        POINT at;          // a pixel of the target, drawn at (2, 1)
        COLORREF colour;   // what it shows (the target was grey)
    } rows[] = {
        /* 0 copied */ {false, 4, 2, {4, 1}, RGB(255, 0, 255)},
        /* 1 the key colour leaves the target */ {true, 4, 2, {4, 1}, RGB(128, 128, 128)},
        /* 2 other colours are drawn */ {true, 4, 2, {3, 1}, RGB(0, 255, 0)},
        /* 3 stretched twice as wide: pixel 1 of the picture covers 2 and 3 */ {false, 8, 2, {5, 1}, RGB(0, 255, 0)},
        /* 4 stretched and transparent */ {true, 8, 4, {4, 3}, RGB(128, 128, 128)},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        auto target = *plat::gdi::makeDib(12, 6, 24, true);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 12; ++x) target.setPixel(x, y, RGB(128, 128, 128));
        HBITMAP bitmap = plat::gdi::createBitmap(target);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        picture.Draw(dc, 2, 1, rows[i].w, rows[i].h, rows[i].transparent);
        EXPECT_EQ(GetPixel(dc, rows[i].at.x, rows[i].at.y), rows[i].colour);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
}

class MenuPicturesTest : public plat::testing::MachineRootTest {};

TEST_F(MenuPicturesTest, FilesOfTheMenuFileElseTheProgramsOwn)
{
    const std::string folder = at("Program");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(plat::gdi::savePng(smallPicture(), folder + "/Back.png"));
    ASSERT_TRUE(plat::gdi::savePng(smallPicture(), at("Elsewhere.png")));
    struct Row {
        std::string file;
        bool fromFile;
    } rows[] = {
        /* 0 a plain name: the program folder's */ {"Back.png", true},
        /* 1 an absolute path as written */ {at("Elsewhere.png"), true},
        /* 2 a relative path would hang on the working folder: refused */ {"../Elsewhere.png", false},
        /* 3 no such file */ {"Missing.png", false},
        /* 4 none named */ {"", false},
    };
    const auto program = *menupic::ResourcePicture(menupic::kSelected);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        MenuSettings s;
        s.selectedBitmap = plat::toUtf16(rows[i].file);
        const MenuPictures p = MenuPictures::Load(s, folder);
        EXPECT_EQ(p.selected.FromFile(), rows[i].fromFile);
        EXPECT_EQ(p.selected.Width(), rows[i].fromFile ? 4 : program.width);
        EXPECT_FALSE(p.background.FromFile());
    }
    // The program's own bitmaps: 133, 134 and 136 as wide as the pane, the markers drawn on their
    // key colour, and no others.
    EXPECT_EQ(program.width, CUtilExpandMenuView::kSelectedBitmapWidth);
    for (UINT id : {menupic::kHot, menupic::kSelecting})
        EXPECT_EQ(menupic::ResourcePicture(id)->width, program.width) << id;
    for (UINT id : {menupic::kGroupClosed, menupic::kGroupOpen}) {
        const auto marker = *menupic::ResourcePicture(id);
        EXPECT_EQ(marker.pixel(0, 0), marker.pixel(1, 1)) << id;
        EXPECT_NE(marker.pixel(4, 4), marker.pixel(1, 1)) << id;
    }
    EXPECT_FALSE(menupic::ResourcePicture(135));
}

// The headless frame with the usual menu: a heading (row 0) over the batch page (row 1, shown)
// and the plain page (row 2).
class MenuTreeTest : public FrameFixture {
protected:
    CUtilExpandMenuView* openTree()
    {
        writeMenu("MENUITEM.DAT", kMenu);
        if (!open()) return nullptr;
        return tree();
    }
    static LPARAM rowPoint(CUtilExpandMenuView* t, int row)
    {
        const int h = t->GetTreeCtrl().GetItemHeight();
        return MAKELPARAM(static_cast<WORD>(60), static_cast<WORD>(row * h + h / 2));
    }
    // The tree painted as the presentation would ask; its picture.
    static plat::gdi::Dib picture(CUtilExpandMenuView* t)
    {
        t->SendMessage(WM_PAINT);
        return *plat::gdi::toDib(plat::ui::paintSurface(t->m_hWnd));
    }
};

TEST_F(MenuTreeTest, TheTreeDrawsItsEntries)
{
    CUtilExpandMenuView* t = openTree();
    ASSERT_NE(t, nullptr);
    const plat::gdi::Dib pic = picture(t);
    EXPECT_TRUE(plat::ui::treeViewState(t->m_hWnd)->parentDraws);
    // Rows as tall as the selected bar; the bar under the shown page's row (level 1: indent 12).
    const int h = t->GetTreeCtrl().GetItemHeight();
    const auto& pictures = t->Pictures();
    EXPECT_EQ(h, pictures.selected.Height());
    const int indent = menudraw::IndentOf(t->Settings(), 1);
    EXPECT_EQ(pic.pixel(indent + 150, h + 3), pictures.selected.Dib().pixel(150, 3));
    EXPECT_NE(pic.pixel(indent + 150, 2 * h + 3), pictures.selected.Dib().pixel(150, 3));
    // The open heading's marker at its indent, vertically centred; text right of it.
    const int markerTop = (h - pictures.groupOpen.Height()) / 2;
    const int headingIndent = menudraw::IndentOf(t->Settings(), 0);
    EXPECT_EQ(pic.pixel(headingIndent + 4, markerTop + 4), pictures.groupOpen.Dib().pixel(4, 4));
    int textPixels = 0;
    for (int x = headingIndent + menudraw::kTextOffset; x < 190; ++x)
        for (int y = 0; y < h; ++y)
            if (pic.pixel(x, y) == menudraw::kHeadingColor) ++textPixels;
    EXPECT_GT(textPixels, 20);
    // Below the last row: the background.
    EXPECT_EQ(pic.pixel(100, 3 * h + 10), pictures.background.Dib().pixel(100, 3 * h + 10));
}

TEST_F(MenuTreeTest, PointerMovesWithTheCapture)
{
    CUtilExpandMenuView* t = openTree();
    ASSERT_NE(t, nullptr);
    const LPARAM outside = MAKELPARAM(static_cast<WORD>(-1), static_cast<WORD>(-1));
    struct Step {
        const char* what;
        UINT msg;
        WPARAM keys;
        int row;   // -1: outside the tree
        int hot, pressed;
        bool capture;
        int shown;
    } steps[] = {
        /* 0 */ {"move over the plain page", WM_MOUSEMOVE, 0, 2, 2, -1, true, 1},
        /* 1 */ {"press", WM_LBUTTONDOWN, MK_LBUTTON, 2, 2, 2, true, 1},
        /* 2 */ {"move on to the heading", WM_MOUSEMOVE, MK_LBUTTON, 0, 0, 0, true, 1},
        /* 3 */ {"move out: the capture goes", WM_MOUSEMOVE, MK_LBUTTON, -1, -1, -1, false, 1},
        /* 4 */ {"release outside: nothing chosen", WM_LBUTTONUP, 0, -1, -1, -1, false, 1},
        /* 5 */ {"move over the plain page again", WM_MOUSEMOVE, 0, 2, 2, -1, true, 1},
        /* 6 */ {"press", WM_LBUTTONDOWN, MK_LBUTTON, 2, 2, 2, true, 1},
        /* 7 */ {"release on it: its page is shown", WM_LBUTTONUP, 0, 2, 2, -1, true, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        t->SendMessage(s.msg, s.keys, s.row < 0 ? outside : rowPoint(t, s.row));
        EXPECT_EQ(t->HotIndex(), s.hot);
        EXPECT_EQ(t->PressedIndex(), s.pressed);
        EXPECT_EQ(t->HasCapture(), s.capture);
        EXPECT_EQ(::GetCapture() == t->m_hWnd, s.capture);
        EXPECT_EQ(t->ShownIndex(), s.shown);
    }
    // The hot row is drawn on the hot bar; losing the capture to another window clears it.
    t->SendMessage(WM_MOUSEMOVE, 0, rowPoint(t, 0));
    EXPECT_EQ(picture(t).pixel(menudraw::IndentOf(t->Settings(), 0) + 150, 3),
              t->Pictures().hot.Dib().pixel(150, 3));
    ::SetCapture(m_host->Frame()->m_hWnd);
    EXPECT_EQ(t->HotIndex(), -1);
    EXPECT_FALSE(t->HasCapture());
    EXPECT_NE(picture(t).pixel(menudraw::IndentOf(t->Settings(), 0) + 150, 3),
              t->Pictures().hot.Dib().pixel(150, 3));
    ::ReleaseCapture();
    // While a request runs the pointer changes nothing.
    t->SetBusy(true);
    t->SendMessage(WM_MOUSEMOVE, 0, rowPoint(t, 1));
    EXPECT_EQ(t->HotIndex(), -1);
    EXPECT_FALSE(t->HasCapture());
    t->SetBusy(false);
}

TEST_F(MenuTreeTest, AnExpansionRedrawsWithoutTheHorizontalScrollBar)
{
    CUtilExpandMenuView* t = openTree();
    ASSERT_NE(t, nullptr);
    HTREEITEM heading = t->TreeItemOf(0);
    const int h = t->GetTreeCtrl().GetItemHeight();
    const int markerTop = (h - t->Pictures().groupClosed.Height()) / 2;
    const int x = menudraw::IndentOf(t->Settings(), 0) + 2;
    // Pixel (2, 0) of the closed marker is drawn; the open marker leaves it to the background.
    const COLORREF closedPixel = t->Pictures().groupClosed.Dib().pixel(2, 0);
    struct Row {
        const char* what;
        bool expand;
    } rows[] = {
        /* 0 */ {"collapsed by the person", false},
        /* 1 */ {"expanded again", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        t->ModifyStyle(0, WS_HSCROLL);
        ASSERT_TRUE(plat::ui::user::expandTreeItem(t->m_hWnd, heading, r.expand));
        EXPECT_EQ(t->GetStyle() & WS_HSCROLL, 0u);
        EXPECT_FALSE(plat::ui::treeViewState(t->m_hWnd)->redrawLocked);
        EXPECT_EQ(picture(t).pixel(x, markerTop) == closedPixel, !r.expand);
    }
}

}   // namespace
