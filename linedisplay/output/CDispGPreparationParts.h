// The line display's side of the device-sharing library's preparation (category 4): the library
// calls Initialize on its own thread when the display has to be set up through the printer's port,
// and the service does the setting up (IDispGPreparation::InitializeSpecific).
#pragma once

#include "outside/DeviceShareL/include/DevicePreparation.h"
#include "posshared/statistics/CBaseStatistics.h"

#include <atomic>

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

    // The service and its statistics object (none when the display reports no statistics); not
    // owned.
    void SetObjects(IDispGPreparation* service, posshared::CBaseStatistics* statistics = nullptr)
    {
        m_service = service;
        m_statistics = statistics;
    }
    // 1 when the service set the display up, else 0. The statistics are started then; when they
    // cannot be, the service's statistics capabilities go to 0.
    LONG Initialize(LONG* extended) override;
    // The statistics ended.
    LONG Release(LONG* extended) override;
    // Whether the statistics were started here.
    LONG IsStatisticsOwner() const { return m_statisticsOwner; }
    // The service's last InitializeSpecific answer.
    LONG LastResult() const { return m_lastResult; }

private:
    IDispGPreparation* m_service = nullptr;
    posshared::CBaseStatistics* m_statistics = nullptr;
    std::atomic<LONG> m_statisticsOwner{0};
    LONG m_lastResult = 0;
};

}   // namespace linedisplay
