#include "pages/common/ServiceSwitchView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IMessageBox.h"
#include "utility/include/SharedAppInfo.h"

namespace switchpage {

int SwitchTextToState(const std::string& text) { return text == "ON" ? 1 : 0; }
const char* SwitchStateToText(int state) { return state == 1 ? "ON" : "OFF"; }

void AppendWithin(char16_t* buffer, size_t capacity, std::u16string_view text)
{
    if (!buffer || capacity == 0) return;
    size_t length = 0;
    while (length < capacity && buffer[length]) ++length;
    if (length >= capacity) return;   // no terminator: nothing is touched
    for (char16_t c : text) {
        if (length + 1 >= capacity) break;
        buffer[length++] = c;
    }
    buffer[length] = 0;
}

plat::ui::DialogTemplate Template(const SwitchPageRow& row)
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(101, 170);
    switch (row.member) {
    case Member::Print:
        t.items = {
            DialogItem{IDC_FRAME, ControlKind::GroupBox, u"Vexa-Print", 7, 7, 286, 40},
            DialogItem{IDC_SWITCH, ControlKind::CheckBox, u"Enable Vexa-Print", 16, 20, 200, 10, WS_TABSTOP},
            DialogItem{IDC_SECOND, ControlKind::CheckBox, u"Enable DRNX-Print", 28, 32, 200, 10, WS_TABSTOP},
            DialogItem{IDC_NOTICE, ControlKind::Static, u"", 16, 56, 270, 60},
            DialogItem{IDC_RSA_NOTE, ControlKind::Static, u"", 16, 120, 270, 30, 0, WS_VISIBLE},
        };
        break;
    case Member::Device:
        t.items = {
            DialogItem{IDC_SWITCH, ControlKind::CheckBox, u"Enable Vexa-Device", 16, 12, 200, 10, WS_TABSTOP},
            DialogItem{IDC_SECOND, ControlKind::Static, u"", 16, 30, 270, 50},
            DialogItem{IDC_RSA_NOTE, ControlKind::Static,
                       u"When this function is used, the self-signed or CA-signed certificate "
                       u"specified for SSL/TLS must have an RSA key.",
                       16, 90, 270, 30},
        };
        break;
    case Member::Cloud:
        t.items = {
            DialogItem{IDC_SWITCH, ControlKind::CheckBox, u"Travenix Merchant Services", 16, 12, 200, 10,
                       WS_TABSTOP},
        };
        break;
    }
    return t;
}

LRESULT CallPrintPage(HWND host, int code, LPARAM data)
{
    if (!host) return pageresult::NotBound;
    return ::SendMessageW(host, WM_PAGE_CALL, makePageCall(kPrintPageNumber, static_cast<unsigned>(code)), data);
}

std::u16string PrintPageQuestion(HWND host, const CLangResMgr& commonTexts)
{
    char16_t names[kNameBufferSize] = {};
    CallPrintPage(host, kServiceOnCode, reinterpret_cast<LPARAM>(names));
    if (!names[0]) return {};
    std::u16string first, last;
    LookupLangText(commonTexts.m_mapStr, kDependQuestionFirst, &first);
    LookupLangText(commonTexts.m_mapStr, kDependQuestionLast, &last);
    return first + u"\n" + names + u"\n" + last + u"\n";
}

}   // namespace switchpage

using namespace switchpage;

namespace netpages {

namespace {
std::u16string sectionOf(const SwitchPageRow& row) { return std::u16string(pagekit::laterPage(row.library).section); }
}   // namespace

CServiceSwitchView::CServiceSwitchView(const SwitchPageRow& row)
    : CNetworkPageView(Template(row), sectionOf(row)), m_row(row)
{
    if (row.member == Member::Print) onCommand(IDC_SWITCH, [this] { OnClickSwitch(); });
}

void CServiceSwitchView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    ApplyCaptions(m_pageTexts, m_hWnd);
    if (m_row.member == Member::Cloud) LoadSettings();
    if (m_row.member == Member::Print) ShowItems({IDC_SECOND}, false);
}

int CServiceSwitchView::CheckPageData() { return CheckKeyReadable(m_row.key); }

int CServiceSwitchView::LoadSettings()
{
    std::string text;
    if (!ReadHeld(m_row.key, text)) text = "OFF";
    m_current = SwitchTextToState(text);
    return 1;
}

int CServiceSwitchView::BuildRequest(int kind)
{
    const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, m_row.key, SwitchStateToText(m_current));
    if (m_row.member == Member::Device && m_current == 1)
        return static_cast<int>(CallPrintPage(HostWindow(), kSwitchOnCode, 0));
    return r;
}

void CServiceSwitchView::ShowSettings()
{
    SetChecked(IDC_SWITCH, m_current == 1);
    if (m_row.member == Member::Print) SetChecked(IDC_SECOND, m_second == 1);
}

void CServiceSwitchView::CollectSettings()
{
    m_current = IsChecked(IDC_SWITCH) ? 1 : 0;
    if (m_row.member == Member::Print) m_second = m_current == 1 && IsChecked(IDC_SECOND) ? 1 : 0;
}

int CServiceSwitchView::CommitSettings()
{
    m_saved = m_current;
    m_secondSaved = m_second;
    return 1;
}

int CServiceSwitchView::IsModified() { return m_current != m_saved || m_second != m_secondSaved ? 1 : 0; }

void CServiceSwitchView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    CommitSettings();
    if (m_row.member == Member::Cloud) return;
    if (m_row.member == Member::Print) OnClickSwitch();
    const std::u16string inUse = DependentsInUse();
    std::u16string first;
    LookupLangText(m_pageTexts.m_mapStr, 1, &first);
    const int notice = m_row.member == Member::Print ? IDC_NOTICE : IDC_SECOND;
    SetDlgItemText(notice, inUse.empty() ? u"" : (first + u"\r\n\r\n" + inUse).c_str());
    EnableItems({IDC_SWITCH}, inUse.empty());
    if (m_row.member == Member::Device) {
        if (!inUse.empty()) {
            SetChecked(IDC_SWITCH, true);
            SwitchOn();
        }
        ShowItems({IDC_RSA_NOTE}, ModelHas("Support/FW12"));
    }
}

void CServiceSwitchView::OnClickSwitch() { EnableItems({IDC_SECOND}, IsChecked(IDC_SWITCH)); }

int CServiceSwitchView::CheckAccess()
{
    if (m_row.member != Member::Device) return CNetworkPageView::CheckAccess();
    // The administrator first, then the question when the print web service is needed.
    const int access = CNetworkPageView::CheckAccess();
    if (access != 1 || m_current == 0) return access;
    const std::u16string text = PrintPageQuestion(HostWindow(), CommonTexts());
    if (text.empty()) return 1;
    return ShowBox(m_hWnd, msgbox::kQuestionYesNo, text) == IDYES ? 1 : jsonview::NothingToWrite;
}

int CServiceSwitchView::AppendNameWhenOn(char16_t* buffer)
{
    if (!buffer) return pageresult::InvalidInput;
    if (m_row.member == Member::Device) CallPrintPage(HostWindow(), kServiceOnCode, reinterpret_cast<LPARAM>(buffer));
    std::string text;
    const int r = pagekit::GetDeviceJsonText(m_pDeviceInfo, m_row.key, text);
    if (r == pagekit::util::Ok && SwitchTextToState(text) == 1)
        AppendWithin(buffer, kNameBufferSize, MenuName(static_cast<int>(m_row.pluginNumber)) + u"\r\n");
    return r;
}

int CServiceSwitchView::SwitchOn()
{
    m_current = 1;
    return BuildRequest(0);
}

std::u16string CServiceSwitchView::MenuName(int n) const
{
    CLangResMgr menu;
    SharedAppInfo* shared = SharedInfo();
    std::u16string name;
    if (shared && menu.Open(std::u16string(shared->szLangFolder), shared->nLangId, kEnglishLangId) != -1 &&
        menu.LoadSection(u"MENU_ITEM") == 0)
        LookupLangText(menu.m_mapStr, n, &name);
    return name;
}

std::u16string CServiceSwitchView::DependentsInUse() const
{
    std::u16string lines;
    for (const Dependent& d : m_row.dependents) {
        std::string text;
        if (!ReadHeld(d.key, text)) continue;
        const bool inUse = d.anyOnText ? text == "ON w/cut" || text == "ON w/o cut" : text == "ON";
        if (inUse) lines += MenuName(d.menuName) + u"\r\n";
    }
    return lines;
}

}   // namespace netpages
