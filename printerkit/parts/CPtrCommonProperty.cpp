#include "printerkit/parts/CPtrCommonProperty.h"

#include "platform/base/Sync.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/LineAdjustRows.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/CPtrStCommonProperty.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

namespace {

bool isCommonNumber(LONG id) { return (id >= 1 && id <= 14) || (id >= 501 && id <= 505); }
// Ids that a station index always sends to its station: the OPOS printer values, the maker's
// station values below the line adjustments (0x4041E-0x40422) and the run-time values below the two
// the device keeps itself (0x80012, 0x80013). No rule before the station's look answers any of them.
bool isStationOnlyNumber(LONG id)
{
    return (id >= 8000 && id < 9000) || (id >= 0x40000 && id < 0x4041E) ||
        (id >= 0x80000 && id < pid::Gb18030);
}
bool isPageModeValue(LONG id)
{
    return id == stid::PageModeDescriptor || id == stid::PageModeHorizontalPosition ||
        id == stid::PageModePrintDirection || id == stid::PageModeVerticalPosition;
}

}   // namespace

CPtrCommonProperty::CPtrCommonProperty(CSoProperty* base) : CPtrCommonProperty(base, StoreForm{}) {}

CPtrCommonProperty::CPtrCommonProperty(CSoProperty* base, const StoreForm& form)
    : m_form(form), m_base(base), m_portServiceInstalled(IsPortServiceInstalled())
{
    m_form.stations = std::clamp<LONG>(m_form.stations, 0, 3);
}

CPtrCommonProperty::~CPtrCommonProperty()
{
    for (auto& s : m_stations) s.reset();
    if (m_stateEvent) CloseHandle(m_stateEvent);
}

CPtrStCommonProperty* CPtrCommonProperty::Station(LONG index) const
{
    return isStationIndex(index) ? m_stations[index].get() : nullptr;
}

void CPtrCommonProperty::SetStation(LONG index, std::unique_ptr<CPtrStCommonProperty> station)
{
    if (!isStationIndex(index)) return;
    m_stations[index] = std::move(station);
    m_onDemand[index] = false;
}

std::unique_ptr<CPtrStCommonProperty> CPtrCommonProperty::TakeStation(LONG index)
{
    if (!isStationIndex(index)) return nullptr;
    m_onDemand[index] = false;
    return std::move(m_stations[index]);
}

// The store answers station values before InitProperties ran (a device key that could not be
// opened, or a part that writes station values first): a common station object is made for them,
// and InitProperties replaces it.
CPtrStCommonProperty* CPtrCommonProperty::StationFor(LONG index)
{
    if (!isStationIndex(index)) return nullptr;
    if (!m_stations[index] && m_form.stationsOnDemand) {
        m_stations[index] = std::make_unique<CPtrStCommonProperty>(index);
        m_onDemand[index] = true;
    }
    return m_stations[index].get();
}

bool CPtrCommonProperty::StationMissing(LONG index) const
{
    return isStationIndex(index) && (!m_stations[index] || m_onDemand[index]);
}

LONG CPtrCommonProperty::baseNumber(LONG id) const { return m_base ? m_base->GetPropertyNumber(id) : 0; }

void CPtrCommonProperty::setBase(LONG id, LONG value)
{
    if (m_base) m_base->SetPropertyNumber(id, value);
}

void CPtrCommonProperty::record(LONG result, LONG extended)
{
    setBase(PIDX_ResultCode, result);
    setBase(PIDX_ResultCodeExtended, extended);
}

void CPtrCommonProperty::refuse(LONG extended) { record(OPOS_E_ILLEGAL, extended); }
void CPtrCommonProperty::accept() { record(OPOS_SUCCESS, 0); }

LONG CPtrCommonProperty::pageModeIndex() const
{
    return m_pageModeStation == 0 ? -1 : CPtrMisc::StationToIndex(m_pageModeStation);
}

LONG CPtrCommonProperty::stationNumber(LONG id, LONG index, LONG internal)
{
    LONG value = 0;
    if (CPtrStCommonProperty* st = Station(index)) st->GetPropertyNumber(id, &value, internal, m_mapMode);
    return value;
}

std::u16string CPtrCommonProperty::stationString(LONG id, LONG index, LONG internal)
{
    std::u16string text;
    if (CPtrStCommonProperty* st = Station(index)) st->GetPropertyString(id, &text, internal, m_mapMode);
    return text;
}

bool CPtrCommonProperty::isCharacterSetEntry(LONG value) const
{
    // The terminating 0 is not an entry.
    const size_t items = m_characterSetArray.empty() ? 0 : m_characterSetArray.size() - 1;
    return std::find(m_characterSetArray.begin(), m_characterSetArray.begin() + static_cast<long>(items),
                     value) != m_characterSetArray.begin() + static_cast<long>(items);
}

LONG CPtrCommonProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(m_lock);
    // Most reads are a station's values: they skip the device-level rules.
    if (isStationIndex(station) && isStationOnlyNumber(id)) return stationNumber(id, station, internal);
    if (isCommonNumber(id)) {
        const LONG value = baseNumber(id);
        return id == PIDX_ServiceObjectVersion ? ReportedVersion(value) : value;
    }
    switch (id) {
    case pid::SingleByteMultilingual: return m_multilingual;
    case pid::ThaiAllowed: return m_thai1;
    case pid::OnePassThai: return m_fontCommandKind;
    case pid::CustomValue7Present: return m_thai2;
    case pid::ThaiOnePass: return m_thaiNumber;
    case pid::MultiTone: return m_bitmapGradation;
    case pid::MultiToneOutput: return m_bitmapPrintingType;
    case pid::Buzzer: return m_soundMelody;
    case pid::ReapplyCharacterSet: return m_externalFonts;
    case pid::Gb18030: return m_slipOption;
    case pid::SlipPaperOption: return m_slipPaperTypeOn;
    case pid::SlipPaperType: return m_slipPaperType;
    case pid::FineBitmap: return m_highQualityImage;
    case pid::OrdinaryThai: return m_option10401;
    default: break;
    }
    if (id >= stid::ThaiAscent && id <= stid::ThaiGapB) return GetLineAdjustValue(id);
    if (isStationIndex(station)) return stationNumber(id, station, internal);
    switch (id) {
    case PIDXPtr_AsyncMode: return m_asyncMode;
    case pid::CharacterSet: return m_characterSet;
    case PIDXPtr_ErrorStation: return m_errorStation;
    case PIDXPtr_FlagWhenIdle: return m_flagWhenIdle;
    case pid::MapMode: return m_mapMode;
    case pid::ErrorLevel: return m_errorLevel;
    case PIDXPtr_RotateSpecial: return m_rotateSpecial;
    case PIDXPtr_CartridgeNotify: return m_cartridgeNotify;
    case PIDXPtr_MapCharacterSet: return m_mapCharacterSet;
    case PIDXPtr_PageModeStation: return m_pageModeStation;
    case PIDXPtr_CapConcurrentJrnRec: return m_capConcurrentJrnRec;
    case PIDXPtr_CapConcurrentJrnSlp: return m_capConcurrentJrnSlp;
    case PIDXPtr_CapConcurrentRecSlp: return m_capConcurrentRecSlp;
    case pid::CapCoverSensor: return m_capCoverSensor;
    case PIDXPtr_CapTransaction: return m_capTransaction;
    case pid::CapMapCharacterSet: return m_capMapCharacterSet;
    case PIDXPtr_CapConcurrentPageMode: return m_capConcurrentPageMode;
    case pid::CapCharacterSet: return internal ? m_capCharacterSetDevice : m_capCharacterSetReported;
    default: break;
    }
    if (isPageModeValue(id)) {
        const LONG pm = pageModeIndex();
        return pm < 0 ? 0 : stationNumber(id, pm, internal);
    }
    if (internal) {
        if (id >= 0x10000 && id <= 0x1000F) return m_device1[id - 0x10000];
        if (id == pid::InternationalSet || id == pid::TableChoice)
            return m_device2[id - pid::InternationalSet];
    }
    return 0;
}

std::u16string CPtrCommonProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(m_lock);
    if (id >= PIDX_CheckHealthText && id <= PIDX_ServiceObjectDescription)
        return m_base ? m_base->GetPropertyString(id) : std::u16string();
    if (isStationIndex(station)) return stationString(id, station, internal);
    switch (id) {
    case pid::MultilingualFontName: return m_multilingualFontName;
    case pid::CharacterSetList: return m_characterSetList;
    case pid::ErrorString: return m_errorString;
    case pid::FontTypefaceList: return m_fontTypefaceList;
    case pid::InternationalList: return m_internationalList;
    case pid::MultilingualFontItems: return m_multilingualFontItems;
    case stid::PageModeArea:
    case stid::PageModePrintArea: {
        const LONG pm = pageModeIndex();
        return pm < 0 ? std::u16string() : stationString(id, pm, internal);
    }
    default: return {};
    }
}

// How a number is written.
enum class NumberWrite {
    Setter,         // the store's operation for the id checks and stores it
    BaseInternal,   // the device core's common value; the service's own writes only
    InternalOnly,   // a member; the service's own writes only
    PageMode,       // a value of the page-mode station
    Flag,           // a member, stored as 0 or 1
    Stored,         // a member, stored as given
};

struct CPtrCommonProperty::NumberSlot {
    LONG id;
    NumberWrite write;
    LONG CPtrCommonProperty::*member;
    void (CPtrCommonProperty::*setter)(LONG value, LONG internal);
};

const CPtrCommonProperty::NumberSlot* CPtrCommonProperty::numberSlot(LONG id)
{
    using P = CPtrCommonProperty;
    using W = NumberWrite;
    static constexpr NumberSlot kSlots[] = {
        {PIDX_Claimed, W::BaseInternal, nullptr, nullptr},
        {PIDX_DeviceEnabled, W::Setter, nullptr, &P::SetDeviceEnabled},
        {PIDX_FreezeEvents, W::Setter, nullptr, &P::SetFreezeEvents},
        {PIDX_OutputID, W::BaseInternal, nullptr, nullptr},
        {PIDX_ResultCode, W::BaseInternal, nullptr, nullptr},
        {PIDX_ResultCodeExtended, W::BaseInternal, nullptr, nullptr},
        {PIDX_ServiceObjectVersion, W::BaseInternal, nullptr, nullptr},
        {PIDX_State, W::Setter, nullptr, &P::setState},
        {PIDX_BinaryConversion, W::Setter, nullptr, &P::SetBinaryConversion},
        {PIDX_PowerNotify, W::Setter, nullptr, &P::SetPowerNotify},
        {PIDX_PowerState, W::BaseInternal, nullptr, nullptr},
        {PIDX_CapPowerReporting, W::BaseInternal, nullptr, nullptr},
        {PIDX_CapStatisticsReporting, W::BaseInternal, nullptr, nullptr},
        {PIDX_CapUpdateStatistics, W::BaseInternal, nullptr, nullptr},
        {PIDX_CapCompareFirmwareVersion, W::BaseInternal, nullptr, nullptr},
        {PIDX_CapUpdateFirmware, W::BaseInternal, nullptr, nullptr},
        {PIDXPtr_AsyncMode, W::Setter, nullptr, &P::SetAsyncMode},
        {pid::CharacterSet, W::Setter, nullptr, &P::SetCharacterSet},
        {PIDXPtr_ErrorStation, W::InternalOnly, &P::m_errorStation, nullptr},
        {PIDXPtr_FlagWhenIdle, W::Setter, nullptr, &P::SetFlagWhenIdle},
        {pid::MapMode, W::Setter, nullptr, &P::SetMapMode},
        {pid::ErrorLevel, W::InternalOnly, &P::m_errorLevel, nullptr},
        {PIDXPtr_RotateSpecial, W::Setter, nullptr, &P::SetRotateSpecial},
        {PIDXPtr_CartridgeNotify, W::Setter, nullptr, &P::SetCartridgeNotify},
        {PIDXPtr_MapCharacterSet, W::Setter, nullptr, &P::SetMapCharacterSet},
        {stid::PageModeDescriptor, W::PageMode, nullptr, nullptr},
        {stid::PageModeHorizontalPosition, W::PageMode, nullptr, nullptr},
        {stid::PageModePrintDirection, W::PageMode, nullptr, nullptr},
        {PIDXPtr_PageModeStation, W::Setter, nullptr, &P::SetPageModeStation},
        {stid::PageModeVerticalPosition, W::PageMode, nullptr, nullptr},
        {PIDXPtr_CapConcurrentJrnRec, W::InternalOnly, &P::m_capConcurrentJrnRec, nullptr},
        {PIDXPtr_CapConcurrentJrnSlp, W::InternalOnly, &P::m_capConcurrentJrnSlp, nullptr},
        {PIDXPtr_CapConcurrentRecSlp, W::InternalOnly, &P::m_capConcurrentRecSlp, nullptr},
        {pid::CapCoverSensor, W::InternalOnly, &P::m_capCoverSensor, nullptr},
        {pid::CapCharacterSet, W::InternalOnly, &P::m_capCharacterSetDevice, nullptr},
        {PIDXPtr_CapTransaction, W::InternalOnly, &P::m_capTransaction, nullptr},
        {pid::CapMapCharacterSet, W::InternalOnly, &P::m_capMapCharacterSet, nullptr},
        {PIDXPtr_CapConcurrentPageMode, W::InternalOnly, &P::m_capConcurrentPageMode, nullptr},
        {pid::ThaiAllowed, W::Flag, &P::m_thai1, nullptr},
        {pid::ThaiOnePass, W::Stored, &P::m_thaiNumber, nullptr},
        {pid::CustomValue7Present, W::Flag, &P::m_thai2, nullptr},
        {pid::MultiTone, W::Stored, &P::m_bitmapGradation, nullptr},
        {pid::OnePassThai, W::Stored, &P::m_fontCommandKind, nullptr},
        {pid::SingleByteMultilingual, W::Setter, nullptr, &P::switchMultilingual},
        {pid::MultiToneOutput, W::Stored, &P::m_bitmapPrintingType, nullptr},
        {pid::Gb18030, W::Flag, &P::m_slipOption, nullptr},
        {pid::SlipPaperType, W::Stored, &P::m_slipPaperType, nullptr},
    };
    constexpr auto byId = [](const NumberSlot& a, const NumberSlot& b) { return a.id < b.id; };
    static_assert(std::is_sorted(std::begin(kSlots), std::end(kSlots), byId),
                  "the lookup needs ids in order");
    const NumberSlot key{id, NumberWrite::Stored, nullptr, nullptr};
    const NumberSlot* it = std::lower_bound(std::begin(kSlots), std::end(kSlots), key, byId);
    return it != std::end(kSlots) && it->id == id ? it : nullptr;
}

void CPtrCommonProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(m_lock);
    if (const NumberSlot* slot = numberSlot(id)) {
        switch (slot->write) {
        case NumberWrite::Setter: (this->*slot->setter)(value, internal); return;
        case NumberWrite::BaseInternal:
            if (internal)
                setBase(id, value);
            else
                refuse(0);
            return;
        case NumberWrite::InternalOnly:
            if (internal)
                this->*slot->member = value;
            else
                refuse(0);
            return;
        case NumberWrite::PageMode: setPageModeNumber(id, value, internal); return;
        case NumberWrite::Flag: this->*slot->member = value ? 1 : 0; return;
        case NumberWrite::Stored: this->*slot->member = value; return;
        }
    }
    if (isStationIndex(station)) {
        CPtrStCommonProperty* st = StationFor(station);
        if (!st) {
            refuse(0);
            return;
        }
        LONG e = 0;
        const LONG rc = st->SetPropertyNumber(id, value, &e, internal ? 1 : 0, m_mapMode);
        if (!internal) record(rc, e);
        return;
    }
    if (internal && id >= 0x10000 && id <= 0x1000F) {
        m_device1[id - 0x10000] = value;
        return;
    }
    if (internal && (id == pid::InternationalSet || id == pid::TableChoice)) {
        m_device2[id - pid::InternationalSet] = value;
        return;
    }
    refuse(0);
}

LONG CPtrCommonProperty::SetStationNumber(LONG id, LONG value, LONG station)
{
    std::lock_guard guard(m_lock);
    CPtrStCommonProperty* st = StationFor(station);
    if (!st) return OPOS_E_ILLEGAL;
    LONG e = 0;
    return st->SetPropertyNumber(id, value, &e, 1, m_mapMode);
}

// State is the service's own; the State event is signalled while the device is neither closed nor
// idle.
void CPtrCommonProperty::setState(LONG value, LONG internal)
{
    if (!internal) {
        refuse(0);
        return;
    }
    setBase(PIDX_State, value);
    if (m_stateEvent) {
        if (value == OPOS_S_CLOSED || value == OPOS_S_IDLE)
            ResetEvent(m_stateEvent);
        else
            SetEvent(m_stateEvent);
    }
}

void CPtrCommonProperty::setPageModeNumber(LONG id, LONG value, LONG internal)
{
    const LONG pm = pageModeIndex();
    if (pm < 0 || !StationFor(pm)) {
        refuse(OPOS_EX_WRONG_MODE);
        return;
    }
    LONG e = 0;
    const LONG rc = StationFor(pm)->SetPropertyNumber(id, value, &e, internal, m_mapMode);
    if (!internal) record(rc, e);
}

void CPtrCommonProperty::switchMultilingual(LONG on, LONG)
{
    SwitchMultilingualCharacterSets(on);
    SwitchInternationalSetList(on);
}

void CPtrCommonProperty::SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal)
{
    std::lock_guard guard(m_lock);
    if (internal) {
        if (id >= PIDX_CheckHealthText && id <= PIDX_ServiceObjectDescription) {
            if (m_base) m_base->SetPropertyString(id, value);
            return;
        }
        switch (id) {
        case pid::CharacterSetList: m_characterSetList = value; return;
        case pid::ErrorString: m_errorString = value; return;
        case pid::FontTypefaceList: m_fontTypefaceList = value; return;
        case pid::MultilingualFontName: m_multilingualFontName = value; return;
        case pid::InternationalList: m_internationalList = value; return;
        case pid::MultilingualFontItems: m_multilingualFontItems = value; return;
        default: break;
        }
        if (CPtrStCommonProperty* st = StationFor(station)) {
            LONG e = 0;
            st->SetPropertyString(id, value, &e, 1, m_mapMode);
        }
        return;
    }
    if (id != stid::PageModePrintArea) {
        refuse(0);
        return;
    }
    const LONG pm = pageModeIndex();
    if (pm < 0) {
        refuse(OPOS_EX_WRONG_MODE);
        return;
    }
    CPtrStCommonProperty* st = StationFor(pm);
    if (!st) {
        refuse(0);
        return;
    }
    LONG e = 0;
    const LONG rc = st->SetPropertyString(id, value, &e, 0, m_mapMode);
    record(rc, e);
}

void CPtrCommonProperty::SetBinaryConversion(LONG value, LONG internal)
{
    if (internal) {
        setBase(PIDX_BinaryConversion, value);
    } else if (value >= 0 && value <= 2) {
        setBase(PIDX_BinaryConversion, value);
        accept();
    } else {
        refuse(OPOS_EX_OUT_OF_RANGE);
    }
}

void CPtrCommonProperty::SetPowerNotify(LONG value, LONG internal)
{
    if (internal) {
        setBase(PIDX_PowerNotify, value);
        return;
    }
    if (baseNumber(PIDX_DeviceEnabled) != 0)
        refuse(0);
    else if (value != 0 && value != 1)
        refuse(OPOS_EX_OUT_OF_RANGE);
    else if (value == 1 && baseNumber(PIDX_CapPowerReporting) == 0)
        refuse(OPOS_EX_NO_CAPABILITY);
    else {
        setBase(PIDX_PowerNotify, value);
        accept();
    }
}

void CPtrCommonProperty::SetDeviceEnabled(LONG value, LONG internal)
{
    if (internal) {
        setBase(PIDX_DeviceEnabled, value);
    } else if (value != 0) {
        setBase(PIDX_DeviceEnabled, 1);
    } else {
        setBase(PIDX_DeviceEnabled, 0);
        setBase(PIDX_PowerState, 2000);
    }
    accept();
}

void CPtrCommonProperty::SetFreezeEvents(LONG, LONG) {}

void CPtrCommonProperty::SetAsyncMode(LONG value, LONG)
{
    m_asyncMode = value ? 1 : 0;
    accept();
}

void CPtrCommonProperty::SetFlagWhenIdle(LONG value, LONG)
{
    m_flagWhenIdle = value ? 1 : 0;
    accept();
}

void CPtrCommonProperty::SetMapMode(LONG value, LONG internal)
{
    if (internal) {
        m_mapMode = value;
    } else if (value >= 1 && value <= 4) {
        m_mapMode = value;
        accept();
    } else {
        refuse(OPOS_EX_OUT_OF_RANGE);
    }
}

bool CPtrCommonProperty::rotationTaken(LONG value, LONG internal)
{
    if (value == 1) return true;
    const std::u16string rec = stationString(stid::RecBarCodeRotationList, 0, internal);
    const std::u16string slp = stationString(stid::SlpBarCodeRotationList, 1, internal);
    auto either = [&](const char16_t* token) {
        return rec.find(token) != std::u16string::npos || slp.find(token) != std::u16string::npos;
    };
    switch (value) {
    case 257: return either(u"R90");
    case 258: return either(u"L90");
    case 259: return either(u"180");
    default: return false;
    }
}

void CPtrCommonProperty::SetRotateSpecial(LONG value, LONG internal)
{
    if (rotationTaken(value, internal)) {
        m_rotateSpecial = value;
        accept();
    } else if (!internal) {
        refuse(value >= 257 && value <= 259 ? OPOS_EX_NO_CAPABILITY : OPOS_EX_OUT_OF_RANGE);
    }
}

void CPtrCommonProperty::SetCharacterSet(LONG value, LONG internal)
{
    const bool entry = isCharacterSetEntry(value);
    if (internal) {
        if (entry) m_characterSet = value;
        return;
    }
    if (!entry) {
        refuse(OPOS_EX_OUT_OF_RANGE);
        return;
    }
    m_characterSet = value;
    m_device2[0] = -1;
    accept();
}

void CPtrCommonProperty::SetCartridgeNotify(LONG value, LONG internal)
{
    if (internal) {
        m_cartridgeNotify = value;
        return;
    }
    if (baseNumber(PIDX_DeviceEnabled) != 0) {
        refuse(0);
        return;
    }
    if (value != 0 && value != 1) {
        refuse(OPOS_EX_OUT_OF_RANGE);
        return;
    }
    bool sensor = false;
    for (LONG i = 0; i < 3; ++i) sensor = sensor || stationNumber(PIDXPtr_CapJrnCartridgeSensor, i, 1) != 0;
    if (!sensor && value == 1) {
        refuse(OPOS_EX_NO_CAPABILITY);
        return;
    }
    m_cartridgeNotify = value;
    accept();
}

void CPtrCommonProperty::SetMapCharacterSet(LONG value, LONG internal)
{
    if (internal) {
        m_mapCharacterSet = value;
        return;
    }
    if (value != 0 && value != 1)
        refuse(OPOS_EX_OUT_OF_RANGE);
    else if (value == 1 && GetPropertyNumber(pid::CapMapCharacterSet, -1, 1) == 0)
        refuse(OPOS_EX_NO_CAPABILITY);
    else {
        m_mapCharacterSet = value;
        accept();
    }
}

void CPtrCommonProperty::SetPageModeStation(LONG value, LONG internal)
{
    if (internal) {
        if (value == 2 || value == 4) m_pageModeStation = value;
        return;
    }
    if (value != 2 && value != 4) {
        refuse(OPOS_EX_OUT_OF_RANGE);
        return;
    }
    const LONG index = CPtrMisc::StationToIndex(value);
    if (stationNumber(stid::CapPresent, index, 1) == 0)
        refuse(OPOS_EX_NO_STATION);
    else if (stationNumber(stid::CapPageMode, index, 1) == 0)
        refuse(OPOS_EX_NO_CAPABILITY);
    else {
        m_pageModeStation = value;
        accept();
    }
}

void CPtrCommonProperty::SelectSlipSide(LONG) {}

void CPtrCommonProperty::CheckStationCapabilities()
{
    // The common store only looks; model classes act on what they see.
    for (LONG i = 0; i < 3; ++i) {
        (void)stationNumber(stid::CapPresent, i, 1);
        (void)stationNumber(stid::Bitmap, i, 1);
    }
}

LONG CPtrCommonProperty::GetLineAdjustValue(LONG id)
{
    // The table has two rows; a font number beyond them has no adjustment.
    return LineAdjustValue(m_lineAdjust, stationNumber(stid::FontIndex, 0, 1), id);
}

void CPtrCommonProperty::RefreshStationValues()
{
    for (auto& s : m_stations)
        if (s) s->UpdateDerivedValues();
}

LONG CPtrCommonProperty::ReloadCustomValues(const std::u16string& deviceName)
{
    ReadCapabilities(deviceName);
    LONG result = 0;
    for (auto& s : m_stations)
        if (s) result = s->LoadCustomValues(deviceName);
    return result;
}

std::u16string CPtrCommonProperty::GetDeviceName() { return m_deviceName; }

LONG CPtrCommonProperty::IsInternationalSetAvailable(LONG n)
{
    const LONG count = std::min<LONG>(m_internationalCount, static_cast<LONG>(m_internationalArray.size()));
    return std::find(m_internationalArray.begin(), m_internationalArray.begin() + count, n) !=
            m_internationalArray.begin() + count
        ? 1
        : 0;
}

LONG CPtrCommonProperty::HasBarcodeStation()
{
    const bool receipt =
        stationNumber(stid::CapPresent, 0, 1) == 1 && stationNumber(stid::CapBarCode, 0, 1) == 1;
    const bool slip =
        stationNumber(PIDXPtr_CapSlpPresent, 1, 1) == 1 && stationNumber(PIDXPtr_CapSlpBarCode, 1, 1) == 1;
    return receipt || slip ? 1 : 0;
}

LONG CPtrCommonProperty::IsExtendedFontCharacterSet(LONG characterSet, LONG index)
{
    CPtrStCommonProperty* st = Station(index);
    return m_externalFonts == 0 || !st ? 0 : st->IsExFontCodePage(characterSet);
}

LONG CPtrCommonProperty::MapExtendedFontCharacterSet(LONG characterSet, LONG index)
{
    CPtrStCommonProperty* st = Station(index);
    return m_externalFonts == 0 || !st ? 0 : st->MapExFontCharacterSet(characterSet);
}

LONG CPtrCommonProperty::QueryStationExtendedFonts(LONG index)
{
    CPtrStCommonProperty* st = Station(index);
    return m_externalFonts == 0 || !st ? 0 : (st->HasRegisteredFonts() ? 1 : 0);
}

LONG CPtrCommonProperty::RejectUnsupported(LONG, LONG* extended)
{
    if (extended) *extended = OPOS_EX_NOT_SUPPORTED;
    return OPOS_E_ILLEGAL;
}

LONG CPtrCommonProperty::SelectEndorseFont(LONG, LONG* extended)
{
    if (extended) *extended = OPOS_EX_NOT_SUPPORTED;
    return OPOS_E_ILLEGAL;
}

void CPtrCommonProperty::SetUnicodeFunction(LONG flag) { m_unicode = flag; }
LONG CPtrCommonProperty::GetUnicodeFunction() { return m_unicode; }
LONG CPtrCommonProperty::GetPortServiceInstalled() { return m_portServiceInstalled; }

}   // namespace printerkit
