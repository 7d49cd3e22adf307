#include "pages/CertRenewPage/AutoCertUpdateView.h"

#include "pagekit/LangBinding.h"
#include "utility/include/HostMessages.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/include/PageContract.h"
#include "utility/include/SharedAppInfo.h"

using namespace certrenewpage;

namespace certrenewpage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_AUTO_CERT_UPDATE, 150);
    using namespace netpages::style;
    t.items = {
        DialogItem{IDC_AUTO_UPDATE, ControlKind::CheckBox, u"Automatic Update of CA-signed certificates", 12,
                   10, 270, 10, WS_TABSTOP},
        DialogItem{IDC_ABOUT, ControlKind::Static, u"About this function:", 24, 24, 264, 24},
        DialogItem{IDC_TIME_SELECT, ControlKind::CheckBox, u"Update time", 24, 54, 90, 10, WS_TABSTOP},
        DialogItem{IDC_TIME_LABEL, ControlKind::Static, u"hh:mm", 120, 55, 30, 8},
        DialogItem{IDC_HOUR, ControlKind::Edit, u"", 152, 53, 26, 12, kNumber},
        DialogItem{IDC_HOUR_SPIN, ControlKind::UpDown, u"", 178, 53, 10, 12, kSpin},
        DialogItem{IDC_COLON, ControlKind::Static, u":", 192, 55, 6, 8},
        DialogItem{IDC_MINUTE, ControlKind::Edit, u"", 200, 53, 26, 12, kNumber},
        DialogItem{IDC_MINUTE_SPIN, ControlKind::UpDown, u"", 226, 53, 10, 12, kSpin},
        DialogItem{IDC_ABOUT_RELATED, ControlKind::Static, u"About relate function:", 36, 72, 252, 32},
    };
    return t;
}

}   // namespace certrenewpage

CAutoCertUpdateView::CAutoCertUpdateView() : CNetworkPageView(Template(), std::u16string(kPage.section))
{
    onCommand(IDC_AUTO_UPDATE, [this] {
        m_autoTouched = true;
        OnClickAutoUpdate();
    });
    onCommand(IDC_TIME_SELECT, [this] {
        m_timeSelectTouched = true;
        OnClickUpdateTime();
    });
}

void CAutoCertUpdateView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    m_hour.SubclassDlgItem(IDC_HOUR, this);
    m_minute.SubclassDlgItem(IDC_MINUTE, this);
    ApplyCaptions(m_pageTexts, m_hWnd);
    if (RunMode() == runmode::Reserved4) {
        LoadSettings();
        ShowSettings();
    }
    const struct {
        CExEdit& edit;
        int spin, maximum;
    } numbers[] = {{m_hour, IDC_HOUR_SPIN, kMaxHour}, {m_minute, IDC_MINUTE_SPIN, kMaxMinute}};
    for (const auto& n : numbers) {
        n.edit.SetInputFlags(kExEditDigits);
        n.edit.SetLengthLimit(0, 2);
        BindUpDown(n.spin, n.edit, 0, n.maximum);
    }
    EnableTimeControls(false);
    EnableItems({IDC_TIME_SELECT}, false);
    if (RunMode() == runmode::Reserved4) OnClickAutoUpdate();
}

int CAutoCertUpdateView::ReadPrinterSettings()
{
    const int r = CNetworkPageView::ReadPrinterSettings();
    m_printerAutoUpdate = m_current.autoUpdate;
    return r;
}

int CAutoCertUpdateView::LoadSettings()
{
    IDeviceJsonParser* parser = nullptr;
    const bool have =
        m_pDeviceInfo && m_pDeviceInfo->GetJOSNParser(0, &parser) == pagekit::util::Ok && parser;
    const pagekit::JsonParserRef data(parser);
    LoadAutoCertUpdate(have ? &data : nullptr, m_current);
    m_autoTouched = m_timeSelectTouched = false;
    return 1;
}

int CAutoCertUpdateView::BuildRequest(int kind)
{
    PutPasswordIntoRequest();
    return StoreAutoCertUpdate(m_current, m_pDeviceInfo, kind);
}

void CAutoCertUpdateView::ShowSettings()
{
    if (!m_hWnd) return;
    SetChecked(IDC_AUTO_UPDATE, m_current.autoUpdate == 1);
    SetChecked(IDC_TIME_SELECT, m_current.updateTimeSelect == 1);
    int hour = 0, minute = 0;
    SplitTime(m_current.updateTime, hour, minute);
    SetUpDownPosition(IDC_HOUR_SPIN, hour);
    SetUpDownPosition(IDC_MINUTE_SPIN, minute);
    m_shownTime = FormatTime(hour, minute);
    OnClickAutoUpdate();
}

void CAutoCertUpdateView::CollectSettings()
{
    if (!m_hWnd) return;
    if (m_current.autoUpdate != -1 || m_autoTouched)
        m_current.autoUpdate = IsChecked(IDC_AUTO_UPDATE) ? 1 : 0;
    if (m_current.updateTimeSelect != -1 || m_timeSelectTouched)
        m_current.updateTimeSelect = IsChecked(IDC_TIME_SELECT) ? 1 : 0;
    if (IsChecked(IDC_TIME_SELECT)) {
        // The time shown is the printer's until it is changed (a text that was no "hh:mm" is
        // kept, a time it did not report stays unsent), or until the user ticks the box.
        const std::string typed =
            FormatTime(UpDownPosition(IDC_HOUR_SPIN, 0), UpDownPosition(IDC_MINUTE_SPIN, 0));
        if (typed != m_shownTime || (!m_current.timeKnown && m_timeSelectTouched)) {
            m_current.updateTime = m_shownTime = typed;
            m_current.timeKnown = true;
        }
    }
}

int CAutoCertUpdateView::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

int CAutoCertUpdateView::IsModified() { return certrenewpage::IsModified(m_current, m_saved) ? 1 : 0; }

int CAutoCertUpdateView::FinishBatchSave(INT_PTR result)
{
    LoadSettings();
    // What the save wrote is the printer's now.
    if (result == 1) m_printerAutoUpdate = m_current.autoUpdate;
    return 1;
}

void CAutoCertUpdateView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    m_saved = m_current;
    if (HWND host = HostWindow()) ::SendMessageW(host, WM_BATCH_ENABLE, 1, 0);
}

int CAutoCertUpdateView::CheckPageData()
{
    if (RunMode() == runmode::Reserved4) return pageresult::Done;
    std::string text;
    return ReadHeld(kValidityKey, text) ? pageresult::Done : pageresult::NotListed;
}

int CAutoCertUpdateView::GetAutoUpdate() { return SwitchesUpdateOn(m_current, m_printerAutoUpdate); }

void CAutoCertUpdateView::EnableTimeControls(bool enabled)
{
    EnableItems(
        {IDC_HOUR, IDC_HOUR_SPIN, IDC_MINUTE, IDC_MINUTE_SPIN, IDC_TIME_LABEL, IDC_COLON, IDC_ABOUT_RELATED},
        enabled);
}

void CAutoCertUpdateView::OnClickAutoUpdate()
{
    if (!m_hWnd) return;
    if (IsChecked(IDC_AUTO_UPDATE)) {
        EnableItems({IDC_TIME_SELECT}, true);
        OnClickUpdateTime();
    } else {
        EnableItems({IDC_TIME_SELECT}, false);
        EnableTimeControls(false);
    }
}

void CAutoCertUpdateView::OnClickUpdateTime()
{
    if (!m_hWnd) return;
    EnableTimeControls(IsChecked(IDC_TIME_SELECT));
}

int CAutoCertUpdateViewCtrl::CallFunction(int code, INT_PTR data)
{
    CAutoCertUpdateView* v = GetView();
    if (v && code == pagefn::CertRenew) return v->GetAutoUpdate();
    if (v && code == pagefn::BatchRefresh) return v->FinishBatchSave(data);
    return COneViewPageCtrl::CallFunction(code, data);
}
