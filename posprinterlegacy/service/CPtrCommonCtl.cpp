// The common control's assembly: construction, its parts' factories, InitClass and ExitClass.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "posprinterlegacy/devcore/PortL.h"
#include "posprinterlegacy/graphics/CPtrNVInfo.h"
#include "posprinterlegacy/output/CPtrAsyncProcessID.h"
#include "posprinterlegacy/output/CPtrPreparedImages.h"
#include "posprinterlegacy/output/CPtrSetting.h"
#include "platform/base/Module.h"
#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/COposRegistry.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <new>
#include <utility>

namespace posprinterlegacy {

namespace pid = printerkit::pid;

using namespace plat::opos;

namespace {

// The status log's options, and the option that makes every output synchronous.
constexpr LONG kOptionLogType = 21, kOptionLogMax = 22, kOptionLogFile = 1000, kOptionSendSync = 2;

HANDLE manualEvent(const char16_t* name = nullptr)
{
    return CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(name));
}

}   // namespace

CPtrCommonCtl::CPtrCommonCtl(CSoBase* owner, CCommonProperty* property, COposEvent* events,
                             std::string deviceName, LONG modelIndex)
    : m_owner(owner), m_baseProperty(property),
      m_property(property ? devcore::BindCommonProperty(property) : nullptr), m_events(devcore::BindEvents(events)),
      m_deviceName(std::move(deviceName)), m_modelIndex(modelIndex)
{}

CPtrCommonCtl::~CPtrCommonCtl() { ExitClass(); }

CPtrCommonProperty* CPtrCommonCtl::CreateProperty(printerkit::CSoProperty* base)
{
    return new CPtrCommonProperty(base);
}

LONG CPtrCommonCtl::notAvailable(LONG* ext)
{
    *ext = OPOS_EX_NOT_SUPPORTED;
    return OPOS_E_ILLEGAL;
}

// The parts still missing, in their order: the store with the model's values (a device of another
// group than the printers' own keeps no device level), the options, the command builder, the port
// part on the logical device's port.
CPtrOptions* CPtrCommonCtl::CreateOptions(const std::u16string& deviceKey)
{
    return new CPtrOptions(deviceKey, &m_propertyHolder);
}
CPtrCommonRcmd* CPtrCommonCtl::CreateRcmd() { return new CPtrCommonRcmd(&m_propertyHolder); }
CPtrCommonState* CPtrCommonCtl::CreateState()
{
    return new CPtrCommonState(&m_propertyHolder, m_events.get(), &m_stateOwner);
}
CPtrIO* CPtrCommonCtl::CreateIO()
{
    return new CPtrIO(&m_propertyHolder, &m_state, &m_rcmdHolder, m_options.get(), nullptr, &m_journalStoreHolder);
}
CPtrTransaction* CPtrCommonCtl::CreateTransaction(LONG stationIndex)
{
    return new CPtrTransaction(stationIndex, &m_propertyHolder, &m_rcmdHolder);
}
CPtrText* CPtrCommonCtl::CreateText()
{
    return new CPtrText(&m_propertyHolder, &m_rcmdHolder, m_registeredList.get(), &m_textOptions);
}
CPtrCommonInfo* CPtrCommonCtl::CreateInfo() { return new CPtrCommonInfo(&m_propertyHolder, &m_rcmdHolder, m_io.get()); }
printerkit::CPtrAsync* CPtrCommonCtl::CreateAsync(bool processIds)
{
    if (processIds)
        return new CPtrAsyncProcessID(&m_propertyHolder, &m_ioHolder, m_events.get(), m_options.get(), &m_state,
                                      nullptr, kLegacyCommandIds);
    return new printerkit::CPtrAsync(&m_propertyHolder, &m_ioHolder, m_events.get(), nullptr, &m_state,
                                     kLegacyCommandIds);
}

LONG CPtrCommonCtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    *ext = 0;
    m_deviceKey = deviceKey;
    const size_t slash = deviceKey.rfind(u'\\');
    const std::u16string logicalName = slash == std::u16string::npos ? deviceKey : deviceKey.substr(slash + 1);
    if (!m_ptrProperty) {
        if (!m_storeBase) m_storeBase = devcore::BindCommonProperty(m_baseProperty);
        m_ptrProperty.reset(CreateProperty(m_storeBase.get()));
        if (!m_ptrProperty) return OPOS_E_ILLEGAL;
        m_ptrProperty->ReadRegistrySettings(deviceKey);
    }
    m_propertyHolder = m_ptrProperty.get();
    posshared::COposRegistry device;
    std::string group;
    if (device.OpenKey("\\ServiceOPOS\\POSPrinter", std::string(logicalName.begin(), logicalName.end()).c_str(), 0) ==
            posshared::kRegOk &&
        device.QueryString("GroupID", group) == posshared::kRegOk && group != kPrinterGroup &&
        m_ptrProperty->GetPropertyNumber(pid::ClearBufferOnError, -1, 1) == 1)
        m_ptrProperty->SetPropertyNumber(pid::ClearBufferOnError, 0, -1, 1);
    if (!m_options) m_options.reset(CreateOptions(deviceKey));
    if (!m_rcmd) m_rcmd.reset(CreateRcmd());
    if (!m_options || !m_rcmd) return OPOS_E_ILLEGAL;
    m_rcmdHolder = m_rcmd.get();
    if (!m_nvInfoObject)
        m_nvInfoObject = std::make_unique<CPtrNVInfo>(deviceKey, &m_propertyHolder, &m_rcmdHolder, m_options.get());
    m_nvInfo = m_nvInfoObject.get();
    if (!m_stateObject) {
        m_stateObject.reset(CreateState());
        if (!m_stateObject) return OPOS_E_ILLEGAL;
        m_stateObject->InitInstance();
        LONG kinds = 0, maxKBytes = 0;
        std::u16string file;
        m_options->GetOption(kOptionLogType, &kinds);
        m_options->GetOption(kOptionLogMax, &maxKBytes);
        m_options->GetOptionString(kOptionLogFile, file);
        m_stateObject->SetLogInfo(kinds, file, maxKBytes);
    }
    m_state = m_stateObject.get();
    if (InitShareInfo(plat::encode(CP_ACP, m_ptrProperty->GetDeviceName())) != OPOS_SUCCESS) return OPOS_E_ILLEGAL;
    if (!m_statisticsObject) {
        m_statisticsObject.reset(CreateStatistics(deviceKey));
        if (!m_statisticsObject) return OPOS_E_ILLEGAL;
    }
    if (!m_statistics) m_statistics = m_statisticsObject.get();
    // The named events of this logical device: the journal service's hold and the recovery mark.
    const std::u16string share = m_ptrProperty->GetDeviceName();
    if (!m_journalState) m_journalState.reset(manualEvent((share + u":EJState").c_str()));
    if (!m_recovering) m_recovering.reset(manualEvent((share + u":Recovering").c_str()));
    if (!m_io) {
        devcore::BindLegacyCore();
        m_io.reset(CreateIO());
        if (!m_io || m_io->Open(m_deviceKey, ext) != OPOS_SUCCESS) {
            m_io.reset();
            return OPOS_E_ILLEGAL;
        }
    }
    m_ioHolder = m_io.get();
    if (!m_info) {
        m_info.reset(CreateInfo());
        if (!m_info) return OPOS_E_ILLEGAL;
    }
    for (LONG i = 0; i < 3; ++i)
        if (!m_transactions[i]) {
            m_transactions[i].reset(CreateTransaction(i));
            if (!m_transactions[i]) return OPOS_E_ILLEGAL;
        }
    // The journal copies are of the family's class too: a copy holds what the printer is sent.
    for (LONG i = 0; i < 3; ++i)
        if (!m_journalTransactions[i]) {
            m_journalTransactions[i].reset(CreateTransaction(i));
            if (!m_journalTransactions[i]) return OPOS_E_ILLEGAL;
        }
    // The text part prints the registered bitmaps (ESC | # B) and reads the options (its barcodes).
    InitBitmapParts();
    m_textOptions = m_options.get();
    if (!m_text) {
        m_text.reset(CreateText());
        if (!m_text) return OPOS_E_ILLEGAL;
    }
    if (!m_async) {
        LONG sendSync = -1;
        m_options->GetOption(kOptionSendSync, &sendSync);
        const bool processIds =
            m_ptrProperty->GetPropertyNumber(printerkit::pid::CompletionRequest, -1, 1) == 3 && sendSync != 1;
        m_async.reset(CreateAsync(processIds));
        if (!m_async) return OPOS_E_ILLEGAL;
        m_io->SetAsync(m_async.get());
    }
    // How the port reports power: 1 by the line, 2 by the connection, -1 not at all.
    LONG kind = 0;
    if (m_property && m_io->GetPortProperty(printerkit::CSoPort::PropPortKind, &kind) == OPOS_SUCCESS &&
        (kind == 1 || kind == 2 || kind == -1))
        m_property->SetPropertyNumber(PIDX_CapPowerReporting, kind == -1 ? 0 : kind);
    LoadFirmwareLibrary();
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::ExitClass()
{
    // No worker outlives the parts it uses; the port's threads end before the parts they call go.
    StopRecovery();
    StopFirmware();
    if (m_firmwareLibrary) FreeLibrary(m_firmwareLibrary);
    m_firmwareLibrary = nullptr;
    // The shared-use preparation lets the printer category go before its parts do.
    m_preparation.reset();
    m_preparationParts.reset();
    ExitBitmapParts();
    if (m_async) m_async->Stop();
    if (m_io) {
        m_io->SetAsync(nullptr);
        m_io->Close();
    }
    m_ioHolder = nullptr;
    m_info.reset();
    m_io.reset();
    for (auto& t : m_transactions) t.reset();
    for (auto& t : m_journalTransactions) t.reset();
    for (auto& r : m_rotate) r.reset();
    for (auto& p : m_pageMode) p.reset();
    m_textHolder = nullptr;
    m_text.reset();
    m_async.reset();
    m_nvInfo = nullptr;
    m_nvInfoObject.reset();
    m_rcmdHolder = nullptr;
    m_rcmd.reset();
    m_options.reset();
    m_sharedPrepared = 0;
    m_state = nullptr;
    m_stateObject.reset();
    m_journalState.reset();
    m_recovering.reset();
    if (m_statistics == m_statisticsObject.get()) m_statistics = nullptr;
    m_statisticsObject.reset();
    ExitShareInfo();
    m_propertyHolder = nullptr;
    m_ptrProperty.reset();
    m_storeBase.reset();
}

printerkit::CPtrStatistics* CPtrCommonCtl::CreateStatistics(const std::u16string& deviceKey)
{
    printerkit::CPtrStatistics* statistics = devcore::MakeStatistics(plat::encode(CP_ACP, deviceKey));
    // A statistics object that is set up reports and updates statistics until its start at the
    // claim fails.
    if (statistics && statistics->InitInstance() == OPOS_SUCCESS && m_ptrProperty) {
        m_ptrProperty->SetPropertyNumber(printerkit::pid::CapStatisticsReporting, 1, -1, 1);
        m_ptrProperty->SetPropertyNumber(printerkit::pid::CapUpdateStatistics, 1, -1, 1);
    }
    return statistics;
}

CPtrDevicePreparationParts* CPtrCommonCtl::CreatePreparationParts() { return devcore::MakePreparationParts(); }

}   // namespace posprinterlegacy
