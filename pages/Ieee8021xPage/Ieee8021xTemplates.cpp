#include "pages/Ieee8021xPage/Ieee8021xTemplates.h"

#include "pages/common/NetworkPageView.h"

namespace ieee8021xpage {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

using namespace netpages::style;

DialogTemplate PageTemplate()
{
    DialogTemplate t = netpages::pageTemplate(IDD_IEEE8021X, 262);
    t.cx = 380;
    t.items = {
        DialogItem{IDC_FRAGMENT_PLACE, ControlKind::GroupBox, u"", 4, 2, 372, 90, 0, WS_VISIBLE},
        DialogItem{IDC_WIRED_LABEL, ControlKind::Static, u"_IEEE802.1X (Wired LAN)_", 10, 8, 126, 8},
        DialogItem{IDC_WIRED, ControlKind::ComboBox, u"", 140, 6, 120, 60, kCombo},
        DialogItem{IDC_METHOD_LABEL, ControlKind::Static, u"_Authentication Method_", 10, 24, 126, 8},
        DialogItem{IDC_METHOD, ControlKind::ComboBox, u"", 140, 22, 120, 80, kCombo},
        DialogItem{IDC_CLIENT_GROUP, ControlKind::GroupBox, u"_Client Authentication Settings_", 4, 40, 372,
                   134},
        DialogItem{IDC_USER_ID_LABEL, ControlKind::Static, u"_User ID_", 10, 54, 126, 8},
        DialogItem{IDC_USER_ID, ControlKind::Edit, u"", 140, 52, 180, 12, kEdit},
        DialogItem{IDC_PASSWORD_LABEL, ControlKind::Static, u"_Password_", 10, 70, 126, 8},
        DialogItem{IDC_PASSWORD, ControlKind::Edit, u"", 140, 68, 180, 12, kEdit | ES_PASSWORD},
        DialogItem{IDC_ANONYMOUS_LABEL, ControlKind::Static, u"_Anonymous Name_", 10, 86, 126, 8},
        DialogItem{IDC_ANONYMOUS, ControlKind::Edit, u"", 140, 84, 180, 12, kEdit},
        DialogItem{IDC_CERT_GROUP, ControlKind::GroupBox, u"_Client Certificate_", 8, 102, 364, 68},
        DialogItem{IDC_SERVER_GROUP, ControlKind::GroupBox, u"_Server Authentication Settings_", 4, 178, 372,
                   48},
        DialogItem{IDC_VALIDATION_LABEL, ControlKind::Static, u"_Certificate Validation_", 10, 192, 126, 8},
        DialogItem{IDC_VALIDATION, ControlKind::ComboBox, u"", 140, 190, 120, 60, kCombo},
        DialogItem{IDC_SERVER_ID_LABEL, ControlKind::Static, u"_Server ID_", 10, 208, 126, 8},
        DialogItem{IDC_SERVER_ID, ControlKind::Edit, u"", 140, 206, 180, 12, kEdit},
        DialogItem{IDC_STRENGTH_LABEL, ControlKind::Static, u"_Encryption Strength_", 10, 236, 126, 8},
        DialogItem{IDC_STRENGTH, ControlKind::ComboBox, u"", 140, 234, 120, 60, kCombo},
    };
    return t;
}

}   // namespace ieee8021xpage
