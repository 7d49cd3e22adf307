// The main form on a journal devsim captured: three QV-C47II receipts, two on one day and one on
// the next. In the process (headless) and as the program with its picture.
#include "journalviewer/forms/MainForm.h"
#include "journalviewer/forms/OptionForm.h"
#include "journalviewer/forms/ResultForm.h"
#include "journalviewer/tests/MainFormFixture.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"
#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/WallClock.h"
#include "platform/gdi/Image.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/window/ReadyForInput.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ctime>
#include <functional>
#include <optional>

namespace {

using namespace journalviewer;
using namespace journalviewer::formtest;
using namespace suitetest;

std::int64_t localMs(int y, int mo, int d, int h, int mi, int sec, int ms)
{
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    return static_cast<std::int64_t>(timegm(&tm)) * 1000 + ms;
}

class MainFormTest : public MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        m_capture = plat::joinPath(dataFolder(), "capture");
        plat::ManualClock clock;
        plat::ScopedClock scope(clock);
        const std::int64_t start = localMs(2026, 3, 14, 8, 0, 0, 0);
        devsim::Options o;
        o.journalRoot = m_capture;
        o.journalStartMs = start;
        std::string error;
        auto printer = devsim::Printer::create("QV-C47II", o, &error);
        ASSERT_TRUE(printer) << error;
        // Two receipts on the 14th (the later one captured first in the list's order check),
        // one on the 15th.
        for (std::int64_t when : {localMs(2026, 3, 14, 9, 30, 15, 250), localMs(2026, 3, 14, 17, 5, 0, 0),
                                  localMs(2026, 3, 15, 10, 0, 0, 0)}) {
            clock.set(1000 + static_cast<std::uint64_t>(when - start));
            const std::string r = "\x1B@Receipt\n\x1DVA\x03";
            printer->receive(reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
        }
        printer.reset();
        ASSERT_TRUE(writeParserSettings("COM7", "QV-C47II", "COM7", plat::joinPath(m_capture, "EJ") + "/"));
    }
    std::string m_capture;
};

TEST_F(MainFormTest, ShowListsTodaysReceiptsOldestFirstAndCloseKeepsTheLanguage)
{
    ShownMainForm viewer("COM7");
    ASSERT_TRUE(viewer.show());
    TMainForm& form = viewer.form();
    ASSERT_EQ(form.items().size(), 2u);
    EXPECT_EQ(form.items()[0].time, "09:30:15 250");
    EXPECT_EQ(form.items()[1].time, "17:05:00 000");
    EXPECT_EQ(form.items()[0].date, "03/14/2026");
    const plat::ui::ListViewState* list = plat::ui::listViewState(::GetDlgItem(form.m_hWnd, TMainForm::IDC_LISTVIEW));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 2u);
    EXPECT_EQ(list->items[1].texts.at(0), u"2");
    EXPECT_EQ(list->items[1].texts.at(2), u"17:05:00 000");
    HWND status = ::GetDlgItem(form.m_hWnd, TMainForm::IDC_STATUSBAR);
    char16_t text[32] = {};
    ::SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(std::u16string(text), u"0");
    // The renderer drew the font block and the 80 mm set-up (block C); nothing to export yet.
    EXPECT_EQ(form.renders(), 2);
    EXPECT_FALSE(form.renderProfile().isPaper58);
    EXPECT_TRUE(form.renderProfile().is203Dpi);
    EXPECT_EQ(form.settings().value("mGS_E_6_3"), 6);
    // The three libraries from the program folder; the printer information preset from the settings.
    EXPECT_TRUE(form.journal().bound());
    EXPECT_TRUE(form.raster().bound());
    EXPECT_STREQ(form.journal().printerName(), "QV-C47II");
    EXPECT_STREQ(form.journal().firmwareVersion(), "");
    HMENU bar = ::GetMenu(form.m_hWnd);
    EXPECT_TRUE(GetMenuState(bar, TMainForm::ID_EXPORTTEXTFILE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(bar, TMainForm::ID_ENGLISH, MF_BYCOMMAND) & MF_CHECKED);
    // The show handler hid the received data once; the menu toggles it back.
    EXPECT_FALSE(GetMenuState(bar, TMainForm::ID_RECVDATA, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(form.m_hWnd, TMainForm::IDC_MEMO)));
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_RECVDATA));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(form.m_hWnd, TMainForm::IDC_MEMO)));
    // Selecting row 1 renders it: its path in the status panel, the picture the renderer wrote.
    HWND listView = ::GetDlgItem(form.m_hWnd, TMainForm::IDC_LISTVIEW);
    const int before = form.renders();
    EXPECT_TRUE(plat::ui::user::clickListItem(listView, 0));
    EXPECT_TRUE(form.waitForRender());
    EXPECT_EQ(form.renders(), before + 1);
    EXPECT_EQ(form.statusText(), plat::toUtf16(form.items()[0].path));
    EXPECT_FALSE(GetMenuState(bar, TMainForm::ID_PRINT, MF_BYCOMMAND) & MF_GRAYED);
    auto shown = plat::gdi::toDib(form.picture());
    auto written = plat::gdi::loadBitmapFile(plat::joinPath(dataFolder(), "tmp.bmp"));
    ASSERT_TRUE(shown && written);
    EXPECT_EQ(shown->width, written->width);
    EXPECT_EQ(shown->height, written->height);
    EXPECT_EQ(shown->bits, written->bits);
    // The same row again renders nothing new.
    form.SendMessage(TMainForm::WM_DEFERRED_SELECTION, 0, 0);
    EXPECT_FALSE(form.renderBusy());
    EXPECT_EQ(form.renders(), before + 1);
    // Two days list all three; Japanese writes its dates; Korean is kept at close.
    form.selectDays({2026, 3, 14}, {2026, 3, 15});
    EXPECT_EQ(form.items().size(), 3u);
    form.selectDays({2025, 3, 14}, {2026, 3, 15});   // a 367th day: the calendar keeps its range
    EXPECT_EQ(form.items().size(), 3u);
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_JAPANESE));
    EXPECT_EQ(form.items().at(2).date, "2026/03/15");
    EXPECT_EQ(form.renderProfile().fontLanguage, 1);
    // Its captions: the form, the menus (ticks and greys kept), the list's headings.
    EXPECT_EQ(plat::win::windowText(form.m_hWnd), u"電子ジャーナル");
    EXPECT_EQ(plat::ui::menuState(bar).items.at(0).text, u"ファイル(&F)");
    EXPECT_EQ(plat::ui::menuState(GetSubMenu(GetSubMenu(bar, 1), TMainForm::kLanguagePosition)).items.at(1).text,
              u"Japanese");
    EXPECT_TRUE(GetMenuState(bar, TMainForm::ID_JAPANESE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(bar, TMainForm::ID_RECVDATA, MF_BYCOMMAND) & MF_CHECKED) << "kept";
    EXPECT_EQ(plat::ui::listViewState(listView)->columns.at(1).text, u"日付");
    EXPECT_EQ(form.folderPrompt, u"E/Jフォルダを選択してください。");
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_KOREAN));
    EXPECT_FALSE(GetMenuState(bar, TMainForm::ID_JAPANESE, MF_BYCOMMAND) & MF_CHECKED);
    // F5 anywhere in the form is Refresh: it lists the selection again: a receipt captured meanwhile shows.
    ASSERT_TRUE(writeText(plat::joinPath(m_capture, "EJ/QV-C47II/20260315/[1]180000000.bin"), "\x1B@Late\n"));
    plat::ui::installMessageFilter();
    EXPECT_TRUE(plat::ui::user::pressKey(listView, VK_F1 + 4));
    EXPECT_EQ(form.items().size(), 4u);
    EXPECT_EQ(form.statusText(), u"0");
    // Help > About shows the about form in the ticked language; Esc closes it.
    std::u16string aboutCaption, aboutTitle;
    plat::ui::setModalHandler([&](HWND about) {
        aboutCaption = plat::win::windowText(about);
        aboutTitle = plat::win::windowText(::GetDlgItem(about, 1204));
        plat::ui::user::pressKey(::GetDlgItem(about, IDOK), VK_ESCAPE, 27);
    });
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_ABOUT));
    plat::ui::setModalHandler(nullptr);
    EXPECT_EQ(aboutCaption, u"전자 저널 정보");
    EXPECT_EQ(aboutTitle, u"전자 저널 Ver.4.00");
    EXPECT_EQ(plat::ui::find::topLevel(u"전자 저널 정보"), nullptr);
    form.SendMessage(WM_CLOSE);
    EXPECT_EQ(readViewerSettings(viewerSettingsFile(), "QV-C47II").kanjiIn, true);
    auto ini = plat::readFile(viewerSettingsFile());
    ASSERT_TRUE(ini);
    EXPECT_NE(std::string(ini->begin(), ini->end()).find("Language=KOREA C-5601C"), std::string::npos);
}

// What a file dialog asked and what it answers: a path and the filter chosen (1 or 2).
struct SaveAnswer {
    std::optional<std::u16string> path;
    int filter = 1;
    plat::ui::FileDialogRequest asked;
};

void answerSaves(SaveAnswer& a)
{
    plat::ui::answerFileDialogsBy([&a](const plat::ui::FileDialogRequest& r) {
        a.asked = r;
        if (r.filterIndex) *r.filterIndex = a.filter;
        return a.path;
    });
}

std::string fileText(const std::string& path) { return plat::readFile(path).value_or(std::string()); }

TEST_F(MainFormTest, ToolBarZoomsAndTheReceiptIsExportedDroppedAndListedFromAnotherFolder)
{
    ShownMainForm viewer("COM7");
    ASSERT_TRUE(viewer.show());
    TMainForm& form = viewer.form();
    plat::ui::answerMessageBoxesByDefault();
    plat::ui::clearMessageBoxes();
    HWND tools = ::GetDlgItem(form.m_hWnd, TMainForm::IDC_TOOLBAR);
    HWND zoomEdit = ::GetDlgItem(tools, TMainForm::IDC_ZOOMEDIT);
    ASSERT_NE(zoomEdit, nullptr);
    EXPECT_EQ(plat::win::windowText(zoomEdit), u" 100 %");
    // Nothing shown: the save and print buttons take no click.
    EXPECT_FALSE(plat::ui::user::clickToolButton(tools, TMainForm::ID_EXPORTTEXTFILE));
    EXPECT_FALSE(plat::ui::user::clickToolButton(tools, TMainForm::ID_PRINT));
    HWND listView = ::GetDlgItem(form.m_hWnd, TMainForm::IDC_LISTVIEW);
    ASSERT_TRUE(plat::ui::user::clickListItem(listView, 0));
    ASSERT_TRUE(form.waitForRender());
    EXPECT_TRUE(::SendMessageW(tools, TB_ISBUTTONENABLED, TMainForm::ID_PRINT, 0));
    const int w = form.naturalWidth(), h = form.naturalHeight();
    ASSERT_GT(w, 0);

    // The zoom in steps of 5 between 10 and 200; the picture follows it.
    struct Zoom {
        UINT button;
        int clicks;
        int zoom;
        const char16_t* text;
    };
    const Zoom zooms[] = {
        /* 0 */ {TMainForm::ID_ZOOMOUT, 1, 95, u" 95 %"},
        /* 1 */ {TMainForm::ID_ZOOMOUT, 17, 10, u" 10 %"},
        /* 2 */ {TMainForm::ID_ZOOMOUT, 1, 10, u" 10 %"},   // at the limit
        /* 3 */ {TMainForm::ID_ZOOMIN, 38, 200, u" 200 %"},
        /* 4 */ {TMainForm::ID_ZOOMIN, 1, 200, u" 200 %"},
        /* 5 */ {TMainForm::ID_ZOOMOUT, 20, 100, u" 100 %"},
    };
    for (size_t i = 0; i < std::size(zooms); ++i) {
        for (int k = 0; k < zooms[i].clicks; ++k)
            ASSERT_TRUE(plat::ui::user::clickToolButton(tools, static_cast<int>(zooms[i].button))) << "row " << i;
        EXPECT_EQ(form.zoom(), zooms[i].zoom) << "row " << i;
        EXPECT_EQ(plat::win::windowText(zoomEdit), zooms[i].text) << "row " << i;
        auto shown = plat::gdi::toDib(form.picture());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, zooms[i].zoom * w / 100) << "row " << i;
        EXPECT_EQ(shown->height, zooms[i].zoom * h / 100) << "row " << i;
    }

    // The splitters: the left panel wider by 40, the calendar higher by 20; never past the edge.
    auto drag = [](HWND splitter, int by) { EXPECT_TRUE(plat::ui::user::dragSplitter(splitter, by)); };
    auto rectOf = [&](UINT id) {
        RECT r{};
        ::GetWindowRect(::GetDlgItem(form.m_hWnd, static_cast<int>(id)), &r);
        return r;
    };
    const RECT listBefore = rectOf(TMainForm::IDC_LISTVIEW), calendarBefore = rectOf(TMainForm::IDC_CALENDAR);
    drag(::GetDlgItem(form.m_hWnd, TMainForm::IDC_HSPLITTER), 40);
    drag(::GetDlgItem(form.m_hWnd, TMainForm::IDC_VSPLITTER), -20);
    EXPECT_EQ(rectOf(TMainForm::IDC_LISTVIEW).right - listBefore.right, 40);
    EXPECT_EQ(rectOf(TMainForm::IDC_SCROLLBOX).left - rectOf(TMainForm::IDC_LISTVIEW).right, TMainForm::kSplitterWidth);
    EXPECT_EQ(calendarBefore.top - rectOf(TMainForm::IDC_CALENDAR).top, 20);
    EXPECT_EQ(rectOf(TMainForm::IDC_CALENDAR).bottom, calendarBefore.bottom);
    drag(::GetDlgItem(form.m_hWnd, TMainForm::IDC_HSPLITTER), -2000);
    EXPECT_EQ(rectOf(TMainForm::IDC_LISTVIEW).right - rectOf(TMainForm::IDC_LISTVIEW).left, TMainForm::kMinPane);
    drag(::GetDlgItem(form.m_hWnd, TMainForm::IDC_HSPLITTER), listBefore.right - listBefore.left - TMainForm::kMinPane);
    EXPECT_EQ(rectOf(TMainForm::IDC_LISTVIEW).right, listBefore.right);

    // Export: the chosen receipt's text (the save button shares the menu item), the picture.
    TempFolder out("exports");
    SaveAnswer save;
    answerSaves(save);
    save.path = plat::toUtf16(plat::joinPath(out.path(), "chosen.txt"));
    EXPECT_TRUE(plat::ui::user::clickToolButton(tools, TMainForm::ID_EXPORTTEXTFILE));
    EXPECT_EQ(save.asked.defaultExtension, u"txt");
    EXPECT_EQ(save.asked.filter.substr(0, 30), u"The receipt which was chosen. ");
    const std::string chosen = fileText(plat::joinPath(out.path(), "chosen.txt"));
    EXPECT_FALSE(chosen.empty());
    EXPECT_EQ(chosen, fileText(plat::joinPath(dataFolder(), "tmp.txt")));
    save.path = plat::toUtf16(plat::joinPath(out.path(), "shown.bmp"));
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_EXPORTBMPFILE));
    EXPECT_EQ(save.asked.defaultExtension, u"bmp");
    auto saved = plat::gdi::loadBmp(plat::joinPath(out.path(), "shown.bmp"));
    auto written = plat::gdi::loadBmp(plat::joinPath(dataFolder(), "tmp.bmp"));
    ASSERT_TRUE(saved && written);
    EXPECT_EQ(saved->bits, written->bits);
    // The searched receipts: all three listed ones as one stream, in list order (export waits for
    // a receipt chosen after the listing).
    form.selectDays({2026, 3, 14}, {2026, 3, 15});
    ASSERT_EQ(form.items().size(), 3u);
    ASSERT_TRUE(plat::ui::user::clickListItem(listView, 0));
    ASSERT_TRUE(form.waitForRender());
    save.filter = 2;
    save.path = plat::toUtf16(plat::joinPath(out.path(), "searched.txt"));
    const int before = form.renders();
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_EXPORTTEXTFILE));
    EXPECT_EQ(form.renders(), before + 1);
    EXPECT_TRUE(form.searchedMode());
    const std::string searched = fileText(plat::joinPath(out.path(), "searched.txt"));
    EXPECT_EQ(searched, fileText(plat::joinPath(dataFolder(), "tmp2.txt")));
    EXPECT_GT(searched.size(), chosen.size() * 2);
    EXPECT_TRUE(plat::ui::messageBoxes().empty());
    // Cancel writes nothing; a filter the dialog does not have is an error.
    save.path.reset();
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_EXPORTTEXTFILE));
    save.path = plat::toUtf16(plat::joinPath(out.path(), "third.txt"));
    save.filter = 3;
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_EXPORTTEXTFILE));
    EXPECT_FALSE(plat::fileExists(plat::joinPath(out.path(), "third.txt")));
    ASSERT_EQ(plat::ui::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::ui::messageBoxes()[0].text, u"Can not save file.");
    EXPECT_EQ(plat::ui::messageBoxes()[0].caption, u"Error");
    plat::ui::answerFileDialogsBy(nullptr);

    // Three dropped files: the first is rendered; the list and the status panel stay.
    const std::u16string status = form.statusText();
    const int beforeDrop = form.renders();
    std::vector<std::u16string> dropped;
    for (size_t k = 0; k < 3; ++k) dropped.push_back(plat::toUtf16(form.items()[2 - k].path));
    EXPECT_TRUE(plat::ui::user::dropFiles(listView, dropped));
    EXPECT_TRUE(form.waitForRender());
    EXPECT_EQ(form.renders(), beforeDrop + 1);
    EXPECT_EQ(form.droppedFile(), form.items()[2].path);
    EXPECT_EQ(form.statusText(), status);
    EXPECT_EQ(form.items().size(), 3u);
    EXPECT_EQ(plat::ui::openDrops(), 0);
    // A dropped file that cannot be read: the error box, and nothing rendered.
    plat::ui::clearMessageBoxes();
    const std::string missing = plat::joinPath(dataFolder(), "no-such.bin");
    EXPECT_TRUE(plat::ui::user::dropFiles(form.m_hWnd, {plat::toUtf16(missing)}));
    EXPECT_EQ(form.renders(), beforeDrop + 1);
    ASSERT_EQ(plat::ui::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::ui::messageBoxes()[0].caption, u"Electronic Journal");
    EXPECT_NE(plat::ui::messageBoxes()[0].text.find(plat::toUtf16(missing)), std::u16string::npos);

    // Change Folder: the chooser starts in the stored root; the chosen folder is stored with a
    // separator and listed. Cancel keeps it.
    const std::string other = plat::joinPath(dataFolder(), "other");
    ASSERT_TRUE(writeText(plat::joinPath(other, "QV-C47II/20260314/[1]101010100.bin"), "\x1B@Other\n"));
    plat::ui::FileDialogRequest asked;
    std::optional<std::u16string> folder = plat::toUtf16(other);
    plat::ui::answerFileDialogsBy([&](const plat::ui::FileDialogRequest& r) {
        asked = r;
        return folder;
    });
    form.selectDays({2026, 3, 14}, {2026, 3, 14});
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_SETFOLDER));
    EXPECT_TRUE(asked.folder);
    EXPECT_EQ(asked.title, u"Please select target folder for EJ.");
    EXPECT_EQ(asked.initialFolder, plat::toUtf16(plat::joinPath(m_capture, "EJ") + "/"));
    char stored[512] = {};
    GetPrivateProfileStringA("EJ", "Path", "", stored, sizeof stored, parserSettingsFile().c_str());
    EXPECT_EQ(std::string(stored), other + "/");
    ASSERT_EQ(form.items().size(), 1u);
    EXPECT_EQ(form.items()[0].time, "10:10:10 100");
    folder.reset();
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_SETFOLDER));
    GetPrivateProfileStringA("EJ", "Path", "", stored, sizeof stored, parserSettingsFile().c_str());
    EXPECT_EQ(std::string(stored), other + "/");
    plat::ui::answerFileDialogsBy(nullptr);
    form.SendMessage(WM_CLOSE);
}

TEST_F(MainFormTest, ResultFormReportsTheSelectedDaysAndExportsItsCsv)
{
    ASSERT_TRUE(writeText(plat::joinPath(m_capture, "EJ/QV-C47II/20260314/Coupon.ini"),
                          "[Coupon]\nLoadNo=1\n[Load000]\nCount=2\nTime=0\nCoupon000=a.bmp\nCoupon001=b.bmp\n"
                          "[093015250]\nCoupon000=2\n[170500000]\nCoupon001=1\n"));
    ShownMainForm viewer("COM7");
    ASSERT_TRUE(viewer.show());
    TMainForm& form = viewer.form();
    form.selectDays({2026, 3, 14}, {2026, 3, 15});
    TempFolder out("report");
    const std::string csv = plat::joinPath(out.path(), "report.csv");
    plat::ui::answerFileDialogsBy([&](const plat::ui::FileDialogRequest& r) -> std::optional<std::u16string> {
        EXPECT_EQ(r.defaultExtension, u"csv");
        return plat::toUtf16(csv);
    });
    std::u16string caption;
    std::vector<std::vector<std::u16string>> rows;
    std::vector<std::u16string> files;
    plat::ui::setModalHandler([&](HWND result) {
        caption = plat::win::windowText(result);
        for (const auto& it : plat::ui::listViewState(::GetDlgItem(result, TResultForm::IDC_LISTVIEW))->items)
            rows.push_back(it.texts);
        for (const auto& it : plat::ui::listViewState(::GetDlgItem(result, TResultForm::IDC_FILELISTVIEW))->items)
            files.push_back(it.texts.at(1));
        plat::ui::user::click(::GetDlgItem(result, TResultForm::IDC_EXPORTCSV));
        plat::ui::user::click(::GetDlgItem(result, IDOK));
    });
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_RESULT));
    plat::ui::setModalHandler(nullptr);
    plat::ui::answerFileDialogsBy(nullptr);
    EXPECT_EQ(caption, u"Report");
    ASSERT_EQ(rows.size(), 4u);   // two days, the blank row, the total row
    EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"", u"03/14/2026", u"2", u"3", u"2", u"1"}));
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"", u"03/15/2026", u"1", u"0", u"0", u"0"}));
    EXPECT_EQ(rows[3], (std::vector<std::u16string>{u"", u"Total", u"3", u"3", u"2", u"1"}));
    EXPECT_EQ(files, (std::vector<std::u16string>{u"a.bmp", u"b.bmp"}));
    // The main list shows the coupon marks of the report's listing.
    EXPECT_EQ(form.items()[0].coupon, "2 [1][1]");
    EXPECT_EQ(fileText(csv), ",Date,Receipt total,Coupon Total,[1],[2],\r\n"
                             ",03/14/2026,2,3,2,1,\r\n"
                             ",03/15/2026,1,0,0,0,\r\n"
                             ",,,,,,\r\n"
                             ",Total,3,3,2,1,\r\n"
                             "\r\n\r\n"
                             "a.bmp,b.bmp,");
    form.SendMessage(WM_CLOSE);
}

// Print sends the shown receipt to the printer of the profile: devsim on loopback prints the
// page the capture's printer printed. A library result other than success is reported.
TEST_F(MainFormTest, PrintSendsTheShownReceiptToThePrinter)
{
    LoopbackPrinter loopback;
    ASSERT_TRUE(loopback.start("QV-C47II", {}, m_capture));
    devsim::Printer* printer = loopback.printer.get();
    ASSERT_TRUE(writeParserSettings("NET", "QV-C47II", "WVNPRT012", plat::joinPath(m_capture, "EJ") + "/"));
    ShownMainForm viewer("NET");
    ASSERT_TRUE(viewer.show());
    TMainForm& form = viewer.form();
    plat::ui::answerMessageBoxesByDefault();
    plat::ui::clearMessageBoxes();
    ASSERT_TRUE(plat::ui::user::clickListItem(::GetDlgItem(form.m_hWnd, TMainForm::IDC_LISTVIEW), 0));
    ASSERT_TRUE(form.waitForRender());
    HWND tools = ::GetDlgItem(form.m_hWnd, TMainForm::IDC_TOOLBAR);
    EXPECT_TRUE(plat::ui::user::clickToolButton(tools, TMainForm::ID_PRINT));
    ASSERT_TRUE(printer->waitForLog(
        [](const std::vector<std::string>& log) {
            return std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.find("GS V") != std::string::npos; });
        },
        10000));
    ASSERT_EQ(printer->pages().size(), 1u);
    auto same = devsim::Printer::create("QV-C47II");
    const std::string r = "\x1B@Receipt\n\x1DVA\x03";
    same->receive(reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
    ASSERT_EQ(same->pages().size(), 1u);
    EXPECT_TRUE(printer->pages()[0].picture.dots == same->pages()[0].picture.dots);
    EXPECT_TRUE(plat::ui::messageBoxes().empty());
    // With the printer gone the library fails: the form says so.
    loopback.server.reset();
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_PRINT));
    ASSERT_EQ(plat::ui::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::ui::messageBoxes()[0].text, u"Can not print.");
    EXPECT_EQ(plat::ui::messageBoxes()[0].caption, u"Error");
    form.SendMessage(WM_CLOSE);
}

// A renderer that never gives its last ready: the searched-receipts export waits its bound on
// the test clock and then saves nothing, and the text of an earlier export is not taken for it.
TEST_F(MainFormTest, SearchedExportWhoseRenderingDoesNotEndSavesNothing)
{
    TempFolder program("program");
    const std::string bin = POS_BIN_DIR;
    ASSERT_TRUE(copyFile(plat::joinPath(bin, "tests/RenderDouble.so"), plat::joinPath(program.path(), "ReceiptRenderLib.so"), 0755));
    for (const char* f : {"UnZip.so", "CodePageMapper.so", "multi.efx"})
        ASSERT_TRUE(copyFile(plat::joinPath(bin, f), plat::joinPath(program.path(), f), 0755));
    for (const auto& f : plat::listDirectory(plat::joinPath(bin, "InformationFiles")))
        ASSERT_TRUE(copyFile(plat::joinPath(bin, "InformationFiles/" + f), plat::joinPath(program.path(), "InformationFiles/" + f)));
    const std::string stale = plat::joinPath(dataFolder(), "tmp2.txt");
    ASSERT_TRUE(writeText(stale, "an earlier export"));
    TempFolder out("searched");
    const std::string target = plat::joinPath(out.path(), "searched.txt");
    SaveAnswer save;
    save.filter = 2;
    save.path = plat::toUtf16(target);
    answerSaves(save);
    plat::ui::answerMessageBoxesByDefault();
    plat::ui::clearMessageBoxes();
    plat::ManualClock clock;
    plat::ScopedClock scope(clock);
    std::uint64_t waited = 0;
    plat::testing::runInSteps(clock, 1000, [&] {
        ShownMainForm viewer("COM7", program.path());
        ASSERT_TRUE(viewer.show());
        TMainForm& form = viewer.form();
        ASSERT_EQ(form.items().size(), 2u);
        // The chosen receipt's rendering does not end either: it is given up at its bound.
        ASSERT_TRUE(plat::ui::user::clickListItem(::GetDlgItem(form.m_hWnd, TMainForm::IDC_LISTVIEW), 0));
        EXPECT_FALSE(form.waitForRender());
        const std::uint64_t start = clock.nowMs();
        EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_EXPORTTEXTFILE));
        waited = clock.nowMs() - start;
        form.SendMessage(WM_CLOSE);
    });
    plat::ui::answerFileDialogsBy(nullptr);
    EXPECT_GE(waited, TMainForm::kRenderLimitMs);
    EXPECT_FALSE(plat::fileExists(target));
    EXPECT_FALSE(plat::fileExists(stale));
    ASSERT_EQ(plat::ui::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::ui::messageBoxes()[0].text, u"Can not save file.");
}

// Every way into a listing (the calendar, Refresh, a language, Change Folder) starts without a
// picture, and export and print wait for the next receipt chosen.
TEST_F(MainFormTest, EveryListingClearsThePictureAndDisablesExportAndPrint)
{
    ShownMainForm viewer("COM7");
    ASSERT_TRUE(viewer.show());
    TMainForm& form = viewer.form();
    plat::ui::answerMessageBoxesByDefault();
    plat::ui::clearMessageBoxes();
    HWND listView = ::GetDlgItem(form.m_hWnd, TMainForm::IDC_LISTVIEW);
    HWND tools = ::GetDlgItem(form.m_hWnd, TMainForm::IDC_TOOLBAR);
    HMENU bar = ::GetMenu(form.m_hWnd);
    const std::string other = plat::joinPath(dataFolder(), "other");
    ASSERT_TRUE(writeText(plat::joinPath(other, "QV-C47II/20260314/[1]101010100.bin"), "\x1B@Other\n"));
    std::optional<std::u16string> folder = plat::toUtf16(other);
    plat::ui::answerFileDialogsBy([&](const plat::ui::FileDialogRequest&) { return folder; });
    const struct {
        const char* way;
        std::function<bool()> list;
    } rows[] = {
        {"calendar", [&] { form.selectDays({2026, 3, 14}, {2026, 3, 15}); return true; }},
        {"refresh", [&] { return plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_REFRESH); }},
        {"language", [&] { return plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_JAPANESE); }},
        {"folder", [&] { return plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_SETFOLDER); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.way);
        ASSERT_TRUE(plat::ui::user::clickListItem(listView, 0));
        ASSERT_TRUE(form.waitForRender());
        auto receipt = form.picture() ? plat::gdi::toDib(form.picture()) : std::nullopt;
        ASSERT_TRUE(receipt);
        ASSERT_FALSE(GetMenuState(bar, TMainForm::ID_PRINT, MF_BYCOMMAND) & MF_GRAYED);
        ASSERT_TRUE(row.list());
        ASSERT_TRUE(form.waitForRender());
        EXPECT_EQ(form.statusText(), u"0");
        EXPECT_EQ(plat::ui::listViewState(listView)->items.size(), form.items().size());
        // A language draws its font block after the listing; the receipt's picture is gone in
        // every way.
        if (std::string(row.way) == "language") {
            auto now = form.picture() ? plat::gdi::toDib(form.picture()) : std::nullopt;
            EXPECT_TRUE(!now || now->bits != receipt->bits);
        } else {
            EXPECT_EQ(form.picture(), nullptr);
            EXPECT_EQ(::SendMessageW(form.pictureControl(), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
            EXPECT_EQ(form.naturalHeight(), 0);
        }
        for (UINT id : {TMainForm::ID_EXPORTTEXTFILE, TMainForm::ID_EXPORTBMPFILE, TMainForm::ID_PRINT})
            EXPECT_TRUE(GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED) << id;
        for (UINT id : {TMainForm::ID_EXPORTTEXTFILE, TMainForm::ID_PRINT})
            EXPECT_FALSE(::SendMessageW(tools, TB_ISBUTTONENABLED, id, 0)) << id;
        // Print offers nothing to send: no "Can not print." for the listing's "0".
        plat::ui::user::clickToolButton(tools, TMainForm::ID_PRINT);
        EXPECT_TRUE(plat::ui::messageBoxes().empty());
    }
    plat::ui::answerFileDialogsBy(nullptr);
    form.SendMessage(WM_CLOSE);
}

TEST_F(MainFormTest, ProgramPicturesTheMainFormAndEnds)
{
    TempFolder shots("shots");
    const std::string viewer = plat::joinPath(POS_BIN_DIR, "JournalViewer");
    plat::ProcessOptions po;
    po.extraEnvironment = {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots.path(),
                           "POSSUITE_QUIT_AFTER_SHOT=1", "POSSUITE_NOW=2026-03-14T12:00:00"};
    std::string out;
    EXPECT_EQ(plat::runProcess(viewer, {"COM7"}, 60000, &out, po), 0u) << out;
    const std::string picture = plat::joinPath(shots.path(), "Electronic_Journal-001.png");
    ASSERT_TRUE(plat::fileExists(picture)) << out;
    // Inside the picture: the day's two receipts in the list's first two rows (12 pixels each
    // below the heading at 64), nothing below them, and no receipt drawn before one is chosen.
    auto pic = plat::gdi::loadPng(picture);
    ASSERT_TRUE(pic) << picture;
    auto dark = [&](int left, int top, int right, int bottom) {
        int n = 0;
        for (int y = top; y < bottom && y < pic->height; ++y)
            for (int x = left; x < right && x < pic->width; ++x)
                if ((pic->pixel(x, y) & 0xFF) < 0x80) ++n;
        return n;
    };
    EXPECT_GT(dark(0, 64, 200, 76), 150) << picture;
    EXPECT_GT(dark(0, 76, 200, 88), 150) << picture;
    EXPECT_EQ(dark(0, 88, 270, 570), 0) << picture;
    EXPECT_EQ(dark(300, 50, 1000, 760), 0) << picture;
    // The close box ran the close handler: the language went into the model's section.
    auto ini = plat::readFile(viewerSettingsFile());
    ASSERT_TRUE(ini) << out;
    EXPECT_NE(std::string(ini->begin(), ini->end()).find("[QV-C47II]"), std::string::npos);
}

// What `ejtool render` drew is left as it was by the viewer's start, which renders its paper set-up
// block into work files of its own.
TEST_F(MainFormTest, ProgramLeavesWhatEjtoolRenderDrewAsItWas)
{
    std::string receipt;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_capture))
        if (e.path().extension() == ".bin") receipt = e.path().string();
    ASSERT_FALSE(receipt.empty());
    std::string out;
    ASSERT_EQ(plat::runProcess(plat::joinPath(POS_BIN_DIR, "ejtool"), {"render", "COM7", receipt}, 60000, &out), 0u)
        << out;
    const std::string picture = plat::joinPath(dataFolder(), "ejtool.bmp");
    const std::string text = plat::joinPath(dataFolder(), "ejtool.txt");
    EXPECT_NE(out.find("picture: " + picture + "\ntext: " + text + "\n"), std::string::npos) << out;
    const auto drawn = plat::readFile(picture), said = plat::readFile(text);
    ASSERT_TRUE(drawn && said) << out;
    EXPECT_NE(said->find(std::string("R\0e\0c\0e\0i\0p\0t\0", 14)), std::string::npos) << "the receipt's text";

    TempFolder shots("shots-after-ejtool");
    plat::ProcessOptions po;
    po.extraEnvironment = {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots.path(),
                           "POSSUITE_QUIT_AFTER_SHOT=1", "POSSUITE_NOW=2026-03-14T12:00:00"};
    ASSERT_EQ(plat::runProcess(plat::joinPath(POS_BIN_DIR, "JournalViewer"), {"COM7"}, 60000, &out, po), 0u) << out;
    EXPECT_TRUE(plat::fileExists(plat::joinPath(dataFolder(), "tmp.bmp"))) << "the viewer rendered its set-up block";
    EXPECT_EQ(plat::readFile(picture), drawn);
    EXPECT_EQ(plat::readFile(text), said);
}

// Started for input, as the journal page starts it, the viewer takes the request to come to the
// front once it is ready: its main form is raised on its presentation, which says so in the trace.
TEST_F(MainFormTest, ProgramBringsItsMainFormToTheFrontWhenItsStarterAsks)
{
    TempFolder shots("shots-front");
    plat::ProcessOptions po;
    po.captureOutput = true;
    po.extraEnvironment = {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots.path(),
                           "POSSUITE_NOW=2026-03-14T12:00:00", "POSSUITE_TRACE=1"};
    HANDLE ready = nullptr;
    HANDLE viewer = plat::win::startProcessForInput(plat::joinPath(POS_BIN_DIR, "JournalViewer"), {"COM7"}, &ready, po);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(plat::win::waitForReadyForInput(viewer, ready, 30000), static_cast<DWORD>(WAIT_OBJECT_0))
        << plat::processOutput(viewer);
    EXPECT_TRUE(plat::win::bringToFront(viewer));
    // Bounded: the viewer's next idle moment raises the form (30 s at the most).
    const std::string shown = "T shown in front: Electronic Journal";
    std::string out;
    for (int i = 0; i < 1500 && out.find(shown) == std::string::npos; ++i) {
        if (WaitForSingleObject(viewer, 20) == WAIT_OBJECT_0) break;
        out = plat::processOutput(viewer);
    }
    EXPECT_NE(out.find("T brought to the front: Electronic Journal"), std::string::npos) << out;
    EXPECT_NE(out.find(shown), std::string::npos) << out;
    TerminateProcess(viewer, 9);
    WaitForSingleObject(viewer, 10000);
    CloseHandle(ready);
    CloseHandle(viewer);
    const std::string picture = plat::joinPath(shots.path(), "Electronic_Journal-001.png");
    EXPECT_TRUE(plat::fileExists(picture)) << out;
}

// Before any window: --help is the usage (0); without a display, or for a section RCMDParser.ini
// lacks, the viewer says why and ends with an error status instead of waiting for nobody. Each
// run is bounded; none opens a window (no picture is taken) or prints the renderer's notes.
TEST_F(MainFormTest, ProgramExplainsAndEndsWithoutADisplayAHelpRequestOrAnUnknownSection)
{
    TempFolder shots("shots-refused");
    const std::vector<std::string> noDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM=", "POSSUITE_UI=",
                                                "POSSUITE_SCREENSHOT_DIR="};
    const std::vector<std::string> offscreen = {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots.path(),
                                                "POSSUITE_QUIT_AFTER_SHOT=1"};
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> environment;
        DWORD status;
        std::string says;
    } rows[] = {
        /* 0 */ {{"COM7"}, noDisplay, 2, "JournalViewer: no display"},
        /* 1 */ {{}, noDisplay, 2, "QT_QPA_PLATFORM=offscreen"},
        /* 2 */ {{"--help"}, offscreen, 0, "usage: JournalViewer [SECTION]"},
        /* 3 */ {{"/?"}, noDisplay, 0, "usage: JournalViewer [SECTION]"},
        /* 4 */ {{"COM9"}, offscreen, 1, "no section [COM9] in " + parserSettingsFile()},
        /* 5 */ {{"--nosuch"}, offscreen, 1, "no section [--nosuch] in "},
        // offscreen without a picture folder nobody would see or close the window
        /* 6 */ {{"COM7"}, {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR="}, 2, "nobody sees its window"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        plat::ProcessOptions po;
        po.extraEnvironment = rows[i].environment;
        std::string out;
        EXPECT_EQ(plat::runProcess(plat::joinPath(POS_BIN_DIR, "JournalViewer"), rows[i].args, 60000, &out, po),
                  std::optional<DWORD>(rows[i].status))
            << out;
        EXPECT_NE(out.find(rows[i].says), std::string::npos) << out;
        EXPECT_EQ(out.find("Zip"), std::string::npos) << out;
    }
    EXPECT_TRUE(plat::listDirectory(shots.path()).empty());
}

// Without an argument the viewer shows the default model's store: nothing captured for it.
TEST_F(MainFormTest, ProgramWithoutAnArgumentShowsTheDefaultModelsEmptyList)
{
    TempFolder shots("shots-default");
    plat::ProcessOptions po;
    po.extraEnvironment = {"QT_QPA_PLATFORM=offscreen", "POSSUITE_SCREENSHOT_DIR=" + shots.path(),
                           "POSSUITE_QUIT_AFTER_SHOT=1", "POSSUITE_NOW=2026-03-14T12:00:00"};
    std::string out;
    EXPECT_EQ(plat::runProcess(plat::joinPath(POS_BIN_DIR, "JournalViewer"), {}, 60000, &out, po), 0u) << out;
    EXPECT_TRUE(plat::fileExists(plat::joinPath(shots.path(), "Electronic_Journal-001.png"))) << out;
    auto ini = plat::readFile(viewerSettingsFile());
    ASSERT_TRUE(ini) << out;
    EXPECT_NE(std::string(ini->begin(), ini->end()).find("[QV-C47]"), std::string::npos);
}

}   // namespace

namespace {

// The keys of a section of an INI text, in the order they stand.
std::vector<std::string> sectionKeys(const std::string& text, const std::string& section)
{
    std::vector<std::string> keys;
    bool in = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at = end + 1;
        if (!line.empty() && line[0] == '[') {
            in = line == "[" + section + "]";
            continue;
        }
        const size_t eq = line.find('=');
        if (in && eq != std::string::npos) keys.push_back(line.substr(0, eq));
    }
    return keys;
}

std::vector<std::u16string> rowTexts(HWND list, int row)
{
    std::vector<std::u16string> texts;
    const plat::ui::ListViewState* state = plat::ui::listViewState(list);
    if (state && row < static_cast<int>(state->items.size())) texts = state->items[static_cast<size_t>(row)].texts;
    return texts;
}

}   // namespace

// The option form against the simulated printer holding two logos: Get lists the printer's
// information and its logos with their preview, OK feeds the setting commands and the logos to the
// renderer, keeps the reading in the settings file and draws the shown receipt again.
TEST_F(MainFormTest, OptionFormReadsThePrinterFeedsTheRendererAndKeepsTheReading)
{
    // The key list comes at once from the RC-80T and in blocks from the QV-C47II.
    struct Row {
        const char* file;    // devsim's model file
        const char* model;   // the model the printer names
    };
    for (const Row& p : {Row{"RC80T", "RC-80T"}, Row{"QV-C47II", "QV-C47II"}}) {
        SCOPED_TRACE(p.model);
        // Two logos: 16 x 4 in 16 tones (left half black, right half grey) under "1A", 20 x 6 in two
        // tones under "1B".
        auto halves = [](int width) {
            return [width](int x, int) { return x < width / 2 ? RGB(0, 0, 0) : RGB(200, 200, 200); };
        };
        LoopbackPrinter loopback;
        ASSERT_TRUE(loopback.start(p.file, {Logo{16, 4, 'A', 16, halves(16)}, Logo{20, 6, 'B', 2, halves(20)}}, m_capture));
        ASSERT_TRUE(writeParserSettings("NET", p.model, "WVNPRT012", plat::joinPath(m_capture, "EJ") + "/"));
        ASSERT_TRUE(writeText(plat::joinPath(m_capture, "EJ/" + std::string(p.model) + "/20260314/[1]093015250.bin"), "\x1B@Receipt\n\x1DVA\x03"));
        ShownMainForm viewer("NET");
        ASSERT_TRUE(viewer.show());
        TMainForm& form = viewer.form();
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
        // The show handler filled the list from the settings of a first start.
        ASSERT_EQ(form.optionRows().size(), 7u);
        EXPECT_EQ(form.optionRows()[0].subItems.at(0), p.model);
        EXPECT_EQ(form.optionRows()[3].subItems.at(0), "80mm - 48 columns");
        EXPECT_EQ(form.optionRows()[5].caption, "Top Logo");
        ASSERT_TRUE(plat::ui::user::clickListItem(::GetDlgItem(form.m_hWnd, TMainForm::IDC_LISTVIEW), 0));
        ASSERT_TRUE(form.waitForRender());
        const int before = form.renders();

        struct Seen {
            bool kanjiShown = true;
            std::vector<std::vector<std::u16string>> rows;
            std::u16string percent, progress;
            int bar = -1;
            int previewWidth = 0, previewHeight = 0;
            bool monochrome = false;
            bool previewHiddenForText = false;
            std::u16string caption;
        } seen;
        plat::ui::setModalHandler([&](HWND option) {
            seen.caption = plat::win::windowText(option);
            seen.kanjiShown = ::IsWindowVisible(::GetDlgItem(option, TOptionForm::IDC_KANJICHECKBOX));
            HWND list = ::GetDlgItem(option, TOptionForm::IDC_LISTVIEW);
            plat::ui::user::click(::GetDlgItem(option, TOptionForm::IDC_GETBUTTON));
            const plat::ui::ListViewState* state = plat::ui::listViewState(list);
            for (size_t r = 0; state && r < state->items.size(); ++r) seen.rows.push_back(rowTexts(list, static_cast<int>(r)));
            seen.bar = static_cast<int>(::SendMessageW(::GetDlgItem(option, TOptionForm::IDC_PROGRESSBAR), PBM_GETPOS, 0, 0));
            seen.percent = plat::win::windowText(::GetDlgItem(option, TOptionForm::IDC_PERCENT));
            seen.progress = plat::win::windowText(::GetDlgItem(option, TOptionForm::IDC_PROGRESSLABEL));
            HWND image = ::GetDlgItem(option, TOptionForm::IDC_IMAGE);
            // The two-tone logo previews at half size in black and white.
            plat::ui::user::clickListItem(list, 6);
            if (auto shown = plat::gdi::toDib(reinterpret_cast<HBITMAP>(::SendMessageW(image, STM_GETIMAGE, IMAGE_BITMAP, 0)))) {
                seen.previewWidth = shown->width;
                seen.previewHeight = shown->height;
                seen.monochrome = ::IsWindowVisible(image);
                for (int y = 0; y < shown->height; ++y)
                    for (int x = 0; x < shown->width; ++x) {
                        const COLORREF c = shown->pixel(x, y);
                        seen.monochrome = seen.monochrome && (c == RGB(0, 0, 0) || c == RGB(255, 255, 255));
                    }
            }
            // A row without a picture hides the preview.
            plat::ui::user::clickListItem(list, 0);
            seen.previewHiddenForText = !::IsWindowVisible(image);
            plat::ui::user::click(::GetDlgItem(option, IDOK));
        });
        EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_OPTION));
        plat::ui::setModalHandler(nullptr);
        EXPECT_TRUE(plat::ui::messageBoxes().empty());
        EXPECT_EQ(seen.caption, u"Option");
        EXPECT_FALSE(seen.kanjiShown) << "English hides the Kanji box";
        const std::string graphics = viewer.startUp().connection().graphicsFolder;
        const std::vector<std::vector<std::u16string>> rows = {
            {u"Printer Name", plat::toUtf16(p.model)},
            {u"Firmware Version", plat::toUtf16(form.journal().firmwareVersion())},
            {u"Language", plat::toUtf16(std::string("Alphanumeric") + (*form.journal().fontName() ? " / " : "") +
                                        form.journal().fontName())},
            {u"Paper width - Number of columns", u"80mm - 48 columns"},
            {u"Paper Reduction", u"OFF"},
            {u"NV Graphic Image", u"49 65", plat::toUtf16(plat::joinPath(graphics, "49_65.bmp")), u"16"},
            {u"NV Graphic Image", u"49 66", plat::toUtf16(plat::joinPath(graphics, "49_66.bmp")), u"2"},
            {u"Top Logo", u"OFF"},
            {u"Bottom Logo", u"OFF"},
        };
        ASSERT_EQ(seen.rows.size(), rows.size());
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) EXPECT_EQ(seen.rows[r].at(c), rows[r][c]) << "row " << r << " column " << c;
        EXPECT_EQ(seen.bar, TOptionForm::kBarMax);
        EXPECT_EQ(seen.percent, u"100.0 %");
        EXPECT_FALSE(seen.progress.empty());
        EXPECT_EQ(seen.previewWidth, 10);
        EXPECT_EQ(seen.previewHeight, 3);
        EXPECT_TRUE(seen.monochrome);
        EXPECT_TRUE(seen.previewHiddenForText);
        // OK: the setting commands with both logos rendered, then the shown receipt again.
        EXPECT_TRUE(form.waitForRender());
        EXPECT_EQ(form.renders(), before + 2);
        EXPECT_EQ(form.statusText(), plat::toUtf16(form.items()[0].path));
        for (const char* name : {"49_65.bin", "49_66.bin"}) EXPECT_TRUE(plat::fileExists(plat::joinPath(graphics, name))) << name;
        auto ini = plat::readFile(viewerSettingsFile());
        ASSERT_TRUE(ini);
        std::vector<std::string> keys = {"TopLogo", "PrinterName", "MainVersion", "Language"};
        keys.insert(keys.end(), kCustomizeKeys.begin(), kCustomizeKeys.end());
        for (const char* k : {"nKeycodeSize", "Key0", "Key1", "Key2", "Key3", "Scale0", "Scale1"}) keys.push_back(k);
        EXPECT_EQ(sectionKeys(*ini, p.model), keys);
        const ViewerSettings kept = readViewerSettings(viewerSettingsFile(), p.model);
        EXPECT_EQ(kept.keycodeSize, 4);
        EXPECT_EQ(kept.keys[3], 'B');
        EXPECT_EQ(kept.scales[0], 16);
        EXPECT_EQ(kept.scales[1], 2);
        form.SendMessage(WM_CLOSE);
    }
}

// Without a port the printer is not asked: the ticked language's error box, the progress reset,
// both buttons usable again. Japanese shows the Kanji box.
TEST_F(MainFormTest, OptionFormWithoutAPortSaysSoInTheTickedLanguage)
{
    ASSERT_TRUE(writeParserSettings("NOPORT", "QV-C47II", "", plat::joinPath(m_capture, "EJ") + "/"));
    ShownMainForm viewer("NOPORT");
    ASSERT_TRUE(viewer.show());
    TMainForm& form = viewer.form();
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_JAPANESE));
    plat::ui::answerMessageBoxesByDefault();
    plat::ui::clearMessageBoxes();
    bool kanjiShown = false, kanjiTicked = false, buttonsBack = false;
    size_t rowsAfter = 0;
    std::u16string percent;
    plat::ui::setModalHandler([&](HWND option) {
        HWND kanji = ::GetDlgItem(option, TOptionForm::IDC_KANJICHECKBOX);
        kanjiShown = ::IsWindowVisible(kanji);
        kanjiTicked = ::SendMessageW(kanji, BM_GETCHECK, 0, 0) == BST_CHECKED;
        plat::ui::user::click(::GetDlgItem(option, TOptionForm::IDC_GETBUTTON));
        percent = plat::win::windowText(::GetDlgItem(option, TOptionForm::IDC_PERCENT));
        buttonsBack = ::IsWindowEnabled(::GetDlgItem(option, TOptionForm::IDC_GETBUTTON)) &&
                      ::IsWindowEnabled(::GetDlgItem(option, IDOK));
        if (const plat::ui::ListViewState* s = plat::ui::listViewState(::GetDlgItem(option, TOptionForm::IDC_LISTVIEW)))
            rowsAfter = s->items.size();
        // Untick the box; Esc leaves the form.
        plat::ui::user::tick(kanji, false);
        plat::ui::user::pressKey(::GetDlgItem(option, IDOK), VK_ESCAPE, 27);
    });
    EXPECT_TRUE(plat::ui::user::chooseMenuItem(form.m_hWnd, TMainForm::ID_OPTION));
    plat::ui::setModalHandler(nullptr);
    EXPECT_TRUE(kanjiShown);
    EXPECT_TRUE(kanjiTicked);
    ASSERT_EQ(plat::ui::messageBoxes().size(), 1u);
    EXPECT_EQ(plat::ui::messageBoxes()[0].text, u"プリンターから設定情報を取得できませんでした。");
    EXPECT_EQ(plat::ui::messageBoxes()[0].caption, u"エラー");
    EXPECT_TRUE(plat::ui::messageBoxes()[0].type & MB_ICONERROR);
    EXPECT_EQ(percent, u"");
    EXPECT_TRUE(buttonsBack);
    EXPECT_EQ(rowsAfter, 7u) << "the list is not refilled";
    EXPECT_FALSE(form.kanjiChecked);
    form.SendMessage(WM_CLOSE);
    EXPECT_FALSE(readViewerSettings(viewerSettingsFile(), "QV-C47II").kanjiIn);
}
