#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "posprinterlegacy/devcore/PortL.h"
#include "posshared/COposRegistry.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"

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

// The base's common property object as the kit's store reads it.
class CommonPropertyRelay final : public printerkit::CSoProperty {
public:
    explicit CommonPropertyRelay(CCommonProperty* to) : m_to(to) {}
    LONG GetPropertyNumber(LONG index) override { return m_to ? m_to->GetNumber(index) : 0; }
    std::u16string GetPropertyString(LONG index) override
    {
        std::u16string text;
        if (m_to) m_to->GetString(text, index);
        return text;
    }
    void SetPropertyNumber(LONG index, LONG value) override
    {
        if (m_to) m_to->SetNumber(index, value);
    }
    void SetPropertyString(LONG index, const std::u16string& value) override
    {
        if (m_to) m_to->SetString(index, value);
    }

private:
    CCommonProperty* m_to;
};

// The station index at which the store keeps a property the application names: the journal's,
// receipt's and slip's OPOS ids; every other id is printer-wide (-1).
LONG stationIndexOf(LONG id)
{
    struct Range {
        LONG first, last, index;
    };
    static constexpr Range kRanges[] = {
        {8007, 8012, 2}, {8014, 8024, 0}, {8025, 8034, 1}, {8038, 8039, 2}, {8040, 8041, 0},
        {8042, 8044, 1}, {8505, 8514, 2}, {8515, 8531, 0}, {8532, 8547, 1}, {8550, 8551, 2},
        {8552, 8554, 0}, {8555, 8557, 1}, {8560, 8560, 0}, {8561, 8561, 1}, {1008002, 1008002, 2},
        {1008003, 1008003, 0}, {1008004, 1008004, 1}, {1008007, 1008007, 0}, {1008008, 1008008, 1},
        {1008009, 1008009, 0}, {1008010, 1008010, 1},
    };
    for (const Range& r : kRanges)
        if (id >= r.first && id <= r.last) return r.index;
    return -1;
}

}   // namespace

CPtrCommonCtl::CPtrCommonCtl(CReDovCtl* service, CCommonProperty* property, COposEvent* events,
                             std::string deviceName, LONG modelIndex)
    : m_service(service), m_property(property), m_events(events), m_deviceName(std::move(deviceName)),
      m_modelIndex(modelIndex)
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
    if (!m_options) m_options = std::make_unique<CPtrOptions>(deviceKey, &m_propertyHolder);
    if (!m_rcmd) m_rcmd = std::make_unique<CPtrCommonRcmd>(&m_propertyHolder);
    m_rcmdHolder = m_rcmd.get();
    if (!m_io) {
        devcore::BindLegacyCore();
        m_io = std::make_unique<CPtrIO>(&m_propertyHolder, nullptr, &m_rcmdHolder, m_options.get(), nullptr, nullptr);
        if (m_io->Open(m_deviceKey, ext) != OPOS_SUCCESS) {
            m_io.reset();
            return OPOS_E_ILLEGAL;
        }
    }
    // How the port reports power: 1 by the line, 2 by the connection, -1 not at all.
    LONG kind = 0;
    if (m_property && m_io->GetPortProperty(printerkit::CSoPort::PropPortKind, &kind) == OPOS_SUCCESS &&
        (kind == 1 || kind == 2 || kind == -1))
        m_property->SetNumber(PIDX_CapPowerReporting, kind == -1 ? 0 : kind);
    return OPOS_SUCCESS;
}

void CPtrCommonCtl::ExitClass()
{
    // The port's threads end before the parts they call go.
    if (m_io) m_io->Close();
    m_io.reset();
    m_rcmdHolder = nullptr;
    m_rcmd.reset();
    m_options.reset();
    m_preparation.reset();
    m_sharedPrepared = 0;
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
    if (m_io) m_io->SetMessagePump(static_cast<LONG>(m_messageRangeLow), static_cast<LONG>(m_messageRangeHigh),
                                   m_removeKeyMessage);
    return OPOS_SUCCESS;
}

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
    if (!m_convertibleMode && m_sharedPrepared) {
        m_preparation->End();
        m_sharedPrepared = 0;
    }
    if (m_property) {
        m_property->SetNumber(PIDX_DeviceEnabled, 0);
        m_property->SetNumber(PIDX_Claimed, 0);
    }
    if (!m_io) return OPOS_E_ILLEGAL;
    // Whatever was queued goes, and the next claim sends every station setting again.
    m_io->GetSetting()->InvalidateAll();
    m_io->RemoveOutput(1, -1);
    m_io->Release();
    return OPOS_SUCCESS;
}
void CPtrCommonCtl::BeginJournalSetup() {}
void CPtrCommonCtl::EndJournalSetup() {}
void CPtrCommonCtl::BeginJournalClaim() {}
void CPtrCommonCtl::EndJournalClaim() {}
LONG CPtrCommonCtl::IsJournalBusy() { return 0; }
LONG CPtrCommonCtl::InitializeDevice(LONG*) { return OPOS_SUCCESS; }
LONG CPtrCommonCtl::GetRealtimeStatus(LONG* code)
{
    *code = 0;
    return 0;
}
LONG CPtrCommonCtl::ApplyPrinterSettings(LONG*) { return OPOS_SUCCESS; }
LONG CPtrCommonCtl::VerifyDevice(LONG* modelIndex, LONG*)
{
    *modelIndex = -1;
    return OPOS_SUCCESS;
}
LONG CPtrCommonCtl::SetupDevice(LONG*) { return OPOS_SUCCESS; }
const void* CPtrCommonCtl::GetProperty() const { return m_property; }
void CPtrCommonCtl::CopyProperties(const void*) {}

LONG CPtrCommonCtl::GetPropertyNumber(LONG index)
{
    if (m_ptrProperty) return m_ptrProperty->GetPropertyNumber(index, stationIndexOf(index), 0);
    return m_property ? m_property->GetNumber(index) : 0;
}
std::u16string CPtrCommonCtl::GetPropertyString(LONG index)
{
    if (m_ptrProperty) return m_ptrProperty->GetPropertyString(index, stationIndexOf(index), 0);
    std::u16string text;
    if (m_property) m_property->GetString(text, index);
    return text;
}
void CPtrCommonCtl::SetDeviceEnabled(LONG value)
{
    bool enabling = value == 1 && m_property->GetNumber(PIDX_DeviceEnabled) == 0;
    bool refused = false;
    if (!m_convertibleMode && enabling && !m_sharedPrepared) {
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
    if (enabling && m_events &&
        (m_ptrProperty ? m_ptrProperty->GetPropertyNumber(PIDXPtr_FlagWhenIdle, -1, 1)
                       : m_property->GetNumber(PIDXPtr_FlagWhenIdle)) == 1)
        m_events->QueueEvent(COposEvent::StatusUpdate, PTR_SUE_IDLE, 0, 0, u"");
}

LONG CPtrCommonCtl::PrepareSharedDevice()
{
    LONG power = -1;
    if (m_io && m_io->GetPortProperty(printerkit::CSoPort::PropPowerState, &power) == OPOS_SUCCESS && power == 2)
        return 0;
    if (!m_preparation) m_preparation = std::make_unique<devcore::SharedPreparation>(m_deviceKey);
    return m_preparation->Prepare(kPrepareLimitMs);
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

void CPtrCommonCtl::SetPropertyNumber(LONG index, LONG value)
{
    if (!m_property) return;
    if (index == PIDX_DeviceEnabled) {
        SetDeviceEnabled(value);
        return;
    }
    if (m_ptrProperty) {
        m_ptrProperty->SetPropertyNumber(index, value, stationIndexOf(index), 0);
        return;
    }
    m_property->SetNumber(index, value);
    m_property->SetNumber(PIDX_ResultCode, OPOS_SUCCESS);
    m_property->SetNumber(PIDX_ResultCodeExtended, 0);
}
void CPtrCommonCtl::SetPropertyString(LONG index, const std::u16string& value)
{
    if (!m_property) return;
    if (m_ptrProperty) {
        m_ptrProperty->SetPropertyString(index, value, stationIndexOf(index), 0);
        return;
    }
    m_property->SetString(index, value);
    m_property->SetNumber(PIDX_ResultCode, OPOS_SUCCESS);
    m_property->SetNumber(PIDX_ResultCodeExtended, 0);
}
// Without a statistics core there is nothing to count.
LONG CPtrCommonCtl::CountStatistic(LONG, LONG) { return OPOS_E_FAILURE; }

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
void CPtrCommonCtl::SetErrorResponse(LONG) {}

LONG CPtrCommonCtl::CheckHealth(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::DirectIO(LONG, LONG*, BSTR*, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ClearOutput(LONG* ext) { return notAvailable(ext); }
// Until the text part is there the data's bytes go out as they are.
LONG CPtrCommonCtl::PrintNormal(LONG station, const std::string& data, LONG* ext)
{
    const LONG index = printerkit::CPtrMisc::StationToIndex(station);
    if (index != printerkit::kIndexReceipt || !m_ptrProperty ||
        m_ptrProperty->GetPropertyNumber(printerkit::pid::CapRecPresent, index, 1) == 0)
        return notAvailable(ext);
    return Output(CStringEx(reinterpret_cast<const BYTE*>(data.data()), static_cast<int>(data.size())), index, ext);
}
LONG CPtrCommonCtl::PrintTwoNormal(LONG, const std::string&, const std::string&, LONG* ext)
{
    return notAvailable(ext);
}
LONG CPtrCommonCtl::PrintImmediate(LONG, const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::BeginInsertion(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::EndInsertion(LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::BeginRemoval(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::EndRemoval(LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::CutPaper(LONG percentage, LONG* ext)
{
    if (!m_rcmd) return notAvailable(ext);
    const CStringEx cut = m_rcmd->GetCommand(CPtrCommonRcmd::CmdCut, printerkit::kIndexReceipt, percentage);
    if (cut.empty()) return notAvailable(ext);
    return Output(cut, printerkit::kIndexReceipt, ext);
}

LONG CPtrCommonCtl::Output(const CStringEx& bytes, LONG stationIndex, LONG* ext)
{
    *ext = 0;
    if (!m_io) return notAvailable(ext);
    printerkit::PTR_DATA_INFO record;
    record.Station = stationIndex;
    record.SecondStation = -2;
    record.Rotation = 1;
    record.Control = printerkit::PtrControl::EndsLine;
    record.OutputId = -1;
    record.Options = printerkit::PtrOption::WaitPrint;
    return m_io->OutputCommand(bytes, record, ext);
}
LONG CPtrCommonCtl::RotatePrint(LONG, LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::PrintBarCode(LONG, const std::string&, LONG, LONG, LONG, LONG, LONG, LONG* ext)
{
    return notAvailable(ext);
}
LONG CPtrCommonCtl::PrintBitmap(LONG, const std::string&, LONG, LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::TransactionPrint(LONG, LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ValidateData(LONG, const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::SetBitmap(LONG, LONG, const std::string&, LONG, LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::SetLogo(LONG, const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::MarkFeed(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ChangePrintSide(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ResetStatistics(const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::RetrieveStatistics(BSTR*, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::UpdateStatistics(const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::CompareFirmwareVersion(const std::string&, LONG*, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::UpdateFirmware(const std::string&, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::ClearPrintArea(LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::PageModePrint(LONG, LONG* ext) { return notAvailable(ext); }
LONG CPtrCommonCtl::PrintMemoryBitmap(LONG, const std::string&, LONG, LONG, LONG, LONG* ext)
{
    return notAvailable(ext);
}

}   // namespace posprinterlegacy
