#include "posprinter2/models/compact/common/CPtrPocketText.h"

namespace posprinter2 {

CPtrCompactPageModeBase::CPtrCompactPageModeBase(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                                                 printerkit::CPtrCommonRcmd** rcmdHolder,
                                                 printerkit::CPtrText** textHolder)
    : printerkit::CPtrPageMode(station, propertyHolder, rcmdHolder, textHolder, printerkit::kServiceBPageModeIds)
{}

}   // namespace posprinter2
