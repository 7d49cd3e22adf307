// A rotated-print part bound to the slip side its rotation started on (the inkjet slip families,
// whose printers turn the form themselves): the first data after SetRotation records the slip's
// SlpPrintSide (0 read as 1); data added for another side, or a flush of the slip on another side,
// is refused (106). Base is the rotated-print part it binds (printerkit::CPtrRotate or a service's
// form of it).
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/CPtrBaseProperty.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

template <class Base> class SideBoundRotate : public Base {
public:
    using Base::Base;

    void SetRotation(LONG rotation) override
    {
        Base::SetRotation(rotation);
        m_started = false;
        m_side = 1;
    }
    LONG AddPrintData(const CStringEx& data) override
    {
        const LONG side = SlipSide();
        if (!m_started) {
            m_started = true;
            m_side = side;
        } else if (side != m_side) {
            return plat::opos::OPOS_E_ILLEGAL;
        }
        return Base::AddPrintData(data);
    }
    LONG Flush(CStringEx& out) override
    {
        if (this->Station() == kSlipStation && m_started && SlipSide() != m_side) {
            out.clear();
            return plat::opos::OPOS_E_ILLEGAL;
        }
        return Base::Flush(out);
    }

    // The side the rotation started on (1 before any data).
    LONG StartSide() const { return m_side; }
    // The slip's SlpPrintSide, 0 read as 1.
    LONG SlipSide() const
    {
        CPtrBaseProperty* store = this->PropertyHolder() ? *this->PropertyHolder() : nullptr;
        const LONG side = store ? store->GetPropertyNumber(stid::SlpPrintSide, kSlipStation, 1) : 0;
        return side == 0 ? 1 : side;
    }

private:
    static constexpr LONG kSlipStation = 1;
    LONG m_side = 1;
    bool m_started = false;
};

}   // namespace printerkit
