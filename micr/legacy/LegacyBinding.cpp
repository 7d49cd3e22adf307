#include "micr/legacy/LegacyBinding.h"

#include "micr/CMICRPreparationParts.h"
#include "micr/devcore/CoreL.h"
#include "micr/deviceinfo/CQVInfo.h"
#include "micr/legacy/PortEvents.h"
#include "micr/statistics/CMicrStatistics.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/models/hybrid/CPtrY4k2State.h"
#include "posprinterlegacy/models/inkjet/CPtrG9kState.h"
#include "posprinterlegacy/models/n219/CPtrN219State.h"
#include "posprinterlegacy/output/CPtrCommonState.h"
#include "posprinterlegacy/output/CPtrInputData.h"
#include "posprinterlegacy/output/ShareStateView.h"
#include "printerkit/devcore/PortCalls.h"

#include <map>

namespace micr::legacy {

using namespace plat::opos;

namespace {

std::u16string wide(const std::string& key) { return plat::decode(CP_ACP, key); }

class LegacyPort final : public printerkit::PortCallsTo<LegacyPort, base::IPort> {
public:
    LONG InitPort(const std::string& deviceKey, LONG mode, base::IPortReceiver* receiver, LONG* extended) override
    {
        m_events = std::make_unique<PortEvents<CPortEvents>>(receiver);
        const std::u16string key = wide(deviceKey);
        return m_port.InitPort(key.c_str(), mode, static_cast<CPortEvents*>(m_events.get()), extended);
    }
    LONG Notify(LONG kind) override { return m_port.Notify(kind); }
    LONG Exclusive(LONG on) override { return m_port.Exclusive(on, 0); }

private:
    friend class printerkit::PortCallsTo<LegacyPort, base::IPort>;
    // Declared first: the port's callbacks stop before the receiver goes.
    std::unique_ptr<PortEvents<CPortEvents>> m_events;
    CSoPort m_port;
};

class LegacyInputData final : public base::IInputData {
public:
    void ClassifyData(const BYTE* data, LONG length, std::vector<std::string>& blocks) override
    {
        m_input.ClassifyData(data, length, blocks);
    }

private:
    posprinterlegacy::CPtrInputData m_input;
};

class SharedRecord final : public base::ISharedRecord {
public:
    explicit SharedRecord(CQVInfo* record) : m_record(record) {}
    LONG GetFlags() override { return static_cast<LONG>(m_record->GetFlags()); }
    void SetFlag(LONG mask, LONG on) override { m_record->SetFlag(static_cast<DWORD>(mask), on); }
    void ReleaseInstance(const std::string& deviceKey) override { m_record->ReleaseInstance(deviceKey); }

private:
    CQVInfo* m_record;
};

using Parts = CMICRPreparationParts<CDevicePreparationParts>;

}   // namespace

class LegacyState final : public base::IPrinterState {
public:
    explicit LegacyState(std::unique_ptr<posprinterlegacy::CPtrCommonState> state)
        : m_state(std::move(state)), m_view(posprinterlegacy::StateView(m_state.get()))
    {}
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

    posprinterlegacy::CPtrCommonState* state() const { return m_state.get(); }
    devicesharel::CPtrBaseState* view() const { return m_view.get(); }

private:
    std::unique_ptr<posprinterlegacy::CPtrCommonState> m_state;
    std::unique_ptr<devicesharel::CPtrBaseState> m_view;
};

namespace {

class LegacyPreparation final : public base::IPreparation {
public:
    explicit LegacyPreparation(CDevicePreparation* preparation) : m_preparation(preparation) {}
    LONG StartWithParts(LONG category, HANDLE done, base::IPreparationParts* parts, base::IPrinterState* state) override
    {
        auto* own = dynamic_cast<Parts*>(parts);
        auto* legacyState = dynamic_cast<LegacyState*>(state);
        if (!own) return OPOS_E_ILLEGAL;
        return m_preparation->StartWithParts(category, done, own, legacyState ? legacyState->view() : nullptr);
    }
    LONG Stop(LONG category) override { return m_preparation->Stop(category); }
    CDevicePreparation* native() const { return m_preparation; }

private:
    CDevicePreparation* m_preparation;
};

class LegacyPreparationFactory final : public base::IPreparationFactory {
public:
    base::IPreparation* CreateInstance(const std::string& deviceKey) override
    {
        CDevicePreparation* made = m_factory.CreateInstance(wide(deviceKey));
        if (!made) return nullptr;
        auto& held = m_made[deviceKey];
        if (!held || held->native() != made) held = std::make_unique<LegacyPreparation>(made);
        return held.get();
    }
    void ReleaseInstance(const std::string& deviceKey) override
    {
        if (m_made.erase(deviceKey) != 0) m_factory.ReleaseInstance(wide(deviceKey));
    }

private:
    CDevicePreparationFactory m_factory;
    std::map<std::string, std::unique_ptr<LegacyPreparation>> m_made;
};

}   // namespace

LegacyBinding::LegacyBinding() = default;
LegacyBinding::~LegacyBinding() = default;

std::unique_ptr<base::IPort> LegacyBinding::MakePort() { return std::make_unique<LegacyPort>(); }

std::unique_ptr<base::IPrinterState> LegacyBinding::MakeState(LONG capAsb)
{
    return WrapState(std::make_unique<posprinterlegacy::CPtrCommonState>(capAsb));
}

std::unique_ptr<base::IPrinterState> LegacyBinding::MakeModelState(base::StateModel model, LONG capAsb)
{
    switch (model) {
    case base::StateModel::Y4k2: return WrapState(std::make_unique<posprinterlegacy::CPtrY4k2State>(capAsb));
    case base::StateModel::G9k: return WrapState(std::make_unique<posprinterlegacy::CPtrG9kState>(capAsb));
    case base::StateModel::N219: return WrapState(std::make_unique<posprinterlegacy::CPtrN219State>(capAsb));
    default: return MakeState(capAsb);
    }
}

std::unique_ptr<base::IPrinterState> LegacyBinding::WrapState(std::unique_ptr<posprinterlegacy::CPtrCommonState> state)
{
    return state ? std::make_unique<LegacyState>(std::move(state)) : nullptr;
}

posprinterlegacy::CPtrCommonState* LegacyBinding::LegacyStateOf(base::IPrinterState* state)
{
    auto* own = dynamic_cast<LegacyState*>(state);
    return own ? own->state() : nullptr;
}

std::unique_ptr<base::IInputData> LegacyBinding::MakeInputData() { return std::make_unique<LegacyInputData>(); }

std::unique_ptr<base::IPreparationFactory> LegacyBinding::MakePreparationFactory()
{
    return std::make_unique<LegacyPreparationFactory>();
}

std::unique_ptr<base::IPreparationParts> LegacyBinding::MakePreparationParts() { return std::make_unique<Parts>(); }

std::unique_ptr<posshared::CBaseStatistics> LegacyBinding::MakeStatistics(const std::string& deviceKey)
{
    return std::make_unique<CMicrStatistics>(deviceKey);
}

std::unique_ptr<base::ISharedRecord> LegacyBinding::InstanceRecord(const std::string& deviceKey)
{
    CQVInfo* record = CQVInfo::Instance(deviceKey);
    return record ? std::make_unique<SharedRecord>(record) : nullptr;
}

}   // namespace micr::legacy
