#include "pages/EthernetPage/EthernetView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/SharedAppInfo.h"

using namespace ethernetpage;

namespace ethernetpage {

namespace {
constexpr const char* kModeTexts[] = {"Auto", "10Base-T Half Duplex", "10Base-T Full Duplex",
                                      "100Base-Tx Half Duplex", "100Base-Tx Full Duplex"};
}

int LinkModeTextToValue(const std::string& text)
{
    for (int i = 0; i < 5; ++i)
        if (text == kModeTexts[i]) return i;
    return -1;
}

std::string LinkModeValueToText(int value) { return value >= 0 && value <= 4 ? kModeTexts[value] : ""; }

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_ETHERNET, 170);
    t.items = {
        DialogItem{IDC_LINK_FRAME, ControlKind::GroupBox, u"Network cable communication standards", 7, 7, 286,
                   70},
        DialogItem{IDC_AUTOMATIC, ControlKind::RadioButton, u"Automatic", 16, 22, 120, 10,
                   WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_MANUAL, ControlKind::RadioButton, u"Manual", 16, 40, 120, 10},
        DialogItem{IDC_LINK_MODE, ControlKind::ComboBox, u"", 28, 55, 150, 80,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP},
        DialogItem{IDC_EEE_FRAME, ControlKind::GroupBox, u"IEEE 802.3az", 7, 86, 286, 36},
        DialogItem{IDC_EEE, ControlKind::ComboBox, u"", 16, 100, 150, 60,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    };
    return t;
}

}   // namespace ethernetpage

CEthernetView::CEthernetView() : CNetworkPageView(Template(), u"QVN_ETHERNET_DLL")
{
    onCommand(IDC_AUTOMATIC, [this] { OnClickLinkMode(IDC_AUTOMATIC); });
    onCommand(IDC_MANUAL, [this] { OnClickLinkMode(IDC_MANUAL); });
}

void CEthernetView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_cmbLinkMode.SubclassDlgItem(IDC_LINK_MODE, this);
    m_cmbEnergyEfficient.SubclassDlgItem(IDC_EEE, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    FillComboBoxes(m_pageTexts, m_hWnd);
    if (RunMode() == runmode::Reserved4) {
        LoadSettings();
        ShowSettings();
    }
}

int CEthernetView::CheckPageData() { return CheckKeyReadable(kLinkModeKey); }

int CEthernetView::LoadSettings()
{
    std::string text;
    m_current.linkMode = ReadHeld(kLinkModeKey, text) ? LinkModeTextToValue(text) : -1;
    if (ModelHas("Support/FW12"))
        m_current.energyEfficient =
            ReadHeld(kEnergyEfficientKey, text) ? pagekit::EnableTextToValue(text) : -1;
    return 1;
}

int CEthernetView::BuildRequest(int kind)
{
    PutPasswordIntoRequest();
    int result = 1;
    auto write = [&](const char* key, const std::string& value) {
        const int r = pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, key, value);
        if (r != pagekit::util::Ok && result == 1) result = r;
    };
    if (m_current.linkMode != -1) write(kLinkModeKey, LinkModeValueToText(m_current.linkMode));
    if (m_current.energyEfficient != -1)
        write(kEnergyEfficientKey, pagekit::EnableValueToText(m_current.energyEfficient));
    return result;
}

void CEthernetView::ShowSettings()
{
    if (!m_hWnd) return;
    const int mode = m_current.linkMode;
    SetChecked(IDC_AUTOMATIC, mode == 0);
    SetChecked(IDC_MANUAL, mode > 0);
    SelectComboItemByData(&m_cmbLinkMode, static_cast<DWORD_PTR>(mode > 0 ? mode : 1));
    if (mode < 0) m_cmbLinkMode.SetCurSel(-1);
    OnClickLinkMode(mode > 0 ? IDC_MANUAL : IDC_AUTOMATIC);
    if (m_current.energyEfficient != -1)
        SelectComboItemByData(&m_cmbEnergyEfficient, static_cast<DWORD_PTR>(m_current.energyEfficient + 1));
}

void CEthernetView::CollectSettings()
{
    if (!m_hWnd) return;
    if (IsChecked(IDC_AUTOMATIC)) {
        m_current.linkMode = 0;
    } else if (IsChecked(IDC_MANUAL)) {
        const int sel = m_cmbLinkMode.GetCurSel();
        m_current.linkMode = static_cast<int>(m_cmbLinkMode.GetItemData(sel < 0 ? 0 : sel));
    }
    if (m_current.energyEfficient != -1 && m_cmbEnergyEfficient.GetCurSel() >= 0)
        m_current.energyEfficient =
            static_cast<int>(m_cmbEnergyEfficient.GetItemData(m_cmbEnergyEfficient.GetCurSel())) - 1;
}

int CEthernetView::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

int CEthernetView::IsModified()
{
    return m_current.linkMode != m_saved.linkMode || m_current.energyEfficient != m_saved.energyEfficient;
}

void CEthernetView::OnClickLinkMode(int id)
{
    EnableItems({IDC_LINK_MODE}, id == IDC_MANUAL && IsChecked(IDC_MANUAL));
}

void CEthernetView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    m_saved = m_current;
    ShowItems({IDC_EEE, IDC_EEE_FRAME}, m_current.energyEfficient != -1);
}
