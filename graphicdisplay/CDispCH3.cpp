#include "graphicdisplay/CDispCH3.h"

#include "graphicdisplay/CSoLCDispGCtl.h"
#include "platform/ui/Resources.h"

namespace graphicdisplay {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

plat::ui::DialogTemplate checkHealthTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_DISP_CHECKHEALTH;
    t.caption = u"LineDisplay CheckHealthInteractive";
    t.fontName = u"MS Sans Serif";
    t.pointSize = 9;
    t.cx = 226;
    t.cy = 51;
    t.items = {
        DialogItem{IDOK, ControlKind::PushButton, u"&Start", 154, 8, 50, 14, BS_DEFPUSHBUTTON},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"&Close", 154, 31, 50, 14},
        DialogItem{IDC_STATIC, ControlKind::Static,
                   u"Please Push the [Start] button to start the CheckHealth method.", 19, 11, 121, 24},
    };
    return t;
}

const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {checkHealthTemplate()});

}   // namespace

CDispCH3::CDispCH3(CSoLCDispGCtl* owner) : CDialog(IDD_DISP_CHECKHEALTH), m_owner(owner) {}

BOOL CDispCH3::Create(CWnd* parent) { return CDialog::Create(IDD_DISP_CHECKHEALTH, parent); }

void CDispCH3::OnOK() { OnStart(); }

void CDispCH3::OnStart()
{
    m_cancelled = false;
    m_extended = 0;
    m_result = m_owner->InteractiveHealthCheck(m_extended);
}

}   // namespace graphicdisplay
