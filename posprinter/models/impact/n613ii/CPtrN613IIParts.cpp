#include "posprinter/models/impact/n613ii/CPtrN613IIParts.h"

#include "platform/opos/OposConstants.h"

namespace posprinter {

CPtrN613IIBProperty::~CPtrN613IIBProperty() = default;
CPtrN613IIAProperty::~CPtrN613IIAProperty() = default;
CPtrN613IIDProperty::~CPtrN613IIDProperty() = default;
CPtrN613IIBMltProperty::~CPtrN613IIBMltProperty() = default;
CPtrN613IIAMltProperty::~CPtrN613IIAMltProperty() = default;
CPtrN613IIDMltProperty::~CPtrN613IIDMltProperty() = default;
CPtrN613IIBMltBMProperty::~CPtrN613IIBMltBMProperty() = default;
CPtrN613IIAMltBMProperty::~CPtrN613IIAMltBMProperty() = default;
CPtrN613IIDMltBMProperty::~CPtrN613IIDMltBMProperty() = default;

CPtrN613IIRcmd::~CPtrN613IIRcmd() = default;

void CPtrN613IIRcmd::MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2) { CPtrCommonRcmd::MakeMemorySwitchSet(out, p1, p2); }

void CPtrN613IIRcmd::MakeMemorySwitchSet2(CStringEx& out, LONG p1) { CPtrCommonRcmd::MakeMemorySwitchSet2(out, p1); }

void CPtrN613IIRcmd::MakeMemorySwitch8Set(CStringEx& out, LONG) { out.clear(); }

CPtrN613IIMltInfo::~CPtrN613IIMltInfo() = default;

LONG CPtrN613IIMltInfo::ReadPrinterInfo(LONG* ext)
{
    *ext = 0;
    LONG rc = QueryPrinterIds(ext);
    if (rc == plat::opos::OPOS_SUCCESS) rc = QueryPrinterId4(ext);
    if (rc == plat::opos::OPOS_SUCCESS) rc = QueryPrinterTexts(ext);
    if (rc == plat::opos::OPOS_SUCCESS) m_infoRead = 1;
    return rc;
}

}   // namespace posprinter
