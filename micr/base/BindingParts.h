// The parts every base's binding makes alike, as templates over the base's own classes (each
// binding instantiates them with its core's classes; nothing here names a core): the port-event
// receiver and the port, the reply classifier, the printer state's pass-through, and the device
// preparation with its factory.
#pragma once

#include "micr/base/Binding.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/devcore/PortCalls.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace micr::base {

// Device keys cross to a base as its wide text.
inline std::u16string WideKey(const std::string& key) { return plat::decode(CP_ACP, key); }

// The port-event receiver of a base: its CPortEvents class, every callback handed to the MICR core's
// receiver.
template <typename Events> class PortEvents final : public Events {
public:
    explicit PortEvents(IPortReceiver* receiver) : m_receiver(receiver) {}
    void DataEvent(const BYTE* data, LONG length) override { m_receiver->DataEvent(data, length); }
    void NotifyEvent(LONG code, const BYTE* data, LONG length) override { m_receiver->NotifyEvent(code, data, length); }
    void PortEvent(LONG code) override { m_receiver->PortEvent(code); }
    void PowerEvent(LONG state) override { m_receiver->PowerEvent(state); }
    void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2) override
    {
        m_receiver->SendEvent(kind, value1, outputId, value2);
    }

private:
    IPortReceiver* m_receiver;
};

// Port: the base's CSoPort; Events: its CPortEvents, whose callbacks go to the core's receiver.
template <typename Port, typename Events> class PortOf final : public printerkit::PortCallsTo<PortOf<Port, Events>, IPort> {
public:
    LONG InitPort(const std::string& deviceKey, LONG mode, IPortReceiver* receiver, LONG* extended) override
    {
        m_events = std::make_unique<PortEvents<Events>>(receiver);
        const std::u16string key = WideKey(deviceKey);
        return m_port.InitPort(key.c_str(), mode, static_cast<Events*>(m_events.get()), extended);
    }
    LONG Notify(LONG kind) override { return m_port.Notify(kind, 0, 0); }
    LONG Exclusive(LONG on) override { return m_port.Exclusive(on, 0); }

private:
    friend class printerkit::PortCallsTo<PortOf<Port, Events>, IPort>;
    // Declared first: the port's callbacks stop before the receiver goes.
    std::unique_ptr<PortEvents<Events>> m_events;
    Port m_port;
};

template <typename Classifier> class InputDataOf final : public IInputData {
public:
    void ClassifyData(const BYTE* data, LONG length, std::vector<std::string>& blocks) override
    {
        m_input.ClassifyData(data, length, blocks);
    }

private:
    Classifier m_input;
};

// A base's printer state as the core asks it (its CheckCondition's other arguments 0).
template <typename State> class StateOf : public IPrinterState {
public:
    explicit StateOf(std::unique_ptr<State> state) : m_state(std::move(state)) {}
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

    State* state() const { return m_state.get(); }

private:
    std::unique_ptr<State> m_state;
};

// Native: the base's preparation object; Parts: the MICR parts class made for it; stateFor: the
// state the base's preparation watches, from the state its binding made.
template <typename Native, typename Parts, auto stateFor> class PreparationOf final : public IPreparation {
public:
    explicit PreparationOf(Native* preparation) : m_preparation(preparation) {}
    LONG StartWithParts(LONG category, HANDLE done, IPreparationParts* parts, IPrinterState* state) override
    {
        auto* own = dynamic_cast<Parts*>(parts);
        if (!own) return plat::opos::OPOS_E_ILLEGAL;
        return m_preparation->StartWithParts(category, done, own, stateFor(state));
    }
    LONG Stop(LONG category) override { return m_preparation->Stop(category); }
    Native* native() const { return m_preparation; }

private:
    Native* m_preparation;
};

// Factory: the base's preparation factory (one object per device key, counted by the base);
// Preparation: PreparationOf over its objects.
template <typename Factory, typename Preparation> class PreparationFactoryOf final : public IPreparationFactory {
public:
    IPreparation* CreateInstance(const std::string& deviceKey) override
    {
        auto* made = m_factory.CreateInstance(WideKey(deviceKey));
        if (!made) return nullptr;
        auto& held = m_made[deviceKey];
        if (!held || held->native() != made) held = std::make_unique<Preparation>(made);
        return held.get();
    }
    void ReleaseInstance(const std::string& deviceKey) override
    {
        if (m_made.erase(deviceKey) != 0) m_factory.ReleaseInstance(WideKey(deviceKey));
    }

private:
    Factory m_factory;
    std::map<std::string, std::unique_ptr<Preparation>> m_made;
};

}   // namespace micr::base
