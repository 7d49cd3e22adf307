// A control object for a drawer service object that only has to be there: it takes the status
// updates and keeps nothing.
#pragma once

#include "platform/com/Automation.h"

#include <span>

namespace drawertest {

class StatusSink : public plat::com::DispatchObject {
public:
    StatusSink() : DispatchObject(dispatchMap(), this) {}
    void SOStatusUpdate(LONG) {}
    static std::span<const plat::com::DispatchEntry> dispatchMap()
    {
        static const plat::com::DispatchEntry table[] = {POS_DISP_FUNCTION(StatusSink, SOStatusUpdate, 5)};
        return table;
    }
};

}   // namespace drawertest
