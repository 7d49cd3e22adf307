// The Thai adjustment's face that the setting part uses: whether a job is composed as adjusted
// Thai text, and the line spacing such lines take.
#pragma once

#include "outside/IoCoreA/include/PtrCommonState.h"
#include "posprinter/parts/PartHolders.h"

namespace posprinter {

class CPtrThaiPrintAdjustment {
public:
    CPtrThaiPrintAdjustment(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder);
    virtual ~CPtrThaiPrintAdjustment();
    // 1 when the character set is 874 and neither one-pass nor ordinary composition is chosen.
    LONG IsActive();
    // The receipt's spacing of a line with marks, in dots.
    LONG GetLineSpacing();

protected:
    CPtrBaseProperty** m_propertyHolder;
    CPtrCommonRcmd** m_rcmdHolder;
};

}   // namespace posprinter
