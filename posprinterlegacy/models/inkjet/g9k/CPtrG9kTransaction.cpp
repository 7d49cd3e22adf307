/*
 * Keeps the print data collected for a slip on one side of the form. AddData looks up the slip's
 * print side and hands over to AddDataForSide, which checks it against m_side before the base
 * collects anything; data for the other stations goes from AddData straight to the base and leaves
 * m_side alone. GetDataForSide and IsSameSide compare with that same field. The CreateSetting
 * overrides pick the setting part for the model.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kTransaction.h"

#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kSetting.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"

namespace posprinterlegacy {

using namespace plat::opos;

CPtrG9kTransaction::~CPtrG9kTransaction() = default;

printerkit::CPtrBaseSetting* CPtrG9kTransaction::CreateSetting()
{
    return new CPtrG9kSetting(PropertyHolder(), RcmdHolder());
}

LONG CPtrG9kTransaction::AddDataForSide(const CStringEx& data, const printerkit::PTR_DATA_INFO& info, LONG side)
{
    if (IsInTransaction() == 0) return OPOS_E_ILLEGAL;
    const bool first = IsEmpty() != 0;
    if (!first && SideOf(side) != m_side) return OPOS_E_ILLEGAL;
    const LONG r = CPtrTransaction::AddData(data, info);
    // Recorded only after the base has accepted the piece, so a refused first piece leaves the
    // earlier side in place.
    if (r == OPOS_SUCCESS && first) m_side = SideOf(side);
    return r;
}

LONG CPtrG9kTransaction::AddData(const CStringEx& data, const printerkit::PTR_DATA_INFO& info)
{
    if (Station() != printerkit::kIndexSlip) return CPtrTransaction::AddData(data, info);
    printerkit::CPtrBaseProperty* property = PropertyHolder() ? *PropertyHolder() : nullptr;
    // Without a property store the side is 0, which SideOf turns into 1.
    const LONG side =
        property ? property->GetPropertyNumber(PIDXPtr_SlpPrintSide, printerkit::kIndexSlip, 1) : 0;
    return AddDataForSide(data, info, side);
}

LONG CPtrG9kTransaction::GetDataForSide(CStringEx& out, LONG side)
{
    out.clear();
    CStringEx collected;
    if (const LONG r = GetData(collected); r != OPOS_SUCCESS) return r;
    if (collected.empty()) return OPOS_SUCCESS;
    // Compared as given: with data collected, 0 is refused even while m_side is 1, although
    // IsSameSide(0) then returns 1.
    if (side != m_side) return OPOS_E_ILLEGAL;
    out = collected;
    return OPOS_SUCCESS;
}

LONG CPtrG9kTransaction::IsSameSide(LONG side) { return SideOf(side) == m_side ? 1 : 0; }

CPtrG9666SlpTransaction::~CPtrG9666SlpTransaction() = default;
printerkit::CPtrBaseSetting* CPtrG9666SlpTransaction::CreateSetting()
{
    return new CPtrG9666Setting(PropertyHolder(), RcmdHolder());
}

CPtrG9666Transaction::~CPtrG9666Transaction() = default;
printerkit::CPtrBaseSetting* CPtrG9666Transaction::CreateSetting()
{
    return new CPtrG9666Setting(PropertyHolder(), RcmdHolder());
}

}   // namespace posprinterlegacy
