/*
 * Edits one polled server in a child window and carries its values between the window, a current
 * copy and the printer's settings. Loading fills the current copy, showing puts it in the
 * controls, collecting reads them back and building writes the two keys, so collecting has to come
 * before building or a change check. A separate saved copy, replaced only on commit, is what
 * changes are measured against. Validity is judged from the live controls instead, so the listener
 * hears of it while the user is still typing.
 */
#include "pages/ServerPullPage/ServerSettingForm.h"

#include "pages/common/ControlStyles.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "platform/ui/Resources.h"

#include <cstdlib>

namespace serversetting {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    using namespace netpages::style;
    plat::ui::DialogTemplate t;
    t.id = IDD_SERVER_SETTING;
    t.caption = u"";
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = 360;
    t.cy = 33;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    t.items = {
        DialogItem{IDC_FRAME, ControlKind::GroupBox, u"", 0, 0, 360, 33, 0},
        DialogItem{IDC_USED, ControlKind::CheckBox, u"Server", 8, 0, 80, 10, WS_TABSTOP},
        DialogItem{IDC_URL_LABEL, ControlKind::Static, u"URL:", 12, 16, 30, 8, 0},
        DialogItem{IDC_URL, ControlKind::Edit, u"", 44, 14, 176, 12, kEdit},
        DialogItem{IDC_INTERVAL_LABEL, ControlKind::Static, u"Interval:", 226, 16, 36, 8, 0},
        DialogItem{IDC_INTERVAL, ControlKind::Edit, u"", 262, 14, 40, 12, kNumber},
        DialogItem{IDC_INTERVAL_SPIN, ControlKind::UpDown, u"", 302, 14, 10, 12, kSpin},
        DialogItem{IDC_INTERVAL_UNIT, ControlKind::Static, u"s", 316, 16, 40, 8, 0},
    };
    return t;
}

}   // namespace serversetting

using namespace serversetting;

namespace {
const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {serversetting::Template()});
}   // namespace

CServerSettingForm::CServerSettingForm() : CDialog(IDD_SERVER_SETTING, nullptr)
{
    m_edtUrl.SetLengthLimit(-1, kMaxUrlLength);
    onCommand(IDC_USED, [this] { OnServerCheck(); });
    onCommand(IDC_URL, EN_CHANGE, [this] { NotifyListener(); });
}

BOOL CServerSettingForm::CreateForm(CWnd* parent)
{
    plat::ui::ModuleStateScope state(plat::ui::thisModule());
    m_ownTemplate = Template();
    m_hasOwnTemplate = true;
    return Create(IDD_SERVER_SETTING, parent);
}

void CServerSettingForm::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_URL, m_edtUrl);
    DDX_Control(dx, IDC_INTERVAL, m_edtInterval);
}

// The base call comes first because its data exchange attaches the two edits; the calls after it
// work on those controls. The spin's range matches the edit's, 0 to 86400.
BOOL CServerSettingForm::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_edtUrl.SetLengthLimit(-1, kMaxUrlLength);
    m_edtInterval.SetInputFlags(kExEditDigitsOnly);
    m_edtInterval.SetRange(0, kMaxInterval);
    if (HWND spin = ::GetDlgItem(m_hWnd, IDC_INTERVAL_SPIN)) {
        ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_edtInterval.m_hWnd), 0);
        ::SendMessageW(spin, UDM_SETRANGE32, 0, kMaxInterval);
        ::SendMessageW(spin, UDM_SETPOS32, 0, 0);
    }
    return TRUE;
}

// The number is kept even without a window. With one, the general captions go in first and the
// numbered text then replaces the check box's; when the store has no such text, the earlier
// caption stays.
void CServerSettingForm::SetTexts(const CLangResMgr& texts, int number)
{
    m_number = number;
    if (!m_hWnd) return;
    ApplyCaptions(texts, m_hWnd);
    std::u16string caption;
    LookupLangText(texts.m_mapStr, number, &caption);
    if (!caption.empty()) SetDlgItemText(IDC_USED, caption.c_str());
}

void CServerSettingForm::MoveTo(int x, int y)
{
    if (m_hWnd) SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CServerSettingForm::SetSettingSource(IDeviceInfoManager* manager) { m_pDeviceInfo = manager; }

void CServerSettingForm::SetKeys(const std::string& urlKey, const std::string& intervalKey)
{
    m_urlKey = urlKey;
    m_intervalKey = intervalKey;
}

// The integer is cast straight back, so the caller must pass an IServerFormListener* and not a
// pointer to the derived object, whose address may differ. The form does not own the listener.
void CServerSettingForm::SetParameter(INT_PTR listener)
{
    m_pListener = reinterpret_cast<IServerFormListener*>(listener);
}

// Fills only the current copy. No key holds the used flag: it follows from the URL, so a missing,
// unreadable or empty URL means unused. A failed interval read gives 5, while text that is not a
// number gives 0 through atoi.
int CServerSettingForm::LoadSettings()
{
    m_current.url.clear();
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, m_urlKey, m_current.url) != pagekit::util::Ok)
        m_current.url.clear();
    std::string text;
    if (pagekit::GetDeviceJsonText(m_pDeviceInfo, m_intervalKey, text) != pagekit::util::Ok)
        text = std::to_string(kDefaultInterval);
    m_current.interval = std::atoi(text.c_str());
    m_current.used = !m_current.url.empty();
    return 1;
}

int CServerSettingForm::BuildRequest(int kind)
{
    const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, m_urlKey, m_current.url);
    // Leaves early either with the error of the URL write or, for an unused server, with Ok after
    // the empty URL alone.
    if (r != pagekit::util::Ok || !m_current.used) return r;
    return pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, m_intervalKey,
                                      pagekit::IntToDecimalText(m_current.interval));
}

void CServerSettingForm::ShowSettings()
{
    if (!m_hWnd) return;
    // The check box is set before the URL because changing the edit's text can raise EN_CHANGE,
    // and its handler judges the URL by the check box. CheckDlgButton sends no click, so greying
    // the fields is left to Enable.
    CheckDlgButton(IDC_USED, m_current.used ? BST_CHECKED : BST_UNCHECKED);
    m_edtUrl.SetWindowText(pagekit::Utf8ToWide(m_current.url).c_str());
    if (HWND spin = ::GetDlgItem(m_hWnd, IDC_INTERVAL_SPIN))
        ::SendMessageW(spin, UDM_SETPOS32, 0, m_current.interval);
}

void CServerSettingForm::CollectSettings()
{
    if (!m_hWnd) return;
    m_current.used = IsDlgButtonChecked(IDC_USED) == BST_CHECKED;
    CString url;
    m_edtUrl.GetWindowText(url);
    // Dropping the URL of an unchecked server is what makes it load as unused next time.
    m_current.url = m_current.used ? pagekit::WideToUtf8(std::u16string(url)) : std::string();
    // The spin keeps its position within its range, so 86401 is collected as 86400.
    if (HWND spin = ::GetDlgItem(m_hWnd, IDC_INTERVAL_SPIN))
        m_current.interval = static_cast<int>(::SendMessageW(spin, UDM_GETPOS32, 0, 0));
}

int CServerSettingForm::CommitSettings()
{
    Commit();
    return 1;
}

void CServerSettingForm::Commit() { m_saved = m_current; }

// While both copies are unused, a different interval does not count as a change, since it would
// not be written.
int CServerSettingForm::IsModified()
{
    if (m_current.used != m_saved.used) return 1;
    if (!m_current.used) return 0;
    return m_current.url != m_saved.url || m_current.interval != m_saved.interval ? 1 : 0;
}

bool CServerSettingForm::IsValid()
{
    if (!m_hWnd || IsDlgButtonChecked(IDC_USED) != BST_CHECKED) return true;
    return m_edtUrl.IsInputValid() != FALSE;
}

void CServerSettingForm::Enable(bool enabled)
{
    if (!m_hWnd) return;
    if (HWND used = ::GetDlgItem(m_hWnd, IDC_USED)) ::EnableWindow(used, enabled ? TRUE : FALSE);
    const bool fields = enabled && IsDlgButtonChecked(IDC_USED) == BST_CHECKED;
    // Relies on the control numbers from the URL label to the interval unit being consecutive,
    // 3003 to 3008; a control numbered in between would be switched along with them.
    for (int id = IDC_URL_LABEL; id <= IDC_INTERVAL_UNIT; ++id)
        if (HWND c = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(c, fields ? TRUE : FALSE);
}

void CServerSettingForm::OnServerCheck()
{
    const bool used = IsDlgButtonChecked(IDC_USED) == BST_CHECKED;
    for (int id = IDC_URL_LABEL; id <= IDC_INTERVAL_UNIT; ++id)
        if (HWND c = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(c, used ? TRUE : FALSE);
    NotifyListener();
}

// Called for the check box and the URL only, as the interval has no part in validity.
void CServerSettingForm::NotifyListener()
{
    if (m_pListener) m_pListener->OnValidityChanged(IsValid());
}
