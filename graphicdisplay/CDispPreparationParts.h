// The graphic display's preparation parts for device core B's device preparation (category 4), and
// the service's face they call.
#pragma once

#include "outside/IoCoreB/include/DevicePreparation.h"
#include "outside/IoCoreB/include/PtrStatistics.h"
#include "posshared/display/PreparationParts.h"

namespace graphicdisplay {

// The service object's face for its preparation parts.
class IDispPreparation {
public:
    virtual ~IDispPreparation() = default;
    // Makes the display ready (the printer's status back, the start sequence, the screen again): 0.
    virtual LONG PrepareDevice() = 0;
    // 502 CapStatisticsReporting, 503 CapUpdateStatistics; other indexes do nothing. 0.
    virtual LONG SetCapability(LONG index, LONG value) = 0;
};

class CDispPreparationParts
    : public posshared::display::PreparationParts<CDevicePreparationParts, CBaseStatistics, IDispPreparation> {
public:
    static constexpr LONG kDisplayCategory = 4;
    CDispPreparationParts() : PreparationParts(kDisplayCategory) {}
};

}   // namespace graphicdisplay
