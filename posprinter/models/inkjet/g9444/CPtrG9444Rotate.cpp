#include "posprinter/models/inkjet/g9444/CPtrG9444Rotate.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/inkjet/g9444/CPtrG9444Setting.h"

namespace posprinter {

namespace {

constexpr LONG kSlpPrintSide = 8042;
constexpr LONG kSlip = 1;

}   // namespace

CPtrG9444Rotate::~CPtrG9444Rotate() = default;

LONG CPtrG9444Rotate::SlipSide() const
{
    CPtrBaseProperty* store = PropertyHolder() ? *PropertyHolder() : nullptr;
    const LONG side = store ? store->GetPropertyNumber(kSlpPrintSide, kSlip, 1) : 0;
    return side == 0 ? 1 : side;
}

void CPtrG9444Rotate::SetRotation(LONG rotation)
{
    CPtrRotate::SetRotation(rotation);
    m_started = false;
    m_side = 1;
}

LONG CPtrG9444Rotate::AddPrintData(const CStringEx& data)
{
    const LONG side = SlipSide();
    if (!m_started) {
        m_started = true;
        m_side = side;
    } else if (side != m_side) {
        return plat::opos::OPOS_E_ILLEGAL;
    }
    return CPtrRotate::AddPrintData(data);
}

LONG CPtrG9444Rotate::Flush(CStringEx& out)
{
    if (Station() == kSlip && m_started && SlipSide() != m_side) {
        out.clear();
        return plat::opos::OPOS_E_ILLEGAL;
    }
    return CPtrRotate::Flush(out);
}

CPtrBaseSetting* CPtrG9444Rotate::CreateSetting() { return new CPtrG9444Setting(PropertyHolder(), RcmdHolder()); }

}   // namespace posprinter
