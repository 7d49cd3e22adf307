// The view template of the test page plug-ins: a 200 x 100 child with one label naming the page.
#pragma once

#include "platform/ui/Resources.h"

#include <string>

namespace frametest {

inline plat::ui::DialogTemplate testPageTemplate(UINT id, std::u16string label)
{
    plat::ui::DialogTemplate t;
    t.id = id;
    t.cx = 200;
    t.cy = 100;
    t.style = WS_CHILD;
    t.items = {{1001, plat::ui::ControlKind::Static, std::move(label), 4, 4, 100, 10}};
    return t;
}

}   // namespace frametest
