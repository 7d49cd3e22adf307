// The interactive check-health dialog the service objects show: a prompt beside [Start] and
// [Close], only its id, caption and prompt differ from service to service.
#pragma once

#include "platform/ui/CommCtrl.h"
#include "platform/ui/Resources.h"

#include <string>
#include <utility>

namespace posshared {

inline plat::ui::DialogTemplate checkHealthDialogTemplate(UINT id, std::u16string caption, std::u16string prompt)
{
    using plat::ui::ControlKind;
    using plat::ui::DialogItem;
    plat::ui::DialogTemplate t;
    t.id = id;
    t.caption = std::move(caption);
    t.fontName = u"MS Sans Serif";
    t.pointSize = 9;
    t.cx = 226;
    t.cy = 51;
    t.items = {
        DialogItem{IDOK, ControlKind::PushButton, u"&Start", 154, 8, 50, 14, BS_DEFPUSHBUTTON},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"&Close", 154, 31, 50, 14},
        DialogItem{IDC_STATIC, ControlKind::Static, std::move(prompt), 19, 11, 121, 24},
    };
    return t;
}

}   // namespace posshared
