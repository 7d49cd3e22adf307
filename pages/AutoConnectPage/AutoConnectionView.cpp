#include "pages/AutoConnectPage/AutoConnectionView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/SharedAppInfo.h"

using namespace autoconnpage;

namespace autoconnpage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_AUTO_CONNECTION, 170);
    t.items = {
        DialogItem{IDC_FRAME, ControlKind::GroupBox, u"Auto Connection", 7, 7, 286, 52},
        DialogItem{IDC_ENABLE, ControlKind::RadioButton, u"Enable", 16, 22, 120, 10, WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_DISABLE, ControlKind::RadioButton, u"Disable", 16, 40, 120, 10},
    };
    return t;
}

}   // namespace autoconnpage

CAutoConnectionView::CAutoConnectionView() : CNetworkPageView(Template(), u"QVN_AUTO_CONNECTION_DLL") {}

void CAutoConnectionView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    ApplyCaptions(m_pageTexts, m_hWnd);
    if (RunMode() == runmode::Reserved4) {
        LoadSettings();
        ShowSettings();
    }
}

int CAutoConnectionView::CheckPageData() { return CheckKeyReadable(kAutoKey); }

int CAutoConnectionView::LoadSettings()
{
    std::string text;
    m_current = ReadHeld(kAutoKey, text) ? pagekit::EnableTextToValue(text) : -1;
    return 1;
}

int CAutoConnectionView::BuildRequest(int kind)
{
    if (m_current == -1) return 1;
    return pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kAutoKey, pagekit::EnableValueToText(m_current));
}

void CAutoConnectionView::ShowSettings()
{
    SetChecked(IDC_ENABLE, m_current == 1);
    SetChecked(IDC_DISABLE, m_current == 0);
}

void CAutoConnectionView::CollectSettings()
{
    if (IsChecked(IDC_ENABLE))
        m_current = 1;
    else if (IsChecked(IDC_DISABLE))
        m_current = 0;
}

int CAutoConnectionView::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

int CAutoConnectionView::IsModified() { return m_current != m_saved ? 1 : 0; }

void CAutoConnectionView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    m_saved = m_current;
}
