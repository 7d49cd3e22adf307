#include "pages/common/ServerServiceView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "pagekit/ServiceKeyPaths.h"
#include "utility/include/SharedAppInfo.h"

namespace serverservice {
int SwitchValue(const std::string& text) { return text == pagekit::OnOffText(1) ? 1 : 0; }
}   // namespace serverservice

using namespace serverservice;

namespace netpages {

CServerServiceView::CServerServiceView(const plat::ui::DialogTemplate& dialog, const ServerServiceRow& row)
    : CNetworkPageView(dialog, std::u16string(pagekit::laterPage(row.library).section)), m_row(row)
{
    onCommand(static_cast<UINT>(row.switchId), [this] { EnableControls(); });
}

std::string CServerServiceView::Key(const char* name) const { return pagekit::KeyPathIn(m_row.group, name); }

int CServerServiceView::Write(int kind, const std::string& key, const std::string& text)
{
    return pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, key, text);
}

void CServerServiceView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_edtName.SubclassDlgItem(static_cast<UINT>(m_row.nameId), this);
    m_cmbUrlEncode.SubclassDlgItem(static_cast<UINT>(m_row.urlEncodeId), this);
    m_cmbUseAuthentication.SubclassDlgItem(static_cast<UINT>(m_row.useAuthenticationId), this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
    InitOwnControls();

    m_form.SetKeys(Key("ID"), Key("Password"));
    m_form.CreateForm(this, m_row.formLayout);
    const SharedAppInfo* block = SharedInfo();
    m_form.Init(block ? std::u16string(block->szLangFolder) : std::u16string(),
                block ? block->nLangId : kEnglishLangId, m_pDeviceInfo);
    m_form.MoveTo(m_row.formX, m_row.formY);
    m_edtName.SetLengthLimit(0, kNameLength);
}

int CServerServiceView::CheckPageData() { return CheckKeyReadable(Key("Active").c_str()); }

int CServerServiceView::LoadSettings()
{
    auto read = [this](const char* name, const char* otherwise) {
        std::string text;
        if (!ReadHeld(Key(name), text)) text = otherwise;
        return text;
    };
    m_current.on = SwitchValue(read("Active", pagekit::kSwitchDefaultText));
    LoadOwn();
    m_form.LoadSettings();
    m_current.urlEncode = SwitchValue(read("UseUrlEncode", "ON"));
    m_current.name = read("Name", "");
    m_current.useAuthentication = SwitchValue(read("UseServerAuthentication", pagekit::kSwitchDefaultText));
    return 1;
}

int CServerServiceView::BuildRequest(int kind)
{
    int r = Write(kind, Key("Active"), pagekit::OnOffText(m_current.on));
    if (r != 1 || m_current.on != 1) return r;
    if ((r = BuildBeforeForm(kind)) != 1) return r;
    if ((r = m_form.BuildRequest(kind)) != 1) return r;
    if ((r = Write(kind, Key("UseUrlEncode"), pagekit::OnOffText(m_current.urlEncode))) != 1) return r;
    if ((r = Write(kind, Key("Name"), m_current.name)) != 1) return r;
    if ((r = BuildAfterName(kind)) != 1) return r;
    return Write(kind, Key("UseServerAuthentication"), pagekit::OnOffText(m_current.useAuthentication));
}

void CServerServiceView::ShowSettings()
{
    if (!m_hWnd) return;
    SetChecked(m_row.switchId, m_current.on == 1);
    m_form.ShowSettings();
    ShowOwn();
    m_cmbUrlEncode.SelectByItemData(static_cast<DWORD>(m_current.urlEncode));
    m_edtName.SetWindowText(pagekit::Utf8ToWide(m_current.name).c_str());
    m_cmbUseAuthentication.SelectByItemData(static_cast<DWORD>(m_current.useAuthentication));
}

void CServerServiceView::CollectSettings()
{
    if (!m_hWnd) return;
    m_current.on = IsChecked(m_row.switchId) ? 1 : 0;
    CollectOwn();
    m_form.CollectSettings();
    m_current.urlEncode = static_cast<int>(m_cmbUrlEncode.GetComboSelectedItemData());
    CString name;
    m_edtName.GetWindowText(name);
    m_current.name = pagekit::WideToUtf8(std::u16string(name));
    m_current.useAuthentication = static_cast<int>(m_cmbUseAuthentication.GetComboSelectedItemData());
}

int CServerServiceView::CommitSettings()
{
    m_form.CommitSettings();
    m_saved = m_current;
    CommitOwn();
    return 1;
}

int CServerServiceView::IsModified()
{
    if (m_current.on != m_saved.on) return 1;
    if (m_current.on == 0) return 0;
    if (!(m_current == m_saved) || m_form.IsModified()) return 1;
    return OwnModified() ? 1 : 0;
}

bool CServerServiceView::IsValid()
{
    if (!IsChecked(m_row.switchId)) return true;
    if (!OwnValid()) return false;
    m_form.CollectSettings();
    return m_form.IsValid();
}

void CServerServiceView::EnableControls()
{
    const bool on = IsChecked(m_row.switchId);
    for (int id : m_row.followSwitch)
        if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on);
    m_form.Enable(on);
    EnableOwn(on);
}

void CServerServiceView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    MarkOwnSaved();
    m_form.MarkSaved();
    EnableControls();
    CommitSettings();
}

}   // namespace netpages
