#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "posprinterlegacy/output/CPtrDevicePreparationParts.h"
#include "posprinterlegacy/graphics/CPtrNVInfo.h"

#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/base/Clock.h"
#include "platform/base/Thread.h"
#include "platform/base/Module.h"
#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/devcore/PortL.h"
#include "posshared/COposRegistry.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "posprinterlegacy/output/CPtrAsyncProcessID.h"
#include "posprinterlegacy/service/JournalStoreRelay.h"
#include "posprinterlegacy/service/StatisticsRelay.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/DeviceSetup.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <new>
#include <utility>

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

// PowerState values.
enum : LONG {
    kPowerUnknown = 2000,
    kPowerOnline = 2001,
    kPowerOff = 2002,
    kPowerOffline = 2003,
    kPowerOffOffline = 2004,
};

using CommonPropertyRelay = printerkit::CommonPropertyRelay<CCommonProperty>;

// What a property read needs of the device, and what it answers.
enum class Need { None, Claimed, Enabled };
enum class Answer {
    Value,       // the application's read at the row's station
    Power,       // PowerState: the stored value only while notified and enabled
    Item,        // 1 when the row's state item of the station is set
    Cartridge,   // the station's cartridge state by its ink items
};
constexpr LONG kWide = -2;   // the printer-wide value
constexpr LONG kCapSlpEmptySensor = 8539, kCapSlpNearEndSensor = 8543, kCartridgeNotify = 8037;
constexpr LONG kCartridgeUnknown = 0x10000000;

struct NumberRow {
    LONG first, last;
    Need need;
    LONG cap;   // a station capability (internal) that must be non-zero, 0 for none
    LONG station;
    Answer answer;
    LONG item;
};

// The number properties an application reads, first match; an id of no row answers 0.
constexpr NumberRow kNumberRows[] = {
    {1, 1, Need::None, 0, kWide, Answer::Value, 0},
    {3, 3, Need::Claimed, 0, kWide, Answer::Value, 0},
    {4, 9, Need::None, 0, kWide, Answer::Value, 0},
    {11, 11, Need::None, 0, kWide, Answer::Value, 0},
    {13, 13, Need::None, 0, kWide, Answer::Value, 0},
    {14, 14, Need::None, 0, -1, Answer::Power, 0},
    {501, 505, Need::None, 0, kWide, Answer::Value, 0},
    {8501, 8504, Need::None, 0, kWide, Answer::Value, 0},
    {8001, 8001, Need::None, 0, kWide, Answer::Value, 0},
    {8002, 8002, Need::Enabled, 0, kWide, Answer::Value, 0},
    {8003, 8003, Need::Enabled, 0, printerkit::kIndexReceipt, Answer::Item, 10},
    {8004, 8005, Need::None, 0, kWide, Answer::Value, 0},
    {8006, 8006, Need::Enabled, 0, printerkit::kIndexJournal, Answer::Item, 11},
    {8007, 8011, Need::Enabled, printerkit::pid::CapJrnPresent, printerkit::kIndexJournal, Answer::Value, 0},
    {8012, 8012, Need::Enabled, 0, printerkit::kIndexJournal, Answer::Item, 12},
    {8013, 8013, Need::None, 0, kWide, Answer::Value, 0},
    {8014, 8014, Need::Enabled, 0, printerkit::kIndexReceipt, Answer::Item, 11},
    {8015, 8020, Need::Enabled, printerkit::pid::CapRecPresent, printerkit::kIndexReceipt, Answer::Value, 0},
    {8021, 8021, Need::Enabled, 0, printerkit::kIndexReceipt, Answer::Item, 12},
    {8022, 8023, Need::Enabled, printerkit::pid::CapRecPresent, printerkit::kIndexReceipt, Answer::Value, 0},
    {8024, 8024, Need::Enabled, kCapSlpEmptySensor, printerkit::kIndexSlip, Answer::Item, 38},
    {8025, 8031, Need::Enabled, printerkit::pid::CapSlpPresent, printerkit::kIndexSlip, Answer::Value, 0},
    {8032, 8032, Need::Enabled, kCapSlpNearEndSensor, printerkit::kIndexSlip, Answer::Item, 12},
    {8033, 8034, Need::Enabled, printerkit::pid::CapSlpPresent, printerkit::kIndexSlip, Answer::Value, 0},
    {8035, 8037, Need::None, 0, kWide, Answer::Value, 0},
    {8038, 8038, Need::None, 0, printerkit::kIndexJournal, Answer::Cartridge, 0},
    {8039, 8039, Need::Enabled, 0, printerkit::kIndexJournal, Answer::Value, 0},
    {8040, 8040, Need::None, 0, printerkit::kIndexReceipt, Answer::Cartridge, 0},
    {8041, 8041, Need::Enabled, 0, printerkit::kIndexReceipt, Answer::Value, 0},
    {8042, 8042, Need::Enabled, 0, printerkit::kIndexSlip, Answer::Value, 0},
    {8043, 8043, Need::None, 0, printerkit::kIndexSlip, Answer::Cartridge, 0},
    {8044, 8044, Need::Enabled, 0, printerkit::kIndexSlip, Answer::Value, 0},
    {8045, 8050, Need::None, 0, kWide, Answer::Value, 0},
    {8505, 8514, Need::None, 0, printerkit::kIndexJournal, Answer::Value, 0},
    {8515, 8531, Need::None, 0, printerkit::kIndexReceipt, Answer::Value, 0},
    {8532, 8547, Need::None, 0, printerkit::kIndexSlip, Answer::Value, 0},
    {8548, 8549, Need::None, 0, kWide, Answer::Value, 0},
    {8550, 8551, Need::None, 0, printerkit::kIndexJournal, Answer::Value, 0},
    {8552, 8554, Need::None, 0, printerkit::kIndexReceipt, Answer::Value, 0},
    {8555, 8557, Need::None, 0, printerkit::kIndexSlip, Answer::Value, 0},
    {8558, 8559, Need::None, 0, kWide, Answer::Value, 0},
    {8560, 8560, Need::None, 0, printerkit::kIndexReceipt, Answer::Value, 0},
    {8561, 8561, Need::None, 0, printerkit::kIndexSlip, Answer::Value, 0},
};

const NumberRow* numberRowOf(LONG id)
{
    for (const NumberRow& r : kNumberRows)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// What a property write needs and does, first match; an id of no row is refused with 106.
enum class Write {
    Store,          // the application's write at the row's station
    Enabling,       // SetDeviceEnabled
    Nothing,        // the service object keeps it
    WhileDisabled,  // refused with 106 while enabled, else stored
    IdleStatus,     // stored; a non-zero value on an idle printer queues the idle status
    LetterQuality,  // SetLetterQuality
    BarcodeStation, // stored only when a station prints barcodes, else 106/10009
};

struct WriteRow {
    LONG first, last;
    Need need;
    LONG station;
    Write write;
};

// The printer-wide values are written printer-wide, where the reads find them.
constexpr WriteRow kWriteRows[] = {
    {3, 3, Need::Claimed, kWide, Write::Enabling},
    {4, 4, Need::None, kWide, Write::Nothing},
    {11, 11, Need::None, kWide, Write::Store},
    {13, 13, Need::None, kWide, Write::WhileDisabled},
    {8001, 8001, Need::None, kWide, Write::Store},
    {8002, 8002, Need::Enabled, kWide, Write::Store},
    {8005, 8005, Need::None, kWide, Write::IdleStatus},
    {8007, 8007, Need::Enabled, printerkit::kIndexJournal, Write::LetterQuality},
    {8008, 8010, Need::Enabled, printerkit::kIndexJournal, Write::Store},
    {8013, 8013, Need::None, kWide, Write::Store},
    {8015, 8015, Need::Enabled, printerkit::kIndexReceipt, Write::LetterQuality},
    {8016, 8018, Need::Enabled, printerkit::kIndexReceipt, Write::Store},
    {8025, 8025, Need::Enabled, printerkit::kIndexSlip, Write::LetterQuality},
    {8026, 8027, Need::Enabled, printerkit::kIndexSlip, Write::Store},
    {8029, 8029, Need::Enabled, printerkit::kIndexSlip, Write::Store},
    {8036, 8036, Need::None, kWide, Write::BarcodeStation},
    {8037, 8037, Need::None, kWide, Write::WhileDisabled},
    {8039, 8039, Need::Enabled, printerkit::kIndexJournal, Write::Store},
    {8041, 8041, Need::Enabled, printerkit::kIndexReceipt, Write::Store},
    {8044, 8044, Need::Enabled, printerkit::kIndexSlip, Write::Store},
    {8045, 8045, Need::None, kWide, Write::Store},
    {8047, 8050, Need::None, kWide, Write::Store},
};

const WriteRow* writeRowOf(LONG id)
{
    for (const WriteRow& r : kWriteRows)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// The text properties an application reads and the station each is read at.
struct TextRow {
    LONG first, last, station;
};
constexpr TextRow kTextRows[] = {
    {1000001, 1000004, kWide},
    {1008001, 1008001, kWide},
    {1008002, 1008002, printerkit::kIndexJournal},
    {1008003, 1008003, printerkit::kIndexReceipt},
    {1008004, 1008004, printerkit::kIndexSlip},
    {1008005, 1008006, kWide},
    {1008007, 1008007, printerkit::kIndexReceipt},
    {1008008, 1008008, printerkit::kIndexSlip},
    {1008009, 1008009, printerkit::kIndexReceipt},
    {1008010, 1008010, printerkit::kIndexSlip},
    {1008011, 1008012, kWide},
};
constexpr LONG kPageModePrintArea = 1008012;

LONG checkFlags(Need need)
{
    switch (need) {
    case Need::None: return CSoBase::kMustBeOpen;
    case Need::Claimed: return CSoBase::kMustBeOpen | CSoBase::kMustBeClaimed;
    case Need::Enabled: return CSoBase::kMustBeOpen | CSoBase::kMustBeClaimed | CSoBase::kMustBeEnabled;
    }
    return CSoBase::kMustBeOpen;
}

// The status log's options, and the option that makes every output synchronous.
constexpr LONG kOptionLogType = 21, kOptionLogMax = 22, kOptionLogFile = 1000, kOptionSendSync = 2;
// Maker value 0x10003: 3 when the printer reports print completion by process ids.
constexpr LONG kCompletionKind = 0x10003;
constexpr LONG kAsyncMode = 8001;
// The station absent, the receipt's cutter, the transaction capability.
constexpr LONG kExStationAbsent = 100002, kCapRecPapercut = 8526, kCapTransaction = 8549;
// A collected output's port options: the station's settings, the print's end, the state's checks.
constexpr LONG kPrintOptions = printerkit::PtrOption::Settings | printerkit::PtrOption::WaitPrint |
    printerkit::PtrOption::CheckError | printerkit::PtrOption::CheckCondition;

// The initialisation: its padding, the builder's ids it sends, the device flags it reads (0x10002:
// 0x1 the printer answers status, 0x1000 GS ( B wanted), the wait for the first status.
constexpr size_t kInitPadding = 64;
constexpr LONG kCmdPrinterStatus = 97, kCmdGsParenB = 4, kCmdAutomaticStatus = 3, kCmdStopSensors = 1,
               kCmdEndSensors = 2;
constexpr LONG kStatusRequests = 0x10002, kAnswersStatus = 0x1, kWantsGsParenB = 0x1000;
constexpr LONG kItemPowerOn = 6, kExNoStatus = 10007;
constexpr DWORD kFirstStatusMs = 5000, kInitSettleMs = 50;

// The recovery worker's pass interval and the settling pause after it starts.
constexpr DWORD kRecoveryPassMs = 100, kRecoveryStartMs = 100;
// The port property that lets output held after a failed send go again.
constexpr LONG kPortResumeOutput = 4;
// The slip's items "a form only at the top sensor" (released: ejected) and "slip at the top
// sensor", and its maker value the recovery clears without one.
constexpr LONG kItemSlipTopOnly = 14, kItemSlipAtTop = 21;

bool isSet(HANDLE event) { return event && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }
HANDLE manualEvent(const char16_t* name = nullptr)
{
    return CreateEventW(nullptr, TRUE, FALSE, reinterpret_cast<LPCWSTR>(name));
}

}   // namespace

CPtrCommonCtl::CPtrCommonCtl(CReDovCtl* service, CCommonProperty* property, COposEvent* events,
                             std::string deviceName, LONG modelIndex)
    : m_service(service), m_property(property), m_events(events), m_deviceName(std::move(deviceName)),
      m_modelIndex(modelIndex), m_recoveryRunning(manualEvent()), m_workerStop(manualEvent()),
      m_releasing(manualEvent())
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
    return new CPtrCommonState(&m_propertyHolder, m_stateEvents.get(), &m_stateOwner);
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
        return new CPtrAsyncProcessID(&m_propertyHolder, &m_ioHolder, m_stateEvents.get(), m_options.get(), &m_state,
                                      nullptr, printerkit::kLegacyCommandIds);
    return new printerkit::CPtrAsync(&m_propertyHolder, &m_ioHolder, m_stateEvents.get(), nullptr, &m_state,
                                     printerkit::kLegacyCommandIds);
}

LONG CPtrCommonCtl::InitClass(const std::u16string& deviceKey, LONG* ext)
{
    *ext = 0;
    m_deviceKey = deviceKey;
    const size_t slash = deviceKey.rfind(u'\\');
    const std::u16string logicalName = slash == std::u16string::npos ? deviceKey : deviceKey.substr(slash + 1);
    if (!m_ptrProperty) {
        if (!m_storeBase) m_storeBase = std::make_unique<CommonPropertyRelay>(m_property);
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
        m_ptrProperty->GetPropertyNumber(CPtrCommonProperty::ClearBufferOnError, -1, 1) == 1)
        m_ptrProperty->SetPropertyNumber(CPtrCommonProperty::ClearBufferOnError, 0, -1, 1);
    if (!m_options) m_options.reset(CreateOptions(deviceKey));
    if (!m_rcmd) m_rcmd.reset(CreateRcmd());
    if (!m_options || !m_rcmd) return OPOS_E_ILLEGAL;
    m_rcmdHolder = m_rcmd.get();
    if (!m_nvInfoObject)
        m_nvInfoObject = std::make_unique<CPtrNVInfo>(deviceKey, &m_propertyHolder, &m_rcmdHolder, m_options.get());
    m_nvInfo = m_nvInfoObject.get();
    if (!m_stateObject) {
        if (m_events) m_stateEvents = std::make_unique<printerkit::EventsRelay<COposEvent>>(m_events);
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
    for (LONG i = 0; i < 3; ++i)
        if (!m_journalTransactions[i])
            m_journalTransactions[i] = std::make_unique<CPtrTransaction>(i, &m_propertyHolder, &m_rcmdHolder);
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
        m_async.reset(CreateAsync(m_ptrProperty->GetPropertyNumber(kCompletionKind, -1, 1) == 3 && sendSync != 1));
        if (!m_async) return OPOS_E_ILLEGAL;
        m_io->SetAsync(m_async.get());
    }
    // How the port reports power: 1 by the line, 2 by the connection, -1 not at all.
    LONG kind = 0;
    if (m_property && m_io->GetPortProperty(printerkit::CSoPort::PropPortKind, &kind) == OPOS_SUCCESS &&
        (kind == 1 || kind == 2 || kind == -1))
        m_property->SetNumber(PIDX_CapPowerReporting, kind == -1 ? 0 : kind);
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
    m_stateEvents.reset();
    m_journalState.reset();
    m_recovering.reset();
    if (m_statistics == m_statisticsObject.get()) m_statistics = nullptr;
    m_statisticsObject.reset();
    ExitShareInfo();
    m_propertyHolder = nullptr;
    m_ptrProperty.reset();
    m_storeBase.reset();
}
// The kit key's message range and remove-key flag, then the device's internal version: only the
// version this service was written for opens.
LONG CPtrCommonCtl::Open(const std::string&, const std::string& deviceName, IDispatch*)
{
    posshared::COposRegistry kit;
    if (kit.OpenKey("\\ServiceInfo", kKitKey, 0) != posshared::kRegOk) return OPOS_E_NOEXIST;
    DWORD v = 0;
    if (kit.QueryDword("PeekRange", &v) == posshared::kRegOk && HIWORD(v) >= LOWORD(v)) {
        m_messageRangeLow = LOWORD(v);
        m_messageRangeHigh = HIWORD(v);
    }
    if (kit.QueryDword("RemoveKeyMessage", &v) == posshared::kRegOk) m_removeKeyMessage = v != 0 ? 1 : 0;

    posshared::COposRegistry device;
    if (device.OpenKey("\\ServiceOPOS\\POSPrinter", deviceName.c_str(), 0) != posshared::kRegOk ||
        device.QueryDword("InternalVersion", &v) != posshared::kRegOk)
        return OPOS_E_NOEXIST;
    if (v != kInternalVersion) {
        if (m_property) m_property->SetNumber(PIDX_ResultCodeExtended, OPOS_EX_IMAGE_NOT_FOUND);
        return OPOS_E_NOSERVICE;
    }
    // A receipt whose paper width is set takes the configured index as its width until the claim
    // asks the printer.
    if (m_ptrProperty && m_options &&
        (m_ptrProperty->GetPropertyNumber(printerkit::setupid::Settings, printerkit::kIndexReceipt, 1) & 0x1)) {
        LONG index = -1;
        m_options->GetOption(printerkit::setupoption::PaperIndex, &index);
        m_ptrProperty->SetPropertyNumber(printerkit::setupid::PaperWidthIndex, std::max<LONG>(index, 0),
                                         printerkit::kIndexReceipt, 1);
    }
    if (m_ptrProperty && m_ptrProperty->GetPropertyNumber(printerkit::setupid::OpenHook, -1, 1) == 1) OpenHook();
    if (m_io) m_io->SetMessagePump(static_cast<LONG>(m_messageRangeLow), static_cast<LONG>(m_messageRangeHigh),
                                   m_removeKeyMessage);
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::OpenHook() {}
void CPtrCommonCtl::SetConvertibleMode() { m_convertibleMode = 1; }
void CPtrCommonCtl::Close()
{
    LONG ignored = 0;
    if (m_property && m_property->GetNumber(PIDX_Claimed) != 0) Release(&ignored);
    if (m_io) m_io->Close();
}

LONG CPtrCommonCtl::CheckState(LONG flags)
{
    if ((flags & CSoBase::kMustBeClaimed) && (!m_property || m_property->GetNumber(PIDX_Claimed) == 0)) {
        // The port tells a printer another application holds from one nobody claimed.
        LONG code = OPOS_E_NOTCLAIMED;
        if (!m_io || m_io->GetPortProperty(printerkit::CSoPort::PropClaimState, &code) != OPOS_SUCCESS ||
            code == OPOS_SUCCESS)
            code = OPOS_E_NOTCLAIMED;
        return code;
    }
    if ((flags & CSoBase::kMustBeEnabled) && (!m_property || m_property->GetNumber(PIDX_DeviceEnabled) == 0))
        return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::Claim(LONG timeout, LONG* ext)
{
    if (timeout < -1) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    *ext = 0;
    if (!m_io) return notAvailable(ext);
    LONG power = -1;
    if (m_io->GetPortProperty(printerkit::CSoPort::PropPowerState, &power) == OPOS_SUCCESS && power == 2) {
        *ext = OPOS_EX_PRINTER_OFF;
        return OPOS_E_ILLEGAL;
    }
    const LONG rc = m_io->Claim(timeout);
    switch (rc) {
    case OPOS_SUCCESS:
        if (m_async) m_async->Start();
        // Whatever the printer held before, every station setting goes again.
        m_io->GetSetting()->InvalidateAll();
        return OPOS_SUCCESS;
    case OPOS_E_ILLEGAL: *ext = OPOS_EX_PORT_CLAIM_REFUSED; return OPOS_E_ILLEGAL;
    case OPOS_E_FAILURE: *ext = OPOS_EX_PRINTER_OFF; return OPOS_E_ILLEGAL;
    default: return rc;
    }
}
LONG CPtrCommonCtl::Release(LONG* ext)
{
    *ext = 0;
    SetEvent(m_releasing.get());
    // What was collected or queued goes first; while the journal service holds the printer the
    // release is refused and the device stays claimed.
    if (const LONG cleared = ClearOutput(ext); cleared != OPOS_SUCCESS) {
        ResetEvent(m_releasing.get());
        return cleared;
    }
    StopRecovery();
    StopFirmware();
    if (m_events) m_events->RemoveAll(0);
    if (m_async) m_async->Stop();
    // A form left in the slip goes out; a lamp still lit for an insertion goes off.
    LONG slipExt = 0;
    if (IsStateItem(kItemSlipTopOnly, printerkit::kIndexSlip) == 1)
        EjectSlip(&slipExt);
    else if (IsStateItem(kItemSlipAtTop, printerkit::kIndexSlip) != 1)
        StopSlipLed(&slipExt);
    if (m_convertibleMode) {
        if (m_state) m_state->DisableInitialized();
    } else if (m_sharedPrepared) {
        m_preparation->End();
        m_sharedPrepared = 0;
    }
    if (m_property) {
        m_property->SetNumber(PIDX_DeviceEnabled, 0);
        m_property->SetNumber(PIDX_Claimed, 0);
    }
    // What was still queued or collected goes with the claim.
    if (m_async) m_async->ClearJobs();
    for (LONG i = 0; i < 3; ++i) SetTransactionControl(i, CPtrTransaction::kNormal);
    if (m_state) {
        m_state->Release();
        m_state->DisableInitialized();
    }
    if (!m_io) {
        ResetEvent(m_releasing.get());
        return OPOS_E_ILLEGAL;
    }
    // Whatever was queued goes, and the next claim sends every station setting again.
    m_io->GetSetting()->InvalidateAll();
    m_io->RemoveOutput(1, -1);
    m_io->Release();
    if (m_convertibleMode && m_statistics) m_statistics->ExitStatistics();
    ResetEvent(m_releasing.get());
    return OPOS_SUCCESS;
}

// ---- the recovery worker

LONG CPtrCommonCtl::IsRecoveryRunning() const { return isSet(m_recoveryRunning.get()) ? 1 : 0; }

void CPtrCommonCtl::StopRecovery()
{
    std::thread worker;
    {
        // Signalled under the lock: a start that got in before sees it, none starts after.
        std::lock_guard<std::mutex> lock(m_recoveryLock);
        SetEvent(m_workerStop.get());
        worker = std::move(m_recoveryThread);
    }
    // Every wait of the worker ends on the stop event: the join is short. The receive thread may
    // call StartStatusThread meanwhile; it finds the lock free and the stop set.
    if (worker.joinable()) worker.join();
}

void CPtrCommonCtl::StartStatusThread()
{
    std::lock_guard<std::mutex> lock(m_recoveryLock);
    if (!m_convertibleMode || isSet(m_releasing.get()) || isSet(m_recoveryRunning.get()) || !m_property ||
        m_property->GetNumber(PIDX_Claimed) == 0)
        return;
    // The last run ended (recovery-running is clear): collect it.
    if (m_recoveryThread.joinable()) m_recoveryThread.join();
    SetEvent(m_recovering.get());
    ResetEvent(m_workerStop.get());
    // Marked running before the thread starts, so that a second notice cannot start another.
    SetEvent(m_recoveryRunning.get());
    m_recoveryThread = plat::spawnThread([this] { RecoveryWorker(); });
    plat::sleepMs(kRecoveryStartMs);
}

void CPtrCommonCtl::RecoveryWorker()
{
    SetEvent(m_recoveryRunning.get());
    if (m_state) m_state->EnableRecovering();
    LONG failed = 0;
    while (WaitForSingleObject(m_workerStop.get(), kRecoveryPassMs) != WAIT_OBJECT_0) {
        LONG ext = 0;
        if (failed != 0) {
            // After a failed pass only the printer's real-time answer, until it reports no fault.
            failed = GetRealtimeStatus(&ext);
            continue;
        }
        // The port holds its output after a send the lost connection failed, so that nothing goes
        // out behind it: the printer that is back takes the recovery's bytes.
        if (m_io) m_io->SetPortProperty(kPortResumeOutput, 0);
        failed = SendPaddingAndRecover(&ext);
        if (failed == 0) failed = InitializeDevice(&ext);
        if (failed == 0) failed = SetupDevice(&ext);
        if (failed == 0) {
            if (m_io) m_io->GetSetting()->InvalidateAll();
            break;
        }
    }
    if (m_ptrProperty && IsStateItem(kItemSlipAtTop, printerkit::kIndexSlip) != 1)
        m_ptrProperty->SetPropertyNumber(printerkit::stid::SlipSideToFeed, 0, printerkit::kIndexSlip, 1);
    if (m_state) m_state->DisableRecovering();
    ResetEvent(m_recoveryRunning.get());
    ResetEvent(m_recovering.get());
}

LONG CPtrCommonCtl::SendPaddingAndRecover(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_SUCCESS;
    const LONG owed = m_io->GetDummySize();
    if (owed <= 0) return OPOS_SUCCESS;
    CStringEx bytes;
    bytes.resize(static_cast<size_t>(owed), 0);
    bytes.Append(m_rcmd->GetCommand(CPtrCommonRcmd::CmdClearBuffers, printerkit::kIndexReceipt, 0));
    printerkit::PTR_DATA_INFO record;
    record.Station = -1;
    record.Control = printerkit::PtrControl::Internal | printerkit::PtrControl::EndsLine;
    record.Options = printerkit::PtrOption::WaitSend;
    const LONG rc = m_io->OutputCommand(bytes, record, ext);
    if (rc != OPOS_SUCCESS) return rc;
    m_io->SetDummySize(0);
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::CheckReady(LONG station, LONG* ext)
{
    *ext = 0;
    if (!m_state || m_state->IsInitialized() == 1) return OPOS_SUCCESS;
    LONG rc = m_state->CheckError(ext);
    if (rc == OPOS_SUCCESS) rc = m_state->CheckCondition(station, 0, 0, 0, ext);
    if (rc != OPOS_SUCCESS) return rc;
    *ext = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::IsJournalStateSet() { return isSet(m_journalState.get()) ? 1 : 0; }
void CPtrCommonCtl::BeginJournalSetup()
{
    if (m_shareInfo) m_shareInfo->SetPrinterClaiming(1);
}
void CPtrCommonCtl::EndJournalSetup()
{
    if (m_shareInfo) m_shareInfo->SetPrinterClaiming(0);
}
void CPtrCommonCtl::BeginJournalClaim()
{
    if (m_ptrProperty) m_ptrProperty->SetPropertyNumber(printerkit::stid::SlipSideToFeed, 0, printerkit::kIndexSlip, 1);
    if (m_shareInfo) m_shareInfo->SetPrinterClaimed(1);
}
void CPtrCommonCtl::EndJournalClaim()
{
    if (m_shareInfo) m_shareInfo->SetPrinterClaimed(0);
}
LONG CPtrCommonCtl::IsJournalBusy() { return m_shareInfo && m_shareInfo->GetJournalBusy() == 1 ? 1 : 0; }

printerkit::CPtrStatistics* CPtrCommonCtl::CreateStatistics(const std::u16string& deviceKey)
{
    auto* statistics = new (std::nothrow) StatisticsRelay(plat::encode(CP_ACP, deviceKey));
    // A statistics object that is set up reports and updates statistics until its start at the
    // claim fails.
    if (statistics && statistics->InitInstance() == OPOS_SUCCESS && m_ptrProperty) {
        m_ptrProperty->SetPropertyNumber(printerkit::pid::CapStatisticsReporting, 1, -1, 1);
        m_ptrProperty->SetPropertyNumber(printerkit::pid::CapUpdateStatistics, 1, -1, 1);
    }
    return statistics;
}

LONG CPtrCommonCtl::InitShareInfo(const std::string& shareName)
{
    if (m_shareInfo && m_storeQueue) return OPOS_SUCCESS;
    ExitShareInfo();
    m_shareFactory.reset(new (std::nothrow) posshared::CShareInfoFactory);
    if (!m_shareFactory) return OPOS_E_ILLEGAL;
    m_shareName = shareName;
    if (!m_shareInfo) m_shareInfo = m_shareFactory->CreateEJPtrShareInfoPtr(m_shareName);
    if (!m_storeQueue) m_storeQueue = m_shareFactory->CreateEJPtrStoreQueuePtr(m_shareName);
    if (!m_shareInfo || !m_storeQueue) return OPOS_E_ILLEGAL;
    m_journalStore = std::make_shared<JournalStoreRelay>(m_storeQueue);
    m_journalStoreHolder = &m_journalStore;
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::ExitShareInfo()
{
    if (m_shareFactory) {
        if (m_shareInfo) m_shareFactory->ReleaseEJPtrShareInfoPtr(m_shareName);
        if (m_storeQueue) m_shareFactory->ReleaseEJPtrStoreQueuePtr(m_shareName);
    }
    m_journalStoreHolder = nullptr;
    m_journalStore.reset();
    m_shareInfo = nullptr;
    m_storeQueue = nullptr;
    m_shareFactory.reset();
}

LONG CPtrCommonCtl::IsJournalCaptured() const { return m_shareInfo && m_shareInfo->GetJournalCapture() == 1 ? 1 : 0; }

void CPtrCommonCtl::ResendSettingsWhenChanged()
{
    if (!m_shareInfo || m_shareInfo->GetSettingsChanged() != 1 || !m_io) return;
    if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
}
// The printer's initialisation: padding, the printer selection, its status, the reset after a power
// loss, GS ( B where the model wants it, the automatic status and the paper sensors; a printer
// that answers status is waited for (at most 5 s) until its first status came; then the printer's
// NV images are brought in line with the NV information.
LONG CPtrCommonCtl::InitializeDevice(LONG* ext)
{
    *ext = 0;
    if (!m_io || !m_rcmd) return OPOS_SUCCESS;
    CStringEx bytes;
    bytes.resize(kInitPadding, 0);
    // Printer-wide commands, built at the receipt (the builder builds nothing without a station).
    const auto add = [&](LONG id, LONG p1 = -1) {
        bytes.Append(m_rcmd->GetCommand(id, printerkit::kIndexReceipt, p1));
    };
    add(CPtrCommonRcmd::CmdSelectPeripheral);
    add(kCmdPrinterStatus);
    if (IsStateItem(kItemPowerOn, -1) == 1) add(CPtrCommonRcmd::CmdInitialise);
    const LONG flags = m_ptrProperty->GetPropertyNumber(kStatusRequests, -1, 1);
    if (flags & kWantsGsParenB) add(kCmdGsParenB);
    add(kCmdAutomaticStatus);
    add(kCmdStopSensors);
    add(kCmdEndSensors);
    AppendInitialization(bytes);
    printerkit::PTR_DATA_INFO record;
    record.Station = -1;
    record.Control = printerkit::PtrControl::Internal | printerkit::PtrControl::EndsLine;
    record.Options = printerkit::PtrOption::WaitSend | printerkit::PtrOption::ExpectReply;
    const LONG rc = m_io->OutputCommand(bytes, record, ext);
    if (rc != OPOS_SUCCESS) return rc;
    const bool answered = (flags & kAnswersStatus) && m_state;
    if (answered && WaitForSingleObject(m_state->GetActiveHandle(), kFirstStatusMs) != WAIT_OBJECT_0) {
        *ext = kExNoStatus;
        return OPOS_E_ILLEGAL;
    }
    const std::uint32_t memorySends = m_memorySends;
    if (const LONG r = SyncNvImages(ext); r != OPOS_SUCCESS) return r;
    // A printer that started again has forgotten the downloaded bitmaps its short commands print.
    if (const LONG r = DownloadRegisteredBitmaps(printerkit::kIndexReceipt, ext); r != OPOS_SUCCESS) return r;
    if (const LONG r = DownloadRegisteredBitmaps(printerkit::kIndexSlip, ext); r != OPOS_SUCCESS) return r;
    // The settle is the printer's pace for definitions written into its memory, and the only
    // wait there is for a printer that tells nothing. Otherwise it has nothing to wait for: the
    // initialisation went out whole, and the status its automatic-status command asked for came
    // after the printer had carried out everything in front of it (the reset too).
    if (!answered || m_memorySends != memorySends) plat::sleepMs(kInitSettleMs);
    return OPOS_SUCCESS;
}
void CPtrCommonCtl::AppendInitialization(CStringEx&) {}
CPtrCommonProperty* CPtrCommonCtl::GetProperty() const { return m_ptrProperty.get(); }
// The application's settings, as stored (the printer-wide values, where this store keeps them).
void CPtrCommonCtl::CopyProperties(CPtrCommonProperty* from)
{
    if (!from || !m_ptrProperty) return;
    for (LONG id : {11, 4, 13, 8001, 8005, 8013, 8036})
        m_ptrProperty->SetPropertyNumber(id, from->GetPropertyNumber(id, kWide, 1), kWide, 1);
}

// A read whose requirement fails answers 0 and leaves the result codes.
LONG CPtrCommonCtl::GetPropertyNumber(LONG index)
{
    if (!m_ptrProperty) return m_property ? m_property->GetNumber(index) : 0;
    const NumberRow* row = numberRowOf(index);
    if (!row) return 0;
    if (row->answer == Answer::Cartridge) return CartridgeState(row->station);
    if (CheckState(checkFlags(row->need)) != OPOS_SUCCESS) return 0;
    if (row->cap != 0 && m_ptrProperty->GetPropertyNumber(row->cap, row->station, 1) == 0) return 0;
    switch (row->answer) {
    case Answer::Power:
        if (m_ptrProperty->GetPropertyNumber(PIDX_PowerNotify, -1, 1) == 1 &&
            m_ptrProperty->GetPropertyNumber(PIDX_DeviceEnabled, -1, 1) != 0)
            return m_ptrProperty->GetPropertyNumber(PIDX_PowerState, -1, 1);
        return kPowerUnknown;
    case Answer::Item: return IsStateItem(row->item, row->station) == 1 ? 1 : 0;
    default: return m_ptrProperty->GetPropertyNumber(index, row->station, 0);
    }
}

// Not claimed and enabled, or not asked for: unknown. Otherwise the first ink item set decides.
LONG CPtrCommonCtl::CartridgeState(LONG station)
{
    if (CheckState(checkFlags(Need::Enabled)) != OPOS_SUCCESS ||
        m_ptrProperty->GetPropertyNumber(kCartridgeNotify, -1, 1) == 0)
        return kCartridgeUnknown;
    static constexpr struct {
        LONG item, state;
    } kInk[] = {{28, 0}, {29, 1}, {26, 2}, {30, 8}, {27, 4}};
    for (const auto& ink : kInk)
        if (IsStateItem(ink.item, station) == 1) return ink.state;
    return kCartridgeUnknown;
}

LONG CPtrCommonCtl::IsStateItem(LONG item, LONG station)
{
    return m_state ? m_state->IsState(item, station) : 0;
}

std::u16string CPtrCommonCtl::GetPropertyString(LONG index)
{
    if (!m_ptrProperty) {
        std::u16string text;
        if (m_property) m_property->GetString(text, index);
        return text;
    }
    for (const TextRow& r : kTextRows)
        if (index >= r.first && index <= r.last) return m_ptrProperty->GetPropertyString(index, r.station, 0);
    return u"[Error]";
}
void CPtrCommonCtl::SetDeviceEnabled(LONG value)
{
    bool enabling = value == 1 && m_property->GetNumber(PIDX_DeviceEnabled) == 0;
    bool refused = false;
    // The claim's set-up brought the printer up.
    if (m_convertibleMode && m_state) m_state->EnableInitialized();
    if (!m_convertibleMode && enabling && !m_sharedPrepared) {
        // The preparation marks the printer state it reads initialised once the printer is up.
        if (PrepareSharedDevice() == 1) {
            m_sharedPrepared = 1;
        } else {
            value = 0;
            enabling = false;
            refused = true;
        }
    }
    if (enabling) UpdatePowerState();
    m_property->SetNumber(PIDX_DeviceEnabled, value);
    m_property->SetNumber(PIDX_ResultCode, refused ? OPOS_E_NOHARDWARE : OPOS_SUCCESS);
    m_property->SetNumber(PIDX_ResultCodeExtended, 0);
    // Enabled: the state reports the whole picture (or does so with the first status); disabled: it
    // forgets what the printer reported.
    if (m_state && enabling) m_state->FireStatusUpdateAll();
    if (m_state && value == 0 && !refused) m_state->Release();
    if (enabling && m_events &&
        (m_ptrProperty ? m_ptrProperty->GetPropertyNumber(PIDXPtr_FlagWhenIdle, -1, 1)
                       : m_property->GetNumber(PIDXPtr_FlagWhenIdle)) == 1)
        m_events->QueueEvent(COposEvent::StatusUpdate, PTR_SUE_IDLE, 0, 0, u"");
}

CPtrDevicePreparationParts* CPtrCommonCtl::CreatePreparationParts() { return new CPtrDevicePreparationParts(); }

LONG CPtrCommonCtl::PrepareSharedDevice()
{
    LONG power = -1;
    if (m_io && m_io->GetPortProperty(printerkit::CSoPort::PropPowerState, &power) == OPOS_SUCCESS && power == 2)
        return 0;
    if (!m_preparation) m_preparation = std::make_unique<devcore::SharedPreparation>(m_deviceKey);
    if (!m_preparationParts) m_preparationParts.reset(CreatePreparationParts());
    if (!m_bookkeptImages) m_bookkeptImages = std::make_unique<CPtrBookkeptImages>(m_nvInfo, m_registeredBitmaps);
    if (m_preparationParts) {
        m_preparationParts->SetParts(m_state, m_statistics, m_ptrProperty.get(), m_options.get(), m_rcmd.get(),
                                     m_info.get(), m_bookkeptImages.get(), m_io.get(), m_async.get());
        m_preparationParts->SetWaitParameters(static_cast<LONG>(m_messageRangeLow),
                                              static_cast<LONG>(m_messageRangeHigh), m_removeKeyMessage, 0);
        m_preparationParts->SetDeviceKey(m_deviceKey);
    }
    return m_preparation->Prepare(kPrepareLimitMs, m_preparationParts.get(), m_state);
}

void CPtrCommonCtl::UpdatePowerState()
{
    LONG condition = -1;
    if (!m_io || m_io->GetPortProperty(printerkit::CSoPort::PropPowerState, &condition) != OPOS_SUCCESS) return;
    LONG state = -1;
    if (m_property->GetNumber(PIDX_CapPowerReporting) == 1 && (condition == 1 || condition == 2))
        state = kPowerOffOffline;
    else
        switch (condition) {
        case 0: state = kPowerOnline; break;
        case 1: state = kPowerOffline; break;
        case 2: state = kPowerOff; break;
        case 3: state = kPowerOffOffline; break;
        case -1: state = kPowerUnknown; break;
        default: return;
        }
    m_property->SetNumber(PIDX_PowerState, state);
}

void CPtrCommonCtl::refuse(LONG resultCode, LONG extended)
{
    m_ptrProperty->SetPropertyNumber(PIDX_ResultCodeExtended, extended, -1, 1);
    m_ptrProperty->SetPropertyNumber(PIDX_ResultCode, resultCode, -1, 1);
}

// A write whose requirement fails stores what CheckState gave; an application write leaves the
// result codes to the store.
void CPtrCommonCtl::SetPropertyNumber(LONG index, LONG value)
{
    if (!m_property) return;
    if (!m_ptrProperty) {
        if (index == PIDX_DeviceEnabled) {
            SetDeviceEnabled(value);
            return;
        }
        m_property->SetNumber(index, value);
        m_property->SetNumber(PIDX_ResultCode, OPOS_SUCCESS);
        m_property->SetNumber(PIDX_ResultCodeExtended, 0);
        return;
    }
    const WriteRow* row = writeRowOf(index);
    if (!row) {
        refuse(OPOS_E_ILLEGAL, 0);
        return;
    }
    if (row->write == Write::Nothing) return;
    const LONG state = CheckState(checkFlags(row->need));
    if (state != OPOS_SUCCESS) {
        refuse(state, 0);
        return;
    }
    switch (row->write) {
    case Write::Enabling: SetDeviceEnabled(value); return;
    case Write::WhileDisabled:
        if (m_ptrProperty->GetPropertyNumber(PIDX_DeviceEnabled, -1, 1) != 0) {
            refuse(OPOS_E_ILLEGAL, 0);
            return;
        }
        break;
    case Write::LetterQuality: SetLetterQuality(index, value); return;
    case Write::BarcodeStation:
        if (m_ptrProperty->HasBarcodeStation() == 0) {
            refuse(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
            return;
        }
        break;
    default: break;
    }
    m_ptrProperty->SetPropertyNumber(index, value, row->station, 0);
    // The idle printer's status update, queued only while enabled.
    if (row->write == Write::IdleStatus && value != 0 && m_ptrProperty->GetPropertyNumber(PIDX_State, -1, 1) == 2 &&
        m_ptrProperty->GetPropertyNumber(PIDX_DeviceEnabled, -1, 1) != 0 && m_events)
        m_events->QueueEvent(COposEvent::StatusUpdate, PTR_SUE_IDLE, 0, 0, u"");
}

void CPtrCommonCtl::SetLetterQuality(LONG index, LONG value)
{
    const LONG station = index == 8007   ? printerkit::kIndexJournal
                         : index == 8015 ? printerkit::kIndexReceipt
                         : index == 8025 ? printerkit::kIndexSlip
                                         : -3;
    if (station != -3) m_ptrProperty->SetPropertyNumber(index, value, station, 0);
}

// Only the page-mode print area is written.
void CPtrCommonCtl::SetPropertyString(LONG index, const std::u16string& value)
{
    if (!m_property) return;
    if (!m_ptrProperty) {
        m_property->SetString(index, value);
        m_property->SetNumber(PIDX_ResultCode, OPOS_SUCCESS);
        m_property->SetNumber(PIDX_ResultCodeExtended, 0);
        return;
    }
    if (index == kPageModePrintArea) {
        m_ptrProperty->SetPropertyString(index, value, kWide, 0);
        return;
    }
    refuse(OPOS_E_ILLEGAL, 0);
}
void CPtrCommonCtl::StateOwner::SaveStatistics() { m_ctl->SaveStatistics(); }

// Without a statistics object there is nothing to count.
LONG CPtrCommonCtl::CountStatistic(LONG counter, LONG amount)
{
    if (!m_statistics) return OPOS_E_FAILURE;
    return m_statistics->SetValue(counter, amount);
}

namespace {

struct ErrorText {
    LONG rc, ext;   // ext kAny: every extended code of the result code
    const char16_t* text;
};
constexpr LONG kAny = -0x7FFFFFFF;
constexpr LONG kErrorStation = 8004;

// The error texts by result and extended code, first match; a result code without a row, and
// 111 with an extended code of no row, have none.
constexpr ErrorText kErrorTexts[] = {
    {106, 0, u"Printer is feeding paper."},
    {106, 10010, u"Invalid printer mode."},
    {106, 10015, u"Operation could not be completed within the timeout period."},
    {106, 10018, u"Printer is in MICR mode."},
    {106, 10019, u"The handshake error has occurred."},
    {106, kAny, u"Communications error has occurred."},
    {113, kAny, u"The handshake error has occurred."},
    {107, kAny, u"The printer is disconnected or is not powered on."},
    {108, 100011, u"Printer is label removal wait condition and button operation wait condition."},
    {108, kAny, u"The printer is offline."},
    {111, 10030, u"Firmware download to device has failed."},
    {111, 100003, u"An unrecoverable error has occurred."},
    {111, 100004, u"A cutter error has occurred."},
    {111, 100005, u"A mechanical error has occurred."},
    {111, 100006, u"An auto recoverable error has occurred."},
    {111, 100010, u"A label jam error has occurred."},
    {111, kAny, u""},
    {114, 201, u"Printer cover is open."},
    {114, 202, u"Journal station is out of paper."},
    {114, 203, u"Receipt station is out of paper."},
    {114, 204, u"A form is not inserted in the slip station."},
    {114, 208, u"Journal cartridge is removed."},
    {114, 209, u"Replace Journal ink cartridge."},
    {114, 210, u"Printer is cleaning journal-printing head."},
    {114, 211, u"Receipt cartridge is removed."},
    {114, 212, u"Replace Receipt ink cartridge."},
    {114, 213, u"Printer is cleaning receipt-printing head."},
    {114, 214, u"Slip cartridge is removed."},
    {114, 215, u"Replace Slip ink cartridge."},
    {114, 216, u"Printer is cleaning slip-printing head."},
    {114, 100008, u"Printer is label removal wait condition."},
    {114, 100009, u"Printer is button operation wait condition."},
    {114, kAny, u"The specified firmware files are not files for connected device or are not in the correct format."},
};

}   // namespace

const char16_t* CPtrCommonCtl::ErrorTextFor(LONG resultCode, LONG extended)
{
    for (const ErrorText& row : kErrorTexts)
        if (row.rc == resultCode && (row.ext == kAny || row.ext == extended)) return row.text;
    return u"";
}

// The error properties an error event shows: the station, the level (3 for a fatal error or no
// printer, else 2) and the text.
void CPtrCommonCtl::PrepareErrorEvent(LONG resultCode, LONG extended, LONG station)
{
    const LONG level = extended == 100003 || resultCode == OPOS_E_NOHARDWARE ? 3 : 2;
    const std::u16string text = ErrorTextFor(resultCode, extended);
    if (m_property) {
        m_property->SetNumber(kErrorStation, station);
        m_property->SetNumber(printerkit::pid::ErrorLevel, level);
        m_property->SetString(printerkit::pid::ErrorString, text);
    }
    if (m_ptrProperty) {
        m_ptrProperty->SetPropertyNumber(kErrorStation, station, -1, 1);
        m_ptrProperty->SetPropertyNumber(printerkit::pid::ErrorLevel, level, -1, 1);
        m_ptrProperty->SetPropertyString(printerkit::pid::ErrorString, text, -1, 1);
    }
}
// The application's answer to an error event of the worker: 11 sends the failed job again, any
// other value clears the queue.
void CPtrCommonCtl::SetErrorResponse(LONG response)
{
    if (m_async) m_async->SetErrorResponse(response);
}

// The station (journal, receipt or slip, present), the data by BinaryConversion; a text the
// rotated part or the page collects goes there, any other goes by the station's route: into its
// open transaction, queued with AsyncMode, else sent now.
LONG CPtrCommonCtl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    LONG index = 0;
    if (CheckStation(station, PTR_S_JOURNAL | PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    CStringEx converted;
    if (const LONG rc = ConvertData(data, converted, 2, ext); rc != OPOS_SUCCESS) return rc;
    if (CollectText(index, std::string(converted.begin(), converted.end()))) return OPOS_SUCCESS;
    if (CPtrTransaction* transaction = Transaction(index); transaction && transaction->IsInTransaction() == 1) {
        AddToTransaction(index, converted);
        return OPOS_SUCCESS;
    }
    if (m_async && m_ptrProperty && m_ptrProperty->GetPropertyNumber(kAsyncMode, kWide, 1) != 0)
        return OutputAsync(index, converted, ext);
    return OutputSync(index, converted, ext);
}

LONG CPtrCommonCtl::RouteWithJournal(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record,
                                     const JournalText& journal, LONG* ext, bool intoTransaction)
{
    *ext = 0;
    if (CPtrTransaction* transaction = intoTransaction ? Transaction(record.Station) : nullptr;
        transaction && transaction->IsInTransaction() == 1) {
        transaction->AddData(bytes, record);
        if (CPtrTransaction* copyBuffer = JournalTransaction(record.Station)) {
            copyBuffer->AddData(journal.copy, journal.record);
            copyBuffer->AddStatistics(journal.counts);
            copyBuffer->SetMax(journal.record.DummySize);
        }
        return OPOS_SUCCESS;
    }
    const bool captured = record.Station == printerkit::kIndexReceipt && IsJournalCaptured() == 1;
    if (captured && m_async && m_ptrProperty && m_ptrProperty->GetPropertyNumber(kAsyncMode, kWide, 1) != 0) {
        ResendSettingsWhenChanged();
        m_async->AddJobWithJournal(bytes, AsyncJobRecord(record), journal.copy, journal.record, journal.counts);
        return OPOS_SUCCESS;
    }
    const LONG rc = Route(bytes, record, ext, IntoTransaction::No);
    if (captured && rc == OPOS_SUCCESS && m_io) m_io->StoreJournal(journal.copy, journal.record, journal.counts);
    return rc;
}

LONG CPtrCommonCtl::RouteCollected(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record,
                                   const printerkit::PTR_STATS_INFO& counts, LONG* ext)
{
    return RouteWithJournal(bytes, record, JournalText{bytes, record, counts}, ext);
}
// The percentage first (taken unsigned), then the receipt and its cutter; 0 cuts nothing.
LONG CPtrCommonCtl::CutPaper(LONG percentage, LONG* ext)
{
    *ext = 0;
    if (static_cast<ULONG>(percentage) > 100) {
        *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (!m_rcmd || !m_ptrProperty) return notAvailable(ext);
    if (m_ptrProperty->GetPropertyNumber(printerkit::pid::CapRecPresent, printerkit::kIndexReceipt, 1) == 0) {
        *ext = kExStationAbsent;
        return OPOS_E_ILLEGAL;
    }
    if (m_ptrProperty->GetPropertyNumber(kCapRecPapercut, printerkit::kIndexReceipt, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    if (printerkit::CPtrBasePageMode* page = PageMode(printerkit::kIndexReceipt); page && page->IsPageMode() == 1) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (percentage == 0) return OPOS_SUCCESS;
    const CStringEx cut = m_rcmd->GetCommand(CPtrCommonRcmd::CmdCut, printerkit::kIndexReceipt, percentage);
    if (cut.empty()) return notAvailable(ext);
    return Output(cut, printerkit::kIndexReceipt, ext);
}

CPtrTransaction* CPtrCommonCtl::Transaction(LONG stationIndex) const
{
    return stationIndex >= 0 && stationIndex < 3 ? m_transactions[stationIndex].get() : nullptr;
}

CPtrTransaction* CPtrCommonCtl::JournalTransaction(LONG stationIndex) const
{
    return stationIndex >= 0 && stationIndex < 3 ? m_journalTransactions[stationIndex].get() : nullptr;
}

LONG CPtrCommonCtl::CheckStation(LONG station, LONG mask, LONG* index, LONG* ext)
{
    *ext = 0;
    if ((station != PTR_S_JOURNAL && station != PTR_S_RECEIPT && station != PTR_S_SLIP) || !(station & mask)) {
        *ext = badArgument(0);
        return OPOS_E_ILLEGAL;
    }
    *index = printerkit::CPtrMisc::StationToIndex(station);
    const LONG cap = station == PTR_S_JOURNAL   ? printerkit::pid::CapJrnPresent
                     : station == PTR_S_RECEIPT ? printerkit::pid::CapRecPresent
                                                : printerkit::pid::CapSlpPresent;
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(cap, *index, 1) == 0) {
        *ext = kExStationAbsent;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

// 11 opens the station's transaction (an open one stays as it is), 12 ends it.
LONG CPtrCommonCtl::TransactionPrint(LONG station, LONG control, LONG* ext)
{
    if (!m_ptrProperty) return notAvailable(ext);
    LONG index = 0;
    if (CheckStation(station, PTR_S_JOURNAL | PTR_S_RECEIPT | PTR_S_SLIP, &index, ext) != OPOS_SUCCESS) {
        if (*ext == badArgument(0)) *ext = badArgument(1);
        return OPOS_E_ILLEGAL;
    }
    if (control != CPtrTransaction::kTransaction && control != CPtrTransaction::kNormal) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    if (m_ptrProperty->GetPropertyNumber(kCapTransaction, kWide, 1) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    CPtrTransaction* transaction = Transaction(index);
    if (!transaction) return notAvailable(ext);
    if (control == CPtrTransaction::kNormal) return EndTransactionPrint(index, ext);
    if (transaction->IsInTransaction() == 0) SetTransactionControl(index, CPtrTransaction::kTransaction);
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::SetTransactionControl(LONG stationIndex, LONG control)
{
    if (CPtrTransaction* transaction = Transaction(stationIndex)) transaction->SetControl(control);
    if (CPtrTransaction* journal = JournalTransaction(stationIndex)) journal->SetControl(control);
}

// The collected bytes go as one output; the transaction ends once they were queued or sent (a
// failed send leaves it as it was). Nothing collected: nothing is sent, every setting goes again.
LONG CPtrCommonCtl::EndTransactionPrint(LONG stationIndex, LONG* ext)
{
    *ext = 0;
    CPtrTransaction* transaction = Transaction(stationIndex);
    if (!transaction || transaction->IsInTransaction() == 0) return OPOS_SUCCESS;
    // Rotated lines still collected go into the transaction first.
    LONG rotated = 0;
    if (stationIndex != printerkit::kIndexJournal) EndRotatePrint(stationIndex, &rotated);
    CStringEx bytes;
    if (transaction->GetData(bytes) != OPOS_SUCCESS || bytes.empty()) {
        SetTransactionControl(stationIndex, CPtrTransaction::kNormal);
        if (m_io) m_io->GetSetting()->InvalidateAll();
        return OPOS_SUCCESS;
    }
    JournalText journal;
    CPtrTransaction* copyBuffer = JournalTransaction(stationIndex);
    if (copyBuffer) {
        copyBuffer->GetData(journal.copy);
        copyBuffer->GetStatistics(journal.counts);
    }
    printerkit::PTR_DATA_INFO record;
    record.Station = stationIndex;
    record.SecondStation = -2;
    record.Rotation = 1;
    record.Control = printerkit::PtrControl::StaleAfter | printerkit::PtrControl::AtLineStart |
        printerkit::PtrControl::EndsLine;
    record.OutputId = -1;
    record.Options = kPrintOptions;
    record.DummySize = copyBuffer ? copyBuffer->GetMax() : transaction->GetMax();
    journal.record = record;
    // A failed send leaves the transaction as it is, for another try.
    const LONG rc = RouteWithJournal(bytes, record, journal, ext, false);
    if (rc == OPOS_SUCCESS) SetTransactionControl(stationIndex, CPtrTransaction::kNormal);
    // What the rotated part collected went with the transaction: it starts again.
    if (printerkit::CPtrBaseRotate* rotate = rc == OPOS_SUCCESS ? Rotate(stationIndex) : nullptr;
        rotate && rotate->IsEmpty() == 0) {
        const LONG rotation = rotate->GetRotation();   // the barcode and bitmap flags end
        rotate->SetRotation(1);
        rotate->SetRotation(rotation);
    }
    return rc;
}

LONG CPtrCommonCtl::Output(const CStringEx& bytes, LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_io) return notAvailable(ext);
    printerkit::PTR_DATA_INFO record;
    record.Station = stationIndex;
    record.SecondStation = -2;
    record.Rotation = 1;
    // At a line's start: a text that left its line open is printed first.
    record.Control = printerkit::PtrControl::EndsLine | printerkit::PtrControl::AtLineStart;
    record.OutputId = -1;
    // The station's settings in front; the printer's error and the station's condition checked
    // before anything is sent.
    record.Options = kPrintOptions;
    return Route(bytes, record, ext, IntoTransaction::Yes, ResendSettings::No);
}

LONG CPtrCommonCtl::Route(const CStringEx& bytes, const printerkit::PTR_DATA_INFO& record, LONG* ext,
                          IntoTransaction intoTransaction, ResendSettings resendSettings)
{
    *ext = 0;
    if (CPtrTransaction* transaction =
            intoTransaction == IntoTransaction::Yes ? Transaction(record.Station) : nullptr;
        transaction && transaction->IsInTransaction() == 1) {
        transaction->AddData(bytes, record);
        return OPOS_SUCCESS;
    }
    if (m_async && m_ptrProperty && m_ptrProperty->GetPropertyNumber(kAsyncMode, kWide, 1) != 0) {
        AddAsyncJob(bytes, record);
        return OPOS_SUCCESS;
    }
    if (resendSettings == ResendSettings::Yes) ResendSettingsWhenChanged();
    if (!m_io) return notAvailable(ext);
    // Synchronous: not while the printer is brought up again, only a ready one, only when idle.
    if (m_state && m_state->IsRecovering() == 1) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    const LONG ready = CheckReady(record.Station, ext);
    if (ready != OPOS_SUCCESS) return ready;
    if (m_ptrProperty && m_ptrProperty->GetPropertyNumber(PIDX_State, kWide, 1) != OPOS_S_IDLE) return OPOS_E_BUSY;
    return m_io->OutputCommand(bytes, record, ext);
}
// The statistics methods: the capabilities (both for a reset or update, reporting for a
// retrieve), then the statistics object; without one there is nothing to answer from (111).
LONG CPtrCommonCtl::statisticsAllowed(bool updating, LONG* ext)
{
    *ext = 0;
    if (!m_ptrProperty || m_ptrProperty->GetPropertyNumber(printerkit::pid::CapStatisticsReporting, -1, 1) == 0 ||
        (updating && m_ptrProperty->GetPropertyNumber(printerkit::pid::CapUpdateStatistics, -1, 1) == 0)) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    // A printer not brought up, or held by the electronic-journal service, is not asked.
    const LONG ready = CheckReady(kWide, ext);
    if (ready != OPOS_SUCCESS) return ready;
    if (IsJournalStateSet() == 1) return OPOS_E_BUSY;
    if (!m_statistics) return OPOS_E_FAILURE;
    return OPOS_SUCCESS;
}
LONG CPtrCommonCtl::ResetStatistics(const std::string& names, LONG* ext)
{
    const LONG rc = statisticsAllowed(true, ext);
    if (rc != OPOS_SUCCESS) return rc;
    return m_statistics->ResetStatistics(plat::decode(CP_ACP, names), ext);
}
// The statistics object works on a copy; the caller's text is replaced only on success.
LONG CPtrCommonCtl::RetrieveStatistics(BSTR* buffer, LONG* ext)
{
    const LONG rc = statisticsAllowed(false, ext);
    if (rc != OPOS_SUCCESS) return rc;
    std::u16string copy = buffer ? std::u16string(plat::com::bstrView(*buffer)) : std::u16string();
    const LONG result = m_statistics->RetrieveStatistics(copy, ext);
    if (result == OPOS_SUCCESS && buffer) {
        SysFreeString(*buffer);
        *buffer = plat::com::allocBstr(copy);
    }
    return result;
}
LONG CPtrCommonCtl::UpdateStatistics(const std::string& settings, LONG* ext)
{
    const LONG rc = statisticsAllowed(true, ext);
    if (rc != OPOS_SUCCESS) return rc;
    return m_statistics->UpdateStatistics(plat::decode(CP_ACP, settings), ext);
}

}   // namespace posprinterlegacy
