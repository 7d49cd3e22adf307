#include "pages/TimeoutPage/TimeoutView.h"

#include "pagekit/FrameworkUtil.h"
#include "pagekit/LangBinding.h"
#include "utility/include/SharedAppInfo.h"

#include <string>

using namespace timeoutpage;

namespace timeoutpage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_TIMEOUT, 170);
    using namespace netpages::style;
    t.items = {
        DialogItem{IDC_LPR, ControlKind::CheckBox, u"LPR", 16, 12, 200, 10, WS_TABSTOP},
        DialogItem{IDC_LPR_LABEL, ControlKind::Static, u"Timeout", 28, 30, 60, 8},
        DialogItem{IDC_LPR_EDIT, ControlKind::Edit, u"", 92, 28, 50, 12, kNumber},
        DialogItem{IDC_LPR_SPIN, ControlKind::UpDown, u"", 142, 28, 10, 12, kSpin},
        DialogItem{IDC_LPR_UNIT, ControlKind::Static, u"second", 158, 30, 60, 8},
        DialogItem{IDC_RAW, ControlKind::CheckBox, u"RAW (Port9100)", 16, 52, 200, 10, WS_TABSTOP},
        DialogItem{IDC_RAW_LABEL, ControlKind::Static, u"Timeout", 28, 70, 60, 8},
        DialogItem{IDC_RAW_EDIT, ControlKind::Edit, u"", 92, 68, 50, 12, kNumber},
        DialogItem{IDC_RAW_SPIN, ControlKind::UpDown, u"", 142, 68, 10, 12, kSpin},
        DialogItem{IDC_RAW_UNIT, ControlKind::Static, u"second", 158, 70, 60, 8},
        DialogItem{IDC_CUSTOM_FRAME, ControlKind::GroupBox, u"", 7, 88, 286, 46},
        DialogItem{IDC_CUSTOM, ControlKind::CheckBox, u"RAW (Custom Port 19100)", 16, 98, 200, 10,
                   WS_TABSTOP},
        DialogItem{IDC_CUSTOM_LABEL, ControlKind::Static, u"Timeout", 28, 116, 60, 8},
        DialogItem{IDC_CUSTOM_EDIT, ControlKind::Edit, u"", 92, 114, 50, 12, kNumber},
        DialogItem{IDC_CUSTOM_SPIN, ControlKind::UpDown, u"", 142, 114, 10, 12, kSpin},
        DialogItem{IDC_CUSTOM_UNIT, ControlKind::Static, u"seconds", 158, 116, 60, 8},
    };
    return t;
}

}   // namespace timeoutpage

const CTimeoutView::Row CTimeoutView::kRows[3] = {
    {IDC_LPR, IDC_LPR_LABEL, IDC_LPR_EDIT, IDC_LPR_SPIN, IDC_LPR_UNIT, kLprKey},
    {IDC_RAW, IDC_RAW_LABEL, IDC_RAW_EDIT, IDC_RAW_SPIN, IDC_RAW_UNIT, kPort9100Key},
    {IDC_CUSTOM, IDC_CUSTOM_LABEL, IDC_CUSTOM_EDIT, IDC_CUSTOM_SPIN, IDC_CUSTOM_UNIT, kCustomRawKey},
};

namespace {

// A timeout as the printer writes it: a decimal number of seconds, nothing else.
bool parseSeconds(const std::string& text, int& out)
{
    if (text.empty() || text.size() > 9) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}   // namespace

CTimeoutView::CTimeoutView() : CNetworkPageView(Template(), u"QVN_TIMEOUT_DLL")
{
    onCommand(IDC_LPR, [this] {
        m_touched[Lpr] = true;
        OnClickLpr();
    });
    onCommand(IDC_RAW, [this] {
        m_touched[Port9100] = true;
        OnClickPort9100();
    });
    onCommand(IDC_CUSTOM, [this] {
        m_touched[CustomRaw] = true;
        OnClickCustomRaw();
    });
    for (int p : {Lpr, Port9100, CustomRaw})
        onCommand(static_cast<UINT>(kRows[p].edit), EN_CHANGE, [this, p] {
            if (!m_bShowing) m_touched[static_cast<size_t>(p)] = true;
        });
}

int& CTimeoutView::ValueOf(TimeoutSettings& s, int protocol) const
{
    return protocol == Lpr ? s.lpr : protocol == Port9100 ? s.port9100 : s.customRaw;
}

void CTimeoutView::OnInitialUpdate()
{
    if (m_bReady) return;
    m_bReady = true;
    CNetworkPageView::OnInitialUpdate();
    for (int p : {Lpr, Port9100, CustomRaw}) {
        m_edits[p].SubclassDlgItem(kRows[p].edit, this);
        m_edits[p].SetInputFlags(kExEditDigitsOnly);
    }
    ApplyCaptions(m_pageTexts, m_hWnd);
    m_bCustomPort = ModelHas("Support/FW12");
    if (RunMode() == runmode::Reserved4) {
        LoadSettings();
        ShowSettings();
    }
    for (int p : {Lpr, Port9100, CustomRaw}) {
        std::string range;
        if (!ReadHeld(std::string(kRows[p].key) + "_IntSpec", range)) range = kDefaultRange;
        int minimum = 0, maximum = 0;
        pagekit::ParseRangeText(range, &minimum, &maximum);
        BindUpDown(kRows[p].spin, m_edits[p], minimum + 1, maximum);
    }
}

int CTimeoutView::CheckPageData() { return CheckKeyReadable(kLprKey); }

int CTimeoutView::LoadSettings()
{
    for (int p : {Lpr, Port9100, CustomRaw}) {
        if (p == CustomRaw && !m_bCustomPort) continue;
        std::string text;
        int value = -1;
        if (!ReadHeld(kRows[p].key, text) || !parseSeconds(text, value)) value = -1;
        ValueOf(m_current, p) = value;
    }
    return 1;
}

int CTimeoutView::BuildRequest(int kind)
{
    PutPasswordIntoRequest();
    // The first write that fails decides the result; the others are still made.
    int result = 1;
    for (int p : {Lpr, Port9100, CustomRaw}) {
        if (p == CustomRaw && !m_bCustomPort) continue;
        const int value = ValueOf(m_current, p);
        if (value < 0) continue;
        const int r =
            pagekit::SetDeviceJsonText(m_pDeviceInfo, kind, kRows[p].key, pagekit::IntToDecimalText(value));
        if (r != pagekit::util::Ok && result == 1) result = r;
    }
    return result;
}

void CTimeoutView::ShowRow(int protocol)
{
    const Row& row = kRows[protocol];
    const int value = ValueOf(m_current, protocol);
    SetChecked(row.box, value > 0);
    if (value > 0) {
        SetUpDownPosition(row.spin, value);
    } else if (value < 0) {
        m_edits[protocol].SetWindowText(u"");
    }
    m_touched[static_cast<size_t>(protocol)] = false;
}

void CTimeoutView::ShowSettings()
{
    if (!m_hWnd) return;
    m_bShowing = true;
    ShowRow(Lpr);
    ShowRow(Port9100);
    if (m_bCustomPort) {
        ShowRow(CustomRaw);
        OnClickCustomRaw();
    }
    OnClickLpr();
    OnClickPort9100();
    m_bShowing = false;
}

void CTimeoutView::CollectRow(int protocol)
{
    const Row& row = kRows[protocol];
    int& value = ValueOf(m_current, protocol);
    // A timeout not known stays unknown until the user sets it.
    if (value < 0 && !m_touched[static_cast<size_t>(protocol)]) return;
    if (!IsChecked(row.box)) {
        value = 0;
        return;
    }
    value = UpDownPosition(row.spin, value);
}

void CTimeoutView::CollectSettings()
{
    if (!m_hWnd) return;
    CollectRow(Lpr);
    CollectRow(Port9100);
    if (m_bCustomPort) CollectRow(CustomRaw);
}

int CTimeoutView::CommitSettings()
{
    m_saved = m_current;
    return 1;
}

int CTimeoutView::IsModified()
{
    return m_current.lpr != m_saved.lpr || m_current.port9100 != m_saved.port9100 ||
        m_current.customRaw != m_saved.customRaw;
}

void CTimeoutView::ApplyRow(int protocol)
{
    const Row& row = kRows[protocol];
    EnableItems({row.label, row.edit, row.unit}, IsChecked(row.box));
}

void CTimeoutView::OnClickLpr() { ApplyRow(Lpr); }
void CTimeoutView::OnClickPort9100() { ApplyRow(Port9100); }
void CTimeoutView::OnClickCustomRaw() { ApplyRow(CustomRaw); }

void CTimeoutView::OnActivatePage()
{
    CNetworkPageView::OnActivatePage();
    m_saved = m_current;
    if (!m_bCustomPort)
        ShowItems({IDC_CUSTOM_FRAME, IDC_CUSTOM, IDC_CUSTOM_LABEL, IDC_CUSTOM_EDIT, IDC_CUSTOM_SPIN,
                   IDC_CUSTOM_UNIT},
                  false);
}
