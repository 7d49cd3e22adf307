// The rotated-print part of the second printer service: the kit's rotation part (receipt only)
// with this service's command ids and this service's setting part for the settings in front of
// the collected lines.
#pragma once

#include "posprinter2/output/CPtrSetting.h"
#include "printerkit/text/CPtrRotate.h"

namespace posprinter2 {

class CPtrRotate : public printerkit::CPtrRotate {
public:
    CPtrRotate(LONG station, printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
               printerkit::CPtrText** textHolder)
        : printerkit::CPtrRotate(station, propertyHolder, rcmdHolder, textHolder, printerkit::kServiceBRotateIds)
    {}
    printerkit::CPtrBaseSetting* CreateSetting() override { return new CPtrSetting(PropertyHolder(), RcmdHolder()); }
};

}   // namespace posprinter2
