/*
 * Runs a dialog filled with many kinds of control and records what they report. The template is
 * built once in code and handed to the CDialog base, and the constructor binds handlers for
 * commands, dropped files, the splitter and owner drawing. OnInitDialog fills the controls, adds
 * the tool bar, the scroll box and an optional menu bar, and clears the record last. From then on
 * WindowProc notes control messages in m_seen before passing them on, and saw searches that list.
 * DoDataExchange moves values between members and controls when UpdateData asks for it.
 */
#include "platform/ui/demo/DemoDialog.h"

#include "platform/gdi/Image.h"

#include <algorithm>
#include <iterator>

namespace plat::ui::demo {

namespace {

DialogTemplate makeTemplate()
{
    using K = ControlKind;
    DialogTemplate t;
    t.id = IDD_DEMO;
    t.caption = u"Control Demo";
    t.fontName = u"Sans";
    t.pointSize = 8;
    t.cx = 440;
    t.cy = 250;
    t.style |= DS_CENTER;
    // Order matters here. The up-down takes the window created just before it as its buddy, so
    // IDC_COPIES must stay directly ahead of IDC_COPIES_SPIN. WS_GROUP on IDC_SMALL opens the
    // radio group and WS_GROUP on IDC_COLOUR ends it. The panes and the splitter touch, 325 + 52 =
    // 377 and 377 + 3 = 380, as placePanes expects. Coordinates are dialog units, not pixels.
    t.items = {
        {IDC_NAME_LABEL, K::Static, u"Name:", 7, 9, 40, 8},
        {IDC_NAME, K::Edit, u"", 50, 7, 100, 14},
        {IDC_STATIC, K::Static, u"Timeout [s]:", 7, 27, 40, 8},
        {IDC_TIMEOUT, K::Edit, u"", 50, 25, 40, 14, ES_NUMBER},
        {IDC_PICTURE, K::Picture, u"", 160, 7, 20, 20},
        {IDC_APPLY, K::PushButton, u"Apply", 190, 7, 50, 14},
        {IDC_LOGGING, K::CheckBox, u"Enable logging", 7, 45, 80, 10},
        {IDC_SIZE_GROUP, K::GroupBox, u"Size", 100, 40, 80, 36},
        {IDC_SMALL, K::RadioButton, u"Small", 106, 50, 60, 10, WS_GROUP | WS_TABSTOP},
        {IDC_LARGE, K::RadioButton, u"Large", 106, 62, 60, 10},
        {IDC_COLOUR, K::ComboBox, u"", 190, 25, 70, 60, CBS_DROPDOWNLIST | WS_GROUP},
        {IDC_PORTS, K::ListBox, u"", 190, 45, 70, 40},
        {IDC_DEVICES, K::ListView, u"", 7, 80, 170, 50, LVS_SINGLESEL | LVS_SHOWSELALWAYS},
        {IDC_MENU, K::TreeView, u"", 190, 90, 120, 60, TVS_SHOWSELALWAYS},
        {IDC_ADDRESS, K::IpAddress, u"", 7, 135, 100, 14},
        {IDC_PROGRESS, K::Progress, u"", 7, 155, 170, 10},
        {IDC_LEVEL, K::Slider, u"", 7, 170, 100, 15},
        {IDC_COPIES, K::Edit, u"", 120, 170, 30, 14, ES_NUMBER},
        {IDC_COPIES_SPIN, K::UpDown, u"", 150, 170, 10, 14, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT},
        {IDC_TABS, K::Tab, u"", 190, 155, 120, 30},
        {IDC_DATE, K::DatePicker, u"", 7, 190, 100, 14, DTS_SHOWNONE},
        {IDC_ANIMATION, K::Animation, u"", 120, 190, 30, 20},
        {IDC_SWATCH, K::PushButton, u"Swatch", 160, 190, 30, 20, BS_OWNERDRAW},
        {IDOK, K::PushButton, u"OK", 200, 214, 50, 14, BS_DEFPUSHBUTTON},
        {IDCANCEL, K::PushButton, u"Cancel", 260, 214, 50, 14},
        {IDC_STATUS, K::StatusBar, u"", 0, 0, 0, 0},
        // The right column: the tool bar's panel (7..25) and the scroll box (30..100) come from
        // OnInitDialog; the dropped files, the folder chooser and the split panes.
        {IDC_STATIC, K::Static, u"Dropped files:", 325, 106, 108, 8},
        {IDC_DROPPED, K::ListBox, u"", 325, 116, 108, 34},
        {IDC_FOLDER_BUTTON, K::PushButton, u"Folder...", 325, 155, 40, 14},
        {IDC_FOLDER, K::Edit, u"", 368, 155, 65, 14, ES_READONLY | ES_AUTOHSCROLL},
        {IDC_PANE_LEFT, K::Static, u"Left", 325, 175, 52, 30, SS_SUNKEN | SS_CENTER},
        {IDC_SPLITTER, K::Splitter, u"", 377, 175, 3, 30, SPLS_VERTICAL},
        {IDC_PANE_RIGHT, K::Static, u"Right", 380, 175, 53, 30, SS_SUNKEN | SS_CENTER},
    };
    return t;
}

}   // namespace

const DialogTemplate& demoTemplate()
{
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // the registration and for dialogs made later.
    static const DialogTemplate t = makeTemplate();
    return t;
}

void registerDemoResources()
{
    registerDialog(programModule(), demoTemplate());
    registerStrings(programModule(), {{9001, u"Control Demo"}, {9002, u"Settings were applied."}});
}

DemoDialog::DemoDialog(CWnd* parent) : CDialog(demoTemplate(), parent)
{
    // The push button, the File menu entry and the tool bar button share IDC_APPLY, so one handler
    // serves them. If the exchange fails, neither the count nor the status text changes.
    onCommand(IDC_APPLY, [this] {
        if (UpdateData(TRUE)) {
            ++m_applied;
            SendDlgItemMessage(IDC_STATUS, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"Settings were applied."));
        }
    });
    onCommand(IDM_LOGGING, [this] {
        // This is the new state, the opposite of what the box shows now; the box and the menu mark
        // are then set from it together.
        bool on = IsDlgButtonChecked(IDC_LOGGING) != BST_CHECKED;
        CheckDlgButton(IDC_LOGGING, on ? BST_CHECKED : BST_UNCHECKED);
        CheckMenuItem(::GetMenu(m_hWnd), IDM_LOGGING, on ? MF_CHECKED : MF_UNCHECKED);
    });
    onCommandRange(IDM_SMALL, IDM_LARGE, 0, [this](UINT id) {
        CheckMenuRadioItem(::GetMenu(m_hWnd), IDM_SMALL, IDM_LARGE, id, MF_BYCOMMAND);
        CheckRadioButton(IDC_SMALL, IDC_LARGE, id == IDM_SMALL ? IDC_SMALL : IDC_LARGE);
    });
    onCommand(IDC_FOLDER_BUTTON, [this] { chooseFolder(); });
    on(WM_DROPFILES, [this](WPARAM drop, LPARAM) -> LRESULT {
        takeDrop(reinterpret_cast<HDROP>(drop));
        return 0;
    });
    onNotify(IDC_SPLITTER, SPN_MOVED, [this](NMHDR* h, LRESULT*) {
        // The delta is relative, so it is added to the width. placePanes writes the clamped width
        // back, so dragging beyond a limit does not pile up.
        m_split += reinterpret_cast<const NMSPLITTER*>(h)->delta;
        placePanes();
    });
    on(WM_DRAWITEM, [this](WPARAM id, LPARAM lp) -> LRESULT {
        auto* dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lp);
        if (static_cast<int>(id) != IDC_SWATCH || !dis) return FALSE;
        HBRUSH fill =
            CreateSolidBrush((dis->itemState & ODS_SELECTED) ? RGB(0, 84, 153) : RGB(225, 225, 225));
        FillRect(dis->hDC, &dis->rcItem, fill);
        DeleteObject(fill);
        ++m_drawn;
        return TRUE;
    });
}

DemoDialog::~DemoDialog()
{
    // A static control does not own a bitmap given to it with STM_SETIMAGE, so the dialog frees
    // it. A dialog that never got as far as addScroller has none.
    if (m_scrolledPicture) DeleteObject(m_scrolledPicture);
}

bool DemoDialog::saw(int id, UINT code) const
{
    for (const auto& s : m_seen)
        if (s.first == id && s.second == code) return true;
    return false;
}

LRESULT DemoDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Recording comes before the base call, so a message counts whatever its handler does. A zero
    // lParam is skipped, as no control is behind it: a menu command, for example. For scroll
    // messages the request stands in for the code, so one step of the up-down adds
    // SB_THUMBPOSITION and SB_ENDSCROLL under IDC_COPIES_SPIN.
    if (msg == WM_COMMAND && lParam)
        m_seen.emplace_back(LOWORD(wParam), HIWORD(wParam));
    else if (msg == WM_NOTIFY && lParam)
        m_seen.emplace_back(static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->idFrom),
                            reinterpret_cast<NMHDR*>(lParam)->code);
    else if ((msg == WM_HSCROLL || msg == WM_VSCROLL) && lParam)
        m_seen.emplace_back(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)), LOWORD(wParam));
    return CDialog::WindowProc(msg, wParam, lParam);
}

BOOL DemoDialog::OnInitDialog()
{
    for (const char16_t* c : {u"Black", u"Red", u"Blue"})
        SendDlgItemMessage(IDC_COLOUR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c));
    for (int i = 0; i < 3; ++i)
        SendDlgItemMessage(IDC_COLOUR, CB_SETITEMDATA, static_cast<WPARAM>(i), 100 + i);
    for (const char16_t* p : {u"COM1", u"USB", u"Ethernet"})
        SendDlgItemMessage(IDC_PORTS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
    m_devices.SubclassDlgItem(IDC_DEVICES, this);
    m_devices.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    m_devices.InsertColumn(0, u"Device", LVCFMT_LEFT, 100);
    m_devices.InsertColumn(1, u"Port", LVCFMT_LEFT, 60);
    for (int i = 0; i < 3; ++i) {
        const char16_t* names[] = {u"Printer", u"Drawer", u"Display"};
        const char16_t* ports[] = {u"USB", u"DK", u"COM2"};
        // The returned index, not i, addresses the row from here on, since the control decides
        // where a row lands. The rows carry 10, 11 and 12 as data.
        int at = m_devices.InsertItem(i, names[i]);
        m_devices.SetItemText(at, 1, ports[i]);
        m_devices.SetItemData(at, static_cast<DWORD_PTR>(10 + i));
    }
    m_menu.SubclassDlgItem(IDC_MENU, this);
    m_settingsItem = m_menu.InsertItem(u"Settings");
    m_paperItem = m_menu.InsertItem(u"Paper", m_settingsItem);
    m_menu.InsertItem(u"Network", m_settingsItem);
    m_menu.InsertItem(u"About");
    SendDlgItemMessage(IDC_PROGRESS, PBM_SETRANGE32, 0, 100);
    SendDlgItemMessage(IDC_LEVEL, TBM_SETRANGEMIN, FALSE, 0);
    SendDlgItemMessage(IDC_LEVEL, TBM_SETRANGEMAX, TRUE, 10);
    // Range first, position second. Setting the range clamps the position but does not rewrite the
    // buddy; UDM_SETPOS32 clamps to 1..9 and then puts "1" into IDC_COPIES.
    SendDlgItemMessage(IDC_COPIES_SPIN, UDM_SETRANGE32, 1, 9);
    SendDlgItemMessage(IDC_COPIES_SPIN, UDM_SETPOS32, 0, 1);
    for (const char16_t* t : {u"General", u"Advanced"}) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(t);
        SendDlgItemMessage(IDC_TABS, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
    }
    SendDlgItemMessage(IDC_ADDRESS, IPM_SETRANGE, 0, MAKEIPRANGE(1, 223));
    SendDlgItemMessage(IDC_ANIMATION, ACM_OPENW, 0, 148);
    const int parts[] = {240, -1};
    SendDlgItemMessage(IDC_STATUS, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    SendDlgItemMessage(IDC_STATUS, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"Ready"));
    SendDlgItemMessage(IDC_STATUS, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(u"COM1"));
    addToolBar();
    addScroller();
    DragAcceptFiles(m_hWnd, TRUE);
    ::SetDlgItemTextW(m_hWnd, IDC_FOLDER, m_folder.c_str());
    RECT left{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_PANE_LEFT), &left);
    // The template gives the width in dialog units, so the real width in pixels is measured. It is
    // the starting value to which the splitter's deltas are added.
    m_split = left.right - left.left;
    if (m_withMenu) addMenuBar();
    // In MFC the base call loads the members into the controls, so it comes after the lists and
    // ranges are set up; m_colour would find no entry in an empty combo box.
    CDialog::OnInitDialog();
    m_seen.clear();   // what the program itself did while filling the dialog does not count
    return TRUE;
}

void DemoDialog::addMenuBar()
{
    // A popup belongs to the menu it is appended to, and the bar belongs to the window after
    // SetMenu, so no menu is destroyed here.
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, IDC_APPLY, u"&Apply");
    AppendMenuW(file, MF_STRING | MF_GRAYED, IDM_PRINT, u"&Print");
    AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(file, MF_STRING, IDCANCEL, u"E&xit");
    HMENU size = CreatePopupMenu();
    AppendMenuW(size, MF_STRING, IDM_SMALL, u"&Small");
    AppendMenuW(size, MF_STRING, IDM_LARGE, u"&Large");
    HMENU view = CreatePopupMenu();
    AppendMenuW(view, MF_STRING | MF_CHECKED, IDM_LOGGING, u"&Logging");
    AppendMenuW(view, MF_POPUP, reinterpret_cast<UINT_PTR>(size), u"Si&ze");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), u"&View");
    // MF_BYCOMMAND searches submenus too, so the bar's handle reaches the entries of the Size
    // popup inside View. That works only once the popups are attached.
    CheckMenuRadioItem(bar, IDM_SMALL, IDM_LARGE, m_size == 0 ? IDM_SMALL : IDM_LARGE, MF_BYCOMMAND);
    // As for a menu in the template: the window grows by the bar, the client area keeps its size.
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top + plat::win::kMenuBarHeight, FALSE);
    ::SetMenu(m_hWnd, bar);
}

void DemoDialog::DoDataExchange(CDataExchange* dx)
{
    // The same calls serve both directions. A DDV check has to follow the DDX call of its own
    // control directly, because MFC returns the focus to the control exchanged last. For the
    // timeout 5 and 300 pass, 4 and 301 fail.
    DDX_Text(dx, IDC_NAME, m_name);
    DDV_MaxChars(dx, m_name, 20);
    DDX_Text(dx, IDC_TIMEOUT, m_timeout);
    DDV_MinMaxInt(dx, m_timeout, 5, 300);
    DDX_Check(dx, IDC_LOGGING, m_logging);
    // The exchange starts at the first button of the group and counts from 0, so m_size is 0 for
    // Small and 1 for Large.
    DDX_Radio(dx, IDC_SMALL, m_size);
    DDX_CBIndex(dx, IDC_COLOUR, m_colour);
    DDX_IPAddress(dx, IDC_ADDRESS, m_address);
    DDX_Slider(dx, IDC_LEVEL, m_level);
}

namespace {

// The tool bar's pictures, 16 x 16 on a magenta mask: a tick, a printer, lines of a log, a folder.
HBITMAP toolPicture(int k)
{
    auto dib = plat::gdi::makeDib(16, 16, 24);
    if (!dib) return nullptr;
    const COLORREF mask = RGB(255, 0, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Each pixel starts as the mask colour, so whatever no shape covers turns transparent
            // in the image list.
            COLORREF c = mask;
            switch (k) {
            case 0:   // a green tick
                // Two strokes meet at (6, 12): one falls from (2, 8), the other rises to (13, 5).
                // The second pair of tests repeats them one pixel higher to thicken the tick.
                if ((x >= 2 && x <= 6 && y == x + 6) || (x >= 6 && x <= 13 && y == 18 - x) ||
                    (x >= 2 && x <= 6 && y == x + 5) || (x >= 6 && x <= 13 && y == 17 - x))
                    c = RGB(0, 140, 40);
                break;
            case 1:   // a printer: paper over a grey body
                if (y >= 2 && y <= 6 && x >= 4 && x <= 11) c = RGB(255, 255, 255);
                if (y >= 7 && y <= 12 && x >= 1 && x <= 14) c = RGB(110, 110, 120);
                // Comes last so that the printed sheet covers the grey body in rows 11 and 12.
                if (y >= 11 && y <= 14 && x >= 4 && x <= 11) c = RGB(255, 255, 255);
                break;
            case 2:   // lines of a log on a page
                if (x >= 2 && x <= 13 && y >= 1 && y <= 14) c = RGB(250, 250, 235);
                if (x >= 4 && x <= 11 && y >= 3 && y <= 12 && y % 3 == 0) c = RGB(0, 70, 160);
                break;
            default:   // a yellow folder
                if (x >= 1 && x <= 6 && y >= 3 && y <= 4) c = RGB(200, 150, 20);
                if (x >= 1 && x <= 14 && y >= 5 && y <= 13) c = RGB(240, 190, 40);
                break;
            }
            dib->setPixel(x, y, c);
        }
    return plat::gdi::createBitmap(*dib);
}

// The picture in the scroll box: colour bands under a grid, larger than the box both ways.
HBITMAP scrolledPicture(int width, int height)
{
    auto dib = plat::gdi::makeDib(width, height, 24);
    if (!dib) return nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Multiplying before dividing matters in integers: x / width alone would be 0
            // throughout. At width 400 red runs from 60 to 239 and blue from 200 down to 51, so
            // the values stay within a byte.
            COLORREF c = RGB(60 + 180 * x / width, 90 + 120 * y / height, 200 - 150 * x / width);
            if (x % 40 == 0 || y % 40 == 0) c = RGB(30, 30, 30);
            dib->setPixel(x, y, c);
        }
    return plat::gdi::createBitmap(*dib);
}

int startFolder(HWND chooser, UINT msg, LPARAM, LPARAM folder)
{
    // The folder can be selected only once the chooser's window exists, which this message
    // announces. The last argument is the lParam set in chooseFolder, and TRUE says it is a path
    // string, not an item list.
    if (msg == BFFM_INITIALIZED) ::SendMessageW(chooser, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

}   // namespace

void DemoDialog::addToolBar()
{
    RECT panel{325, 7, 325 + 108, 7 + 18};
    MapDialogRect(&panel);
    m_tools.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, panel, this, IDC_TOOLS);
    // The bar's clicks come to the panel; they are the dialog's commands.
    m_tools.on(WM_COMMAND, [this](WPARAM w, LPARAM l) { return SendMessage(WM_COMMAND, w, l); });
    HWND bar = ::CreateWindowExW(0, TOOLBARCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_TOP, 0, 0, 10,
                                 10, m_tools.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_TOOLBAR)),
                                 nullptr, nullptr);
    m_toolImages.Create(16, 16, ILC_COLOR32 | ILC_MASK, 4, 0);
    // Images go in by the order the button table refers to: 0 tick, 1 printer, 2 log, 3 folder.
    // Add copies the pixels, so the bitmap can be deleted at once, and its mask colour must match
    // the one in toolPicture.
    for (int k = 0; k < 4; ++k) {
        HBITMAP picture = toolPicture(k);
        m_toolImages.Add(picture, RGB(255, 0, 255));
        DeleteObject(picture);
    }
    ::SendMessageW(bar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_toolImages.GetSafeHandle()));
    // Apply, Print (greyed as in the menu), a separator, Logging, Folder.
    const TBBUTTON buttons[] = {
        {0, IDC_APPLY, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
        {1, IDM_PRINT, 0, BTNS_BUTTON, {}, 0, 0},
        {0, 0, TBSTATE_ENABLED, BTNS_SEP, {}, 0, 0},
        {2, IDM_LOGGING, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
        {3, IDC_FOLDER_BUTTON, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    };
    ::SendMessageW(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ::SendMessageW(bar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
}

void DemoDialog::addScroller()
{
    RECT box{325, 30, 325 + 108, 30 + 70};
    MapDialogRect(&box);
    m_scroller.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL, box, this,
                      IDC_SCROLLER);
    // The scroll bars belong to the box, so their messages arrive at m_scroller and not at the
    // dialog. Both go to one method, told apart by the bar.
    m_scroller.on(WM_HSCROLL, [this](WPARAM w, LPARAM) { return scroll(SB_HORZ, w); });
    m_scroller.on(WM_VSCROLL, [this](WPARAM w, LPARAM) { return scroll(SB_VERT, w); });
    constexpr int kWidth = 400, kHeight = 300;
    m_scrolledPicture = scrolledPicture(kWidth, kHeight);
    HWND picture = ::CreateWindowExW(0, WC_STATICW, u"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, kWidth, kHeight,
                                     m_scroller.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_SCROLLED)),
                                     nullptr, nullptr);
    ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_scrolledPicture));
    ::MoveWindow(picture, 0, 0, kWidth, kHeight, FALSE);
    RECT c{};
    ::GetClientRect(m_scroller.m_hWnd, &c);
    const int sizes[2] = {kWidth, kHeight};
    const LONG pages[2] = {c.right, c.bottom};
    // SB_HORZ and SB_VERT are 0 and 1, so they index both arrays. The furthest position is maximum
    // - page + 1: for a width of 400 and a page of 150 that is 399 - 150 + 1 = 250, where the
    // picture's right edge meets the box's.
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, sizes[bar] - 1,
                      static_cast<UINT>(std::max<LONG>(0, pages[bar])), 0, 0};
        ::SetScrollInfo(m_scroller.m_hWnd, bar, &si, TRUE);
    }
}

// A person's scrolling moves the picture: lines of 10 pixels, pages of the box, the thumb.
LRESULT DemoDialog::scroll(int bar, WPARAM request)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    ::GetScrollInfo(m_scroller.m_hWnd, bar, &si);
    int pos = si.nPos;
    switch (LOWORD(request)) {
    case SB_LINEUP: pos -= 10; break;
    case SB_LINEDOWN: pos += 10; break;
    case SB_PAGEUP: pos -= static_cast<int>(si.nPage); break;
    case SB_PAGEDOWN: pos += static_cast<int>(si.nPage); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<short>(HIWORD(request)); break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    // SB_ENDSCROLL ends up here and leaves the picture where it is.
    default: return 0;
    }
    // The position may be out of range here: a line up from 5 gives -5. SetScrollInfo limits it to
    // 0, which is why the move below reads the stored positions back instead of using pos.
    SCROLLINFO to{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
    ::SetScrollInfo(m_scroller.m_hWnd, bar, &to, TRUE);
    RECT r{};
    // The picture moves against the scrolling: position 30 puts its left edge at -30. Both bars
    // are read because the move sets both coordinates.
    HWND picture = ::GetDlgItem(m_scroller.m_hWnd, IDC_SCROLLED);
    ::GetClientRect(picture, &r);
    ::MoveWindow(picture, -::GetScrollPos(m_scroller.m_hWnd, SB_HORZ), -::GetScrollPos(m_scroller.m_hWnd, SB_VERT),
                 r.right, r.bottom, TRUE);
    return 0;
}

void DemoDialog::chooseFolder()
{
    BROWSEINFOW info{};
    info.hwndOwner = m_hWnd;
    info.lpszTitle = u"Choose a folder";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = startFolder;
    // startFolder receives a bare pointer into this copy, so it has to live until the chooser
    // returns.
    const std::u16string start = m_folder;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&info);
    if (!item) return;
    char16_t chosen[MAX_PATH] = {};
    const BOOL hasPath = SHGetPathFromIDListW(item, chosen);
    // The caller owns the item list. Freeing it before the path is tested releases it on both ways
    // out.
    ILFree(item);
    if (!hasPath) return;
    m_folder = chosen;
    ::SetDlgItemTextW(m_hWnd, IDC_FOLDER, m_folder.c_str());
}

// The dropped files' names, each once, newest last.
void DemoDialog::takeDrop(HDROP drop)
{
    HWND list = ::GetDlgItem(m_hWnd, IDC_DROPPED);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT n = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT k = 0; k < n; ++k) {
        char16_t name[MAX_PATH] = {};
        if (!DragQueryFileW(drop, k, name, MAX_PATH)) continue;
        std::u16string path = name;
        // Only the last part of the path is shown: "/data/report.txt" becomes "report.txt", and a
        // name without a slash stays whole.
        const size_t slash = path.find_last_of(u'/');
        const std::u16string shown = slash == std::u16string::npos ? path : path.substr(slash + 1);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    // This releases the drop handle, so it must come after the last query.
    DragFinish(drop);
}

// The panes on either side of the splitter: the left one m_split wide, kMinPane left to each.
void DemoDialog::placePanes()
{
    HWND left = ::GetDlgItem(m_hWnd, IDC_PANE_LEFT), bar = ::GetDlgItem(m_hWnd, IDC_SPLITTER),
         right = ::GetDlgItem(m_hWnd, IDC_PANE_RIGHT);
    RECT l{}, b{}, r{};
    ::GetWindowRect(left, &l);
    ::GetWindowRect(bar, &b);
    ::GetWindowRect(right, &r);
    // Window rectangles are on the screen; the children lie in the client area below any menu bar.
    POINT origin{0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    const int x0 = l.left - origin.x, top = l.top - origin.y, height = l.bottom - l.top;
    // The total is the width the two panes share, without the bar, and it stays the same from move
    // to move. With panes at 0..100 and 106..206 it is 206 - 0 - 6 = 200; a split of 130 puts the
    // right pane at 136, 70 wide, still ending at 206.
    const int barWidth = b.right - b.left, total = r.right - l.left - barWidth;
    // The inner maximum keeps the upper limit from falling below kMinPane when the space is too
    // small for two minimum panes, since std::clamp needs ordered bounds.
    m_split = std::clamp(m_split, kMinPane, std::max(kMinPane, total - kMinPane));
    ::MoveWindow(left, x0, top, m_split, height, TRUE);
    ::MoveWindow(bar, x0 + m_split, top, barWidth, height, TRUE);
    ::MoveWindow(right, x0 + m_split + barWidth, top, total - m_split, height, TRUE);
}

}   // namespace plat::ui::demo
