// The line display's side of the device-sharing library's preparation (category 4): the shared
// preparation frame over the library's parts class. The library calls Initialize on its own thread
// when the display has to be set up through the printer's port, and the service does the setting
// up (IDispGPreparation::InitializeSpecific); a recovery is the library's own step.
#pragma once

#include "outside/DeviceShareL/include/DevicePreparation.h"
#include "posshared/display/PreparationParts.h"
#include "posshared/display/StatisticsLink.h"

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

namespace detail {
// The service as the shared frame calls it.
struct DisplayServiceLink {
    IDispGPreparation* service = nullptr;
    LONG PrepareDevice() { return service->InitializeSpecific(); }
    LONG SetCapability(LONG index, LONG value) { return service->SetNumberAll(index, value); }
};
}   // namespace detail

class CDispGPreparationParts
    : public posshared::display::PreparationParts<CDevicePreparationParts, posshared::display::StatisticsLink,
                                                  detail::DisplayServiceLink, posshared::display::Recovery::BaseStep> {
    using Frame = posshared::display::PreparationParts<CDevicePreparationParts, posshared::display::StatisticsLink,
                                                       detail::DisplayServiceLink,
                                                       posshared::display::Recovery::BaseStep>;

public:
    CDispGPreparationParts() : Frame(CategoryDisplay) {}

    // The service and its statistics object (none when the display reports no statistics); not
    // owned.
    void SetObjects(IDispGPreparation* service, posshared::CBaseStatistics* statistics = nullptr)
    {
        m_serviceLink.service = service;
        m_statisticsLink.statistics = statistics;
        SetLinks(statistics ? &m_statisticsLink : nullptr, service ? &m_serviceLink : nullptr);
    }
    // Whether the statistics were started here.
    LONG IsStatisticsOwner() const { return IsStatisticsReady(); }

private:
    posshared::display::StatisticsLink m_statisticsLink;
    detail::DisplayServiceLink m_serviceLink;
};

}   // namespace linedisplay
