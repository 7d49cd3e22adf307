// Real-time status of the label printers: an offline printer is reported as offline before any
// label status is asked, and the cartridge checks do not apply.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/parts/CPtrCommonStateRealtime.h"

namespace posprinter {

class CPtrF17LabelStateRealtime : public CPtrCommonStateRealtime {
public:
    using CPtrCommonStateRealtime::CPtrCommonStateRealtime;

    LONG GetRealtimeStatus(LONG* ext) override;
    // The label status (command 100 with 10005, which the label family's builder knows).
    virtual LONG CheckLabelStatus(LONG* ext);
};

}   // namespace posprinter
