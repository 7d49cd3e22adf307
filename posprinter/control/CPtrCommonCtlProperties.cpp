// The control's answers to the application's property calls: per id, the state a call needs, the
// station whose value is meant, and whether the value is the property part's or the printer
// state's. Also the state checks every method uses and the small station helpers.
#include "posprinter/control/CPtrCommonCtl.h"
#include "printerkit/parts/CharacterSetLists.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrBaseSetting.h"
#include "printerkit/parts/CPtrCommonStateRealtime.h"
#include "printerkit/parts/CPtrIO.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <span>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kReceipt = 0, kSlip = 1, kJournal = 2, kDevice = -1, kCommon = -2;
constexpr LONG kOpen = kMustBeOpen, kOpenClaimed = kMustBeOpen | kMustBeClaimed,
               kReady = kMustBeOpen | kMustBeClaimed | kMustBeEnabled;
constexpr LONG kApplication = 0, kInternal = 1;

constexpr LONG kPowerStateUnknown = 2000;
constexpr LONG kCartridgeUnknown = 0x10000000;
constexpr LONG kPortClaimState = 6;

// How a number is read.
enum class Read {
    Common,         // the property part at the common level
    Station,        // the property part at the row's station
    StationIfCap,   // 0 without the row's capability, else the property part at the row's station
    StateItem,      // the printer state's item at the row's station is 1 (after the row's sensor, if any)
    PowerState,
    Cartridge,
};

struct NumberRead {
    LONG first, last;
    LONG check;   // CheckState flags; 0: none
    Read how;
    LONG station = kCommon;
    LONG item = 0;   // state item
    LONG gate = 0;   // capability or sensor property that must be non-zero
};

const NumberRead kNumberReads[] = {
    {1, 1, kOpen, Read::Common},
    {3, 3, kOpenClaimed, Read::Common},
    {4, 5, kOpen, Read::Common},
    {6, 9, 0, Read::Common},
    {11, 11, kOpen, Read::Common},
    {13, 13, kOpen, Read::Common},
    {14, 14, kOpen, Read::PowerState},
    {501, 505, kOpen, Read::Common},
    {8001, 8001, kOpen, Read::Common},
    {8002, 8002, kReady, Read::Common},
    {PIDXPtr_CoverOpen, PIDXPtr_CoverOpen, kReady, Read::StateItem, kReceipt, 10},
    {8004, 8005, kOpen, Read::Common},
    {PIDXPtr_JrnEmpty, PIDXPtr_JrnEmpty, kReady, Read::StateItem, kJournal, 11},
    {8007, 8011, kReady, Read::StationIfCap, kJournal, 0, pid::CapJrnPresent},
    {PIDXPtr_JrnNearEnd, PIDXPtr_JrnNearEnd, kReady, Read::StateItem, kJournal, 12},
    {8013, 8013, kOpen, Read::Common},
    {PIDXPtr_RecEmpty, PIDXPtr_RecEmpty, kReady, Read::StateItem, kReceipt, 11},
    {8015, 8020, kReady, Read::StationIfCap, kReceipt, 0, stid::CapPresent},
    {PIDXPtr_RecNearEnd, PIDXPtr_RecNearEnd, kReady, Read::StateItem, kReceipt, 12},
    {8022, 8023, kReady, Read::StationIfCap, kReceipt, 0, stid::CapPresent},
    {PIDXPtr_SlpEmpty, PIDXPtr_SlpEmpty, kReady, Read::StateItem, kSlip, 38, PIDXPtr_CapSlpEmptySensor},
    {8025, 8031, kReady, Read::StationIfCap, kSlip, 0, pid::CapSlpPresent},
    {PIDXPtr_SlpNearEnd, PIDXPtr_SlpNearEnd, kReady, Read::StateItem, kSlip, 12, PIDXPtr_CapSlpNearEndSensor},
    {8033, 8034, kReady, Read::StationIfCap, kSlip, 0, pid::CapSlpPresent},
    {8035, 8037, kOpen, Read::Common},
    {PIDXPtr_JrnCartridgeState, PIDXPtr_JrnCartridgeState, 0, Read::Cartridge, kJournal},
    {8039, 8039, kReady, Read::Station, kJournal},
    {PIDXPtr_RecCartridgeState, PIDXPtr_RecCartridgeState, 0, Read::Cartridge, kReceipt},
    {8041, 8041, kReady, Read::Station, kReceipt},
    {8042, 8042, kReady, Read::Station, kSlip},
    {PIDXPtr_SlpCartridgeState, PIDXPtr_SlpCartridgeState, 0, Read::Cartridge, kSlip},
    {8044, 8044, kReady, Read::Station, kSlip},
    {8045, 8050, kOpen, Read::Common},
    {8501, 8504, kOpen, Read::Common},
    {8505, 8514, kOpen, Read::Station, kJournal},
    {8515, 8531, kOpen, Read::Station, kReceipt},
    {8532, 8547, kOpen, Read::Station, kSlip},
    {8548, 8549, kOpen, Read::Common},
    {8550, 8551, kOpen, Read::Station, kJournal},
    {8552, 8554, kOpen, Read::Station, kReceipt},
    {8555, 8557, kOpen, Read::Station, kSlip},
    {8558, 8559, kOpen, Read::Common},
    {8560, 8560, kOpen, Read::Station, kReceipt},
    {8561, 8561, kOpen, Read::Station, kSlip},
    {8562, 8562, kOpen, Read::Station, kReceipt},
    {8563, 8563, kOpen, Read::Station, kSlip},
};

// How a number is written.
enum class Write {
    DeviceEnabled,
    Nothing,           // FreezeEvents: the service object's own
    Application,       // an application write at the row's station
    NotWhileEnabled,   // refused with 106 while enabled, else an application write
    CharacterSet,
    FlagWhenIdle,
    LetterQuality,
    RotateSpecial,
};

struct NumberWrite {
    LONG first, last;
    LONG check;
    Write how;
    LONG station = kReceipt;
};

const NumberWrite kNumberWrites[] = {
    {3, 3, kOpenClaimed, Write::DeviceEnabled},
    {4, 4, 0, Write::Nothing},
    {11, 11, kOpen, Write::Application},
    {13, 13, kOpen, Write::NotWhileEnabled},
    {8001, 8001, kOpen, Write::Application},
    {8002, 8002, kReady, Write::CharacterSet},
    {8005, 8005, kOpen, Write::FlagWhenIdle},
    {PIDXPtr_JrnLetterQuality, PIDXPtr_JrnLetterQuality, kReady, Write::LetterQuality},
    {8008, 8010, kReady, Write::Application, kJournal},
    {8013, 8013, kOpen, Write::Application},
    {PIDXPtr_RecLetterQuality, PIDXPtr_RecLetterQuality, kReady, Write::LetterQuality},
    {8016, 8018, kReady, Write::Application, kReceipt},
    {PIDXPtr_SlpLetterQuality, PIDXPtr_SlpLetterQuality, kReady, Write::LetterQuality},
    {8026, 8027, kReady, Write::Application, kSlip},
    {8029, 8029, kReady, Write::Application, kSlip},
    {PIDXPtr_RotateSpecial, PIDXPtr_RotateSpecial, kOpen, Write::RotateSpecial},
    {PIDXPtr_CartridgeNotify, PIDXPtr_CartridgeNotify, kOpen, Write::NotWhileEnabled},
    {8039, 8039, kReady, Write::Application, kJournal},
    {8041, 8041, kReady, Write::Application, kReceipt},
    {8044, 8044, kReady, Write::Application, kSlip},
    {8045, 8045, kOpen, Write::Application},
    {8047, 8050, kOpen, Write::Application, kCommon},
};

struct StringRead {
    LONG first, last;
    LONG station;
};

const StringRead kStringReads[] = {
    {1000001, 1000004, kCommon},  {1008001, 1008001, kCommon}, {1008002, 1008002, kJournal},
    {1008003, 1008003, kReceipt}, {1008004, 1008004, kSlip},   {1008005, 1008006, kCommon},
    {1008007, 1008007, kReceipt}, {1008008, 1008008, kSlip},   {1008009, 1008009, kReceipt},
    {1008010, 1008010, kSlip},    {1008011, 1008012, kCommon},
};

constexpr LONG kEventStatusUpdate = 16;

// ResultCode and ResultCodeExtended of a refused write, extended first.
void setResult(CPtrBaseProperty* p, LONG rc, LONG ext)
{
    if (!p) return;
    p->SetPropertyNumber(PIDX_ResultCodeExtended, ext, kDevice, kInternal);
    p->SetPropertyNumber(PIDX_ResultCode, rc, kDevice, kInternal);
}

template <typename Row> const Row* findRow(std::span<const Row> rows, LONG id)
{
    for (const Row& r : rows)
        if (id >= r.first && id <= r.last) return &r;
    return nullptr;
}

// The cartridge state items in the order they are tested, and what each means.
struct CartridgeItem {
    LONG item, state;
};
constexpr CartridgeItem kCartridgeItems[] = {{28, 0}, {29, 1}, {26, 2}, {30, 8}, {27, 4}};

}   // namespace

LONG CPtrCommonCtl::CheckState(LONG flags)
{
    if ((flags & kMustBeClaimed) && Property(PIDX_Claimed, kCommon) == 0) {
        LONG code = OPOS_E_NOTCLAIMED;
        if (m_io) m_io->GetPortProperty(kPortClaimState, &code);
        // The port claimed for this object counts while the claim's set-up runs.
        if (code != OPOS_SUCCESS) return code;
    }
    if ((flags & kMustBeEnabled) && Property(PIDX_DeviceEnabled, kCommon) == 0) return OPOS_E_DISABLED;
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::GetPropertyNumber(LONG index)
{
    const NumberRead* row = findRow<NumberRead>(kNumberReads, index);
    if (!row || !m_property) return 0;
    if (row->check && CheckState(row->check) != OPOS_SUCCESS) return 0;
    switch (row->how) {
    case Read::Common: return m_property->GetPropertyNumber(index, kCommon, kApplication);
    case Read::Station: return m_property->GetPropertyNumber(index, row->station, kApplication);
    case Read::StationIfCap:
        if (Property(row->gate, row->station) == 0) return 0;
        return m_property->GetPropertyNumber(index, row->station, kApplication);
    case Read::StateItem:
        if (row->gate && Property(row->gate, row->station) == 0) return 0;
        return m_state && m_state->IsState(row->item, row->station) == 1 ? 1 : 0;
    case Read::PowerState:
        if (Property(PIDX_PowerNotify, kCommon) == 1 && Property(PIDX_DeviceEnabled, kCommon) != 0)
            return m_property->GetPropertyNumber(PIDX_PowerState, kDevice, kInternal);
        return kPowerStateUnknown;
    case Read::Cartridge: {
        if (CheckState(kReady) != OPOS_SUCCESS || Property(PIDXPtr_CartridgeNotify, kCommon) == 0 || !m_state)
            return kCartridgeUnknown;
        for (const CartridgeItem& c : kCartridgeItems)
            if (m_state->IsState(c.item, row->station) == 1) return c.state;
        return kCartridgeUnknown;
    }
    }
    return 0;
}

std::u16string CPtrCommonCtl::GetPropertyString(LONG index)
{
    const StringRead* row = findRow<StringRead>(kStringReads, index);
    if (!row || !m_property || CheckState(kOpen) != OPOS_SUCCESS) return u"[Error]";
    return m_property->GetPropertyString(index, row->station, kApplication);
}

void CPtrCommonCtl::SetPropertyNumber(LONG index, LONG value)
{
    const NumberWrite* row = findRow<NumberWrite>(kNumberWrites, index);
    if (!row || !m_property) return setResult(m_property, OPOS_E_ILLEGAL, 0);
    if (row->check) {
        const LONG rc = CheckState(row->check);
        if (rc != OPOS_SUCCESS) return setResult(m_property, rc, 0);
    }
    switch (row->how) {
    case Write::DeviceEnabled: return SetDeviceEnabled(value);
    case Write::Nothing: return;
    case Write::Application: return m_property->SetPropertyNumber(index, value, row->station, kApplication);
    case Write::NotWhileEnabled:
        if (Property(PIDX_DeviceEnabled, kCommon) != 0) return setResult(m_property, OPOS_E_ILLEGAL, 0);
        return m_property->SetPropertyNumber(index, value, row->station, kApplication);
    case Write::CharacterSet:
        m_property->SetPropertyNumber(index, value, row->station, kApplication);
        if (Property(pid::ThaiOnePass) == 1 && m_io) {
            if (CPtrBaseSetting* s = m_io->GetSetting()) s->InvalidateAll();
        }
        return;
    case Write::FlagWhenIdle:
        m_property->SetPropertyNumber(index, value, row->station, kApplication);
        if (value != 0 && Property(PIDX_State, kCommon) == OPOS_S_IDLE)
            QueueOposEvent(kEventStatusUpdate, PTR_SUE_IDLE, 0, 0, u"");
        return;
    case Write::LetterQuality: return SetLetterQuality(index, value);
    case Write::RotateSpecial: {
        const bool barcodes = (Property(stid::CapPresent, kReceipt) && Property(PIDXPtr_CapRecBarCode, kReceipt)) ||
            (Property(pid::CapSlpPresent, kSlip) && Property(PIDXPtr_CapSlpBarCode, kSlip));
        if (!barcodes) return setResult(m_property, OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
        return m_property->SetPropertyNumber(index, value, row->station, kApplication);
    }
    }
}

void CPtrCommonCtl::SetPropertyString(LONG index, const std::u16string& value)
{
    if (index != stid::PageModePrintArea || !m_property) {
        // Every other text is read-only.
        SetProperty(PIDX_ResultCode, OPOS_E_ILLEGAL);
        SetProperty(PIDX_ResultCodeExtended, 0);
        return;
    }
    const LONG rc = CheckState(kOpen);
    if (rc != OPOS_SUCCESS) return setResult(m_property, rc, 0);
    m_property->SetPropertyString(index, value, kCommon, kApplication);
}

void CPtrCommonCtl::SetLetterQuality(LONG id, LONG value)
{
    const LONG station = id == PIDXPtr_JrnLetterQuality ? kJournal : id == PIDXPtr_RecLetterQuality ? kReceipt : kSlip;
    if (station != kJournal) {
        CPtrRotate* rotate = m_rotate[static_cast<size_t>(station)];
        if (rotate && rotate->IsSideways()) {
            // Sideways printing keeps its quality: the change is refused, not applied.
            SetProperty(PIDX_ResultCode, OPOS_E_ILLEGAL);
            SetProperty(PIDX_ResultCodeExtended, OPOS_EX_SIDEWAYS);
            return;
        }
    }
    if (m_property) m_property->SetPropertyNumber(id, value, station, kApplication);
}

void CPtrCommonCtl::CopyProperties(CPtrBaseProperty* from)
{
    if (!from || !m_property) return;
    for (LONG id : {PIDX_BinaryConversion, PIDX_FreezeEvents, PIDX_PowerNotify, PIDXPtr_AsyncMode,
                    PIDXPtr_FlagWhenIdle, PIDXPtr_MapMode, PIDXPtr_RotateSpecial})
        m_property->SetPropertyNumber(id, from->GetPropertyNumber(id, kReceipt, kInternal), kReceipt,
                                      kInternal);
}

LONG CPtrCommonCtl::CheckUnicodeFunction() { return m_property ? m_property->GetUnicodeFunction() : 0; }

LONG CPtrCommonCtl::GetRealtimeStatus(LONG* ext)
{
    CPtrCommonStateRealtime realtime(&m_property, &m_rcmd, &m_io);
    return realtime.GetRealtimeStatus(ext);
}

LONG CPtrCommonCtl::CheckStation(LONG station, LONG allowedMask, LONG* ext)
{
    *ext = 0;
    LONG cap = 0, index = 0;
    switch (station) {
    case PTR_S_JOURNAL: cap = pid::CapJrnPresent, index = kJournal; break;
    case PTR_S_RECEIPT: cap = stid::CapPresent, index = kReceipt; break;
    case PTR_S_SLIP: cap = pid::CapSlpPresent, index = kSlip; break;
    default: break;
    }
    if (cap == 0 || (station & allowedMask) == 0) {
        *ext = OPOS_EX_BAD_ARGUMENT;
        return OPOS_E_ILLEGAL;
    }
    if (Property(cap, index) == 0) {
        *ext = OPOS_EX_NO_STATION;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrCommonCtl::CheckPrinterReady(LONG station, LONG* ext)
{
    *ext = 0;
    if (!m_state || m_state->IsInitialized() == 1) return OPOS_SUCCESS;
    LONG rc = m_state->CheckError(ext);
    if (rc != OPOS_SUCCESS) return rc;
    rc = m_state->CheckCondition(station, 0, 0, 0, ext);
    if (rc != OPOS_SUCCESS) return rc;
    *ext = OPOS_EX_NOT_READY;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::GetCurrentStation()
{
    if (m_io) {
        SettingValues current{};
        CPtrBaseSetting* s = m_io->GetSetting();
        if (s && s->GetSentSettings(&current) == OPOS_SUCCESS) return current.Station;
    }
    if (Property(stid::CapPresent, kReceipt)) return kReceipt;
    if (Property(pid::CapSlpPresent, kSlip)) return kSlip;
    if (Property(pid::CapJrnPresent, kJournal)) return kJournal;
    // A printer without stations: the receipt, as output goes there by default.
    return kReceipt;
}

LONG CPtrCommonCtl::SelectCodePageCharacterSet(LONG value, LONG* ext)
{
    *ext = 0;
    const char16_t* page = printerkit::lists::CodePageOfCharacterSet(value);
    if (!page) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    const std::u16string list = m_property
        ? m_property->GetPropertyString(pid::CharacterSetList, kDevice, kInternal)
        : std::u16string();
    bool listed = false;
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(u',', start);
        if (end == std::u16string::npos) end = list.size();
        listed = listed || list.compare(start, end - start, page) == 0;
        start = end + 1;
    }
    if (!listed) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    SetProperty(pid::TableChoice, value);
    return OPOS_SUCCESS;
}

}   // namespace posprinter
