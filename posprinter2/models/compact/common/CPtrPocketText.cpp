#include "posprinter2/models/compact/common/CPtrPocketText.h"

namespace posprinter2 {

CPtrPocket3Text::~CPtrPocket3Text() = default;

CPtrCompactPageModeBase::CPtrCompactPageModeBase(LONG station, printerkit::CPtrBaseProperty** propertyHolder,
                                                 printerkit::CPtrCommonRcmd** rcmdHolder,
                                                 printerkit::CPtrText** textHolder)
    : printerkit::CPtrPageMode(station, propertyHolder, rcmdHolder, textHolder, printerkit::kServiceBPageModeIds)
{}

CPtrPocket3PageMode::~CPtrPocket3PageMode() = default;

}   // namespace posprinter2
