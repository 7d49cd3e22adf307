#include "utility/dialogs/DialogResources.h"

#include "platform/ui/Resources.h"

#include <mutex>

namespace utildlg {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using plat::ui::DialogTemplate;

namespace {

// Busy dialogs have no close box: only their job ends them.
constexpr DWORD kBusyStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;

DialogTemplate commState()
{
    DialogTemplate t;
    t.id = IDD_COMM_STATE;
    t.cx = 220;
    t.cy = 70;
    t.style = kBusyStyle;
    t.items = {
        DialogItem{IDC_COMM_ANIMATE, ControlKind::Animation, u"", 10, 6, 200, 30,
                   ACS_CENTER | ACS_TRANSPARENT},
        DialogItem{IDC_COMM_PROGRESS, ControlKind::Progress, u"", 10, 42, 200, 10},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 60, 54, 50, 14, WS_DISABLED, WS_VISIBLE},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 115, 54, 50, 14, WS_DISABLED, WS_VISIBLE},
    };
    return t;
}

DialogTemplate selectLang()
{
    DialogTemplate t;
    t.id = IDD_SELECT_LANG;
    t.caption = u"Select Language";
    t.cx = 186;
    t.cy = 62;
    t.style |= DS_CENTER;
    t.items = {
        DialogItem{IDC_LANG_COMBO, ControlKind::ComboBox, u"", 12, 12, 162, 120,
                   CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 66, 38, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 124, 38, 50, 14, WS_TABSTOP},
    };
    return t;
}

DialogTemplate waite()
{
    DialogTemplate t;
    t.id = IDD_WAITE;
    t.cx = 220;
    t.cy = 50;
    t.style = kBusyStyle | WS_SYSMENU | DS_CENTER;
    t.items = {
        DialogItem{IDC_WAITE_TEXT, ControlKind::Static, u"", 12, 12, 196, 26, SS_CENTER},
    };
    return t;
}

DialogTemplate about()
{
    DialogTemplate t;
    t.id = IDD_ABOUTBOX;
    t.caption = u"Version Information";
    t.cx = 236;
    t.cy = 84;
    t.style |= DS_CENTER;
    t.items = {
        DialogItem{IDC_ABOUT_ICON, ControlKind::Static, u"", 12, 12, 20, 20, SS_ICON},
        DialogItem{IDC_ABOUT_NAME, ControlKind::Static, u"", 44, 10, 180, 8},
        DialogItem{IDC_ABOUT_VERSION, ControlKind::Static, u"", 44, 22, 180, 8},
        DialogItem{IDC_ABOUT_RIGHTS1, ControlKind::Static, u"", 44, 34, 180, 8},
        DialogItem{IDC_ABOUT_RIGHTS2, ControlKind::Static, u"", 44, 46, 180, 8},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 174, 62, 50, 14,
                   BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    };
    return t;
}

}   // namespace

void RegisterDialogResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        HINSTANCE program = plat::ui::programModule();
        for (auto&& t : {commState(), selectLang(), waite(), about()}) plat::ui::registerDialog(program, t);
    });
}

}   // namespace utildlg
