#include "pages/StatusNotifyPage/StatusNotificationView.h"

#include "pagekit/FrameworkUtil.h"

#include <cstdlib>

using namespace statusnotifypage;

namespace statusnotifypage {

plat::ui::DialogTemplate Template()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    using namespace netpages::style;
    plat::ui::DialogTemplate t = netpages::pageTemplate(IDD_STATUS_NOTIFICATION, 291);
    t.cx = 398;
    // The authentication form lies from 59 to 86 units down, between the server and the interval.
    t.items = {
        DialogItem{IDC_FRAME, ControlKind::GroupBox, u"", 4, 12, 390, 150},
        DialogItem{IDC_ENABLE, ControlKind::CheckBox, u"Status Notification", 10, 2, 160, 10, WS_TABSTOP},
        DialogItem{IDC_SERVER_FRAME, ControlKind::GroupBox, u"Server", 12, 20, 374, 36},
        DialogItem{IDC_URL_LABEL, ControlKind::Static, u"URL", 20, 32, 40, 8},
        DialogItem{IDC_URL, ControlKind::Edit, u"", 64, 30, 314, 12, kEdit},
        DialogItem{IDC_URL_HINT, ControlKind::Static, u"", 64, 44, 314, 8},
        DialogItem{IDC_INTERVAL_LABEL, ControlKind::Static, u"Interval", 20, 94, 124, 8},
        DialogItem{IDC_INTERVAL, ControlKind::Edit, u"", 150, 92, 50, 12, kNumber},
        DialogItem{IDC_INTERVAL_SPIN, ControlKind::UpDown, u"", 200, 92, 10, 12, kSpin},
        DialogItem{IDC_INTERVAL_UNIT, ControlKind::Static, u"s", 214, 94, 40, 8},
        DialogItem{IDC_URL_ENCODE_LABEL, ControlKind::Static, u"URL encoding", 20, 110, 124, 8},
        DialogItem{IDC_URL_ENCODE, ControlKind::ComboBox, u"", 150, 108, 80, 60, kCombo},
        DialogItem{IDC_NAME_LABEL, ControlKind::Static, u"Name", 20, 126, 124, 8},
        DialogItem{IDC_NAME, ControlKind::Edit, u"", 150, 124, 130, 12, kEdit},
        DialogItem{IDC_USE_AUTH_LABEL, ControlKind::Static, u"Server authentication", 20, 142, 124, 8},
        DialogItem{IDC_USE_AUTH, ControlKind::ComboBox, u"", 150, 140, 80, 60, kCombo},
    };
    return t;
}

}   // namespace statusnotifypage

CStatusNotificationView::CStatusNotificationView() : CServerServiceView(Template(), kRow) {}

void CStatusNotificationView::InitOwnControls()
{
    m_edtUrl.SubclassDlgItem(IDC_URL, this);
    m_edtUrl.SetLengthLimit(-1, kMaxUrlLength);
    m_edtInterval.SubclassDlgItem(IDC_INTERVAL, this);
    m_edtInterval.SetInputFlags(kExEditDigitsOnly);
    BindUpDown(IDC_INTERVAL_SPIN, m_edtInterval, kMinInterval, kMaxInterval);
    SetUpDownPosition(IDC_INTERVAL_SPIN, kDefaultInterval);
}

void CStatusNotificationView::LoadOwn()
{
    if (!ReadHeld(pagekit::KeyPathStatusNotificationUrl(), m_url)) m_url.clear();
    std::string text;
    if (!ReadHeld(pagekit::KeyPathStatusNotificationInterval(), text))
        text = std::to_string(kDefaultInterval);
    m_interval = std::atoi(text.c_str());
}

int CStatusNotificationView::BuildAfterName(int kind)
{
    const int r = Write(kind, pagekit::KeyPathStatusNotificationUrl(), m_url);
    if (r != 1) return r;
    return Write(kind, pagekit::KeyPathStatusNotificationInterval(), pagekit::IntToDecimalText(m_interval));
}

void CStatusNotificationView::ShowOwn()
{
    m_edtUrl.SetWindowText(pagekit::Utf8ToWide(m_url).c_str());
    SetUpDownPosition(IDC_INTERVAL_SPIN, m_interval);
}

void CStatusNotificationView::CollectOwn()
{
    CString url;
    m_edtUrl.GetWindowText(url);
    m_url = pagekit::WideToUtf8(std::u16string(url));
    m_interval = UpDownPosition(IDC_INTERVAL_SPIN, m_interval);
}

void CStatusNotificationView::CommitOwn()
{
    m_savedUrl = m_url;
    m_savedInterval = m_interval;
}

bool CStatusNotificationView::OwnModified() { return m_url != m_savedUrl || m_interval != m_savedInterval; }

bool CStatusNotificationView::OwnValid() { return m_edtUrl.IsInputValid() != FALSE; }
