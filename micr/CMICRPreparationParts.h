// The MICR category's device-preparation parts: the line-display services' preparation body
// (posshared/display/PreparationParts.h) over a base's parts class, constructed for category 1.
// Prepare runs the core's InitializeSpecific and starts the statistics (502 and 503 switched off
// through SetNumberAll when that fails); Unprepare ends them.
#pragma once

#include "micr/IMICRPreparation.h"
#include "micr/base/Sharing.h"
#include "posshared/display/PreparationParts.h"
#include "posshared/display/StatisticsLink.h"
#include "posshared/statistics/CBaseStatistics.h"

namespace micr {

namespace detail {
using posshared::display::StatisticsLink;
// The core as the shared body calls it.
struct ServiceLink {
    IMICRPreparation* service = nullptr;
    LONG PrepareDevice()
    {
        LONG ext = 0;
        return service->InitializeSpecific(ext);
    }
    LONG SetCapability(LONG index, LONG value) { return service->SetNumberAll(index, value); }
};
}   // namespace detail

template <typename PartsBase>
class CMICRPreparationParts
    : public posshared::display::PreparationParts<PartsBase, detail::StatisticsLink, detail::ServiceLink>,
      public base::IPreparationParts {
    using Body = posshared::display::PreparationParts<PartsBase, detail::StatisticsLink, detail::ServiceLink>;

public:
    static constexpr LONG kMicrCategory = 1;

    CMICRPreparationParts() : Body(kMicrCategory) {}

    void SetLinks(posshared::CBaseStatistics* statistics, IMICRPreparation* service) override
    {
        m_statistics.statistics = statistics;
        m_service.service = service;
        Body::SetLinks(statistics ? &m_statistics : nullptr, service ? &m_service : nullptr);
    }
    LONG IsStatisticsReady() const override { return Body::IsStatisticsReady(); }

private:
    detail::StatisticsLink m_statistics;
    detail::ServiceLink m_service;
};

}   // namespace micr
