/*
 * Answers from current printer properties whether Thai adjustment applies and what line spacing it
 * needs. Both methods follow the holder on each call and answer 0 when it is empty.
 */
#include "posprinter/parts/CPtrThaiPrintAdjustment.h"

#include <algorithm>

namespace posprinter {

CPtrThaiPrintAdjustment::CPtrThaiPrintAdjustment(CPtrBaseProperty** propertyHolder,
                                                 CPtrCommonRcmd** rcmdHolder)
    : m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder)
{}

CPtrThaiPrintAdjustment::~CPtrThaiPrintAdjustment() = default;

LONG CPtrThaiPrintAdjustment::IsActive()
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    if (!p) return 0;
    return p->GetPropertyNumber(8002, -1, 1) == 874 && p->GetPropertyNumber(0x203EA, -1, 1) == 0 &&
            p->GetPropertyNumber(0x10401, -1, 1) == 0
        ? 1
        : 0;
}

LONG CPtrThaiPrintAdjustment::GetLineSpacing()
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    if (!p) return 0;
    const LONG floor = p->GetPropertyNumber(0x4041F, 0, 1);
    LONG s = p->GetPropertyNumber(8018, 0, 1) + floor - p->GetPropertyNumber(8017, 0, 1);
    // The floor is applied last, so it wins over the upper limit: with floor 4, 8018 at 30 and
    // 8017 at 24, s is 10; a limit of 8 gives 8, a limit of 2 gives 4.
    s = std::min(s, p->GetPropertyNumber(0x40006, 0, 1));
    return std::max(s, floor);
}

}   // namespace posprinter
