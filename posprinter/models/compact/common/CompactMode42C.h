// The 42-column control base of a compact family: the family's claim-time initialisation, then the
// printer's motion units (GS P 203 203) when it succeeded.
#pragma once

#include "posprinter/KitNames.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CPtrCompactCtl.h"
#include "printerkit/compact/CompactCommands.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace posprinter {

// The output record of the motion-unit command; no reply is awaited.
inline constexpr PTR_DATA_INFO kCompactMotionUnitsRecord{0, -2, 1, 0x208, -1, 0, 0x321, 0};

template <class Family> class CompactMode42C : public Family {
public:
    using Family::Family;

    LONG InitializeDevice(LONG* ext) override
    {
        const LONG r = Family::InitializeDevice(ext);
        if (r != plat::opos::OPOS_SUCCESS) return r;
        return SetMotionUnits(ext);
    }

    // GS P 203 203: motion units of 1/203 inch both ways.
    virtual LONG SetMotionUnits(LONG* ext)
    {
        *ext = 0;
        DeviceSetup setup = this->Setup();
        CStringEx b = setup.Command(cmd::SelectPrinter);
        printerkit::compact::AppendMotionUnits(b, 203);
        return setup.Send(b, kCompactMotionUnitsRecord, ext);
    }
};

}   // namespace posprinter
