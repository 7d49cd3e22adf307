// The control's property access: which state each read and write needs and which station a value
// belongs to (this service drives a receipt only: journal and slip values read 0 or empty and their
// writes are dropped), the default options Open applies, the statistics methods, the print extent
// of images for the statistics, and the special output mode.
#include "posprinter2/control/CPtrCommonCtl.h"

#include "platform/base/Strings.h"
#include "platform/com/Bstr.h"
#include "platform/opos/OposConstants.h"
#include "posprinter2/control/StatisticsIds.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2 {

using namespace plat::opos;

namespace {

// Values for the station argument of the property object: 0 is the receipt's index, while the two
// negative values address entries kept outside a station.
constexpr LONG kDevice = -1, kCommon = -2, kReceipt = 0;

constexpr LONG kUnknownCartridge = 0x10000000;
constexpr LONG kPowerUnknown = 2000;

// Option numbers are a numbering of their own, apart from property ids; applyOption takes one of
// each and carries the value across.
constexpr LONG kOptionRecLineChars = 1034, kOptionRecLineSpacing = 1035, kOptionCharacterSet = 1039;

constexpr LONG kEventStatusUpdate = 16;

bool in(LONG id, LONG low, LONG high) { return id >= low && id <= high; }

bool oneOf(LONG id, std::initializer_list<LONG> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Returned for an id the string read does not know and when there is no property object. The
// number read answers 0 in both cases instead.
const char16_t kError[] = u"[Error]";

}   // namespace

// Tests run from top to bottom and the first match decides, so a new id must not fall inside an
// earlier range. A read in the wrong state is not refused: it yields 0 or the unknown value, which
// a caller cannot tell from a stored 0.
LONG CPtrCommonCtl::GetPropertyNumber(LONG id)
{
    if (!m_property) return 0;
    CPtrBaseProperty& p = *m_property;
    const auto stored = [&](LONG station) { return p.GetPropertyNumber(id, station, 0); };
    // The lambda is called on the spot, so the state is checked once per read, and also for ids
    // that do not depend on it.
    const bool enabled = [&] { return CheckState(kMustBeOpen | kMustBeClaimed | kMustBeEnabled) == OPOS_SUCCESS; }();

    // These read in whatever state the control is, because CheckState's answer is not consulted
    // here.
    if (oneOf(id, {1, 4, 5, 11, 13, 8001, 8004, 8005, 8013, 8548, 8549, 8558, 8559}) || in(id, 501, 505) ||
        in(id, 8035, 8037) || in(id, 8045, 8050) || in(id, 8501, 8504))
        return stored(kCommon);
    // An unclaimed device reads as disabled even if the stored flag says otherwise.
    if (id == PIDX_DeviceEnabled)
        return CheckState(kMustBeOpen | kMustBeClaimed) == OPOS_SUCCESS ? stored(kCommon) : 0;
    if (in(id, 6, 9)) return stored(kCommon);
    if (id == PIDX_PowerState) {
        // The stored power state counts only while notification is 1 and the device is enabled; in
        // the other cases the caller gets 2000.
        if (p.GetPropertyNumber(PIDX_PowerNotify, kDevice, 0) == 1 &&
            p.GetPropertyNumber(PIDX_DeviceEnabled, kDevice, 0) != 0)
            return p.GetPropertyNumber(PIDX_PowerState, kDevice, 0);
        return kPowerUnknown;
    }
    if (id == PIDXPtr_CharacterSet) return enabled ? stored(kCommon) : 0;
    // These three come live from the state object, not from the property store. Only an answer of
    // exactly 1 reads as 1; for example RecEmpty asks for item 11, and a reply of 0 or an error
    // code both read as 0.
    if (id == PIDXPtr_CoverOpen || id == PIDXPtr_RecEmpty || id == PIDXPtr_RecNearEnd) {
        if (!enabled || !m_state) return 0;
        const LONG item = id == PIDXPtr_CoverOpen ? 10 : id == PIDXPtr_RecEmpty ? 11 : 12;
        return m_state->IsState(item, 0) == 1 ? 1 : 0;
    }
    if (in(id, 8006, 8012) || in(id, 8024, 8034) || oneOf(id, {8039, 8042, 8044})) return 0;
    if (in(id, 8015, 8020) || id == 8022 || id == 8023) {
        if (!enabled || p.GetPropertyNumber(stid::CapPresent, kReceipt, 0) == 0) return 0;
        return stored(kReceipt);
    }
    if (id == 8038 || id == 8043) return kUnknownCartridge;
    if (id == PIDXPtr_RecCartridgeState) {
        if (!enabled || p.GetPropertyNumber(PIDXPtr_CartridgeNotify, kDevice, 0) == 0 || !m_state)
            return kUnknownCartridge;
        // Several items can be set at once, so the order of the tests is a ranking. With 29 and 26
        // both set the result is 1, not 2; with none of the five set the state stays unknown.
        const auto set = [&](LONG item) { return m_state->IsState(item, 0) == 1; };
        if (set(28)) return 0;
        if (set(29)) return 1;
        if (set(26)) return 2;
        if (set(30)) return 8;
        if (set(27)) return 4;
        return kUnknownCartridge;
    }
    if (id == PIDXPtr_RecCurrentCartridge) return enabled ? stored(kReceipt) : 0;
    if (in(id, 8505, 8514) || in(id, 8532, 8547) || oneOf(id, {8550, 8551, 8561, 8563}) || in(id, 8555, 8557))
        return 0;
    // Unlike the receipt range above, these need neither an enabled device nor a present station.
    if (in(id, 8515, 8531) || in(id, 8552, 8554) || id == 8560 || id == 8562) return stored(kReceipt);
    return 0;
}

std::u16string CPtrCommonCtl::GetPropertyString(LONG id)
{
    if (!m_property) return kError;
    if (in(id, 1000001, 1000004) || id == 1008001 || id == 1008005 || id == 1008006 || id == 1008011 ||
        id == 1008012)
        return m_property->GetPropertyString(id, kCommon, 0);
    // A known id of a station that is not driven gives an empty string, so it stays distinct from
    // the error text for an unknown id.
    if (oneOf(id, {1008002, 1008004, 1008008, 1008010})) return u"";
    if (oneOf(id, {1008003, 1008007, 1008009})) return m_property->GetPropertyString(id, kReceipt, 0);
    return kError;
}

// The method returns nothing, so a failed write shows only through Refuse. Branches that neither
// store nor refuse let the write pass silently.
void CPtrCommonCtl::SetPropertyNumber(LONG id, LONG value)
{
    if (!m_property) return;
    CPtrBaseProperty& p = *m_property;
    // The station defaults to 0; only the branch for 8047 to 8050 passes kCommon.
    const auto store = [&](LONG station = 0) { p.SetPropertyNumber(id, value, station, 0); };
    // The check's code refuses the write; 0 when it passed.
    const auto refusedBy = [&](LONG flags) {
        const LONG r = CheckState(flags);
        if (r != OPOS_SUCCESS) Refuse(r);
        return r != OPOS_SUCCESS;
    };
    const LONG needsEnabled = kMustBeOpen | kMustBeClaimed | kMustBeEnabled;

    if (id == PIDX_DeviceEnabled) {
        if (!refusedBy(kMustBeOpen | kMustBeClaimed)) SetDeviceEnabled(value);
    } else if (id == PIDX_FreezeEvents) {
        // The service object applies it.
    } else if (oneOf(id, {11, 8001, 8013, 8045})) {
        store();
    } else if (id == PIDX_PowerNotify || id == PIDXPtr_CartridgeNotify) {
        // Both notification settings may change only while the device is disabled; once it is
        // enabled the write is refused and the old value stays.
        if (p.GetPropertyNumber(PIDX_DeviceEnabled, kReceipt, 0) == 0)
            store();
        else
            Refuse(OPOS_E_ILLEGAL);
    } else if (id == PIDXPtr_CharacterSet) {
        if (refusedBy(needsEnabled)) return;
        store();
        // The invalidation follows the store, so settings built again afterwards find the new
        // character set. It happens only when ThaiOnePass is 1.
        if (Property(pid::ThaiOnePass) == 1 && m_io)
            if (printerkit::CPtrBaseSetting* setting = m_io->GetSetting()) setting->InvalidateAll();
    } else if (id == PIDXPtr_FlagWhenIdle) {
        store();
        // If the printer is already idle, no later change to idle would trigger the event, so it
        // is queued at once. While the printer is busy, only the flag is stored here.
        if (value != 0 && Property(PIDX_State) == OPOS_S_IDLE)
            QueueOposEvent(kEventStatusUpdate, PTR_SUE_IDLE, 0, 0, u"");
    } else if (oneOf(id, {8007, 8015, 8025})) {
        if (!refusedBy(needsEnabled)) SetLetterQuality(id, value);
    } else if (in(id, 8008, 8010) || oneOf(id, {8026, 8027, 8029, 8039, 8044})) {
        // The value is dropped, but the state check still runs: a disabled device refuses the
        // write, an enabled one ignores it without an error.
        refusedBy(needsEnabled);
    } else if (in(id, 8016, 8018) || id == PIDXPtr_RecCurrentCartridge) {
        if (!refusedBy(needsEnabled)) store();
    } else if (id == PIDXPtr_RotateSpecial) {
        if (p.GetPropertyNumber(stid::CapPresent, kReceipt, 0) == 1 && p.GetPropertyNumber(stid::CapBarCode, kReceipt, 0) == 1)
            store();
        else
            Refuse(OPOS_E_ILLEGAL, OPOS_EX_NO_CAPABILITY);
    } else if (in(id, 8047, 8050)) {
        store(kCommon);
    } else {
        Refuse(OPOS_E_ILLEGAL);
    }
}

void CPtrCommonCtl::SetPropertyString(LONG id, const std::u16string& value)
{
    // Without a property object this falls through to the refusal, whereas the number write just
    // returns.
    if (id == PIDXPtr_PageModePrintArea && m_property) {
        m_property->SetPropertyString(id, value, kCommon, 0);
        return;
    }
    Refuse(OPOS_E_ILLEGAL);
}

// ---- default options

LONG CPtrCommonCtl::ApplyDefaultOptions()
{
    // The cast gives null for a null pointer and for a property object of another type. The font
    // query then counts as 0, so line characters and line spacing are still applied but the
    // character set is not.
    auto* store = dynamic_cast<printerkit::CPtrCommonProperty*>(m_property);
    const auto extendedFonts = [&] { return store ? store->QueryStationExtendedFonts(kReceipt) : 0; };
    if (const LONG fonts = extendedFonts()) return fonts;
    ApplyDefaultRecLineChars();
    ApplyDefaultRecLineSpacing();
    if (extendedFonts() != 0) ApplyDefaultCharacterSet();
    return 0;
}

namespace {

// An option's value into a property when the option was read and is not -1.
void applyOption(printerkit::CPtrOptions* options, CPtrBaseProperty* property, LONG option, LONG id, LONG station)
{
    // Presetting -1 also covers an option call that reports success without filling the value. In
    // each skipped case the property keeps what it had.
    LONG value = -1;
    if (!options || !property || options->GetOption(option, &value) != OPOS_SUCCESS || value == -1) return;
    property->SetPropertyNumber(id, value, station, 0);
}

}   // namespace

void CPtrCommonCtl::ApplyDefaultRecLineChars()
{
    applyOption(m_options, m_property, kOptionRecLineChars, PIDXPtr_RecLineChars, kReceipt);
}

void CPtrCommonCtl::ApplyDefaultRecLineSpacing()
{
    applyOption(m_options, m_property, kOptionRecLineSpacing, PIDXPtr_RecLineSpacing, kReceipt);
}

void CPtrCommonCtl::ApplyDefaultCharacterSet()
{
    applyOption(m_options, m_property, kOptionCharacterSet, PIDXPtr_CharacterSet, kReceipt);
}

// ---- statistics

LONG CPtrCommonCtl::ResetStatistics(const std::string& names, LONG* ext)
{
    *ext = 0;
    // The checks run in a fixed order (capability, device, busy journal, output mode) and the
    // first failure decides both the result and the extended code.
    if (Property(PIDX_CapStatisticsReporting) == 0 || Property(PIDX_CapUpdateStatistics) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    LONG r = CheckDeviceReady(kCommon, ext);
    if (r != OPOS_SUCCESS) return r;
    if (IsJournalBusy()) return OPOS_E_BUSY;
    if (m_familyOutputMode != 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    return m_statistics ? m_statistics->ResetStatistics(plat::toUtf16(names), ext) : OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::UpdateStatistics(const std::string& settings, LONG* ext)
{
    *ext = 0;
    if (Property(PIDX_CapStatisticsReporting) == 0 || Property(PIDX_CapUpdateStatistics) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    LONG r = CheckDeviceReady(kCommon, ext);
    if (r != OPOS_SUCCESS) return r;
    if (IsJournalBusy()) return OPOS_E_BUSY;
    if (m_familyOutputMode != 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    return m_statistics ? m_statistics->UpdateStatistics(plat::toUtf16(settings), ext) : OPOS_E_ILLEGAL;
}

LONG CPtrCommonCtl::RetrieveStatistics(BSTR* buffer, LONG* ext)
{
    *ext = 0;
    // Reading needs the reporting capability only; the update capability matters just for the two
    // writing methods.
    if (Property(PIDX_CapStatisticsReporting) == 0) {
        *ext = OPOS_EX_NO_CAPABILITY;
        return OPOS_E_ILLEGAL;
    }
    LONG r = CheckDeviceReady(kCommon, ext);
    if (r != OPOS_SUCCESS) return r;
    if (IsJournalBusy()) return OPOS_E_BUSY;
    if (m_familyOutputMode != 0) {
        *ext = OPOS_EX_WRONG_MODE;
        return OPOS_E_ILLEGAL;
    }
    if (!m_statistics || !buffer) return OPOS_E_ILLEGAL;
    // The buffer is input as well as output: its text is copied before the call, and a null string
    // counts as empty.
    std::u16string xml = *buffer ? std::u16string(*buffer) : std::u16string();
    r = m_statistics->RetrieveStatistics(xml, ext);
    if (r != OPOS_SUCCESS) return r;
    // The old string is released only after success, so on failure the caller keeps its own
    // intact. The new one is allocated here and becomes the caller's to free.
    if (*buffer) SysFreeString(*buffer);
    *buffer = SysAllocString(xml.c_str());
    return OPOS_SUCCESS;
}

// Converts an image's size into the text it would equal in the default font. With width 360,
// height 100, kind 1, textFlag 1, font height 24 and a second font of 9 by 17, h is 124, giving
// 124 / 17 = 7 lines and 44640 / 153 = 291 characters.
LONG CPtrCommonCtl::ComputePrintExtent(LONG stationIndex, LONG kind, LONG width, LONG height, LONG textFlag,
                                       PrintCounters* counters)
{
    *counters = PrintCounters{};
    LONG p = Property(stid::DefaultFont2Width, stationIndex);
    const LONG q = Property(stid::DefaultFont2Height, stationIndex);
    const LONG r = Property(stid::DefaultFontHeight, stationIndex);
    // Character type 2 halves the width, rounding up: 13 becomes 7 and 12 becomes 6.
    if (Property(stid::FontCharType, stationIndex) == 2) p = (p + (p & 1)) / 2;
    const LONG h = kind == 1 && textFlag == 1 ? height + r : height;
    // A font height of 0 leaves the line and character counts at 0, and a width of 0 only the
    // character count, which avoids a division by zero.
    if (q != 0) {
        counters->value[1] = counters->value[2] = h / q;
        if (p != 0) counters->value[0] = (h * width) / (q * p);
    }
    if (kind == 1) counters->value[6] = 1;
    return 1;
}

// Takes the counters in the layout ComputePrintExtent fills: 0 characters, 1 line feeds, 2 lines,
// 6 bar codes. Other stations are not counted.
void CPtrCommonCtl::UpdatePrintStatistics(LONG stationIndex, LONG kind, const PrintCounters& counters)
{
    if (stationIndex != kReceipt) return;
    SetStatisticsValue(statid::ReceiptCharacterPrintedCount, counters.value[0]);
    SetStatisticsValue(statid::ReceiptLineFeedCount, counters.value[1]);
    SetStatisticsValue(statid::ReceiptLinePrintedCount, counters.value[2]);
    if (kind == 1) SetStatisticsValue(statid::BarcodePrintedCount, counters.value[6]);
}

LONG CPtrCommonCtl::SetSpecialOutputMode(LONG mode, LONG* ext)
{
    *ext = 0;
    const LONG caps = Property(pid::MultiTone);
    // Capability is judged before the argument's range. With caps 0, mode 5 reports "not
    // supported"; with caps 0x2, mode 1 does so too, mode 0 is accepted and mode 5 is a bad
    // argument.
    if (caps == 0 || (mode == 1 && (caps & 0x1) == 0)) {
        *ext = OPOS_EX_NOT_SUPPORTED;
        return OPOS_E_ILLEGAL;
    }
    if (mode != 0 && mode != 1) {
        *ext = badArgument(2);
        return OPOS_E_ILLEGAL;
    }
    SetProperty(pid::MultiToneOutput, mode);
    return OPOS_SUCCESS;
}

}   // namespace posprinter2
