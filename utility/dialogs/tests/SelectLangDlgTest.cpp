// The language dialog against the program's English file and a second language written by the
// test; the static items of the printer selection.
#include "utility/dialogs/SelectLangDlg.h"

#include "pagekit/LangFile.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace user = plat::ui::user;

namespace {

// Gives each test a temporary LANG folder with two language files and a zeroed block that points
// at it. The block has no language yet, so a test calls setLanguage before it passes m_block to a
// dialog.
class SelectLang : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An optional, because the folder is made per test here and taken away by the reset in
        // TearDown.
        m_folderOfTest.emplace("selectlang");
        m_root = m_folderOfTest->path();
        const std::string folder = plat::joinPath(m_root, "LANG");
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::string(POS_SOURCE_DIR) + "/utility/data/LANG/0409.DAT",
                                   plat::joinPath(folder, "0409.DAT"));
        // The captions refer back to [CMN_STR]: CAP_1=[CMN_STR_1] makes the OK button read
        // "Valider". The literal is broken after \xA7 because a hex escape takes in every hex
        // digit that follows, and the "a" of "ais" is one. The temporary stream closes at the end
        // of the statement, so the file is complete before a dialog reads it.
        std::ofstream(plat::joinPath(folder, "040C.DAT"), std::ios::binary)
            << "[CMN_STR]\nSTR_1=Valider\nSTR_2=Annuler\n"
               "[SELECT_LANG_DLG_CAP]\nCAP_1=[CMN_STR_1]\nCAP_2=[CMN_STR_2]\n"
               "[SELECT_LANG_DLG_CMB]\nCMB_1000=Anglais||1033\nCMB_1000=Fran\xC3\xA7"
               "ais||1036\n"
               "[SELECT_LANG_DLG_STR]\nSTR_0=Choisir la langue\n";
        // The cache is static and outlives a single test, so entries from an earlier test's folder
        // are dropped before this folder is used.
        CLangFile::clearCache();
        std::memset(&m_block, 0, sizeof m_block);
        const std::u16string f = plat::toUtf16(folder);
        // Copies at most MAX_PATH - 1 units; the memset above has already put the terminating null
        // behind them.
        std::copy_n(f.begin(), std::min<size_t>(f.size(), MAX_PATH - 1), m_block.szLangFolder);
        m_block.nInterfaceType = 4;
    }
    void TearDown() override
    {
        // The handler is global and its lambdas capture locals of the test by reference, so it
        // must not stay set after the test.
        plat::ui::setModalHandler(nullptr);
        m_folderOfTest.reset();
    }
    // Sets both forms of the language, the number and its four hex digits: 1033 is 0x409 and
    // becomes "0409", 1036 becomes "040C". The digits are also the name of the language file.
    void setLanguage(int id)
    {
        m_block.nLangId = id;
        const std::u16string t = plat::formatW(u"%04X", static_cast<unsigned>(id));
        // Clears the old digits and leaves the null behind the new ones, since the copy below
        // writes none.
        std::fill(std::begin(m_block.szLangId), std::end(m_block.szLangId), u'\0');
        std::copy(t.begin(), t.end(), m_block.szLangId);
    }

    std::optional<suitetest::TempFolder> m_folderOfTest;
    std::string m_root;
    SharedAppInfo m_block;
};

// Follows one switch from English to French through the dialog, its language store, a caller's
// block and a second dialog.
TEST_F(SelectLang, ShowsTheLanguagesAndSwitchesToTheChosenOne)
{
    setLanguage(1033);
    CSelectLangDlg dialog;
    // The result is 2 here, where 0409.DAT exists, and 1 in the next test, whose language has no
    // file.
    ASSERT_EQ(dialog.SetAppInfo(m_block), 2);
    // Runs while DoModal has the dialog open and plays the user. A failed ASSERT in it leaves only
    // the lambda, not the test.
    plat::ui::setModalHandler([&](HWND h) {
        HWND combo = GetDlgItem(h, utildlg::IDC_LANG_COMBO);
        EXPECT_EQ(plat::win::windowText(h), u"Select Language");
        EXPECT_EQ(plat::win::windowText(GetDlgItem(h, IDOK)), u"OK");
        EXPECT_EQ(plat::win::windowText(GetDlgItem(h, IDCANCEL)), u"Cancel");
        const auto& items = plat::ui::comboState(combo)->items;
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items[0].text, u"English");
        EXPECT_EQ(items[0].data, 1033);
        EXPECT_EQ(plat::win::windowText(combo), u"English");   // the block's language is selected
        // The item is still listed under its English name, because the dialog was filled from
        // 0409.DAT.
        EXPECT_TRUE(user::chooseItemText(combo, u"French"));
        user::click(GetDlgItem(h, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_appInfo.nLangId, 1036);
    EXPECT_EQ(std::u16string(dialog.m_appInfo.szLangId), u"040C");
    // The store was reloaded in the new language.
    EXPECT_EQ(dialog.m_lang.GetLangId(), 1036);
    // The name now comes from the CMB_1000 line for 1036 in 040C.DAT, no longer "French" as in the
    // English list.
    EXPECT_EQ(plat::toUtf8(std::u16string(dialog.GetLanguageName(1036))),
              "Fran\xC3\xA7"
              "ais");

    SharedAppInfo caller{};
    // Differs from the 4 in the dialog's block, so a copy of the whole block would show.
    caller.nInterfaceType = 3;
    dialog.CopyLanguageTo(caller);
    EXPECT_EQ(caller.nLangId, 1036);
    EXPECT_EQ(std::u16string(caller.szLangId), u"040C");
    EXPECT_EQ(caller.nInterfaceType, 3);   // only the language part is copied

    // Shown again, the dialog speaks the new language.
    CSelectLangDlg again;
    // Starts from the block that the first dialog changed, which is how the choice carries over.
    again.SetAppInfo(dialog.m_appInfo);
    plat::ui::setModalHandler([&](HWND h) {
        EXPECT_EQ(plat::win::windowText(h), u"Choisir la langue");
        EXPECT_EQ(plat::win::windowText(GetDlgItem(h, IDOK)), u"Valider");
        user::click(GetDlgItem(h, IDCANCEL));
    });
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    // Cancelling leaves the language that came in with the block.
    EXPECT_EQ(again.m_appInfo.nLangId, 1036);
}

// With no item selected, OK has no language to take: the dialog ends with IDCANCEL and the block
// keeps 0x0419.
TEST_F(SelectLang, UnlistedLanguageLeavesNoSelectionAndOkChangesNothing)
{
    setLanguage(0x0419);   // no file and no combo item: English texts, nothing selected
    CSelectLangDlg dialog;
    ASSERT_EQ(dialog.SetAppInfo(m_block), 1);
    plat::ui::setModalHandler([&](HWND h) {
        EXPECT_EQ(SendDlgItemMessageW(h, utildlg::IDC_LANG_COMBO, CB_GETCURSEL, 0, 0), CB_ERR);
        user::click(GetDlgItem(h, IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_appInfo.nLangId, 0x0419);
    // 1041 is 0x0411; its name comes from the English list that stands in for the absent 0419.DAT.
    EXPECT_EQ(dialog.GetLanguageName(1041), u"Japanese");
}

// A parent with one text item and one bitmap item; the ids 1001 and 1002 are what the tests below
// subclass.
plat::ui::DialogTemplate itemsTemplate()
{
    plat::ui::DialogTemplate t;
    t.cx = 100;
    t.cy = 60;
    t.items = {
        plat::ui::DialogItem{1001, plat::ui::ControlKind::Static, u"Printer", 5, 5, 60, 10},
        plat::ui::DialogItem{1002, plat::ui::ControlKind::Picture, u"", 5, 20, 20, 20, SS_BITMAP},
    };
    return t;
}

// Checks the font weight and the background brush that the item supplies when its parent is asked
// for the static's colours.
TEST_F(SelectLang, StaticItemIsBoldOnItsBackground)
{
    CDialog parent(itemsTemplate(), nullptr);
    ASSERT_TRUE(parent.Create(0u, nullptr));
    CStaticItem heading;
    ASSERT_TRUE(heading.SubclassDlgItem(1001, &parent));
    heading.m_clrBack = RGB(10, 20, 30);
    heading.SetBoldFont();
    heading.SetBoldFont();   // replaces the font it made before
    LOGFONTW lf{};
    ASSERT_NE(GetObjectW(heading.GetFont(), sizeof lf, &lf), 0);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);

    HDC dc = CreateCompatibleDC(nullptr);
    // Sends the parent the message a static control sends before it paints. The brush that comes
    // back must carry the item's own m_clrBack, so the question has to reach the item.
    auto ask = [&] {
        return reinterpret_cast<HBRUSH>(SendMessageW(parent.m_hWnd, WM_CTLCOLORSTATIC,
                                                     reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(heading.m_hWnd)));
    };
    HBRUSH brush = ask();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(ask(), brush);   // made once
    LOGBRUSH lb{};
    GetObjectW(brush, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(10, 20, 30));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    DeleteDC(dc);
    // Detached first, while the window still exists; the parent then destroys its child windows.
    heading.UnsubclassWindow();
    parent.DestroyWindow();
}

// Paints a bitmap over a green surface and reads pixels back: the colour of the top left pixel
// must not be drawn, the other colour must.
TEST_F(SelectLang, PictureItemLeavesItsTopLeftColourTransparent)
{
    CDialog parent(itemsTemplate(), nullptr);
    ASSERT_TRUE(parent.Create(0u, nullptr));
    parent.ShowWindow(SW_SHOW);
    CStaticPictureItem picture;
    ASSERT_TRUE(picture.SubclassDlgItem(1002, &parent));
    // 2 x 2: white, red / white, white.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(2, 2, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    SetPixelV(dc, 0, 0, RGB(255, 255, 255));
    SetPixelV(dc, 1, 0, RGB(255, 0, 0));
    SetPixelV(dc, 0, 1, RGB(255, 255, 255));
    SetPixelV(dc, 1, 1, RGB(255, 255, 255));
    // A bitmap can be selected into only one device context at a time, so it is released here
    // before the control gets it for painting.
    SelectObject(dc, old);
    picture.SetBitmap(bm);

    // What lies beneath: a green surface.
    plat::ui::paintNow(picture.m_hWnd);
    HDC surface = GetDC(picture.m_hWnd);
    RECT client;
    picture.GetClientRect(&client);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(surface, &client, green);
    DeleteObject(green);
    ReleaseDC(picture.m_hWnd, surface);
    // FALSE leaves the background unerased, so the green is still there when the control paints.
    InvalidateRect(picture.m_hWnd, nullptr, FALSE);
    UpdateWindow(picture.m_hWnd);

    surface = GetDC(picture.m_hWnd);
    const int w = client.right, h = client.bottom;
    // The samples are the middles of the stretched quarters: in a 40 x 40 client area this one is
    // (30, 10), inside the red pixel's quarter.
    EXPECT_EQ(GetPixel(surface, w * 3 / 4, h / 4), RGB(255, 0, 0));   // the red quarter, stretched
    EXPECT_NE(GetPixel(surface, w / 4, h / 4), RGB(255, 255, 255));   // white shows what is beneath
    EXPECT_NE(GetPixel(surface, w * 3 / 4, h * 3 / 4), RGB(255, 255, 255));
    ReleaseDC(picture.m_hWnd, surface);
    DeleteDC(dc);
    picture.UnsubclassWindow();
    parent.DestroyWindow();
    DeleteObject(bm);
}

}   // namespace
