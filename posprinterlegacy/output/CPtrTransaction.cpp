#include "posprinterlegacy/output/CPtrTransaction.h"

#include "posprinterlegacy/output/CPtrIO.h"
#include "posprinterlegacy/output/CPtrSetting.h"

namespace posprinterlegacy {

CPtrTransaction::CPtrTransaction(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                                 printerkit::CPtrCommonRcmd** rcmdHolder)
    : printerkit::CPtrTransaction(station, propertyHolder, rcmdHolder, kPortCommandIds)
{}

printerkit::CPtrBaseSetting* CPtrTransaction::CreateSetting()
{
    return new CPtrSetting(PropertyHolder(), RcmdHolder());
}

}   // namespace posprinterlegacy
