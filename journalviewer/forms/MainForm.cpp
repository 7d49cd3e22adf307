/*
 * Runs the journal viewer's main window, from the list of receipts to the rendered picture, its
 * export and its printing. The calendar's days fill m_items and the list; choosing a row, dropping
 * a file or changing the language fills the shared m_data, brings the renderer's profile up to
 * date and starts a rendering. The renderer's callbacks then show the picture and clear
 * m_renderBusy, the flag that tells other actions to wait or come back later. CreateForm has to
 * run before FormShow, which needs the controls and binds the renderer. The status bar doubles as
 * state: it holds the path of the chosen receipt.
 */
#include "journalviewer/forms/MainForm.h"

#include "journalviewer/forms/AboutForm.h"
#include "journalviewer/forms/OptionForm.h"
#include "journalviewer/forms/ResultForm.h"

#include "journalviewer/Captions.h"

#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/base/WallClock.h"
#include "platform/gdi/Image.h"

#include <algorithm>

namespace journalviewer {

namespace {

constexpr const char* kRendererName = "ReceiptRenderLib.so";
constexpr const char* kJournalCmdName = "JournalCmdLib.so";
constexpr const char* kRasterName = "RasterToneLib.so";
constexpr const char16_t* kTitle = u"Electronic Journal";
// The order of the two entries counts: ExportTextFileItemClick goes by the filter index, 1 for the
// chosen receipt and 2 for all listed ones.
constexpr const char16_t* kSaveTextFilter =
    u"The receipt which was chosen.  (*.txt)|*.txt|The receipt which was searched.  (*.txt)|*.txt||";
constexpr const char16_t* kSaveBmpFilter = u"Bmp Files (*.bmp)|*.bmp||";
constexpr int kToolImage = 16;
// Pixels of this colour become transparent when buildToolBar adds a picture to the image list, so
// no drawing may use it for a visible part.
constexpr COLORREF kToolMask = RGB(255, 0, 255);

std::u16string u16(const std::string& s) { return plat::toUtf16(s); }

// The tool buttons' pictures, our own drawings on the mask colour: a text page, the option
// check box, a printer, a report table, (one unused), a magnifier with minus and with plus.
HBITMAP toolPicture(int which)
{
    auto d = plat::gdi::makeDib(kToolImage, kToolImage, 24, true);
    // Both corners are included: fill(5, 4, 10, 4, blue) paints six pixels of one row.
    auto fill = [&](int x0, int y0, int x1, int y1, COLORREF c) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) d->setPixel(x, y, c);
    };
    auto frame = [&](int x0, int y0, int x1, int y1, COLORREF c) {
        fill(x0, y0, x1, y0, c);
        fill(x0, y1, x1, y1, c);
        fill(x0, y0, x0, y1, c);
        fill(x1, y0, x1, y1, c);
    };
    const COLORREF ink = RGB(40, 40, 40), white = RGB(255, 255, 255), blue = RGB(30, 80, 180);
    fill(0, 0, 15, 15, kToolMask);
    switch (which) {
    case 0:   // a page of text
        fill(3, 1, 12, 14, white);
        frame(3, 1, 12, 14, ink);
        for (int y = 4; y <= 11; y += 2) fill(5, y, 10, y, blue);
        break;
    case 1:   // a ticked box
        fill(2, 2, 13, 13, white);
        frame(2, 2, 13, 13, ink);
        for (int k = 0; k < 3; ++k) fill(4 + k, 7 + k, 4 + k, 8 + k, RGB(0, 128, 0));
        for (int k = 0; k < 5; ++k) fill(7 + k, 9 - k, 7 + k, 10 - k, RGB(0, 128, 0));
        break;
    case 2:   // a printer with its paper
        fill(4, 1, 11, 6, white);
        frame(4, 1, 11, 6, ink);
        fill(1, 6, 14, 12, RGB(170, 170, 170));
        frame(1, 6, 14, 12, ink);
        fill(4, 10, 11, 14, white);
        frame(4, 10, 11, 14, ink);
        break;
    case 3:   // a report table
        fill(1, 2, 14, 13, white);
        frame(1, 2, 14, 13, ink);
        fill(1, 2, 14, 4, blue);
        for (int y = 7; y <= 13; y += 3) fill(1, y, 14, y, ink);
        fill(7, 2, 7, 13, ink);
        break;
    case 5:
    case 6: {   // a magnifier, minus or plus
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 11; ++x) {
                // The squared distance from (5, 5) splits the lens without a root: up to 25 is
                // inside, and 16 or more of that is the rim. At x = 1, y = 5 it is 16 and gets
                // ink, at x = 2 it is 9 and gets white. The lens is drawn one pixel further right
                // and down, so its centre (6, 6) meets the minus and plus strokes below.
                const int dx = x - 5, dy = y - 5, r2 = dx * dx + dy * dy;
                if (r2 <= 25) d->setPixel(x + 1, y + 1, r2 >= 16 ? ink : white);
            }
        for (int k = 0; k < 4; ++k) fill(10 + k, 10 + k, 11 + k, 11 + k, ink);
        fill(4, 6, 8, 6, ink);
        if (which == 6) fill(6, 4, 6, 8, ink);
        break;
    }
    // Picture 4 stays all mask colour. It holds its place in the image list, so that the
    // magnifiers keep the indexes 5 and 6 which the buttons name.
    default: break;
    }
    return plat::gdi::createBitmap(*d);
}

// Nearest-neighbour stretch of a picture to width x height (24 bits).
HBITMAP stretched(const plat::gdi::Dib& from, int width, int height)
{
    // A small picture at a low zoom can round down to nothing; the caller takes null as "keep the
    // picture shown".
    if (width <= 0 || height <= 0) return nullptr;
    auto to = plat::gdi::makeDib(width, height, 24, from.topDown);
    if (!to) return nullptr;
    for (int y = 0; y < height; ++y) {
        // Multiplies before dividing, in 64 bits, so a large picture cannot overflow. The result
        // stays below the source height: from 300 rows to 600, the last row 599 reads row 299.
        const int sy = static_cast<int>(static_cast<long long>(y) * from.height / height);
        for (int x = 0; x < width; ++x)
            to->setPixel(x, y, from.pixel(static_cast<int>(static_cast<long long>(x) * from.width / width), sy));
    }
    return plat::gdi::createBitmap(*to);
}

// The folder can be selected only once the chooser's window exists, hence the wait for
// BFFM_INITIALIZED. The last parameter is the text pointer SetFolderClick puts in lParam; TRUE
// tells the chooser that it is a path and not an item list.
int selectStartFolder(HWND chooser, UINT msg, LPARAM, LPARAM folder)
{
    if (msg == BFFM_INITIALIZED) ::SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

void errorBox(HWND owner, const char16_t* text, const char16_t* caption = u"Error")
{
    ::MessageBoxW(owner, text, caption, MB_OK | MB_ICONERROR);
}

}   // namespace

// Only connects the parts: no window exists yet, so the handlers set here must not be needed
// before CreateForm has made the controls.
TMainForm::TMainForm(StartUp& startUp, std::string programFolder)
    : m_startUp(startUp), m_programFolder(std::move(programFolder))
{
    m_renderer = std::make_unique<CReceiptRenderLib>(m_programFolder, dataFolder());
    m_data = std::make_unique<CReceiptRenderLibData>(m_programFolder);
    // The picture is shown before the flags change. Whoever stands in waitForRender therefore
    // finds the new m_natural, and in searched mode tmp2.txt, when the wait ends.
    m_renderer->showRenderedPicture = [this](const std::string& bmp) {
        showPicture(bmp);
        m_renderDone = true;
        m_renderBusy = false;
    };
    // A stream that draws nothing, such as one with settings alone, counts as done too; otherwise
    // a wait for it would last until the time limit.
    m_renderer->renderedNothing = [this] {
        m_renderDone = true;
        m_renderBusy = false;
    };
    m_renderer->memoLine = [this](const std::string& line) {
        m_memoText += u16(line);
        m_memoText += u"\r\n";
    };
    onCommand(ID_EXIT, [this] { SendMessage(WM_CLOSE); });
    onCommand(ID_REFRESH, [this] { MonthCalendarClick(); });
    onCommand(ID_RECVDATA, [this] { RecvDataItemClick(); });
    onCommand(ID_ZOOMOUT, [this] { StretchToolButton1Click(); });
    onCommand(ID_ZOOMIN, [this] { StretchToolButton2Click(); });
    onCommand(ID_EXPORTTEXTFILE, [this] { ExportTextFileItemClick(); });
    onCommand(ID_EXPORTBMPFILE, [this] { ExportBMPFileItemClick(); });
    onCommand(ID_PRINT, [this] { PrintItemClick(); });
    onCommand(ID_SETFOLDER, [this] { SetFolderClick(); });
    onCommand(ID_RESULT, [this] { ResultItemClick(); });
    on(WM_DROPFILES, [this](WPARAM drop, LPARAM) -> LRESULT {
        dropFiles(reinterpret_cast<HDROP>(drop));
        return 0;
    });
    onCommand(ID_ABOUT, [this] {
        TAboutForm about(this);
        about.caption = CString(u16(journalviewer::caption(m_language, Caption::AboutForm)));
        about.title = CString(u16(journalviewer::caption(m_language, Caption::AboutTitle)));
        about.DoModal();
    });
    onCommand(ID_OPTION, [this] { OptionItemClick(); });
    m_journal.onProgress = [this](const SettingsProgress& p) {
        if (optionProgress) optionProgress(p);
    };
    // The list reports text changes here as well as selection changes; the flag lets
    // ListViewChange tell them apart.
    onNotify(IDC_LISTVIEW, LVN_ITEMCHANGED, [this](NMHDR* h, LRESULT*) {
        const auto* n = reinterpret_cast<const NMLISTVIEW*>(h);
        ListViewChange(n->iItem, (n->uChanged & LVIF_STATE) != 0);
    });
    // Emptying the list is a change of its items: nothing is shown to export or print.
    onNotify(IDC_LISTVIEW, LVN_DELETEALLITEMS, [this](NMHDR*, LRESULT* result) {
        ListViewChange(-1, false);
        *result = FALSE;
    });
    // The splitter's id is captured by value, since the handler runs long after the loop variable
    // is gone.
    for (UINT splitter : {IDC_HSPLITTER, IDC_VSPLITTER})
        onNotify(splitter, SPN_MOVED, [this, splitter](NMHDR* h, LRESULT*) {
            moveSplitter(splitter == IDC_HSPLITTER, reinterpret_cast<const NMSPLITTER*>(h)->delta);
        });
    onNotify(IDC_CALENDAR, MCN_SELECT, [this](NMHDR*, LRESULT*) { MonthCalendarClick(); });
    // Comes from ListViewChange itself, which posts the change back while a rendering is under
    // way.
    on(WM_DEFERRED_SELECTION, [this](WPARAM item, LPARAM) -> LRESULT {
        ListViewChange(static_cast<int>(item), true);
        return 0;
    });
    // The menu ids have to run in the order of UiLanguage, because the distance from ID_ENGLISH is
    // the enum value: a distance of 4 is Korean.
    onCommandRange(ID_ENGLISH, ID_SOUTHASIA, 0,
                   [this](UINT id) { languageClick(static_cast<UiLanguage>(id - ID_ENGLISH)); });
}

TMainForm::~TMainForm()
{
    // The window goes first, so that no control still shows the bitmap when it is deleted.
    if (m_hWnd) DestroyWindow();
    if (m_picture) DeleteObject(m_picture);
}

BOOL TMainForm::CreateForm()
{
    RECT screen;
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    // Centres the form; on a screen smaller than the form the offset would be negative, and 0
    // keeps the title bar in reach.
    int x = std::max<LONG>(0, (screen.right - kWidth) / 2), y = std::max<LONG>(0, (screen.bottom - kHeight) / 2);
    RECT r{x, y, x + kWidth, y + kHeight};
    // Created hidden: the application shows it after the printer's settings are read.
    if (!CreateEx(0, nullptr, kTitle, WS_OVERLAPPEDWINDOW & ~WS_VISIBLE, r, nullptr, 0, nullptr)) return FALSE;
    InitCommonControls();
    buildMenu();
    DragAcceptFiles(m_hWnd, TRUE);
    HINSTANCE inst = nullptr;
    // The children start at a token size of 10 x 10; RecalcLayout at the end of CreateForm gives
    // them their places.
    auto child = [&](const char16_t* cls, DWORD style, UINT id) {
        return ::CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), inst, nullptr);
    };
    // Single selection is what lets the other methods ask for the first selected row and take it
    // as the chosen receipt.
    child(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER, IDC_LISTVIEW);
    // The splitters: the one beside the left panel moves its edge, the one between the list and
    // the calendar the calendar's top.
    child(WC_SPLITTERW, SPLS_VERTICAL, IDC_HSPLITTER);
    child(WC_SPLITTERW, 0, IDC_VSPLITTER);
    // The scroll box holds the picture; its scroll bars move it.
    m_scrollBox.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL, RECT{0, 0, 10, 10}, this,
                       IDC_SCROLLBOX);
    m_scrollBox.on(WM_HSCROLL, [this](WPARAM w, LPARAM) { return scrollBy(SB_HORZ, w); });
    m_scrollBox.on(WM_VSCROLL, [this](WPARAM w, LPARAM) { return scrollBy(SB_VERT, w); });
    ::CreateWindowExW(0, WC_STATICW, u"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 10, 10, m_scrollBox.m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_IMAGE)), nullptr, nullptr);
    child(WC_EDITW, ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, IDC_MEMO);
    HWND calendar = child(MONTHCAL_CLASSW, MCS_MULTISELECT, IDC_CALENDAR);
    ::SendMessageW(calendar, MCM_SETMAXSELCOUNT, kMaxSelectionDays, 0);
    HWND status = child(STATUSCLASSNAMEW, 0, IDC_STATUSBAR);
    // These are the right edges of the two parts; setStatus and statusText work on the first one.
    const int parts[] = {800, 850};
    ::SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    // The list window must be attached before the columns, which go through m_list. Column 0 takes
    // the item's caption and has no heading, so applyCaptions renames columns 1 to 3.
    m_list.SubclassDlgItem(IDC_LISTVIEW, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"", LVCFMT_LEFT, 30);
    m_list.InsertColumn(1, u"Date", LVCFMT_LEFT, 80);
    m_list.InsertColumn(2, u"Time", LVCFMT_LEFT, 90);
    m_list.InsertColumn(3, u"Coupon", LVCFMT_LEFT, 60);
    buildToolBar();
    // Nothing is shown yet: export and print wait for a receipt.
    enableReceiptActions(false);
    RecalcLayout();
    return TRUE;
}

void TMainForm::buildToolBar()
{
    HWND bar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, 0, 0, 10, 10,
                                 m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_TOOLBAR)), nullptr, nullptr);
    // Each picture's index in the list equals the number toolPicture was called with, and the
    // buttons below refer to it by that number.
    m_toolImages.Create(kToolImage, kToolImage, ILC_COLOR32 | ILC_MASK, 7, 0);
    for (int k = 0; k < 7; ++k) {
        HBITMAP picture = toolPicture(k);
        m_toolImages.Add(picture, kToolMask);
        // The image list keeps its own copy of the pixels, so the bitmap can go at once.
        DeleteObject(picture);
    }
    ::SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_toolImages.GetSafeHandle()));
    auto button = [](int image, UINT id) {
        return TBBUTTON{image, static_cast<int>(id), TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0};
    };
    // For a separator the toolbar reads the first field as a width in pixels, not as an image
    // index.
    auto separator = [](int width) { return TBBUTTON{width, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0}; };
    // Counted from 0, the wide separator is item 8, and the zoom edit takes its rectangle by that
    // number. A button added before it means changing that 8 too.
    const TBBUTTON buttons[] = {separator(0), button(0, ID_EXPORTTEXTFILE), button(1, ID_OPTION), separator(0),
                                button(2, ID_PRINT), button(3, ID_RESULT), separator(0), button(5, ID_ZOOMOUT),
                                separator(kZoomEditWidth), button(6, ID_ZOOMIN)};
    ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(bar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
    // The zoom edit lies over the wide separator, in the bar.
    RECT room{};
    ::SendMessageW(bar, TB_GETITEMRECT, 8, reinterpret_cast<LPARAM>(&room));
    ::CreateWindowExW(0, WC_EDITW, u" 100 %", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_READONLY | ES_CENTER,
                      room.left + 2, room.top, room.right - room.left - 4, room.bottom - room.top, bar,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_ZOOMEDIT)), nullptr, nullptr);
}

void TMainForm::enableReceiptActions(bool enable)
{
    HMENU bar = ::GetMenu(m_hWnd);
    for (UINT id : {ID_EXPORTTEXTFILE, ID_EXPORTBMPFILE, ID_PRINT}) EnableMenuItem(bar, id, enable ? MF_ENABLED : MF_GRAYED);
    // The BMP export has a menu item but no tool button, hence the shorter list.
    for (UINT id : {ID_EXPORTTEXTFILE, ID_PRINT})
        ::SendMessageW(control(IDC_TOOLBAR), TB_ENABLEBUTTON, id, MAKELPARAM(enable ? TRUE : FALSE, 0));
}

// The English texts are the starting state; applyCaptions replaces them for the chosen language.
// It finds the popups by position (File 0, View 1, Help 2, and Language inside View), so moving
// one here means changing the positions there.
void TMainForm::buildMenu()
{
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, ID_EXPORTTEXTFILE, u"Export Text File...");
    AppendMenuW(file, MF_STRING, ID_EXPORTBMPFILE, u"Export BMP File...");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, ID_PRINT, u"Print");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, ID_EXIT, u"Exit");
    HMENU language = CreatePopupMenu();
    AppendMenuW(language, MF_STRING, ID_ENGLISH, u"English");
    AppendMenuW(language, MF_STRING, ID_JAPANESE, u"Japanese");
    AppendMenuW(language, MF_STRING, ID_CHINESESIMPLIFIED, u"Chinese-Simplified");
    AppendMenuW(language, MF_STRING, ID_CHINESETRADITIONAL, u"Chinese-Traditional");
    AppendMenuW(language, MF_STRING, ID_KOREAN, u"Korean");
    AppendMenuW(language, MF_STRING, ID_SOUTHASIA, u"South Asia");
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING, ID_REFRESH, u"Refresh\tF5");
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(view, MF_POPUP, reinterpret_cast<UINT_PTR>(language), u"Language");
    AppendMenuW(view, MF_STRING, ID_OPTION, u"Option...");
    AppendMenuW(view, MF_STRING, ID_RESULT, u"Result...");
    AppendMenuW(view, MF_STRING, ID_SETFOLDER, u"Change Folder...");
    AppendMenuW(view, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(view, MF_STRING | MF_CHECKED, ID_RECVDATA, u"Received data");
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, ID_ABOUT, u"About...");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), u"View");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), u"Help");
    // Gives the ticked language a radio mark and takes it from the others between the two ids.
    CheckMenuRadioItem(bar, ID_ENGLISH, ID_SOUTHASIA, ID_ENGLISH, MF_BYCOMMAND);
    ::SetMenu(m_hWnd, bar);
}

// Can run while the window is still being built, so each control is tested before it is moved. The
// list gets what the calendar and a splitter leave over: with 600 pixels between the bars, a
// calendar of 200 and a splitter of 4, the list is 396 high. When there is too little room the
// list shrinks to 0 and the calendar takes the rest.
void TMainForm::RecalcLayout(BOOL)
{
    if (!m_hWnd) return;
    RECT c;
    GetClientRect(&c);
    HWND status = control(IDC_STATUSBAR);
    // A WM_SIZE without a size makes the bar place itself along the form's edge; the toolbar below
    // works the same way.
    if (status) ::SendMessageW(status, WM_SIZE, 0, 0);
    if (HWND tools = control(IDC_TOOLBAR)) ::SendMessageW(tools, WM_SIZE, 0, 0);
    const int top = control(IDC_TOOLBAR) ? plat::ui::metrics::kToolBarHeight : 0;
    const int bottom = std::max<LONG>(top, c.bottom - plat::ui::metrics::kStatusBarHeight);
    const int listHeight = std::max(0, bottom - top - m_calendarHeight - kSplitterWidth);
    if (HWND list = control(IDC_LISTVIEW)) ::MoveWindow(list, 0, top, m_leftWidth, listHeight, TRUE);
    if (HWND v = control(IDC_VSPLITTER)) ::MoveWindow(v, 0, top + listHeight, m_leftWidth, kSplitterWidth, TRUE);
    if (HWND h = control(IDC_HSPLITTER)) ::MoveWindow(h, m_leftWidth, top, kSplitterWidth, bottom - top, TRUE);
    if (HWND cal = control(IDC_CALENDAR))
        ::MoveWindow(cal, 0, top + listHeight + kSplitterWidth, m_leftWidth,
                     bottom - top - listHeight - kSplitterWidth, TRUE);
    const int boxLeft = m_leftWidth + kSplitterWidth;
    // A hidden memo gives its width to the scroll box, while the memo itself keeps its place for
    // the next time it is shown.
    const int memoWidth = m_memoShown ? kMemoWidth : 0;
    if (HWND memo = control(IDC_MEMO)) {
        ::MoveWindow(memo, std::max<LONG>(boxLeft, c.right - kMemoWidth), top, kMemoWidth, bottom - top, TRUE);
        ::ShowWindow(memo, m_memoShown ? SW_SHOW : SW_HIDE);
    }
    if (m_scrollBox.m_hWnd) {
        const int room = std::max<LONG>(0, c.right - memoWidth - boxLeft);
        ::MoveWindow(m_scrollBox.m_hWnd, boxLeft, top, room, bottom - top, TRUE);
        // A new box size changes the page size of the scroll bars, so the picture is placed again.
        placePicture();
    }
}

// The upper limits are kept at kMinPane or more, because std::clamp needs a lower bound that does
// not exceed the upper one, even in a tiny window.
void TMainForm::moveSplitter(bool across, int by)
{
    RECT c;
    GetClientRect(&c);
    if (across) {
        m_leftWidth = std::clamp(m_leftWidth + by, kMinPane, std::max<int>(kMinPane, c.right - kMinPane));
    } else {
        const int room = c.bottom - plat::ui::metrics::kToolBarHeight - plat::ui::metrics::kStatusBarHeight;
        // The calendar lies below its splitter, so moving down makes it smaller: at a height of
        // 200, a move of 30 leaves 170, if that is within the limits.
        m_calendarHeight = std::clamp(m_calendarHeight - by, kMinPane, std::max(kMinPane, room - kMinPane));
    }
    RecalcLayout();
}

void TMainForm::placePicture()
{
    HWND image = pictureControl();
    if (!image) return;
    int w = 0, h = 0;
    // The size comes from the stretched bitmap, not from m_natural, so the scroll bars follow the
    // zoom. Without a picture both sizes are 0.
    if (auto view = m_picture ? plat::gdi::toDib(m_picture) : std::nullopt) {
        w = view->width;
        h = view->height;
    }
    RECT box;
    ::GetClientRect(m_scrollBox.m_hWnd, &box);
    // The bars cover the picture's size; the picture lies at minus their positions.
    const int sizes[2] = {w, h};
    const LONG pages[2] = {box.right, box.bottom};
    // SB_HORZ is 0 and SB_VERT is 1, so the bar also picks width or height from the two arrays.
    for (int bar : {SB_HORZ, SB_VERT}) {
        // The range ends at size - 1 and the page is the visible part: a picture 1000 high in a
        // box of 400 has the range 0 to 999 and can scroll to 600. The position is left out of the
        // mask and read back afterwards, since a smaller range may have pulled it in.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, std::max(0, sizes[bar] - 1),
                      static_cast<UINT>(std::max<LONG>(0, pages[bar])), 0, 0};
        ::SetScrollInfo(m_scrollBox.m_hWnd, bar, &si, TRUE);
    }
    ::MoveWindow(image, -::GetScrollPos(m_scrollBox.m_hWnd, SB_HORZ), -::GetScrollPos(m_scrollBox.m_hWnd, SB_VERT),
                 w, h, TRUE);
}

LRESULT TMainForm::scrollBy(int bar, WPARAM request)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_scrollBox.m_hWnd, bar, &si);
    int pos = si.nPos;
    constexpr int kLine = 16;
    switch (LOWORD(request)) {
    case SB_LINEUP: pos -= kLine; break;
    case SB_LINEDOWN: pos += kLine; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<short>(HIWORD(request)); break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    // Other requests, such as the end of a scroll, move nothing.
    default: return 0;
    }
    // The position may lie outside the range here; setting it lets the scroll bar limit it. With a
    // last position of 600, a line down from there asks for 616 and stays at 600. placePicture
    // reads the limited value back.
    SCROLLINFO to{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    ::SetScrollInfo(m_scrollBox.m_hWnd, bar, &to, TRUE);
    placePicture();
    return 0;
}

void TMainForm::setStatus(const std::u16string& text)
{
    ::SendMessageW(control(IDC_STATUSBAR), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMainForm::ApplyRenderSettings()
{
    // The shared step comes first; the two values from the viewer's own settings and the Kanji box
    // are set after it and so have the last word.
    journalviewer::ApplyRenderSettings(m_renderer->profile, m_startUp.profile(), m_fontType, useUpos);
    m_renderer->profile.topLogo = m_settings.topLogo != 0;
    m_renderer->profile.kanjiBox = kanjiChecked;
}

// Expects m_data to be filled and the profile to be current. The flags are set before render is
// called, because a callback from within that call would otherwise have its result overwritten and
// the form would stay busy.
void TMainForm::startRender()
{
    m_renderDone = false;
    m_renderBusy = true;
    m_memoText.clear();
    ++m_renders;
    m_renderer->render(*m_data);
}

// Keeps handling window messages while it waits, so the form still reacts and callbacks delivered
// through messages can arrive. A row selected meanwhile reaches ListViewChange, which puts it off.
// The result is false when the time limit passes or the program is told to quit; m_renderBusy is
// then still set, and renderAndWait clears it for its callers.
bool TMainForm::waitForRender()
{
    const std::uint64_t deadline = plat::clock().nowMs() + kRenderLimitMs;
    while (m_renderBusy) {
        const std::uint64_t now = plat::clock().nowMs();
        // Tested before the subtraction below, which is unsigned and would turn a passed deadline
        // into a huge wait.
        if (now >= deadline) break;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT) !=
            WAIT_OBJECT_0)
            break;
        MSG msg;
        // Looks at m_renderBusy after every message, so that the wait ends with the rendering and
        // leaves the remaining messages to the loop outside.
        while (m_renderBusy && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The loop outside ends the program.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return false;
            }
            DispatchMessageW(&msg);
        }
    }
    ::SetWindowTextW(control(IDC_MEMO), m_memoText.c_str());
    return m_renderDone;
}

// For streams that must be through before the next step, such as the font block or the paper
// set-up. False when no renderer is bound or the rendering did not end.
bool TMainForm::renderAndWait()
{
    if (!m_renderer->bound()) return false;
    startRender();
    bool ended = waitForRender();
    // Cleared even after a time-out, so that one rendering that never ends does not block the
    // later ones.
    m_renderBusy = false;
    return ended;
}

std::u16string TMainForm::statusText() const
{
    HWND status = control(IDC_STATUSBAR);
    // The message also writes a closing zero behind the text; it falls on the terminator the
    // string has beyond its length.
    std::u16string text(static_cast<size_t>(::SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0)), u'\0');
    ::SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

// Reached from the list's notifications, from the postponed message and from OptionItemClick. The
// row number only travels along for the postponed message; the receipt is taken from the list's
// selection at the time of the call.
void TMainForm::ListViewChange(int item, bool stateChange)
{
    if (!stateChange) {
        enableReceiptActions(false);
        return;
    }
    // m_data has been handed to the rendering under way and must not be refilled yet. The change
    // goes to the end of the message queue and is tried again from there.
    if (m_renderBusy) {
        PostMessage(WM_DEFERRED_SELECTION, static_cast<WPARAM>(item), static_cast<LPARAM>(item));
        return;
    }
    // Asking the list again means that a postponed change shows the row selected by now, not one
    // passed over in the meantime. Without a selection the picture stays.
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0 || selected >= static_cast<int>(m_items.size())) return;
    const std::u16string path = u16(m_items[static_cast<size_t>(selected)].path);
    // One click can report several state changes, and this lets only the first of them render. A
    // caller that wants the same receipt drawn again has to change the status text first, as
    // MonthCalendarClick and OptionItemClick do.
    if (statusText() == path) return;
    enableReceiptActions(true);
    setStatus(path);
    m_data->reset();
    if (initChecked) m_data->restartFlag = 1;
    auto bytes = plat::readFile(m_items[static_cast<size_t>(selected)].path);
    // When the file cannot be read the receipt stays as reset left it, and the rendering starts
    // all the same.
    if (bytes) m_data->receipt().assign(bytes->begin(), bytes->end());
    ApplyRenderSettings();
    m_searchedMode = false;
    if (m_renderer->bound()) startRender();
}

void TMainForm::showPicture(const std::string& bmpPath)
{
    auto natural = plat::gdi::loadBitmapFile(bmpPath);
    // A picture that cannot be loaded leaves the former one in place.
    if (natural) {
        m_natural = std::move(natural);
        m_naturalWidth = m_natural->width;
        m_naturalHeight = m_natural->height;
        stretchPicture();
    }
    // Keeps the text of all listed receipts under a name of its own, because the next rendering
    // may replace tmp.txt. It happens within the renderer's callback, before the busy flag falls,
    // so the waiting export finds the copy complete.
    if (m_searchedMode) {
        const std::string folder = dataFolder();
        auto text = plat::readFile(plat::joinPath(folder, "tmp.txt"));
        if (text) plat::writeFileAtomic(plat::joinPath(folder, "tmp2.txt"), *text);
    }
}

// Stretches from the natural picture each time, never from the last stretched one, so zooming out
// and in again loses nothing. A width of 576 becomes 288 at 50 percent and 864 at 150.
void TMainForm::stretchPicture()
{
    if (!m_natural) return;
    HBITMAP next = stretched(*m_natural, m_zoom * m_naturalWidth / 100, m_zoom * m_naturalHeight / 100);
    if (!next) return;
    ::SendMessageW(pictureControl(), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(next));
    // The control has the new bitmap by now, so the old one is no longer in use.
    if (m_picture) DeleteObject(m_picture);
    m_picture = next;
    // The new size changes the scroll ranges, which the layout sets through placePicture.
    RecalcLayout();
}

void TMainForm::StretchToolButton1Click()
{
    // At the limit the zoom stays as it is, and label and picture are simply set again.
    if (m_zoom > kZoomMin) m_zoom -= kZoomStep;
    ::SetWindowTextW(::GetDlgItem(control(IDC_TOOLBAR), IDC_ZOOMEDIT), (u" " + u16(std::to_string(m_zoom)) + u" %").c_str());
    stretchPicture();
}

void TMainForm::StretchToolButton2Click()
{
    if (m_zoom < kZoomMax) m_zoom += kZoomStep;
    ::SetWindowTextW(::GetDlgItem(control(IDC_TOOLBAR), IDC_ZOOMEDIT), (u" " + u16(std::to_string(m_zoom)) + u" %").c_str());
    stretchPicture();
}

// Filter 1 copies tmp.txt as the last rendering left it; filter 2 first renders the listed
// receipts together.
void TMainForm::ExportTextFileItemClick()
{
    CFileDialog dialog(FALSE, u"txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveTextFilter, this);
    if (dialog.DoModal() != IDOK) return;
    const std::string folder = dataFolder();
    std::string source;
    if (dialog.m_ofn.nFilterIndex == 1) {
        source = plat::joinPath(folder, "tmp.txt");
    } else if (dialog.m_ofn.nFilterIndex == 2) {
        // All listed receipts as one stream in list order; their text is kept as tmp2.txt at the
        // end of the rendering. A rendering that does not end writes nothing.
        source = plat::joinPath(folder, "tmp2.txt");
        // Removed first, so that the text of an earlier export cannot be taken for the new one if
        // this rendering brings none.
        plat::removeFile(source);
        // One rendering at a time: the one under way ends (or is given up) first.
        if (m_renderBusy) waitForRender();
        m_data->reset();
        if (initChecked) m_data->restartFlag = 1;
        for (int k = 0; k < m_list.GetItemCount(); ++k) {
            const size_t at = static_cast<size_t>(k);
            // Row k of the list stands for m_items[k]; the test ends the loop should the list be
            // longer.
            if (at >= m_items.size()) break;
            // A receipt that cannot be read is left out, and the others still follow each other
            // without a gap.
            if (auto bytes = plat::readFile(m_items[at].path))
                m_data->receipt().insert(m_data->receipt().end(), bytes->begin(), bytes->end());
        }
        ApplyRenderSettings();
        // Set only after the earlier rendering has been waited for; that one's end would otherwise
        // copy a single receipt's text to tmp2.txt.
        m_searchedMode = true;
        if (!renderAndWait()) {
            errorBox(m_hWnd, u"Can not save file.");
            return;
        }
    } else {
        errorBox(m_hWnd, u"Can not save file.");
        return;
    }
    // A missing source is reported like a failed write. That also covers listed receipts that draw
    // nothing: the rendering counts as done, but there is no tmp2.txt.
    auto text = plat::readFile(source);
    if (!text || !plat::writeFileAtomic(plat::toUtf8(dialog.GetPathName().str()), *text))
        errorBox(m_hWnd, u"Can not save file.");
}

// Saves the picture in its natural size, whatever the zoom. With no picture loaded the error box
// appears after the file name was chosen.
void TMainForm::ExportBMPFileItemClick()
{
    CFileDialog dialog(FALSE, u"bmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kSaveBmpFilter, this);
    if (dialog.DoModal() != IDOK) return;
    if (!m_natural || !plat::gdi::saveBmp(*m_natural, plat::toUtf8(dialog.GetPathName().str())))
        errorBox(m_hWnd, u"Can not save file.");
}

// The file to print is the path in the status bar. Without a port or a path the command does
// nothing and shows no message.
void TMainForm::PrintItemClick()
{
    const std::u16string shown = statusText();
    if (m_startUp.profile().port.empty() || shown.empty()) return;
    // Handed over at each print, since the Kanji box and the language can change between two
    // prints.
    m_journal.kanjiBoxTicked = kanjiChecked;
    m_journal.fontLanguage = m_renderer->profile.fontLanguage;
    if (m_journal.PrintFile(plat::toUtf8(shown)) != QVCCC_OPENED) errorBox(m_hWnd, u"Can not print.");
}

void TMainForm::ResultItemClick()
{
    TResultForm result(this);
    // The report is filled as a by-product of listing: MonthCalendarClick passes m_report to the
    // store. It points into the local dialog, so it is set back to null straight after, before the
    // dialog goes away. Listing again also clears the selection and the picture.
    m_report = &result.report;
    MonthCalendarClick();
    m_report = nullptr;
    result.language = languageRow(m_language).dates;
    result.caption = CString(u16(journalviewer::caption(m_language, Caption::ResultForm)));
    result.exportCaption = CString(u16(journalviewer::caption(m_language, Caption::ExportCsvButton)));
    result.DoModal();
}

void TMainForm::SetFolderClick()
{
    const std::string ini = parserSettingsFile();
    char stored[1024] = {};
    GetPrivateProfileStringA("EJ", "Path", "", stored, sizeof stored, ini.c_str());
    std::string root = stored;
    // With no folder stored, the chooser starts at "EJ" in the data folder.
    if (root.empty()) root = plat::joinPath(dataFolder(), "EJ") + "/";
    // Has to live until the chooser closes, because the callback receives only a pointer to this
    // text.
    const std::u16string start = u16(root);
    BROWSEINFOW info{};
    info.hwndOwner = m_hWnd;
    info.lpszTitle = folderPrompt.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = selectStartFolder;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (!item) return;
    char16_t chosen[MAX_PATH] = {};
    const BOOL hasPath = SHGetPathFromIDListW(item, chosen);
    // The item list belongs to the caller and is freed before any return that follows.
    ILFree(item);
    if (!hasPath) return;
    std::string path = plat::toUtf8(chosen);
    // The stored path ends in a slash, like the default one: "/data/ej" becomes "/data/ej/".
    if (path.empty() || path.back() != '/') path += '/';
    WritePrivateProfileStringA("EJ", "Path", path.c_str(), ini.c_str());
    MonthCalendarClick();
}

void TMainForm::dropFiles(HDROP drop)
{
    ::SetForegroundWindow(m_hWnd);
    // The index 0xFFFFFFFF asks for the number of files. Of several dropped files the first one is
    // drawn.
    if (DragQueryFileW(drop, 0xFFFFFFFFu, nullptr, 0) > 0) {
        char16_t name[MAX_PATH] = {};
        if (DragQueryFileW(drop, 0, name, MAX_PATH) > 0) {
            m_droppedFile = plat::toUtf8(name);
            renderFile(m_droppedFile);
        }
    }
    // Releases the drop's memory, and so must come after the last query, also when no name was
    // found.
    DragFinish(drop);
}

void TMainForm::renderFile(const std::string& path)
{
    auto bytes = plat::readFile(path);
    if (!bytes) {
        errorBox(m_hWnd, (u"Cannot open file \"" + u16(path) + u"\".").c_str(), kTitle);
        return;
    }
    // One rendering at a time: the one under way ends first.
    if (m_renderBusy) waitForRender();
    m_data->reset();
    // A dropped file sets the restart flag in any case, while for a listed receipt initChecked
    // decides.
    m_data->restartFlag = 1;
    m_data->receipt().assign(bytes->begin(), bytes->end());
    ApplyRenderSettings();
    m_searchedMode = false;
    if (m_renderer->bound()) startRender();
}

// The order of the steps counts. The libraries are bound before the first rendering, the Kanji box
// is read before languageClick hands it to the renderer, and the language's font block is rendered
// before the paper set-up. Each of these renderings is waited for, so that both have had their
// turn before a receipt can be chosen.
void TMainForm::FormShow()
{
    const PrinterProfile& printer = m_startUp.profile();
    RenderProfile& profile = m_renderer->profile;
    // All three conditions must hold: width "58", a model containing "QV-C38" and dpi "203" give
    // true, while dpi "180" gives false.
    profile.uses416Dots =
        printer.paperWidth == "58" && printer.model.find("QV-C38") != std::string::npos && printer.dpi != "180";
    profile.isPaper58 = printer.paperWidth == "58";
    // The renderer comes only from the program folder.
    m_renderer->model = printer.model;
    m_renderer->bind(plat::joinPath(m_programFolder, kRendererName));
    m_journal.bind(plat::joinPath(m_programFolder, kJournalCmdName));
    m_journal.setConnection(m_startUp.connection());
    m_raster.bind(plat::joinPath(m_programFolder, kRasterName));
    m_settings = readViewerSettings(viewerSettingsFile(), printer.model);
    m_journal.presetInfo(m_settings.printerName, m_settings.mainVersion, printer.fontType);
    kanjiChecked = m_settings.kanjiIn;
    languageClick(firstLanguageOf(printer.fontType));
    // Worked out before paperSetup, which is given the profile and chooses the block.
    profile.isNarrow = m_settings.value("mGS_E_6_11") == 1;
    const char block = paperSetup(printer, m_settings, profile);
    m_data->reset();
    m_data->restartFlag = 1;
    const SetupBlock& bytes = setupBlock(block);
    m_data->receipt().assign(bytes.begin(), bytes.end());
    ApplyRenderSettings();
    // paperSetup decided the paper; the settings step read it from the profile again.
    profile.isPaper58 = block != 'C';
    m_searchedMode = false;
    renderAndWait();
    fillPrinterInformation();
    SYSTEMTIME today{};
    GetLocalTime(&today);
    // Both ends are today, a selection of one day. Setting it from code sends no MCN_SELECT, so
    // the list is filled by the call below.
    SYSTEMTIME range[2] = {today, today};
    ::SendMessageW(control(IDC_CALENDAR), MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range));
    MonthCalendarClick();
    // This is a toggle and not a setter: it turns the memo's state and the menu tick over once at
    // the end of start-up.
    RecvDataItemClick();
}

void TMainForm::OptionItemClick()
{
    TOptionForm option(*this);
    if (option.DoModal() != IDOK) return;
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0) return;
    // The receipt shown is drawn again with what the printer's settings made of the renderer.
    setStatus(u"");
    // The emptied status text differs from the receipt's path, so ListViewChange does not stop at
    // its same-path test.
    ListViewChange(selected, true);
}

// Both tests come before the first assignment, so a printer that is not set up or does not answer
// leaves m_settings unchanged.
bool TMainForm::GetPrinterSettings()
{
    if (m_startUp.profile().port.empty()) return false;
    if (m_journal.GetPrinterSettings(m_startUp.linkCode()) != 0) return false;
    // Cleared first, so values missing from a shorter answer read as 0 and not as those of an
    // earlier query.
    m_settings.customize.fill(0);
    for (size_t k = 0; k < m_settings.customize.size() && k < m_journal.customizeValues().size(); ++k)
        m_settings.customize[k] = m_journal.customizeValues()[k];
    // Counts bytes, two for each logo, and is limited to the table's size. Ten bytes therefore
    // mean five tones in the loop after the next.
    m_settings.keycodeSize = std::min(m_journal.keyCodeCount(), kMaxKeyCodes);
    for (int k = 0; k < m_settings.keycodeSize; ++k) m_settings.keys[static_cast<size_t>(k)] = m_journal.keyCode(k);
    for (int k = 0; k < m_settings.keycodeSize / 2; ++k) m_settings.scales[static_cast<size_t>(k)] = m_journal.tone(k);
    m_settings.printerName = m_journal.printerName();
    m_settings.mainVersion = m_journal.firmwareVersion();
    fillPrinterInformation();
    return true;
}

void TMainForm::fillPrinterInformation()
{
    const PrinterTexts texts{m_journal.printerName(), m_journal.firmwareVersion(), m_journal.fontName()};
    m_optionRows = printerInformationRows(texts, m_settings, m_journal.connection().graphicsFolder,
                                          m_startUp.profile().paperWidth, m_renderer->profile,
                                          languageRow(m_language).dates);
}

// Builds one stream from the printer's setting commands and its logos and renders it. Without a
// readable command file it returns false before anything is touched.
bool TMainForm::applyOptions()
{
    const std::string commandFile = m_journal.connection().settingCommandFile;
    auto commands = commandFile.empty() ? std::nullopt : plat::readFile(commandFile);
    if (!commands) return false;
    if (m_renderBusy) waitForRender();
    m_data->reset();
    m_data->receipt().assign(commands->begin(), commands->end());
    const std::string folder = m_journal.connection().graphicsFolder;
    // Logo i has its key codes at 2 * i and 2 * i + 1 and its tone at i: logo 3 uses keys 6 and 7
    // and scale 3.
    for (int i = 0; i < m_settings.keycodeSize / 2; ++i) {
        const std::uint8_t k1 = m_settings.keys[static_cast<size_t>(2 * i)];
        const std::uint8_t k2 = m_settings.keys[static_cast<size_t>(2 * i + 1)];
        const std::string bmp = graphicPath(folder, k1, k2, "bmp"), raster = graphicPath(folder, k1, k2, "bin");
        // A bitmap is converted anew to its raster file; any scale other than 16 is converted with
        // 2.
        if (plat::fileExists(bmp))
            m_raster.convert(u16(bmp), raster, k1, k2, m_settings.scales[static_cast<size_t>(i)] == 16 ? 16 : 2);
        // Tested apart from the bitmap: a raster file that is already there is used even without
        // one, and a logo with neither is passed over.
        if (auto bytes = plat::fileExists(raster) ? plat::readFile(raster) : std::nullopt)
            m_data->receipt().insert(m_data->receipt().end(), bytes->begin(), bytes->end());
    }
    // The printer's settings and logos reach the renderer before any receipt.
    m_searchedMode = false;
    renderAndWait();
    const PrinterTexts texts{m_journal.printerName(), m_journal.firmwareVersion(), m_journal.fontName()};
    // Written whether or not the rendering ended in time.
    writeOptionSettings(viewerSettingsFile(), m_startUp.profile().model, texts, m_settings);
    return true;
}

void TMainForm::selectDays(Date first, Date last)
{
    auto st = [](Date d) {
        SYSTEMTIME t{};
        t.wYear = static_cast<WORD>(d.year);
        t.wMonth = static_cast<WORD>(d.month);
        t.wDay = static_cast<WORD>(d.day);
        return t;
    };
    plat::ui::user::pickDays(control(IDC_CALENDAR), st(first), st(last));
}

// The control lets go of the bitmap before it is deleted. With m_natural empty, zooming has no
// effect until the next picture arrives.
void TMainForm::clearPicture()
{
    ::SendMessageW(pictureControl(), STM_SETIMAGE, IMAGE_BITMAP, 0);
    if (m_picture) DeleteObject(m_picture);
    m_picture = nullptr;
    m_natural.reset();
    m_naturalWidth = m_naturalHeight = 0;
    RecalcLayout();
}

// Empties everything before listing. Deleting the rows also greys export and print through the
// list's notification, and the status "0" matches no path, so the same receipt can be chosen again
// afterwards.
void TMainForm::MonthCalendarClick()
{
    m_list.DeleteAllItems();
    setStatus(u"0");
    clearPicture();
    SYSTEMTIME range[2] = {};
    // When the calendar gives no range, the days of the last call stay in force.
    if (::SendMessageW(control(IDC_CALENDAR), MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(range))) {
        m_first = Date{range[0].wYear, range[0].wMonth, range[0].wDay};
        m_last = Date{range[1].wYear, range[1].wMonth, range[1].wDay};
    }
    JournalStore store(m_startUp.profile().model, languageRow(m_language).dates);
    store.setReport(m_report);
    // Stored before the rows are inserted, since those insertions already send notifications. Row
    // and index must stay equal, because ListViewChange and the text export look receipts up by
    // row.
    m_items = store.listSelection(m_first, m_last);
    for (size_t k = 0; k < m_items.size(); ++k) {
        const ReceiptItem& it = m_items[k];
        int row = m_list.InsertItem(static_cast<int>(k), u16(it.caption).c_str());
        m_list.SetItemText(row, 1, u16(it.date).c_str());
        m_list.SetItemText(row, 2, u16(it.time).c_str());
        m_list.SetItemText(row, 3, u16(it.coupon).c_str());
    }
}

void TMainForm::RecvDataItemClick()
{
    m_memoShown = !m_memoShown;
    CheckMenuItem(::GetMenu(m_hWnd), ID_RECVDATA, m_memoShown ? MF_CHECKED : MF_UNCHECKED);
    RecalcLayout();
}

// Needs the menu and the list's columns, so it can run only after CreateForm. Menu items are found
// by id, popups by position.
void TMainForm::applyCaptions()
{
    auto text = [this](Caption which) { return u16(journalviewer::caption(m_language, which)); };
    HMENU bar = ::GetMenu(m_hWnd);
    // An item keeps its tick, radio mark and grey; a popup its items.
    auto item = [bar](UINT id, const std::u16string& caption) {
        const UINT state = GetMenuState(bar, id, MF_BYCOMMAND);
        // The value -1 means there is no such item; taken as a state it would have every flag set.
        if (state == static_cast<UINT>(-1)) return;
        ModifyMenuW(bar, id, MF_BYCOMMAND | MF_STRING | (state & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MFT_RADIOCHECK)),
                    id, caption.c_str());
    };
    auto popup = [](HMENU menu, int position, const std::u16string& caption) {
        HMENU sub = GetSubMenu(menu, position);
        if (sub)
            ModifyMenuW(menu, static_cast<UINT>(position), MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                        caption.c_str());
    };
    if (CWinApp* app = AfxGetApp()) app->m_pszAppName = CString(text(Caption::ApplicationTitle));
    SetWindowText(text(Caption::MainForm).c_str());
    popup(bar, 0, text(Caption::FileItem));
    popup(bar, 1, text(Caption::ViewItem));
    popup(bar, 2, text(Caption::HelpItem));
    popup(GetSubMenu(bar, 1), kLanguagePosition, text(Caption::LanguageItem));
    item(ID_EXPORTTEXTFILE, text(Caption::ExportTextFileItem));
    item(ID_EXPORTBMPFILE, text(Caption::ExportBMPFileItem));
    item(ID_PRINT, text(Caption::PrintItem));
    item(ID_EXIT, text(Caption::ExitItem));
    // The tab puts the key's name in the menu's right-hand column, and it is not translated.
    item(ID_REFRESH, text(Caption::RefreshItem) + u"\tF5");
    item(ID_ENGLISH, text(Caption::EnglishItem));
    item(ID_JAPANESE, text(Caption::JapaneseItem));
    item(ID_CHINESESIMPLIFIED, text(Caption::ChineseSimplifiedItem));
    item(ID_CHINESETRADITIONAL, text(Caption::ChineseTraditionalItem));
    item(ID_OPTION, text(Caption::OptionItem));
    item(ID_RESULT, text(Caption::ResultItem));
    item(ID_ABOUT, text(Caption::AboutItem));
    item(ID_SETFOLDER, text(Caption::SetFolder));
    const Caption columns[] = {Caption::DateColumn, Caption::TimeColumn, Caption::CouponColumn};
    for (int k = 0; k < 3; ++k) {
        std::u16string heading = text(columns[k]);
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = heading.data();
        m_list.SetColumn(k + 1, &column);
    }
    folderPrompt = text(Caption::FolderPrompt);
    // A changed menu bar is not redrawn by itself.
    DrawMenuBar(m_hWnd);
}

// m_language and m_fontType are set first because the steps below read them: the captions, the
// list with its way of writing dates, and the renderer settings. FormShow calls this too, for the
// printer's first language.
void TMainForm::languageClick(UiLanguage language)
{
    m_language = language;
    m_fontType = languageRow(language).fontType;
    m_journal.language = languageRow(language).dates;   // the option form's progress texts
    CheckMenuRadioItem(::GetMenu(m_hWnd), ID_ENGLISH, ID_SOUTHASIA, ID_ENGLISH + static_cast<UINT>(language),
                       MF_BYCOMMAND);
    applyCaptions();
    MonthCalendarClick();
    // The font of the language, before anything else is drawn.
    m_data->reset();
    const std::vector<std::uint8_t> block = fontBlock(language);
    m_data->receipt().assign(block.begin(), block.end());
    ApplyRenderSettings();
    // Waits, so that the font is selected before a receipt of the new language can follow.
    renderAndWait();
}

// Turns F5 into the Refresh command, whichever control has the focus. TRUE marks the key as
// handled, so the control does not get it as well.
BOOL TMainForm::PreTranslateMessage(MSG* msg)
{
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1 + 4) {   // F5
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_REFRESH, 0), 0);
        return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(msg);
}

void TMainForm::OnClose()
{
    // The result is not looked at: the window closes even when the file cannot be written.
    writeCloseSettings(viewerSettingsFile(), m_startUp.profile().model, m_fontType, kanjiChecked);
    DestroyWindow();
}

}   // namespace journalviewer
