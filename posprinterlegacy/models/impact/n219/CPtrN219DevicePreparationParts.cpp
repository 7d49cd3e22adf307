#include "posprinterlegacy/models/impact/n219/CPtrN219DevicePreparationParts.h"

#include "posprinterlegacy/models/impact/common/CPtrImpactDevicePreparationParts.h"
#include "posprinterlegacy/models/impact/n219/CPtrN219Ctl.h"

#include "platform/opos/OposConstants.h"

#include <new>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

// The preparation's check: the impact check, then the paper layout from text 14; no settings
// refresh.
class CPtrN219DevicePreparationParts final : public CPtrImpactDevicePreparationParts {
public:
    CPtrN219DevicePreparationParts() : CPtrImpactDevicePreparationParts(CPtrN219Ctl::kCutter, true) {}

    // The printer's settings are not refreshed here: nothing is asked or sent.
    LONG UpdatePaperWidth(LONG* ext) override
    {
        *ext = 0;
        return OPOS_SUCCESS;
    }

protected:
    LONG AfterCheck(CPtrCommonProperty& store, LONG, LONG*) override
    {
        return m_info ? ApplyN219PaperLayout(*m_info, store) : OPOS_E_ILLEGAL;
    }
};

}   // namespace

CPtrDevicePreparationParts* MakeN219PreparationParts()
{
    return new (std::nothrow) CPtrN219DevicePreparationParts();
}

}   // namespace posprinterlegacy
