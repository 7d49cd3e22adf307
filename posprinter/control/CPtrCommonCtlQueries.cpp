// The control's queries of values stored in the printer; the queries themselves are the set-up steps
// both set-up roads share.
#include "posprinter/control/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

using namespace plat::opos;

LONG CPtrCommonCtl::QueryPrinterInfo(LONG* value, LONG* ext) { return Setup().QueryPrinterInfo(value, ext); }

LONG CPtrCommonCtl::CheckCustomValue116(LONG* answer, LONG* ext)
{
    return Setup().CheckCustomValue116(answer, &m_paperTypeFixed, Exclusive::No, ext);
}

// value: 1 when the printer holds custom value 7.
LONG CPtrCommonCtl::ReadCustomValue7(LONG* value, LONG* ext)
{
    const LONG r = Setup().ReadCustomValue7(Exclusive::No, ext);
    if (value) *value = Property(pid::CustomValue7Present);
    return r;
}

}   // namespace posprinter
