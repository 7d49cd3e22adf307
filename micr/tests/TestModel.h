// A model class for the core's tests: its InitClass makes the legacy printer state of the
// device's CapASB and a command builder, and each of its flags makes one step answer as a test
// needs. The binding beside it is the legacy one with faults a test can inject: the statistics (a
// recording object), the port's power before and after the claim and its set-up's refusal.
#pragma once

#include "micr/CProcCommon.h"
#include "micr/ModelClasses.h"
#include "micr/legacy/LegacyBinding.h"
#include "micr/legacy/MicrServiceL.h"
#include "posshared/statistics/CBaseStatistics.h"

#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace micr::testing {

using Answer = std::pair<LONG, LONG>;   // result, extended

struct ModelScript {
    LONG initClass = 0;
    // RecoverDevice's answer (InitDevice's second step) and the status query's extended code.
    Answer recover{0, 0};
    LONG realtimeExtended = 0;
    std::optional<Answer> claim, checkHealth;
    std::atomic<int> alive{0}, updateStatisticsCalls{0}, initializeSpecificCalls{0};
};
ModelScript& modelScript();
void resetModelScript();

class TestModel : public CProcCommon {
public:
    TestModel();
    ~TestModel() override;
    LONG InitClass() override;
    LONG RecoverDevice(LONG& ext) override;
    LONG GetStatusRealtime(LONG& ext) override;
    LONG Claim(LONG timeout, LONG& ext) override;
    LONG CheckHealth(LONG level, LONG& ext) override;
    LONG UpdateStatistics(const std::string& list, LONG& ext) override;
    LONG InitializeSpecific(LONG& ext) override;
    LONG capability(LONG index);
};
CProcCommon* makeTestModel();

// What the statistics object did and answers.
struct StatisticsScript {
    bool make = true;
    LONG initInstance = 0, initStatistics = 0;
    std::atomic<int> communicationErrors{0}, initStatisticsCalls{0}, exitStatisticsCalls{0};
};

class RecordingStatistics : public posshared::CBaseStatistics {
public:
    explicit RecordingStatistics(StatisticsScript& script) : m_script(script) {}
    LONG InitStatistics(LONG& ext) override;
    LONG ExitStatistics(LONG& ext) override;
    LONG ResetStatistics(const std::string&, LONG& ext) override { return ext = 0; }
    LONG RetrieveStatistics(std::string&, LONG& ext) override { return ext = 0; }
    LONG UpdateStatistics(const std::string&, LONG& ext) override { return ext = 0; }
    void SetValue(LONG, const std::string&) override {}
    void SetValue(LONG id, LONG count) override;
    LONG InitInstance() override { return m_script.initInstance; }
    void SetAttribute(LONG, LONG) override {}
    LONG GetAttribute(LONG) override { return -1; }
    LONG GetClaimedDevice() override { return 0; }

private:
    StatisticsScript& m_script;
};

class TestBinding : public legacy::LegacyBinding {
public:
    std::unique_ptr<base::IPort> MakePort() override;
    std::unique_ptr<posshared::CBaseStatistics> MakeStatistics(const std::string& deviceKey) override;

    StatisticsScript statistics;
    // The power state the port reads before it is claimed (the double's port reads -1 then) and
    // while it is.
    std::optional<LONG> powerBeforeClaim, powerAfterClaim;
    // The extended code of a port set-up that fails (the double's ports all set up).
    std::optional<LONG> portRefusal;
};

using TestService = legacy::ServiceObject<CSoBase, legacy::ServiceBaseFace, TestBinding>;

}   // namespace micr::testing
