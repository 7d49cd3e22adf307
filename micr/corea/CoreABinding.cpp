/*
 * Puts the concrete classes of device core A behind the interfaces of the base namespace, so that
 * callers hold base pointers alone. The Make methods create a core object, or an adapter around
 * one, and hand its ownership to the caller. Printer states pass through WrapState, which gives
 * them a type that CoreStateOf can recognise again; the preparation factory takes CoreStateOf as a
 * template argument to get from a base state back to the core's. The shared record differs: its
 * adapter borrows a pointer and the record is released by device key.
 */
#include "micr/corea/CoreABinding.h"

#include "micr/CMICRPreparationParts.h"
#include "micr/base/BindingParts.h"
#include "micr/devcore/CoreA.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/statistics/CBaseStatistics.h"

namespace micr::corea {

using namespace plat::opos;

namespace {

using base::WideKey;

// Borrows the record: destroying the adapter does not release it, so a holder has to call
// ReleaseInstance itself.
class SharedRecord final : public base::ISharedRecord {
public:
    explicit SharedRecord(CQVInfo* record) : m_record(record) {}
    LONG GetFlags() override { return m_record->GetFlags(); }
    // Any nonzero value is passed to the core as 1.
    void SetFlag(LONG mask, LONG on) override { m_record->SetFlag(mask, on ? 1 : 0); }
    // Goes by the key alone; m_record is neither consulted nor cleared.
    void ReleaseInstance(const std::string& deviceKey) override { CQVInfo::ReleaseInstance(WideKey(deviceKey)); }

private:
    CQVInfo* m_record;
};

// The core's MICR statistics as the MICR core holds them: texts in the "ANSI" code page (the
// retrieval text UTF-8, as its declaration says), every ext set. The powered hours run from a
// successful start to its end; an end without a start leaves the engine alone.
class StatisticsA final : public posshared::CBaseStatistics {
public:
    explicit StatisticsA(const std::string& deviceKey) : m_statistics(WideKey(deviceKey)) {}
    LONG InitStatistics(LONG& ext) override
    {
        ext = 0;
        const LONG rc = m_statistics.InitStatistics();
        // m_started lets PortOpen run once per start: a repeated successful call leaves the
        // running period as it is, and a failed one does not begin it.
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
        // Cleared before the engine is closed, so a second exit returns success at once and a
        // later InitStatistics can start a new period, whatever ExitStatistics returns.
        m_started = false;
        // The port period ends before the engine itself is shut down, the reverse of the order in
        // InitStatistics.
        m_statistics.PortClose();
        return m_statistics.ExitStatistics();
    }
    LONG ResetStatistics(const std::string& list, LONG& ext) override
    {
        ext = 0;
        return m_statistics.ResetStatistics(WideKey(list), &ext);
    }
    LONG RetrieveStatistics(std::string& buffer, LONG& ext) override
    {
        ext = 0;
        // The buffer serves both ways: its text goes to the engine as the request and is replaced
        // by the answer on success. After a failure the caller still has the request.
        std::u16string text = WideKey(buffer);
        const LONG rc = m_statistics.RetrieveStatistics(text, &ext);
        if (rc == OPOS_SUCCESS) buffer = plat::toUtf8(text);
        return rc;
    }
    LONG UpdateStatistics(const std::string& list, LONG& ext) override
    {
        ext = 0;
        return m_statistics.UpdateStatistics(WideKey(list), &ext);
    }
    void SetValue(LONG id, const std::string& text) override { m_statistics.SetValue(id, WideKey(text)); }
    // A negative count is recorded as 1, while 0 stays 0: -5 becomes 1.
    void SetValue(LONG id, LONG count) override { m_statistics.SetValue(id, count < 0 ? 1 : count); }
    LONG InitInstance() override { return m_statistics.InitInstance(); }
    void SetAttribute(LONG id, LONG attribute) override { m_statistics.SetAttribute(id, attribute); }
    LONG GetAttribute(LONG id) override
    {
        // -1 reports a failed query, since this interface has no separate result code for it.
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

// A type of its own so that the dynamic_cast in CoreStateOf can tell this binding's states from
// others. It stands outside the unnamed namespaces because the header declares it in micr::corea.
class CoreAState final : public base::StateOf<::CPtrCommonState> {
public:
    using StateOf::StateOf;
};

namespace {

using CoreAPreparationFactory =
    base::PreparationFactoryOf<CDevicePreparationFactory,
                               base::PreparationOf<CDevicePreparation, Parts, &CoreABinding::CoreStateOf>>;

}   // namespace

CoreABinding::CoreABinding() = default;
CoreABinding::~CoreABinding() = default;

std::unique_ptr<base::IPort> CoreABinding::MakePort() { return std::make_unique<base::PortOf<CSoPort, CPortEvents>>(); }

std::unique_ptr<base::IPrinterState> CoreABinding::MakeState(LONG capAsb)
{
    return WrapState(std::make_unique<::CPtrCommonState>(capAsb));
}

std::unique_ptr<base::IPrinterState> CoreABinding::MakeModelState(base::StateModel model, LONG capAsb)
{
    using base::StateModel;
    switch (model) {
    case StateModel::Y3k: return WrapState(std::make_unique<CPtrY3kState>(capAsb));
    case StateModel::Y8k: return WrapState(std::make_unique<CPtrY8kState>(capAsb));
    case StateModel::Y8k4: return WrapState(std::make_unique<CPtrY8k4State>(capAsb));
    case StateModel::Y8k5: return WrapState(std::make_unique<CPtrY8k5State>(capAsb));
    case StateModel::G9k: return WrapState(std::make_unique<CPtrG9kState>(capAsb));
    // A model without a case here still gets a usable state, the common one.
    default: return MakeState(capAsb);
    }
}

std::unique_ptr<base::IPrinterState> CoreABinding::WrapState(std::unique_ptr<::CPtrCommonState> state)
{
    // Null stays null, so a CoreAState is not built around a missing core state.
    return state ? std::make_unique<CoreAState>(std::move(state)) : nullptr;
}

::CPtrCommonState* CoreABinding::CoreStateOf(base::IPrinterState* state)
{
    // The cast yields null for a null pointer as well as for another binding's state. The result
    // is still owned by the wrapper and must not outlive it.
    auto* own = dynamic_cast<CoreAState*>(state);
    return own ? own->state() : nullptr;
}

std::unique_ptr<base::IInputData> CoreABinding::MakeInputData()
{
    return std::make_unique<base::InputDataOf<CPtrInputData>>();
}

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
    CQVInfo* record = CQVInfo::Instance(WideKey(deviceKey));
    // Without a record the caller gets null, which is why the adapter's methods use m_record
    // unchecked.
    return record ? std::make_unique<SharedRecord>(record) : nullptr;
}

}   // namespace micr::corea
