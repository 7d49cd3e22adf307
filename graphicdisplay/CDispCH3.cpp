#include "graphicdisplay/CDispCH3.h"

#include "graphicdisplay/CSoLCDispGCtl.h"
#include "platform/ui/Resources.h"
#include "posshared/CheckHealthDialog.h"

namespace graphicdisplay {

namespace {

plat::ui::DialogTemplate checkHealthTemplate()
{
    return posshared::checkHealthDialogTemplate(IDD_DISP_CHECKHEALTH, u"LineDisplay CheckHealthInteractive",
                                                u"Please Push the [Start] button to start the CheckHealth method.");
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
