// The interactive check health and the device setup dialog of DirectIO -88127, both modal on the
// caller's thread under the service lock.
#include "linedisplay/CSoDispGCtl.h"
#include "linedisplay/DisplayDialogs.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/Resources.h"

namespace linedisplay {

using namespace plat::opos;

LONG CSoDispGCtl::InteractiveCheckOutput(LONG& ext)
{
    ext = 0;
    if (const LONG gate = PrinterGate(ext); gate != OPOS_SUCCESS) return gate;
    return healthText("Interactive HCheck!!", ext);
}

LONG CSoDispGCtl::interactiveCheck(LONG& ext)
{
    ext = 0;
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDispCH3 dialog(this);
    dialog.DoModal();
    if (m_property)
        m_property->SetString(PIDX_CheckHealthText,
                              dialog.cancelled() ? u"Interactive HCheck: Canceled" : u"Interactive HCheck: Complete");
    ext = dialog.extended();
    return dialog.result();
}

LONG CSoDispGCtl::setupDialog(LONG* data, LONG& ext)
{
    ext = 0;
    if (!data || *data == 0) {
        if (data) *data = 1;
        return OPOS_SUCCESS;
    }
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CCharMode dialog(plat::toUtf8(m_deviceKey));
    dialog.DoModal();
    return OPOS_SUCCESS;
}

}   // namespace linedisplay
