/*
 * Connects the MICR core's interfaces to the legacy port, printer state, classifier, preparation
 * and shared records. The Make methods wrap legacy objects in adapters that the core owns through
 * unique pointers. States are wrapped as LegacyState, which adds a sharing view; the preparation
 * and LegacyStateOf recover the legacy side from the core's interface by a dynamic cast.
 */
#include "micr/legacy/LegacyBinding.h"

#include "micr/CMICRPreparationParts.h"
#include "micr/base/BindingParts.h"
#include "micr/devcore/CoreL.h"
#include "micr/deviceinfo/CQVInfo.h"
#include "micr/statistics/CMicrStatistics.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/legacystate/CPtrCommonState.h"
#include "printerkit/legacystate/CPtrInputData.h"
#include "printerkit/legacystate/ShareStateView.h"

namespace micr::legacy {

using namespace plat::opos;
using printerkit::legacystate::CPtrInputData;

namespace {

// Holds the record without owning it: destroying this adapter does not give up the use that
// Instance counted, ReleaseInstance does. After that call the record may be deleted, so the flag
// methods must not be used again.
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

class LegacyState final : public base::StateOf<CPtrCommonState> {
public:
    explicit LegacyState(std::unique_ptr<CPtrCommonState> state)
        : StateOf(std::move(state)),
          m_view(printerkit::legacystate::StateView<devicesharel::CPtrBaseState>(this->state()))
    {}
    devicesharel::CPtrBaseState* view() const { return m_view.get(); }

private:
    std::unique_ptr<devicesharel::CPtrBaseState> m_view;
};

namespace {

// The legacy preparation watches the state's view for the sharing.
devicesharel::CPtrBaseState* viewOf(base::IPrinterState* state)
{
    // A state of another kind yields null instead of a wrong cast.
    auto* legacyState = dynamic_cast<LegacyState*>(state);
    return legacyState ? legacyState->view() : nullptr;
}
using LegacyPreparationFactory = base::PreparationFactoryOf<
    CDevicePreparationFactory, base::PreparationOf<CDevicePreparation, Parts, &viewOf>>;

}   // namespace

LegacyBinding::LegacyBinding() = default;
LegacyBinding::~LegacyBinding() = default;

std::unique_ptr<base::IPort> LegacyBinding::MakePort() { return std::make_unique<base::PortOf<CSoPort, CPortEvents>>(); }

std::unique_ptr<base::IPrinterState> LegacyBinding::MakeState(LONG capAsb)
{
    // Going through WrapState makes the result a LegacyState, which viewOf and LegacyStateOf can
    // recognise.
    return WrapState(std::make_unique<CPtrCommonState>(capAsb));
}

std::unique_ptr<base::IPrinterState> LegacyBinding::WrapState(std::unique_ptr<CPtrCommonState> state)
{
    // A null state gives a null result, so no LegacyState is built around nothing.
    return state ? std::make_unique<LegacyState>(std::move(state)) : nullptr;
}

CPtrCommonState* LegacyBinding::LegacyStateOf(base::IPrinterState* state)
{
    auto* own = dynamic_cast<LegacyState*>(state);
    return own ? own->state() : nullptr;
}

std::unique_ptr<base::IInputData> LegacyBinding::MakeInputData()
{
    return std::make_unique<base::InputDataOf<CPtrInputData>>();
}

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
    // A successful call counts one more user of the record, to be matched by one ReleaseInstance
    // with the same device key. If the device key cannot be opened, the result is null.
    CQVInfo* record = CQVInfo::Instance(deviceKey);
    return record ? std::make_unique<SharedRecord>(record) : nullptr;
}

}   // namespace micr::legacy
