/*
 * Each function here builds one dialog layout as a plain value and keeps no state, so a caller
 * gets a fresh copy it may alter. Two shared helpers set the font and size, one for dialogs that
 * stand alone and one for children that sit inside another dialog; the page starts from the
 * template shared by the network pages. Untitled group boxes mark the places for children, and
 * each child is sized to fit its box. Positions are in dialog units, so they scale with the font.
 * Item order matters too, since Windows takes the tab order from it.
 */
#include "pages/IpsecPage/IpsecTemplates.h"

#include "pages/common/NetworkPageView.h"

namespace ipsecpage {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

namespace {

using namespace netpages::style;
// LVS_SHOWSELALWAYS keeps the chosen row marked after the focus moves to the Edit button, and
// LVS_SINGLESEL gives an edit one row as its target.
constexpr DWORD kList = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP;

// The style stays at the DialogTemplate default, and the caption and items are left to the caller.
// Dialog units derive from the font, so another face or point size rescales every dialog and child
// built through here.
DialogTemplate modal(UINT id, int cx, int cy)
{
    DialogTemplate t;
    t.id = id;
    t.fontName = u"MS Shell Dlg";
    t.pointSize = 8;
    t.cx = cx;
    t.cy = cy;
    return t;
}

// The style is assigned, not added to, so nothing of the default style remains. DS_CONTROL lets
// Tab move between the child's controls and those of its host, and DS_SETFONT makes Windows use
// the font fields. WS_VISIBLE is not among the flags.
DialogTemplate child(UINT id, int cx, int cy)
{
    DialogTemplate t = modal(id, cx, cy);
    t.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
    return t;
}

// Places both buttons from the bottom right corner, so cx and cy must be final before the call.
// Call it after items is assigned, because that assignment would discard the buttons. In a dialog
// of 224 by 82, OK lands at 102, 60 and Cancel at 162, 60, which leaves 7 units to the right and
// below. Other content has to end above cy - 22.
void addOkCancel(DialogTemplate& t)
{
    t.items.push_back(DialogItem{IDOK, ControlKind::PushButton, u"OK", t.cx - 122, t.cy - 22, 55, 15,
                                 BS_DEFPUSHBUTTON | WS_TABSTOP});
    t.items.push_back(
        DialogItem{IDCANCEL, ControlKind::PushButton, u"_Cancel_", t.cx - 62, t.cy - 22, 55, 15, WS_TABSTOP});
}

}   // namespace

DialogTemplate PageTemplate()
{
    DialogTemplate t = netpages::pageTemplate(IDD_IPSEC, 276);
    // The outer frames start at 4 and are 384 wide, so this width leaves 4 units on either side;
    // likewise the last frame ends at 272 of the height 276.
    t.cx = 392;
    // This replaces the whole item list, whatever the shared page template put there. The default
    // policy's Edit button is owner-drawn, so the page has to paint it on WM_DRAWITEM, while the
    // group policy's is an ordinary button.
    t.items = {
        DialogItem{IDC_IPSEC_FRAME, ControlKind::GroupBox, u"_IPsec/IP Filter_", 4, 2, 384, 176},
        DialogItem{IDC_ENABLE, ControlKind::CheckBox, u"_Enable_", 10, 14, 200, 10, WS_TABSTOP},
        DialogItem{IDC_DEFAULT_GROUP, ControlKind::GroupBox, u"_Default Policy_", 10, 28, 372, 46},
        DialogItem{IDC_DEFAULT_LIST, ControlKind::ListView, u"", 16, 40, 300, 28, kList},
        DialogItem{IDC_DEFAULT_EDIT, ControlKind::PushButton, u"_Edit_", 322, 40, 54, 14,
                   BS_OWNERDRAW | WS_TABSTOP},
        DialogItem{IDC_GROUP_GROUP, ControlKind::GroupBox, u"_Group Policy_", 10, 78, 372, 94},
        DialogItem{IDC_GROUP_LIST, ControlKind::ListView, u"", 16, 90, 300, 76, kList},
        DialogItem{IDC_GROUP_EDIT, ControlKind::PushButton, u"_Edit_", 322, 90, 54, 14, WS_TABSTOP},
        DialogItem{IDC_CERT_GROUP, ControlKind::GroupBox, u"_Client Certificate_", 4, 182, 384, 90},
    };
    return t;
}

DialogTemplate AccessControlTemplate()
{
    // At 206 by 40 this fits the placeholders of both policy dialogs, 210 by 46 and 226 by 46;
    // check both before enlarging it. The combo's height of 60 exceeds the child's because a
    // drop-down combo counts its opened list.
    DialogTemplate t = child(IDD_ACCESS_CONTROL, 206, 40);
    t.items = {
        DialogItem{IDC_AC_LABEL, ControlKind::Static, u"_Access Control_", 7, 8, 70, 8},
        DialogItem{IDC_AC_COMBO, ControlKind::ComboBox, u"", 80, 6, 116, 60, kCombo},
        DialogItem{IDC_AC_SETTINGS, ControlKind::PushButton, u"_IPSec Settings_", 80, 22, 116, 14,
                   BS_OWNERDRAW | WS_TABSTOP},
    };
    return t;
}

DialogTemplate DefaultPolicyTemplate()
{
    DialogTemplate t = modal(IDD_DEFAULT_POLICY, 224, 82);
    t.caption = u"_Default Policy_";
    // The placeholder ends at 53, which leaves 7 units above the buttons at 60.
    t.items = {DialogItem{IDC_DP_PLACE, ControlKind::GroupBox, u"", 7, 7, 210, 46}};
    addOkCancel(t);
    return t;
}

DialogTemplate ServiceNameTemplate()
{
    DialogTemplate t = child(IDD_SERVICE_NAME, 220, 110);
    // Unlike kList, this list leaves out LVS_SINGLESEL, so several services can be selected at
    // once. The counter text is only the starting value.
    t.items = {
        DialogItem{IDC_SN_LABEL, ControlKind::Static, u"_Service Name_", 4, 2, 100, 8},
        DialogItem{IDC_SN_LIST, ControlKind::ListView, u"", 4, 12, 212, 76,
                   LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP},
        DialogItem{IDC_SN_COUNTER, ControlKind::Static, u"0/10", 4, 94, 40, 8},
        DialogItem{IDC_SN_ALL, ControlKind::CheckBox, u"_All Service_", 60, 92, 150, 10, WS_TABSTOP},
    };
    return t;
}

DialogTemplate PortNumberTemplate()
{
    DialogTemplate t = child(IDD_PORT_NUMBER, 220, 60);
    t.items = {
        DialogItem{IDC_PN_TRANSPORT_LABEL, ControlKind::Static, u"_Transport Protocol_", 4, 4, 84, 8},
        DialogItem{IDC_PN_TRANSPORT, ControlKind::ComboBox, u"", 92, 2, 120, 60, kCombo},
        DialogItem{IDC_PN_LOCAL_LABEL, ControlKind::Static, u"_Local Port_", 4, 22, 84, 8},
        DialogItem{IDC_PN_LOCAL, ControlKind::Edit, u"", 92, 20, 120, 12, kEdit},
        DialogItem{IDC_PN_REMOTE_LABEL, ControlKind::Static, u"_Remote Port_", 4, 38, 84, 8},
        DialogItem{IDC_PN_REMOTE, ControlKind::Edit, u"", 92, 36, 120, 12, kEdit},
    };
    return t;
}

DialogTemplate GroupPolicyTemplate()
{
    DialogTemplate t = modal(IDD_GROUP_POLICY, 240, 316);
    t.caption = u"_Group Policy_";
    // The ports placeholder, 226 by 118, has room for the taller of the two port children, 220 by
    // 110. It ends at 288, just above the buttons at 294, so a taller child means moving cy as
    // well.
    t.items = {
        DialogItem{IDC_GP_ENABLE, ControlKind::CheckBox, u"_Enable_", 7, 7, 226, 10, WS_TABSTOP},
        DialogItem{IDC_GP_PLACE_ACCESS, ControlKind::GroupBox, u"", 7, 20, 226, 46},
        DialogItem{IDC_GP_LOCAL_LABEL, ControlKind::Static, u"_Local Address(Printer)_", 7, 72, 100, 8},
        DialogItem{IDC_GP_LOCAL, ControlKind::ComboBox, u"", 110, 70, 123, 80, kCombo},
        DialogItem{IDC_GP_REMOTE_GROUP, ControlKind::GroupBox, u"_Remote Address(Host)_", 7, 86, 226, 62},
        DialogItem{IDC_GP_REMOTE_TYPE, ControlKind::ComboBox, u"", 14, 98, 120, 40, kCombo},
        DialogItem{IDC_GP_REMOTE_IP_LABEL, ControlKind::Static, u"_IP Address_", 14, 116, 90, 8},
        DialogItem{IDC_GP_REMOTE_IP, ControlKind::IpAddress, u"", 110, 114, 110, 12, WS_TABSTOP},
        DialogItem{IDC_GP_PREFIX_LABEL, ControlKind::Static, u"_Subnet Mask_", 14, 132, 90, 8},
        DialogItem{IDC_GP_PREFIX, ControlKind::ComboBox, u"", 110, 130, 110, 120, kCombo},
        DialogItem{IDC_GP_METHOD_LABEL, ControlKind::Static, u"_Method of Choosing Port_", 7, 156, 100, 8},
        DialogItem{IDC_GP_METHOD, ControlKind::ComboBox, u"", 110, 154, 123, 40, kCombo},
        DialogItem{IDC_GP_PLACE_PORTS, ControlKind::GroupBox, u"", 7, 170, 226, 118},
    };
    addOkCancel(t);
    return t;
}

DialogTemplate IpsecSettingsTemplate()
{
    DialogTemplate t = modal(IDD_IPSEC_SETTINGS, 240, 182);
    t.caption = u"_IPSec Settings_";
    // One encryption and one authentication combo serve both security protocols, although
    // IpsecRuleSettings keeps the ESP and AH algorithms apart.
    t.items = {
        DialogItem{IDC_IS_IKE_GROUP, ControlKind::GroupBox, u"_IKE Version_", 7, 7, 226, 30},
        DialogItem{IDC_IS_IKE_VERSION, ControlKind::ComboBox, u"", 14, 18, 100, 40, kCombo},
        DialogItem{IDC_IS_DETAILS, ControlKind::PushButton, u"_Detailed Settings_", 124, 17, 102, 14,
                   BS_OWNERDRAW | WS_TABSTOP},
        DialogItem{IDC_IS_ENCAP_GROUP, ControlKind::GroupBox, u"_Encapsulation_", 7, 42, 226, 46},
        DialogItem{IDC_IS_ENCAPSULATION, ControlKind::ComboBox, u"", 14, 54, 120, 40, kCombo},
        DialogItem{IDC_IS_GATEWAY_LABEL, ControlKind::Static, u"_Remote Gateway_", 14, 72, 90, 8},
        DialogItem{IDC_IS_GATEWAY, ControlKind::IpAddress, u"", 110, 70, 110, 12, WS_TABSTOP},
        DialogItem{IDC_IS_PROTOCOL_GROUP, ControlKind::GroupBox, u"_Security Protocol_", 7, 94, 226, 62},
        DialogItem{IDC_IS_PROTOCOL, ControlKind::ComboBox, u"", 14, 106, 120, 40, kCombo},
        DialogItem{IDC_IS_ENCRYPTION_LABEL, ControlKind::Static, u"_Encryption_", 14, 124, 90, 8},
        DialogItem{IDC_IS_ENCRYPTION, ControlKind::ComboBox, u"", 110, 122, 116, 80, kCombo},
        DialogItem{IDC_IS_AUTH_LABEL, ControlKind::Static, u"_Authentication_", 14, 140, 90, 8},
        DialogItem{IDC_IS_AUTH, ControlKind::ComboBox, u"", 110, 138, 116, 80, kCombo},
    };
    addOkCancel(t);
    return t;
}

DialogTemplate PreSharedKeyTemplate()
{
    DialogTemplate t = child(IDD_PRESHARED_KEY, 196, 56);
    // The ID edit field and the IP address field share one rectangle at 68, 38, so only one of
    // them may be visible at a time. Only the key is masked by ES_PASSWORD; the ID is shown as
    // typed.
    t.items = {
        DialogItem{IDC_PSK_LABEL, ControlKind::Static, u"_Pre-Shared Key_", 0, 4, 66, 8},
        DialogItem{IDC_PSK, ControlKind::Edit, u"", 68, 2, 126, 12, kEdit | ES_PASSWORD},
        DialogItem{IDC_PSK_IDTYPE_LABEL, ControlKind::Static, u"_ID Type_", 0, 22, 66, 8},
        DialogItem{IDC_PSK_IDTYPE, ControlKind::ComboBox, u"", 68, 20, 126, 80, kCombo},
        DialogItem{IDC_PSK_ID_LABEL, ControlKind::Static, u"ID", 0, 40, 66, 8},
        DialogItem{IDC_PSK_ID, ControlKind::Edit, u"", 68, 38, 126, 12, kEdit},
        DialogItem{IDC_PSK_ID_IP, ControlKind::IpAddress, u"", 68, 38, 126, 12, WS_TABSTOP},
    };
    return t;
}

DialogTemplate AuthMethodTemplate()
{
    DialogTemplate t = child(IDD_AUTH_METHOD, 206, 92);
    // The inner placeholder of 198 by 58 takes the pre-shared key child of 196 by 56, so children
    // nest two deep inside the IKE dialog.
    t.items = {
        DialogItem{IDC_AM_GROUP, ControlKind::GroupBox, u"_Authentication Method_", 0, 0, 206, 92},
        DialogItem{IDC_AM_METHOD, ControlKind::ComboBox, u"", 5, 12, 120, 40, kCombo},
        DialogItem{IDC_AM_PLACE, ControlKind::GroupBox, u"", 5, 30, 198, 58},
    };
    return t;
}

DialogTemplate IkeTemplate()
{
    // No caption is set here, unlike in the other three modal templates.
    DialogTemplate t = modal(IDD_IKE, 448, 196);
    // The remote half repeats the local one 220 units to the right: 7 becomes 227 and 11 becomes
    // 231. Each placeholder is 206 by 94, enough for an authentication method child of 206 by 92.
    t.items = {
        DialogItem{IDC_IKE_LOCAL_GROUP, ControlKind::GroupBox, u"_Local_", 7, 7, 214, 108},
        DialogItem{IDC_IKE_PLACE_LOCAL, ControlKind::GroupBox, u"", 11, 17, 206, 94},
        DialogItem{IDC_IKE_REMOTE_GROUP, ControlKind::GroupBox, u"_Remote_", 227, 7, 214, 108},
        DialogItem{IDC_IKE_PLACE_REMOTE, ControlKind::GroupBox, u"", 231, 17, 206, 94},
        DialogItem{IDC_IKE_ENCRYPTION_LABEL, ControlKind::Static, u"_Encryption_", 7, 124, 90, 8},
        DialogItem{IDC_IKE_ENCRYPTION, ControlKind::ComboBox, u"", 100, 122, 140, 80, kCombo},
        DialogItem{IDC_IKE_AUTH_LABEL, ControlKind::Static, u"_Authentication_", 7, 140, 90, 8},
        DialogItem{IDC_IKE_AUTH, ControlKind::ComboBox, u"", 100, 138, 140, 80, kCombo},
        DialogItem{IDC_IKE_KEYX_LABEL, ControlKind::Static, u"_Key Exchange_", 7, 156, 90, 8},
        DialogItem{IDC_IKE_KEYX, ControlKind::ComboBox, u"", 100, 154, 140, 80, kCombo},
    };
    addOkCancel(t);
    return t;
}

}   // namespace ipsecpage
