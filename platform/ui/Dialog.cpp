#include "platform/ui/Dialog.h"

#include "platform/ui/App.h"
#include "platform/ui/MessageBox.h"

#include "platform/base/Strings.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace plat::ui::detail {
void ensureLibrary();
void hookNextWindow(CWnd* w);
}   // namespace plat::ui::detail

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

namespace {

constexpr int kFontSizeSlot = -1001;
constexpr int kDefIdSlot = -1002;

// Closing and Escape both press Cancel, unless it is there and disabled.
void pressCancel(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !::IsWindowEnabled(cancel)) return;
    ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

// The dialog manager's own handling behind every dialog window.
LRESULT dialogClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE: pressCancel(hwnd); return 0;
    case DM_SETDEFID: SetWindowLongPtrW(hwnd, kDefIdSlot, static_cast<LONG_PTR>(wp)); return TRUE;
    case DM_GETDEFID: {
        LONG_PTR id = GetWindowLongPtrW(hwnd, kDefIdSlot);
        if (!id)
            for (HWND c : plat::win::children(hwnd))
                if (plat::ui::kindOf(c) == plat::ui::ControlKind::PushButton &&
                    (GetWindowLongW(c, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                    id = ::GetDlgCtrlID(c);
                    break;
                }
        return MAKELONG(static_cast<WORD>(id ? id : IDOK), DC_HASDEFID);
    }
    default: return ::DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void ensureDialogClass()
{
    static std::once_flag once;
    std::call_once(once, [] {
        plat::ui::detail::ensureLibrary();
        WNDCLASSW wc{};
        wc.lpfnWndProc = dialogClassProc;
        wc.lpszClassName = WC_DIALOGW;
        RegisterClassW(&wc);
    });
}

bool isTabStop(HWND c)
{
    DWORD s = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
    return (s & WS_TABSTOP) && (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

HWND firstTabStop(HWND dialog)
{
    for (HWND c : plat::win::children(dialog))
        if (isTabStop(c)) return c;
    return nullptr;
}

std::vector<HWND> tabStops(HWND dialog)
{
    std::vector<HWND> stops;
    for (HWND c : plat::win::children(dialog))
        if (isTabStop(c)) stops.push_back(c);
    return stops;
}

// Enter and Escape as the dialog manager takes them.
bool dialogKey(CWnd* dialog, MSG* msg)
{
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE)) return false;
    HWND self = dialog->m_hWnd;
    if (msg->hwnd != self && !IsChild(self, msg->hwnd)) return false;
    if (msg->wParam == VK_RETURN) {
        DWORD style = static_cast<DWORD>(GetWindowLongW(msg->hwnd, GWL_STYLE));
        if (plat::ui::kindOf(msg->hwnd) == plat::ui::ControlKind::Edit && (style & ES_MULTILINE) &&
            (style & ES_WANTRETURN))
            return false;
        if (plat::ui::kindOf(msg->hwnd) == plat::ui::ControlKind::PushButton) {
            ::SendMessageW(msg->hwnd, BM_CLICK, 0, 0);
            return true;
        }
        int id = LOWORD(static_cast<DWORD_PTR>(::SendMessageW(self, DM_GETDEFID, 0, 0)));
        HWND button = GetDlgItem(self, id);
        if (button && !::IsWindowEnabled(button)) return true;
        ::SendMessageW(self, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                       reinterpret_cast<LPARAM>(button));
        return true;
    }
    pressCancel(self);
    return true;
}

}   // namespace

BOOL IsDialogMessageW(HWND dialog, MSG* msg)
{
    CWnd* w = CWnd::FromHandle(dialog);
    return w && msg && dialogKey(w, msg) ? TRUE : FALSE;
}

namespace {

RECT templatePixels(const plat::ui::DialogTemplate& t)
{
    return plat::ui::dialogUnitsToPixels(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy}, t.pointSize);
}

}   // namespace

// ---------------------------------------------------------------- CDialog

CDialog::CDialog()
{
    on(WM_INITDIALOG, [this](WPARAM, LPARAM) { return static_cast<LRESULT>(OnInitDialog()); });
}

CDialog::CDialog(UINT templateId, CWnd* parent) : CDialog()
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
}

CDialog::CDialog(const plat::ui::DialogTemplate& dialog, CWnd* parent) : CDialog(dialog.id, parent)
{
    m_ownTemplate = dialog;
    m_hasOwnTemplate = true;
}

const plat::ui::DialogTemplate* CDialog::dialogTemplate() const
{
    if (m_hasOwnTemplate) return &m_ownTemplate;
    return plat::ui::findDialog(m_nIDTemplate);
}

namespace plat::ui::detail {

// Makes the window of a template attached to object, and its controls; sends WM_INITDIALOG.
HWND buildDialog(CWnd* object, const DialogTemplate& t, HWND parent, bool child, UINT childId)
{
    ensureDialogClass();
    RECT px = templatePixels(t);
    DWORD style = t.style & ~WS_VISIBLE;
    if (child)
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME)) | WS_CHILD | DS_CONTROL;
    hookNextWindow(object);
    HWND h = CreateWindowExW(t.exStyle, WC_DIALOGW, t.caption.c_str(), style, px.left, px.top,
                             px.right - px.left, px.bottom - px.top, parent,
                             child ? reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(childId)) : nullptr,
                             resourceModule(), nullptr);
    plat::win::setNextCreateHook(nullptr, nullptr);
    if (!h) return nullptr;
    SetWindowLongPtrW(h, kFontSizeSlot, t.pointSize);
    for (const auto& item : t.items) {
        const char16_t* cls =
            item.kind == ControlKind::Custom ? item.className.c_str() : classOfKind(item.kind);
        if (!cls) continue;
        DWORD s = (WS_CHILD | WS_VISIBLE | defaultStyleOfKind(item.kind) | item.style) & ~item.notStyle;
        if (item.kind == ControlKind::ComboBox && (item.style & 0x3)) s = (s & ~0x3u) | (item.style & 0x3);
        RECT r = dialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, t.pointSize);
        CreateWindowExW(item.exStyle, cls, item.caption.c_str(), s, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, h, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)),
                        resourceModule(), nullptr);
    }
    if (!IsWindow(h)) return nullptr;
    HWND first = firstTabStop(h);
    if (::SendMessageW(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && first && IsWindow(first))
        ::SetFocus(first);
    return IsWindow(h) ? h : nullptr;
}

}   // namespace plat::ui::detail

bool CDialog::createFromTemplate(HWND parent, bool child, UINT childId)
{
    const plat::ui::DialogTemplate* t = dialogTemplate();
    if (!t || m_hWnd) return false;
    m_template = t;
    return plat::ui::detail::buildDialog(this, *t, parent, child, childId) != nullptr;
}

INT_PTR CDialog::DoModal()
{
    HWND owner = nullptr;
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        owner = GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT);
    else if (CWnd* main = AfxGetMainWnd())
        owner = main->m_hWnd;
    bool disabledOwner = owner && ::IsWindowEnabled(owner);
    m_ended = false;
    m_result = -1;
    if (disabledOwner) ::EnableWindow(owner, FALSE);
    if (!createFromTemplate(owner, false)) {
        if (disabledOwner) ::EnableWindow(owner, TRUE);
        if (m_hWnd) DestroyWindow();
        return -1;
    }
    HWND self = m_hWnd;
    if (!m_ended && IsWindow(self)) {
        if (m_template && (m_template->style & DS_CENTER)) CenterWindow();
        ::ShowWindow(self, SW_SHOWNORMAL);
        plat::ui::runModalHandler(self);
        if (!m_ended && IsWindow(self)) RunModalLoop();
    }
    if (disabledOwner) ::EnableWindow(owner, TRUE);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    if (IsWindow(self)) {
        ::ShowWindow(self, SW_HIDE);
        ::DestroyWindow(self);
    }
    return m_result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    if (templateId) m_nIDTemplate = templateId;
    if (parent) m_pParentWnd = parent;
    m_ended = false;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
    if (!createFromTemplate(owner, false)) return FALSE;
    if (m_template && (m_template->style & WS_VISIBLE)) ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (ContinueModal())
        EndModalLoop(result);
    else if (m_hWnd)
        ::ShowWindow(m_hWnd, SW_HIDE);
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (!control || !control->m_hWnd) return;
    ::SetFocus(control->m_hWnd);
    if (plat::ui::kindOf(control->m_hWnd) == plat::ui::ControlKind::Edit)
        ::SendMessageW(control->m_hWnd, EM_SETSEL, 0, -1);
}

void CDialog::NextDlgCtrl() const
{
    std::vector<HWND> stops = tabStops(m_hWnd);
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), ::GetFocus());
    ::SetFocus(it == stops.end() || it + 1 == stops.end() ? stops.front() : *(it + 1));
}

void CDialog::PrevDlgCtrl() const
{
    std::vector<HWND> stops = tabStops(m_hWnd);
    if (stops.empty()) return;
    auto it = std::find(stops.begin(), stops.end(), ::GetFocus());
    ::SetFocus(it == stops.end() || it == stops.begin() ? stops.back() : *(it - 1));
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (GetStyle() & WS_CHILD) return FALSE;
    return dialogKey(this, msg) ? TRUE : FALSE;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    if (HIWORD(wParam) != BN_CLICKED) return FALSE;
    if (LOWORD(wParam) == IDOK) {
        OnOK();
        return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        OnCancel();
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- Property pages

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId) : CDialog(templateId)
{
    m_psp.dwSize = sizeof(m_psp);
    if (captionId) m_strCaption.LoadString(captionId);
}

CPropertyPage::CPropertyPage(const plat::ui::DialogTemplate& dialog, UINT captionId)
    : CDialog(dialog, nullptr)
{
    m_psp.dwSize = sizeof(m_psp);
    if (captionId) m_strCaption.LoadString(captionId);
}

BOOL CPropertyPage::OnSetActive()
{
    if (m_firstSetActive)
        m_firstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}

void CPropertyPage::OnReset() { OnCancel(); }

void CPropertyPage::SetModified(BOOL changed)
{
    m_modified = changed != FALSE;
    if (m_sheet) m_sheet->pageModified();
}

// ---------------------------------------------------------------- Property sheets

CPropertySheet::CPropertySheet() { wireMessages(); }

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : m_pParentWnd(parent), m_nSelectPage(selectPage)
{
    m_strCaption.LoadString(captionId);
    wireMessages();
}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : m_strCaption(caption), m_pParentWnd(parent), m_nSelectPage(selectPage)
{
    wireMessages();
}

void CPropertySheet::wireMessages()
{
    m_psh.dwSize = sizeof(m_psh);
    onCommand(IDOK, [this] { pressOk(); });
    onCommand(IDCANCEL, [this] { pressCancel(); });
    onCommand(ID_APPLY_NOW, [this] { pressApply(); });
    onNotify(AFX_IDC_TAB_CONTROL, TCN_SELCHANGING, [this](NMHDR*, LRESULT* r) {
        CPropertyPage* p = GetActivePage();
        *r = (p && !p->OnKillActive()) ? TRUE : FALSE;
    });
    onNotify(AFX_IDC_TAB_CONTROL, TCN_SELCHANGE, [this](NMHDR*, LRESULT*) {
        activate(static_cast<int>(SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_GETCURSEL)), false);
    });
}

void CPropertySheet::AddPage(CPropertyPage* page)
{
    if (!page) return;
    page->m_sheet = this;
    m_pages.push_back(page);
    if (m_hWnd) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(page->m_strCaption.GetString());
        SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_INSERTITEMW, m_pages.size() - 1,
                           reinterpret_cast<LPARAM>(&item));
    }
}

void CPropertySheet::RemovePage(int index)
{
    if (index < 0 || index >= GetPageCount()) return;
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    if (page->m_hWnd) page->DestroyWindow();
    m_pages.erase(m_pages.begin() + index);
    if (m_hWnd) SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_DELETEITEM, static_cast<WPARAM>(index));
    if (m_active == index) {
        m_active = -1;
        if (m_hWnd && !m_pages.empty()) activate(0, false);
    } else if (m_active > index) {
        --m_active;
    }
}

void CPropertySheet::RemovePage(CPropertyPage* page) { RemovePage(GetPageIndex(page)); }

CPropertyPage* CPropertySheet::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const
{
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const { return GetPage(m_active); }

CWnd* CPropertySheet::GetTabControl() const { return GetDlgItem(AFX_IDC_TAB_CONTROL); }

void CPropertySheet::SetTitle(LPCWSTR title, UINT)
{
    m_strCaption = title;
    if (m_hWnd) SetWindowText(title);
}

BOOL CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= GetPageCount()) return FALSE;
    if (!m_hWnd) {
        m_nSelectPage = static_cast<UINT>(index);
        return TRUE;
    }
    return activate(index, true) ? TRUE : FALSE;
}

bool CPropertySheet::createSheetWindow(HWND owner)
{
    // Room for the largest page.
    LONG w = 0, h = 0;
    for (CPropertyPage* p : m_pages)
        if (const auto* t = p->dialogTemplate()) {
            RECT r = templatePixels(*t);
            w = std::max(w, r.right - r.left);
            h = std::max(h, r.bottom - r.top);
            if (p->m_strCaption.IsEmpty()) p->m_strCaption = CString(t->caption);
        }
    const LONG margin = 7, tabTop = 24, buttonH = 23, buttonW = 75;
    RECT tab{margin, margin, margin + w + 8, margin + tabTop + h + 4};
    m_pageRect = RECT{tab.left + 4, tab.top + tabTop, tab.left + 4 + w, tab.top + tabTop + h};
    LONG width = tab.right + margin, height = tab.bottom + margin + buttonH + margin;
    CWnd* ownerWnd = owner ? CWnd::FromHandle(owner) : nullptr;
    ensureDialogClass();
    if (!CreateEx(0, WC_DIALOGW, m_strCaption.GetString(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                  RECT{0, 0, width, height}, ownerWnd, 0))
        return false;
    HWND self = m_hWnd;
    CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, tab.left, tab.top,
                    tab.right - tab.left, tab.bottom - tab.top, self,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(AFX_IDC_TAB_CONTROL)), nullptr,
                    nullptr);
    struct Button {
        UINT id;
        const char16_t* text;
        DWORD style;
    };
    const Button buttons[] = {
        {IDOK, u"OK", BS_DEFPUSHBUTTON | WS_VISIBLE},
        {IDCANCEL, u"Cancel", WS_VISIBLE},
        {ID_APPLY_NOW, u"&Apply", (m_psh.dwFlags & PSH_NOAPPLYNOW) ? WS_DISABLED : WS_VISIBLE | WS_DISABLED},
        {IDHELP, u"Help", WS_DISABLED}};
    LONG x = width - margin - 4 * buttonW - 3 * 6, y = tab.bottom + margin;
    for (const auto& b : buttons) {
        CreateWindowExW(0, WC_BUTTONW, b.text, WS_CHILD | WS_TABSTOP | b.style, x, y, buttonW, buttonH, self,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(b.id)), nullptr, nullptr);
        x += buttonW + 6;
    }
    for (size_t i = 0; i < m_pages.size(); ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<LPWSTR>(m_pages[i]->m_strCaption.GetString());
        SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
    m_active = -1;
    int start = m_nSelectPage < m_pages.size() ? static_cast<int>(m_nSelectPage) : 0;
    if (!m_pages.empty()) activate(start, false);
    CenterWindow();
    return true;
}

bool CPropertySheet::activate(int index, bool leaveCurrent)
{
    CPropertyPage* next = GetPage(index);
    if (!next) return false;
    CPropertyPage* current = GetActivePage();
    if (current && index != m_active && leaveCurrent && !current->OnKillActive()) {
        SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(m_active));
        return false;
    }
    if (current && current != next && current->m_hWnd) current->ShowWindow(SW_HIDE);
    if (!next->m_hWnd) {
        next->m_firstSetActive = true;
        if (!next->createFromTemplate(m_hWnd, true, 0)) return false;
        next->MoveWindow(&m_pageRect);
    }
    m_active = index;
    SendDlgItemMessage(AFX_IDC_TAB_CONTROL, TCM_SETCURSEL, static_cast<WPARAM>(index));
    next->OnSetActive();
    next->ShowWindow(SW_SHOW);
    return true;
}

bool CPropertySheet::applyAll()
{
    CPropertyPage* current = GetActivePage();
    if (current && !current->OnKillActive()) return false;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        CPropertyPage* p = m_pages[i];
        if (!p->m_hWnd) continue;   // never shown: nothing to write
        if (!p->OnApply()) {
            activate(static_cast<int>(i), false);
            return false;
        }
        p->m_modified = false;
    }
    pageModified();
    return true;
}

void CPropertySheet::pressOk()
{
    if (applyAll()) EndDialog(IDOK);
}

void CPropertySheet::pressApply() { applyAll(); }

void CPropertySheet::pressCancel()
{
    CPropertyPage* current = GetActivePage();
    if (current && !current->OnQueryCancel()) return;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd) p->OnReset();
    EndDialog(IDCANCEL);
}

void CPropertySheet::PressButton(int button)
{
    switch (button) {
    case PSBTN_OK:
    case PSBTN_FINISH: pressOk(); break;
    case PSBTN_APPLYNOW: pressApply(); break;
    case PSBTN_CANCEL: pressCancel(); break;
    default: break;
    }
}

void CPropertySheet::pageModified()
{
    if (!m_hWnd) return;
    bool any = std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) { return p->m_modified; });
    if (HWND apply = ::GetDlgItem(m_hWnd, static_cast<int>(ID_APPLY_NOW))) ::EnableWindow(apply, any);
}

void CPropertySheet::EndDialog(int result)
{
    m_result = result;
    m_ended = true;
    if (m_modal)
        EndModalLoop(result);
    else if (m_hWnd)
        DestroyWindow();
}

BOOL CPropertySheet::PreTranslateMessage(MSG* msg) { return dialogKey(this, msg) ? TRUE : FALSE; }

INT_PTR CPropertySheet::DoModal()
{
    HWND owner = nullptr;
    if (m_pParentWnd && m_pParentWnd->m_hWnd)
        owner = GetAncestor(m_pParentWnd->m_hWnd, GA_ROOT);
    else if (CWnd* main = AfxGetMainWnd())
        owner = main->m_hWnd;
    bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner) ::EnableWindow(owner, FALSE);
    m_result = IDCANCEL;
    m_modal = true;
    m_ended = false;
    if (!createSheetWindow(owner)) {
        m_modal = false;
        if (disabledOwner) ::EnableWindow(owner, TRUE);
        return -1;
    }
    HWND self = m_hWnd;
    ::ShowWindow(self, SW_SHOWNORMAL);
    // A handler that presses OK or Cancel ends the sheet before its loop starts.
    plat::ui::runModalHandler(self);
    if (!m_ended && IsWindow(self)) RunModalLoop();
    m_modal = false;
    if (disabledOwner) ::EnableWindow(owner, TRUE);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    if (IsWindow(self)) ::DestroyWindow(self);
    m_active = -1;
    return m_result;
}

BOOL CPropertySheet::Create(CWnd* parent, DWORD, DWORD)
{
    if (parent) m_pParentWnd = parent;
    m_modal = false;
    if (!createSheetWindow(m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr)) return FALSE;
    ::ShowWindow(m_hWnd, SW_SHOWNORMAL);
    return TRUE;
}

// ---------------------------------------------------------------- File dialogs

CFileDialog::CFileDialog(BOOL openFileDialog, LPCWSTR defaultExtension, LPCWSTR fileName, DWORD flags,
                         LPCWSTR filter, CWnd* parent)
    : CDialog(0u, parent), m_open(openFileDialog != FALSE), m_defaultExtension(defaultExtension),
      m_fileName(fileName), m_filter(filter)
{
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = flags;
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
}

INT_PTR CFileDialog::DoModal()
{
    plat::ui::FileDialogRequest r;
    r.open = m_open;
    r.title = m_ofn.lpstrTitle ? m_ofn.lpstrTitle : u"";
    r.defaultExtension = m_defaultExtension.str();
    r.fileName = m_fileName.str();
    r.filter = m_filter.str();
    r.initialFolder = m_ofn.lpstrInitialDir ? m_ofn.lpstrInitialDir : u"";
    r.flags = m_ofn.Flags;
    r.machineDrive = m_machineDrive;
    int filter = m_ofn.nFilterIndex > 0 ? static_cast<int>(m_ofn.nFilterIndex) : 1;
    r.filterIndex = &filter;
    auto answer = plat::ui::askFileDialog(r);
    if (!answer) return IDCANCEL;
    m_ofn.nFilterIndex = static_cast<DWORD>(std::max(filter, 1));
    const bool drivePath = answer->size() >= 2 && (*answer)[1] == u':';
    if (m_machineDrive && !drivePath)
        if (auto onDrive = plat::ui::drivePathOfMachine(plat::toUtf8(*answer))) answer = std::move(onDrive);
    m_path = CString(*answer);
    if (m_ofn.lpstrFile && m_ofn.nMaxFile > 0) {
        size_t n = std::min<size_t>(answer->size(), m_ofn.nMaxFile - 1);
        std::copy_n(answer->data(), n, m_ofn.lpstrFile);
        m_ofn.lpstrFile[n] = 0;
    }
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    int slash = std::max(m_path.ReverseFind(u'/'), m_path.ReverseFind(u'\\'));
    return m_path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    int slash = std::max(m_path.ReverseFind(u'/'), m_path.ReverseFind(u'\\'));
    return slash < 0 ? CString() : m_path.Left(slash);
}
