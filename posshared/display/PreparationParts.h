// The device-preparation parts the line-display services share: the device core's preparation
// brings the device up for a service through them, and they run the service's own preparation
// and start the service's statistics; letting the device go ends the statistics.
//
//   Base            the core's parts class, constructed with the device category
//   Statistics      InitStatistics() and ExitStatistics(), 0 on success
//   ServiceFace     PrepareDevice() (0 on success) and SetCapability(index, value)
//
// The core calls Initialize (and Recover after the device came back) and Release. A service whose
// device needs nothing after a recovery keeps the base's Recover (Recovery::BaseStep).
#pragma once

#include "platform/base/Types.h"

#include <atomic>

namespace posshared::display {

enum class Recovery { Prepares, BaseStep };

template <typename Base, typename Statistics, typename ServiceFace, Recovery kRecovery = Recovery::Prepares>
class PreparationParts : public Base {
public:
    static constexpr LONG kCapStatisticsReporting = 502;
    static constexpr LONG kCapUpdateStatistics = 503;

    explicit PreparationParts(LONG category) : Base(category) {}

    void SetLinks(Statistics* statistics, ServiceFace* service)
    {
        m_statistics = statistics;
        m_service = service;
    }

    // 1 prepared, 0 when the service's preparation failed (the statistics then untouched).
    LONG Prepare()
    {
        m_statisticsReady = false;
        if (!m_service || m_service->PrepareDevice() != 0) return 0;
        if (!m_statistics) return 1;
        if (m_statistics->InitStatistics() != 0) {
            m_service->SetCapability(kCapStatisticsReporting, 0);
            m_service->SetCapability(kCapUpdateStatistics, 0);
        } else {
            m_statisticsReady = true;
        }
        return 1;
    }
    void Unprepare()
    {
        if (m_statistics) m_statistics->ExitStatistics();
    }
    LONG IsStatisticsReady() const { return m_statisticsReady ? 1 : 0; }

    LONG Initialize(LONG*) override { return Prepare(); }
    LONG Recover(LONG* extended) override
    {
        if constexpr (kRecovery == Recovery::Prepares) return Prepare();
        else return Base::Recover(extended);
    }
    LONG Release(LONG*) override
    {
        Unprepare();
        return 1;
    }

private:
    std::atomic<bool> m_statisticsReady{false};
    Statistics* m_statistics = nullptr;
    ServiceFace* m_service = nullptr;
};

}   // namespace posshared::display
