#include "platform/ui/demo/DemoDialog.h"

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
    t.cx = 320;
    t.cy = 250;
    t.style |= DS_CENTER;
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
    };
    return t;
}

}   // namespace

const DialogTemplate& demoTemplate()
{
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
    onCommand(IDC_APPLY, [this] {
        if (UpdateData(TRUE)) {
            ++m_applied;
            SendDlgItemMessage(IDC_STATUS, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"Settings were applied."));
        }
    });
    onCommand(IDM_LOGGING, [this] {
        bool on = IsDlgButtonChecked(IDC_LOGGING) != BST_CHECKED;
        CheckDlgButton(IDC_LOGGING, on ? BST_CHECKED : BST_UNCHECKED);
        CheckMenuItem(::GetMenu(m_hWnd), IDM_LOGGING, on ? MF_CHECKED : MF_UNCHECKED);
    });
    onCommandRange(IDM_SMALL, IDM_LARGE, 0, [this](UINT id) {
        CheckMenuRadioItem(::GetMenu(m_hWnd), IDM_SMALL, IDM_LARGE, id, MF_BYCOMMAND);
        CheckRadioButton(IDC_SMALL, IDC_LARGE, id == IDM_SMALL ? IDC_SMALL : IDC_LARGE);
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

bool DemoDialog::saw(int id, UINT code) const
{
    for (const auto& s : m_seen)
        if (s.first == id && s.second == code) return true;
    return false;
}

LRESULT DemoDialog::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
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
    if (m_withMenu) addMenuBar();
    CDialog::OnInitDialog();
    m_seen.clear();   // what the program itself did while filling the dialog does not count
    return TRUE;
}

void DemoDialog::addMenuBar()
{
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
    CheckMenuRadioItem(bar, IDM_SMALL, IDM_LARGE, m_size == 0 ? IDM_SMALL : IDM_LARGE, MF_BYCOMMAND);
    // As for a menu in the template: the window grows by the bar, the client area keeps its size.
    RECT r;
    ::GetWindowRect(m_hWnd, &r);
    ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top + plat::win::kMenuBarHeight, FALSE);
    ::SetMenu(m_hWnd, bar);
}

void DemoDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_NAME, m_name);
    DDV_MaxChars(dx, m_name, 20);
    DDX_Text(dx, IDC_TIMEOUT, m_timeout);
    DDV_MinMaxInt(dx, m_timeout, 5, 300);
    DDX_Check(dx, IDC_LOGGING, m_logging);
    DDX_Radio(dx, IDC_SMALL, m_size);
    DDX_CBIndex(dx, IDC_COLOUR, m_colour);
    DDX_IPAddress(dx, IDC_ADDRESS, m_address);
    DDX_Slider(dx, IDC_LEVEL, m_level);
}

}   // namespace plat::ui::demo
