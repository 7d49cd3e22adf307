// The MICR core's face for the device sharing: the sharing layer's thread calls it, through the
// MICR preparation parts, when it brings the shared printer up for the MICR service.
#pragma once

#include "platform/base/Types.h"

namespace micr {

class IMICRPreparation {
public:
    virtual ~IMICRPreparation() = default;
    // Sets the reader up through the shared port: 0, or an OPOS result with extended.
    virtual LONG InitializeSpecific(LONG& extended) = 0;
    // 502 CapStatisticsReporting, 503 CapUpdateStatistics; other indexes change nothing. 0.
    virtual LONG SetNumberAll(LONG index, LONG value) = 0;
};

}   // namespace micr
