/*
 * Builds the page's dialog in code as a list of items. The order of the list, not the position on
 * screen, decides groups and tab order: the APIPA box sits at y 34, between the radio buttons at
 * 20 and 52, but is listed after both, because its WS_GROUP would otherwise split the pair.
 */
#include "pages/IpAddressPage/IpAddressTemplate.h"

namespace ipaddrpage {

plat::ui::DialogTemplate ipAddressTemplate()
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = IDD_IP_ADDRESS;
    // Dialog units, not pixels: the frame starts at 7 and is 286 wide, which leaves 7 of the 300
    // on the right.
    t.cx = 300;
    t.cy = 170;
    t.style = WS_CHILD | DS_SETFONT;
    // The two radio buttons form one group; the check boxes start the next.
    t.items = {
        DialogItem{IDC_FRAME, ControlKind::GroupBox, u"IP Address", 7, 7, 286, 140},
        DialogItem{IDC_AUTOMATIC, ControlKind::RadioButton, u"Automatic", 16, 20, 120, 10,
                   WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_MANUAL, ControlKind::RadioButton, u"Manual", 16, 52, 120, 10},
        DialogItem{IDC_APIPA, ControlKind::CheckBox, u"Set using Automatic Private IP Addressing (APIPA)", 28,
                   34, 258, 10, WS_GROUP | WS_TABSTOP},
        DialogItem{IDC_ADDRESS_LABEL, ControlKind::Static, u"IP Address", 28, 69, 80, 8},
        DialogItem{IDC_ADDRESS, ControlKind::IpAddress, u"", 112, 67, 100, 12, WS_TABSTOP},
        DialogItem{IDC_MASK_LABEL, ControlKind::Static, u"Subnet Mask", 28, 87, 80, 8},
        DialogItem{IDC_MASK, ControlKind::IpAddress, u"", 112, 85, 100, 12, WS_TABSTOP},
        DialogItem{IDC_GATEWAY_LABEL, ControlKind::Static, u"Default Gateway", 28, 105, 80, 8},
        DialogItem{IDC_GATEWAY, ControlKind::IpAddress, u"", 112, 103, 100, 12, WS_TABSTOP},
        DialogItem{IDC_PRINT, ControlKind::CheckBox, u"Print IP Address", 16, 126, 200, 10, WS_TABSTOP},
    };
    return t;
}

}   // namespace ipaddrpage
