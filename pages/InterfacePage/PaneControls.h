// What the panes' templates share: the frame of a pane (a child of the view, in the dialog font,
// the size of the tab's display area) and the control styles of the pages.
#pragma once

#include "pages/common/ControlStyles.h"

#include "platform/ui/Resources.h"

namespace interfacepage {

namespace style = netpages::style;

inline constexpr int kPaneWidth = 280;
inline constexpr int kPaneHeight = 160;

inline plat::ui::DialogTemplate paneTemplate(UINT id)
{
    plat::ui::DialogTemplate t;
    t.id = id;
    t.cx = kPaneWidth;
    t.cy = kPaneHeight;
    t.style = WS_CHILD | DS_CONTROL | DS_SETFONT;
    return t;
}

}   // namespace interfacepage
