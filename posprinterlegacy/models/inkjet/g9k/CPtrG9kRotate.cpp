/*
 * Collects sideways print data for the slip and refuses what the station cannot turn, before the
 * shared rotation code sees it. AddPrintData and Flush check the state and then pass on to
 * SideBoundRotate, while the CreateSetting overrides choose the setting part that goes with the
 * model.
 */
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kRotate.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/inkjet/g9k/CPtrG9kSetting.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace {
constexpr LONG kRotateRight = 257, kRotateLeft = 258;
}   // namespace

CPtrG9kRotate::~CPtrG9kRotate() = default;

bool CPtrG9kRotate::CanRotate() const
{
    printerkit::CPtrBaseProperty* store = PropertyHolder() ? *PropertyHolder() : nullptr;
    if (!store) return false;
    const LONG rotation = const_cast<CPtrG9kRotate*>(this)->GetRotation();
    // A rotation other than 257 or 258 maps to 0 and so counts as not possible.
    const LONG capability = rotation == kRotateRight ? PIDXPtr_CapRecRight90
        : rotation == kRotateLeft                    ? PIDXPtr_CapRecLeft90
                                                     : 0;
    return capability != 0 && store->GetPropertyNumber(capability, Station(), 1) != 0;
}

LONG CPtrG9kRotate::AddPrintData(const CStringEx& data)
{
    if (IsSideways() == 0) return OPOS_E_ILLEGAL;
    // The capability is asked only for a block's first data; later data joins a block already
    // accepted.
    if (IsEmpty() != 0 && !CanRotate()) return OPOS_E_ILLEGAL;
    return SideBoundRotate::AddPrintData(data);
}

LONG CPtrG9kRotate::Flush(CStringEx& out)
{
    // Cleared first, so a refused flush leaves no old bytes with the caller.
    out.clear();
    if (IsSideways() == 0 || IsEmpty() != 0) return OPOS_E_ILLEGAL;
    return SideBoundRotate::Flush(out);
}

printerkit::CPtrBaseSetting* CPtrG9kRotate::CreateSetting() { return new CPtrG9kSetting(PropertyHolder(), RcmdHolder()); }

CPtrG9666SlpRotate::~CPtrG9666SlpRotate() = default;
printerkit::CPtrBaseSetting* CPtrG9666SlpRotate::CreateSetting()
{
    return new CPtrG9666Setting(PropertyHolder(), RcmdHolder());
}

CPtrG9666RecRotate::~CPtrG9666RecRotate() = default;
printerkit::CPtrBaseSetting* CPtrG9666RecRotate::CreateSetting()
{
    return new CPtrG9666Setting(PropertyHolder(), RcmdHolder());
}

}   // namespace posprinterlegacy
