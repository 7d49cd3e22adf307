/*
 * Builds the setting and check-health dialogs in code as lists of controls. Both start from the
 * same frame, which sets caption, font, size and window style, and then add their items. The
 * setting dialog takes the service variant because two of its check boxes have variant-dependent
 * numbers.
 */
#include "micr/dialogs/DialogTemplates.h"

#include "platform/ui/CommCtrl.h"

#include <string>
#include <utility>

namespace micr {

using plat::ui::ControlKind;
using plat::ui::DialogItem;

namespace {

plat::ui::DialogTemplate frame(UINT id, std::u16string caption, int cx, int cy)
{
    plat::ui::DialogTemplate t;
    t.id = id;
    t.caption = std::move(caption);
    t.fontName = u"Arial";
    t.pointSize = 8;
    t.cx = cx;
    t.cy = cy;
    // In Windows templates DS_SETFONT is what makes the font name and point size count.
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    return t;
}

}   // namespace

// The dialog code looks the box up by this same function, so template and lookup cannot drift
// apart.
int removalBoxId(MicrVariant variant) { return variant == MicrVariant::ServiceA ? 1046 : 2046; }
int parityBoxId(MicrVariant variant) { return variant == MicrVariant::ServiceA ? 1047 : 2047; }

plat::ui::DialogTemplate settingDialogTemplate(MicrVariant variant)
{
    plat::ui::DialogTemplate t = frame(IDD_MICR_DSS, u"Device Specific Setting", 275, 153);
    // Positions and sizes are in dialog units. The error group ends at 5 + 66 = 71, above the font
    // group at 73, which ends at 102, above the validation group at 105. WS_GROUP starts a new
    // group at the first radio button of each pair and at OK, which keeps the error choice and the
    // font choice independent. The parity box stands late in the list but is placed at 59, just
    // under the removal box at 49.
    t.items = {
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"Error handling options during Check insertion.", 4, 5, 267, 66},
        DialogItem{IDC_RADIO_ERREVENT17, ControlKind::RadioButton,
                   u"Issue an Error Event for every error occurrence during Check insertion.\n"
                   u"(applicable for UPOS 1.7 and subsequent releases)",
                   9, 20, 257, 15, WS_GROUP | BS_MULTILINE},
        DialogItem{IDC_RADIO_ERREVENT15, ControlKind::RadioButton,
                   u"Issue an Error Event for specified error occurrence during Check insertion.", 9, 40, 257, 8,
                   BS_MULTILINE},
        DialogItem{removalBoxId(variant), ControlKind::CheckBox, u"Automatic check removal on read error.", 22, 49,
                   200, 9},
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"Check Font", 4, 73, 266, 29},
        DialogItem{IDC_RADIO_E13B, ControlKind::RadioButton, u"E-13B", 72, 85, 35, 11, WS_GROUP},
        DialogItem{IDC_RADIO_CMC7, ControlKind::RadioButton, u"CMC7", 169, 85, 35, 11},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 80, 135, 50, 14, WS_GROUP | BS_DEFPUSHBUTTON},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 150, 135, 50, 14},
        DialogItem{parityBoxId(variant), ControlKind::CheckBox, u"Fire ErrorEvent on check digit parity error.", 22,
                   59, 200, 9},
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"Check Validation Device", 5, 105, 265, 25},
        DialogItem{IDC_CHECK_VALIDATION, ControlKind::CheckBox, u"Does the Device have the Validation Function?", 21,
                   116, 230, 10},
    };
    return t;
}

plat::ui::DialogTemplate checkHealthDialogTemplate()
{
    plat::ui::DialogTemplate t = frame(IDD_MICR_CH3, u"MICR CheckHealth Interactive", 203, 55);
    // The raw-data box is read-only and scrolls sideways, so a line wider than its 193 units can
    // still be seen. Its right edge, 5 + 193 = 198, lines up with that of the buttons, 148 + 50.
    t.items = {
        DialogItem{IDC_BUTTON_READ, ControlKind::PushButton, u"&Read", 148, 3, 50, 14},
        DialogItem{IDC_EDIT_RAWDATA, ControlKind::Edit, u"", 5, 37, 193, 12, ES_READONLY | ES_AUTOHSCROLL},
        DialogItem{IDC_BUTTON_CLOSE, ControlKind::PushButton, u"&Close", 148, 19, 50, 14},
        DialogItem{IDC_STATIC, ControlKind::Static, u"Please insert a check.", 6, 7, 84, 9},
        DialogItem{IDC_STATIC, ControlKind::Static, u"RawData", 6, 26, 32, 8},
    };
    return t;
}

}   // namespace micr
