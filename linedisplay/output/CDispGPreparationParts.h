// The line display's side of the device-sharing library's preparation (category 4): the library
// calls Initialize on its own thread when the display has to be set up through the printer's port,
// and the service does the setting up (IDispGPreparation::InitializeSpecific).
#pragma once

#include "outside/DeviceShareL/include/DevicePreparation.h"

namespace linedisplay {

// What the preparation parts call of the service object.
class IDispGPreparation {
public:
    virtual ~IDispGPreparation() = default;
    // Sets the display up through the shared port: 0, or an OPOS result.
    virtual LONG InitializeSpecific() = 0;
    // 502 CapStatisticsReporting, 503 CapUpdateStatistics; other indexes are ignored. 0.
    virtual LONG SetNumberAll(LONG index, LONG value) = 0;
};

class CDispGPreparationParts : public CDevicePreparationParts {
public:
    CDispGPreparationParts();
    ~CDispGPreparationParts() override;

    // The service (not owned). The display keeps no statistics object yet, so the parts own none.
    void SetObjects(IDispGPreparation* service) { m_service = service; }
    // 1 when the service set the display up, else 0.
    LONG Initialize(LONG* extended) override;
    LONG Release(LONG* extended) override;
    // Whether the statistics were started here (never while the display keeps none).
    LONG IsStatisticsOwner() const { return m_statisticsOwner; }
    // The service's last InitializeSpecific answer.
    LONG LastResult() const { return m_lastResult; }

private:
    IDispGPreparation* m_service = nullptr;
    LONG m_statisticsOwner = 0;
    LONG m_lastResult = 0;
};

}   // namespace linedisplay
