// The property store of a factory-built common control and the operations the control and its
// families read and write it through; both services' common controls derive from it. The part
// factory makes the store in InitClass (CommonPartSteps' rows) and takes it back in ExitClass.
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/CPtrBaseProperty.h"

namespace printerkit {

class CommonCtlStore {
protected:
    // 106 with 10006: the operation is not offered.
    static LONG NotSupported(LONG* ext)
    {
        if (ext) *ext = plat::opos::OPOS_EX_NOT_SUPPORTED;
        return plat::opos::OPOS_E_ILLEGAL;
    }

    // A number of the store for the station (-1: the device's); 0 while there is no store, and
    // a change then goes nowhere.
    LONG Property(LONG id, LONG station = -1) const
    {
        return m_property ? m_property->GetPropertyNumber(id, station, 1) : 0;
    }
    void SetProperty(LONG id, LONG value, LONG station = -1)
    {
        if (m_property) m_property->SetPropertyNumber(id, value, station, 1);
    }

    CPtrBaseProperty* m_property = nullptr;
};

}   // namespace printerkit
