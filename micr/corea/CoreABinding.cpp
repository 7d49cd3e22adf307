#include "micr/corea/CoreABinding.h"

#include "micr/CMICRPreparationParts.h"
#include "micr/devcore/CoreA.h"
#include "micr/legacy/PortEvents.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/statistics/CBaseStatistics.h"
#include "printerkit/devcore/PortCalls.h"

#include <map>

namespace micr::corea {

using namespace plat::opos;

namespace {

std::u16string wide(const std::string& text) { return plat::decode(CP_ACP, text); }

class CoreAPort final : public printerkit::PortCallsTo<CoreAPort, base::IPort> {
public:
    LONG InitPort(const std::string& deviceKey, LONG mode, base::IPortReceiver* receiver, LONG* extended) override
    {
        m_events = std::make_unique<legacy::PortEvents<CPortEvents>>(receiver);
        const std::u16string key = wide(deviceKey);
        return m_port.InitPort(key.c_str(), mode, static_cast<CPortEvents*>(m_events.get()), extended);
    }
    LONG Notify(LONG kind) override { return m_port.Notify(kind, 0, 0); }
    LONG Exclusive(LONG on) override { return m_port.Exclusive(on, 0); }

private:
    friend class printerkit::PortCallsTo<CoreAPort, base::IPort>;
    // Declared first: the port's callbacks stop before the receiver goes.
    std::unique_ptr<legacy::PortEvents<CPortEvents>> m_events;
    CSoPort m_port;
};

class CoreAInputData final : public base::IInputData {
public:
    void ClassifyData(const BYTE* data, LONG length, std::vector<std::string>& blocks) override
    {
        m_input.ClassifyData(data, length, blocks);
    }

private:
    CPtrInputData m_input;
};

class SharedRecord final : public base::ISharedRecord {
public:
    explicit SharedRecord(CQVInfo* record) : m_record(record) {}
    LONG GetFlags() override { return m_record->GetFlags(); }
    void SetFlag(LONG mask, LONG on) override { m_record->SetFlag(mask, on ? 1 : 0); }
    void ReleaseInstance(const std::string& deviceKey) override { CQVInfo::ReleaseInstance(wide(deviceKey)); }

private:
    CQVInfo* m_record;
};

// The core's MICR statistics as the MICR core holds them: texts in the "ANSI" code page (the
// retrieval text UTF-8, as its declaration says), every ext set. The powered hours run from a
// successful start to its end; an end without a start leaves the engine alone.
class StatisticsA final : public posshared::CBaseStatistics {
public:
    explicit StatisticsA(const std::string& deviceKey) : m_statistics(wide(deviceKey)) {}
    LONG InitStatistics(LONG& ext) override
    {
        ext = 0;
        const LONG rc = m_statistics.InitStatistics();
        if (rc == OPOS_SUCCESS && !m_started) {
            m_started = true;
            m_statistics.PortOpen();
        }
        return rc;
    }
    LONG ExitStatistics(LONG& ext) override
    {
        ext = 0;
        if (!m_started) return OPOS_SUCCESS;
        m_started = false;
        m_statistics.PortClose();
        return m_statistics.ExitStatistics();
    }
    LONG ResetStatistics(const std::string& list, LONG& ext) override
    {
        ext = 0;
        return m_statistics.ResetStatistics(wide(list), &ext);
    }
    LONG RetrieveStatistics(std::string& buffer, LONG& ext) override
    {
        ext = 0;
        std::u16string text = wide(buffer);
        const LONG rc = m_statistics.RetrieveStatistics(text, &ext);
        if (rc == OPOS_SUCCESS) buffer = plat::toUtf8(text);
        return rc;
    }
    LONG UpdateStatistics(const std::string& list, LONG& ext) override
    {
        ext = 0;
        return m_statistics.UpdateStatistics(wide(list), &ext);
    }
    void SetValue(LONG id, const std::string& text) override { m_statistics.SetValue(id, wide(text)); }
    void SetValue(LONG id, LONG count) override { m_statistics.SetValue(id, count < 0 ? 1 : count); }
    LONG InitInstance() override { return m_statistics.InitInstance(); }
    void SetAttribute(LONG id, LONG attribute) override { m_statistics.SetAttribute(id, attribute); }
    LONG GetAttribute(LONG id) override
    {
        LONG value = -1;
        return m_statistics.GetAttribute(id, &value) == OPOS_SUCCESS ? value : -1;
    }
    LONG GetClaimedDevice() override { return m_statistics.GetClaimedDevice(); }

private:
    CMicrStatistics m_statistics;
    bool m_started = false;
};

using Parts = CMICRPreparationParts<CDevicePreparationParts>;

}   // namespace

class CoreAState final : public base::IPrinterState {
public:
    explicit CoreAState(std::unique_ptr<::CPtrCommonState> state) : m_state(std::move(state)) {}
    void InitInstance() override { m_state->InitInstance(); }
    void Release() override { m_state->Release(); }
    LONG IsState(LONG item, LONG station) override { return m_state->IsState(item, station); }
    LONG CheckError(LONG* extended) override { return m_state->CheckError(extended); }
    LONG CheckCondition(LONG kind, LONG* extended) override { return m_state->CheckCondition(kind, 0, 0, 0, extended); }
    void SetState(LONG kind, const std::string& block) override { m_state->SetState(kind, block); }
    void SetState(LONG item, LONG value) override { m_state->SetState(item, value); }
    LONG IsInitialized() override { return m_state->IsInitialized(); }
    LONG IsRecovering() override { return m_state->IsRecovering(); }
    LONG IsOfflineExecution() override { return m_state->IsOfflineExecution(); }
    void EnableOfflineExecutionSetting() override { m_state->EnableOfflineExecutionSetting(); }

    ::CPtrCommonState* state() const { return m_state.get(); }

private:
    std::unique_ptr<::CPtrCommonState> m_state;
};

namespace {

class CoreAPreparation final : public base::IPreparation {
public:
    explicit CoreAPreparation(CDevicePreparation* preparation) : m_preparation(preparation) {}
    LONG StartWithParts(LONG category, HANDLE done, base::IPreparationParts* parts, base::IPrinterState* state) override
    {
        auto* own = dynamic_cast<Parts*>(parts);
        if (!own) return OPOS_E_ILLEGAL;
        return m_preparation->StartWithParts(category, done, own, CoreABinding::CoreStateOf(state));
    }
    LONG Stop(LONG category) override { return m_preparation->Stop(category); }
    CDevicePreparation* native() const { return m_preparation; }

private:
    CDevicePreparation* m_preparation;
};

class CoreAPreparationFactory final : public base::IPreparationFactory {
public:
    base::IPreparation* CreateInstance(const std::string& deviceKey) override
    {
        CDevicePreparation* made = m_factory.CreateInstance(wide(deviceKey));
        if (!made) return nullptr;
        auto& held = m_made[deviceKey];
        if (!held || held->native() != made) held = std::make_unique<CoreAPreparation>(made);
        return held.get();
    }
    void ReleaseInstance(const std::string& deviceKey) override
    {
        if (m_made.erase(deviceKey) != 0) m_factory.ReleaseInstance(wide(deviceKey));
    }

private:
    CDevicePreparationFactory m_factory;
    std::map<std::string, std::unique_ptr<CoreAPreparation>> m_made;
};

}   // namespace

CoreABinding::CoreABinding() = default;
CoreABinding::~CoreABinding() = default;

std::unique_ptr<base::IPort> CoreABinding::MakePort() { return std::make_unique<CoreAPort>(); }

std::unique_ptr<base::IPrinterState> CoreABinding::MakeState(LONG)
{
    // No property holder and no event queue: the state runs unbound and queues no event.
    return WrapState(std::make_unique<::CPtrCommonState>(nullptr, nullptr, nullptr));
}

std::unique_ptr<base::IPrinterState> CoreABinding::WrapState(std::unique_ptr<::CPtrCommonState> state)
{
    return state ? std::make_unique<CoreAState>(std::move(state)) : nullptr;
}

::CPtrCommonState* CoreABinding::CoreStateOf(base::IPrinterState* state)
{
    auto* own = dynamic_cast<CoreAState*>(state);
    return own ? own->state() : nullptr;
}

std::unique_ptr<base::IInputData> CoreABinding::MakeInputData() { return std::make_unique<CoreAInputData>(); }

std::unique_ptr<base::IPreparationFactory> CoreABinding::MakePreparationFactory()
{
    return std::make_unique<CoreAPreparationFactory>();
}

std::unique_ptr<base::IPreparationParts> CoreABinding::MakePreparationParts() { return std::make_unique<Parts>(); }

std::unique_ptr<posshared::CBaseStatistics> CoreABinding::MakeStatistics(const std::string& deviceKey)
{
    return std::make_unique<StatisticsA>(deviceKey);
}

std::unique_ptr<base::ISharedRecord> CoreABinding::InstanceRecord(const std::string& deviceKey)
{
    CQVInfo* record = CQVInfo::Instance(wide(deviceKey));
    return record ? std::make_unique<SharedRecord>(record) : nullptr;
}

}   // namespace micr::corea
