#include "journalviewer/forms/MainForm.h"

#include "journalviewer/forms/AboutForm.h"

#include "platform/base/Clock.h"
#include "platform/base/File.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/WallClock.h"
#include "platform/gdi/Image.h"

#include <algorithm>

namespace journalviewer {

namespace {

constexpr const char* kRendererName = "ReceiptRenderLib.so";
constexpr const char16_t* kTitle = u"Electronic Journal";

std::u16string u16(const std::string& s) { return plat::toUtf16(s); }

}   // namespace

TMainForm::TMainForm(StartUp& startUp, std::string programFolder)
    : m_startUp(startUp), m_programFolder(std::move(programFolder))
{
    m_renderer = std::make_unique<CReceiptRenderLib>(m_programFolder, dataFolder());
    m_data = std::make_unique<CReceiptRenderLibData>(m_programFolder);
    m_renderer->showRenderedPicture = [this](const std::string& bmp) {
        showPicture(bmp);
        m_renderDone = true;
        m_renderBusy = false;
    };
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
    onCommand(ID_ABOUT, [this] {
        TAboutForm about(this);
        about.DoModal();
    });
    onNotify(IDC_LISTVIEW, LVN_ITEMCHANGED, [this](NMHDR* h, LRESULT*) {
        const auto* n = reinterpret_cast<const NMLISTVIEW*>(h);
        ListViewChange(n->iItem, (n->uChanged & LVIF_STATE) != 0);
    });
    onNotify(IDC_CALENDAR, MCN_SELECT, [this](NMHDR*, LRESULT*) { MonthCalendarClick(); });
    on(WM_DEFERRED_SELECTION, [this](WPARAM item, LPARAM) -> LRESULT {
        ListViewChange(static_cast<int>(item), true);
        return 0;
    });
    onCommandRange(ID_ENGLISH, ID_SOUTHASIA, 0,
                   [this](UINT id) { languageClick(static_cast<UiLanguage>(id - ID_ENGLISH)); });
}

TMainForm::~TMainForm()
{
    if (m_hWnd) DestroyWindow();
    if (m_picture) DeleteObject(m_picture);
}

BOOL TMainForm::CreateForm()
{
    RECT screen;
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    int x = std::max<LONG>(0, (screen.right - kWidth) / 2), y = std::max<LONG>(0, (screen.bottom - kHeight) / 2);
    RECT r{x, y, x + kWidth, y + kHeight};
    if (!CreateEx(0, nullptr, kTitle, WS_OVERLAPPEDWINDOW & ~WS_VISIBLE, r, nullptr, 0, nullptr)) return FALSE;
    InitCommonControls();
    buildMenu();
    HINSTANCE inst = nullptr;
    auto child = [&](const char16_t* cls, DWORD style, UINT id) {
        return ::CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 10, 10, m_hWnd,
                                 reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), inst, nullptr);
    };
    child(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | WS_BORDER, IDC_LISTVIEW);
    child(WC_STATICW, SS_BITMAP, IDC_IMAGE);
    child(WC_EDITW, ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER, IDC_MEMO);
    HWND calendar = child(MONTHCAL_CLASSW, MCS_MULTISELECT, IDC_CALENDAR);
    ::SendMessageW(calendar, MCM_SETMAXSELCOUNT, kMaxSelectionDays, 0);
    HWND status = child(STATUSCLASSNAMEW, 0, IDC_STATUSBAR);
    const int parts[] = {800, 850};
    ::SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    m_list.SubclassDlgItem(IDC_LISTVIEW, this);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, u"", LVCFMT_LEFT, 30);
    m_list.InsertColumn(1, u"Date", LVCFMT_LEFT, 80);
    m_list.InsertColumn(2, u"Time", LVCFMT_LEFT, 90);
    m_list.InsertColumn(3, u"Coupon", LVCFMT_LEFT, 60);
    // Nothing is shown yet: export and print wait for a receipt.
    HMENU bar = ::GetMenu(m_hWnd);
    for (UINT id : {ID_EXPORTTEXTFILE, ID_EXPORTBMPFILE, ID_PRINT}) EnableMenuItem(bar, id, MF_GRAYED);
    RecalcLayout();
    return TRUE;
}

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
    CheckMenuRadioItem(bar, ID_ENGLISH, ID_SOUTHASIA, ID_ENGLISH, MF_BYCOMMAND);
    ::SetMenu(m_hWnd, bar);
}

void TMainForm::RecalcLayout(BOOL)
{
    if (!m_hWnd) return;
    RECT c;
    GetClientRect(&c);
    HWND status = control(IDC_STATUSBAR);
    if (status) ::SendMessageW(status, WM_SIZE, 0, 0);
    const int bottom = std::max<LONG>(0, c.bottom - plat::ui::metrics::kStatusBarHeight);
    const int listHeight = std::max(0, bottom - kCalendarHeight - kSplitterWidth);
    if (HWND list = control(IDC_LISTVIEW)) ::MoveWindow(list, 0, 0, kLeftPanelWidth, listHeight, TRUE);
    if (HWND cal = control(IDC_CALENDAR))
        ::MoveWindow(cal, 0, listHeight + kSplitterWidth, kLeftPanelWidth, bottom - listHeight - kSplitterWidth, TRUE);
    const int boxLeft = kLeftPanelWidth + kSplitterWidth;
    const int memoWidth = m_memoShown ? kMemoWidth : 0;
    if (HWND memo = control(IDC_MEMO)) {
        ::MoveWindow(memo, std::max<LONG>(boxLeft, c.right - kMemoWidth), 0, kMemoWidth, bottom, TRUE);
        ::ShowWindow(memo, m_memoShown ? SW_SHOW : SW_HIDE);
    }
    if (HWND image = control(IDC_IMAGE)) {
        int w = 0, h = 0;
        if (auto view = m_picture ? plat::gdi::toDib(m_picture) : std::nullopt) {
            w = view->width;
            h = view->height;
        }
        const int room = std::max<LONG>(0, c.right - memoWidth - boxLeft);
        ::MoveWindow(image, boxLeft, 0, std::min(w, room), std::min(h, bottom), TRUE);
    }
}

void TMainForm::setStatus(const std::u16string& text)
{
    ::SendMessageW(control(IDC_STATUSBAR), SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TMainForm::ApplyRenderSettings()
{
    journalviewer::ApplyRenderSettings(m_renderer->profile, m_startUp.profile(), m_fontType, useUpos);
}

void TMainForm::startRender()
{
    m_renderDone = false;
    m_renderBusy = true;
    m_memoText.clear();
    ++m_renders;
    m_renderer->render(*m_data);
}

bool TMainForm::waitForRender()
{
    const std::uint64_t deadline = plat::clock().nowMs() + kRenderLimitMs;
    while (m_renderBusy) {
        const std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) break;
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now), QS_ALLINPUT) !=
            WAIT_OBJECT_0)
            break;
        MSG msg;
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

bool TMainForm::renderAndWait()
{
    if (!m_renderer->bound()) return false;
    startRender();
    bool ended = waitForRender();
    m_renderBusy = false;
    return ended;
}

std::u16string TMainForm::statusText() const
{
    HWND status = control(IDC_STATUSBAR);
    std::u16string text(static_cast<size_t>(::SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0)), u'\0');
    ::SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text.data()));
    return text;
}

void TMainForm::ListViewChange(int item, bool stateChange)
{
    HMENU bar = ::GetMenu(m_hWnd);
    if (!stateChange) {
        for (UINT id : {ID_EXPORTTEXTFILE, ID_EXPORTBMPFILE, ID_PRINT}) EnableMenuItem(bar, id, MF_GRAYED);
        return;
    }
    if (m_renderBusy) {
        PostMessage(WM_DEFERRED_SELECTION, static_cast<WPARAM>(item), static_cast<LPARAM>(item));
        return;
    }
    const int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    if (selected < 0 || selected >= static_cast<int>(m_items.size())) return;
    const std::u16string path = u16(m_items[static_cast<size_t>(selected)].path);
    if (statusText() == path) return;
    for (UINT id : {ID_EXPORTTEXTFILE, ID_EXPORTBMPFILE, ID_PRINT}) EnableMenuItem(bar, id, MF_ENABLED);
    setStatus(path);
    m_data->reset();
    auto bytes = plat::readFile(m_items[static_cast<size_t>(selected)].path);
    if (bytes) m_data->receipt().assign(bytes->begin(), bytes->end());
    ApplyRenderSettings();
    m_searchedMode = false;
    if (m_renderer->bound()) startRender();
}

void TMainForm::showPicture(const std::string& bmpPath)
{
    HBITMAP next = plat::gdi::loadBitmapHandle(bmpPath);
    if (!next) return;
    ::SendMessageW(control(IDC_IMAGE), STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(next));
    if (m_picture) DeleteObject(m_picture);
    m_picture = next;
    RecalcLayout();
}

void TMainForm::FormShow()
{
    const PrinterProfile& printer = m_startUp.profile();
    RenderProfile& profile = m_renderer->profile;
    profile.uses416Dots =
        printer.paperWidth == "58" && printer.model.find("QV-C38") != std::string::npos && printer.dpi != "180";
    profile.isPaper58 = printer.paperWidth == "58";
    // The renderer comes only from the program folder.
    m_renderer->model = printer.model;
    m_renderer->bind(plat::joinPath(m_programFolder, kRendererName));
    m_settings = readViewerSettings(viewerSettingsFile(), printer.model);
    kanjiChecked = m_settings.kanjiIn;
    languageClick(firstLanguageOf(printer.fontType));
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
    SYSTEMTIME today{};
    GetLocalTime(&today);
    SYSTEMTIME range[2] = {today, today};
    ::SendMessageW(control(IDC_CALENDAR), MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(range));
    MonthCalendarClick();
    RecvDataItemClick();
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

void TMainForm::MonthCalendarClick()
{
    setStatus(u"");
    SYSTEMTIME range[2] = {};
    if (::SendMessageW(control(IDC_CALENDAR), MCM_GETSELRANGE, 0, reinterpret_cast<LPARAM>(range))) {
        m_first = Date{range[0].wYear, range[0].wMonth, range[0].wDay};
        m_last = Date{range[1].wYear, range[1].wMonth, range[1].wDay};
    }
    JournalStore store(m_startUp.profile().model, languageRow(m_language).dates);
    m_items = store.listSelection(m_first, m_last);
    m_list.DeleteAllItems();
    for (size_t k = 0; k < m_items.size(); ++k) {
        const ReceiptItem& it = m_items[k];
        int row = m_list.InsertItem(static_cast<int>(k), u16(it.caption).c_str());
        m_list.SetItemText(row, 1, u16(it.date).c_str());
        m_list.SetItemText(row, 2, u16(it.time).c_str());
        m_list.SetItemText(row, 3, u16(it.coupon).c_str());
    }
    setStatus(u"0");
}

void TMainForm::RecvDataItemClick()
{
    m_memoShown = !m_memoShown;
    CheckMenuItem(::GetMenu(m_hWnd), ID_RECVDATA, m_memoShown ? MF_CHECKED : MF_UNCHECKED);
    RecalcLayout();
}

void TMainForm::languageClick(UiLanguage language)
{
    m_language = language;
    m_fontType = languageRow(language).fontType;
    CheckMenuRadioItem(::GetMenu(m_hWnd), ID_ENGLISH, ID_SOUTHASIA, ID_ENGLISH + static_cast<UINT>(language),
                       MF_BYCOMMAND);
    MonthCalendarClick();
    // The font of the language, before anything else is drawn.
    m_data->reset();
    const std::vector<std::uint8_t> block = fontBlock(language);
    m_data->receipt().assign(block.begin(), block.end());
    ApplyRenderSettings();
    renderAndWait();
}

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
    writeCloseSettings(viewerSettingsFile(), m_startUp.profile().model, m_fontType, kanjiChecked);
    DestroyWindow();
}

}   // namespace journalviewer
