#include "posprinter/models/compact/c25/CPtrC25Parts.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

CPtrC25BaseRcmd::~CPtrC25BaseRcmd() = default;
CPtrC25Rcmd::~CPtrC25Rcmd() = default;
CPtrC25BaseIO::~CPtrC25BaseIO() = default;
CPtrC25MltRotate::~CPtrC25MltRotate() = default;
CPtrC25Mode42CMltRotate::~CPtrC25Mode42CMltRotate() = default;
CPtrC25BaseBarcode::~CPtrC25BaseBarcode() = default;
CPtrC25BaseDevicePreparationParts::~CPtrC25BaseDevicePreparationParts() = default;
CPtrC25BaseMltDevicePreparationParts::~CPtrC25BaseMltDevicePreparationParts() = default;

void CPtrC25BaseRcmd::MakeUserSettingCommand(CStringEx& out, LONG p1)
{
    CPtrCommonRcmd::MakeUserSettingCommand(out, p1);
}

void CPtrC25BaseRcmd::MakeMemorySwitchSet(CStringEx& out, LONG p1, LONG p2)
{
    CPtrCommonRcmd::MakeMemorySwitchSet(out, p1, p2);
}

void CPtrC25BaseRcmd::MakeMemorySwitchSet2(CStringEx& out, LONG)
{
    if (P(pid::MemorySwitch, -1) != 0) MakeSettingRecordWrite(out, kRecord80mm);
}

void CPtrC25BaseRcmd::MakePrintColor(CStringEx&, LONG, LONG, LONG) {}

void CPtrC25BaseRcmd::MakePrinterInfoRequest(CStringEx&, LONG) {}

}   // namespace posprinter
