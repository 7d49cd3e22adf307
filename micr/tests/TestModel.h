// A model class for the core's tests: its InitClass makes the legacy printer state of the
// device's CapASB and a command builder, and each of its flags makes one step answer as a test
// needs. The binding beside it is the legacy one with faults a test can inject: the statistics (a
// recording object), the port's power before and after the claim and its set-up's refusal.
#pragma once

#include "micr/CProcCommon.h"
#include "micr/ModelClasses.h"
#include "micr/data/MicrFields.h"
#include "micr/legacy/LegacyBinding.h"
#include "micr/legacy/MicrServiceL.h"
#include "posshared/statistics/CBaseStatistics.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace micr::testing {

using Answer = std::pair<LONG, LONG>;   // result, extended

// The model's capability flags (as a model's InitValue sets them).
struct ModelFlags {
    LONG RemoveOnReadErrorAlways = 0, WaitAfterRead = 0, AutoRemoveSelectable = 0, ReturnFromOfflineAtInit = 0,
         DefaultBackwardRemove = 0, HasMicrStatusBack = 0, HasPowerNotify = 0, HasReadingDetails = 0,
         HasBackwardRemove = 0;
};

// Lines one thread notes and another waits for.
class LineLog {
public:
    void add(std::string line);
    // Waits (really, at most realMs) until n lines came; every line so far.
    std::vector<std::string> lines(size_t n = 0, int realMs = 20000);
    void clear();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

struct ModelScript {
    LONG initClass = 0;
    // RecoverDevice's answer (InitDevice's second step) and the status query's extended code; empty:
    // the core's own.
    std::optional<Answer> recover{Answer{0, 0}};
    std::optional<LONG> realtimeExtended{0};
    ModelFlags flags;
    // Sees each read result the receive side passes to the analysis, before the analysis.
    std::function<void(const std::string& status, const std::string& data)> onAnalyze;
    std::optional<Answer> claim, checkHealth;
    std::atomic<int> alive{0}, updateStatisticsCalls{0}, initializeSpecificCalls{0};
    // The bytes the core's DataEvent has taken (after it handled them).
    std::mutex receivedMutex;
    std::condition_variable receivedChanged;
    size_t received = 0, portEvents = 0;
    // Waits (really, at most realMs) until the core has taken n bytes (n port conditions) in all.
    bool waitReceived(size_t n, int realMs = 20000);
    bool waitPortEvents(size_t n, int realMs = 20000);
    // The queued events the base handed the core ("data S", "error RC EXT LOCUS"), in order.
    LineLog fired;
};
ModelScript& modelScript();
void resetModelScript();
// A model's DataEvent took length bytes (what the scenario's emit waits for).
void noteReceived(LONG length);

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
    void InitValue() override;
    void DataEvent(const BYTE* data, LONG length) override;
    void PortEvent(LONG code) override;
    LONG FireData(LONG status) override;
    LONG FireError(LONG resultCode, LONG extended, LONG locus) override;
    void CheckDataAnalyze(const std::string& status, const std::string& data) override;
    LONG capability(LONG index);

    // What the receive side keeps (read by the tests).
    LONG lastStatus() const { return m_lastStatus; }
    LONG typeIdValidation() const { return TypeIdValidation; }
    LONG powerNotifyActive() const { return m_bPowerNotifyActive; }
    LONG portEventPending() const { return m_bPortEventPending; }
    LONG powerOff();
    LONG recoveryRequired();
    LONG capValidationDevice() const { return CapValidationDevice; }
    DWORD readFont() const;
    HANDLE replyEvent() const { return m_hReplyEvent.get(); }
    HANDLE onlineEvent() const { return m_hOnlineEvent.get(); }
    HANDLE offlineTimerEvent() const { return m_hOfflineTimerEvent.get(); }
    void setLastStatus(LONG value) { m_lastStatus = value; }
    void setPowerNotifyActive(LONG value) { m_bPowerNotifyActive = value; }
    // A MICR data text (1006001 to 1006007) as a delivered read leaves it.
    void setMicrText(LONG index, const std::string& text)
    {
        MicrFields fields = micrProperties();
        *MicrText(fields, index) = text;
        setMicrProperties(fields);
    }
    // An error event owed since events could not be delivered.
    void oweError(LONG resultCode, LONG extended)
    {
        m_lastErrorCode = resultCode;
        m_lastErrorCodeEx = extended;
        m_bErrorEventQueued = 1;
    }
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
    // What the port's Output answers instead of sending (a port error).
    std::optional<LONG> outputRefusal;
};

using TestService = legacy::ServiceObject<CSoBase, legacy::ServiceBaseFace, TestBinding>;

}   // namespace micr::testing
