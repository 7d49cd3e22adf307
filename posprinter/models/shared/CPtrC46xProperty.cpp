/*
 * Fills the property store of the C46x printer models in layers. A derived InitProperties puts its
 * own receipt station in place where it has one, runs its base's InitProperties, then overwrites
 * the values that differ. The chain ends in the C462 step, which applies the value table and
 * initialises the three stations. Later writes win, so the firmware level of a C464 goes from 69
 * to 97 to 100. A return of 0 means that a station or base step failed and the rest was skipped.
 */
#include "posprinter/models/shared/CPtrC46xProperty.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posprinter/models/shared/CPtrC465StReceiptProperty.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;

using Value = printerkit::PropertyValue;

// The C462 values, in the order they are set; every later class starts from them.
constexpr auto kC462Values = printerkit::JoinPropertyValues(
    {
        {PIDXPtr_AsyncMode, 0},
        {pid::CharacterSet, 437},
        {PIDXPtr_ErrorStation, 0},
        {PIDXPtr_FlagWhenIdle, 0},
    },
    printerkit::kPrinterWideValues,
    {
        {pid::CapCharacterSet, 998},
        {PIDXPtr_CapTransaction, 1},
        {PIDXPtr_CartridgeNotify, 0},
        {pid::InfoKind, 2},
        {pid::ModelId, CPtrC462Property::kModelId},
        {pid::StatusRequests, 1},
        {pid::CompletionRequest, 3},
        {pid::ClearBufferOnError, 1},
        {pid::LineStartForm, 0},
        {pid::MultiByteCommands, 1},
        {pid::MemorySwitch, 1},
        {pid::MaintenanceCounters, 0},
        {pid::NvGraphics, 0x40000},
    });

constexpr char16_t kC462List[] = u"255,437,850,858,860,863,865,998";
constexpr char16_t kC462MultiByteList[] = u"255,437,850,858,860,863,865,932,998";
// Adds 852, 866, 999 and 1252 to the C462 multi-byte list. Both multi-byte lists must hold 932,
// because SetMultiByteValues selects it right after installing the list.
constexpr char16_t kC463MultiByteList[] = u"255,437,850,852,858,860,863,865,866,932,998,999,1252";
constexpr char16_t kInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
constexpr char16_t kC463Fonts[] = u"CHINA GB18030,TAIWAN BIG-5";

// Compares the whole name without regard to case: qv-c46iir matches, but a name with a further
// suffix does not and gets the ordinary C462 firmware level.
bool isC462R(const std::u16string& name)
{
    const std::u16string upper = plat::toUpper(name);
    return upper == u"QV-C46IIR" || upper == u"QV-C46IIRM";
}

}   // namespace

// ---- C462

CPtrC462Property::~CPtrC462Property() = default;

const char16_t* CPtrC462Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C46II series, 2003-2011";
}

// Base step of the whole family. The station work comes last, so the printer-wide values are
// already set when Initialise runs. Returns 0 as soon as a station can't be created, before any
// Initialise call.
LONG CPtrC462Property::InitProperties(const std::u16string& deviceName)
{
    // Held to the end, so another thread using the accessors can't see the table half applied.
    std::lock_guard guard(Lock());
    SetPropertyString(pid::ErrorString, u"", -1, 1);
    SetPropertyString(pid::FontTypefaceList, u"", -1, 1);
    // CharacterSet is checked against the list in force.
    SetModelCharacterSetList(kC462List);
    printerkit::SetPropertyValues(*this, kC462Values);
    // The table's CapCharacterSet is the value used inside; the one the application reads is kept
    // apart and has to be set as well.
    SetReportedCapCharacterSet(998);
    // Without a base store the name is empty and matches no R model, so the level becomes 69
    // rather than 71.
    const std::u16string name = Base() ? Base()->GetPropertyString(pid::DeviceName) : std::u16string();
    SetPropertyNumber(pid::FirmwareVersion, isC462R(name) ? kFirmwareC462R : kFirmwareC462, -1, 1);
    SetPropertyString(pid::InternationalList, kInternational, -1, 1);
    if (!CreateReceipt<CPtrC462StReceiptProperty>()) return 0;
    for (LONG i = 1; i < 3; ++i) {
        if (!StationMissing(i)) continue;
        std::unique_ptr<CPtrStCommonProperty> station(new (std::nothrow) CPtrStCommonProperty(i));
        if (!station) return 0;
        SetStation(i, std::move(station));
    }
    // Station(i) is used without a null check, so slots 0 to 2 must all be filled by the steps
    // above.
    for (LONG i = 0; i < 3; ++i) Station(i)->Initialise(deviceName);
    return 1;
}

// Must run after the base's InitProperties, which would otherwise put back 437, 998 and its own
// list. The list is replaced first: 932 is not in kC462List, so CharacterSet 932 would not pass
// the check against the old one.
void CPtrC462Property::SetMultiByteValues(const char16_t* list, bool reported, const char16_t* fonts)
{
    SetModelCharacterSetList(list);
    SetPropertyNumber(pid::CharacterSet, 932, -1, 1);
    SetPropertyNumber(pid::CapCharacterSet, 11, -1, 1);
    if (reported) SetReportedCapCharacterSet(11);
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    if (!fonts) return;
    SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, fonts, -1, 1);
}

CPtrC462MltProperty::~CPtrC462MltProperty() = default;

// Creates no receipt station of its own; the base's CPtrC462StReceiptProperty serves here too.
LONG CPtrC462MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CPtrC462Property::InitProperties(deviceName)) return 0;
    SetMultiByteValues(kC462MultiByteList, true);
    return 1;
}

CPtrC462R274JpnProperty::~CPtrC462R274JpnProperty() = default;

LONG CPtrC462R274JpnProperty::InitProperties(const std::u16string& deviceName)
{
    // Put in place before the base runs, because the C462 step ends by calling Initialise on the
    // stations and a receipt created afterwards would miss that call. The other classes with their
    // own receipt keep the same order.
    if (!CreateReceipt<CPtrC462R274StReceiptJpnProperty>()) return 0;
    if (!CPtrC462Property::InitProperties(deviceName)) return 0;
    SetMultiByteValues(kC462MultiByteList, true);
    // Applied last, to override the table's 3 and 1 for the first two ids and the level 69 or 71
    // that the base chose from the device name.
    constexpr Value kValues[] = {{pid::CompletionRequest, 1},
                                 {pid::ClearBufferOnError, 0},
                                 {pid::LineStartForm, 0},
                                 {pid::FirmwareVersion, 40}};
    printerkit::SetPropertyValues(*this, kValues);
    return 1;
}

// ---- C463

CPtrC463Property::~CPtrC463Property() = default;

const char16_t* CPtrC463Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C46III series, 2006-2011";
}

LONG CPtrC463Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC463StReceiptProperty>()) return 0;
    if (!CPtrC462Property::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 97, -1, 1);
    for (LONG id : {pid::MultilingualFontSetup, pid::MultilingualFont, pid::OcrbFont, pid::CompatibilityMode})
        SetPropertyNumber(id, 0, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", -1, 1);
    SetSingleByteSet(k180DpiLists);
    SetPropertyNumber(pid::CapCompareFirmwareVersion, 1, -1, 1);
    SetPropertyNumber(pid::CapUpdateFirmware, 1, -1, 1);
    return 1;
}

CPtrC463MltProperty::~CPtrC463MltProperty() = default;

LONG CPtrC463MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC463MltStReceiptProperty>()) return 0;
    if (!CPtrC463Property::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 98, -1, 1);
    SetMultiByteValues(kC463MultiByteList, true, kC463Fonts);
    // The lists the multilingual switch (0x203EC) goes back to.
    m_lists.normal = m_lists.normalExternal = kC463MultiByteList;
    // Read back from the store rather than taken from kInternational, so it is the list in force
    // after the base's steps.
    m_lists.normalInternational = CPtrCommonProperty::GetPropertyString(pid::InternationalList, -1, 1);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    return 1;
}

CPtrC463XProperty::~CPtrC463XProperty() = default;

LONG CPtrC463XProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC463XStReceiptProperty>()) return 0;
    if (!CPtrC463Property::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 97, -1, 1);
    // Without 997 whatever the Unicode flag; CharacterSet and CapMapCharacterSet stay.
    SetModelCharacterSetList(k180DpiLists.singleByte);
    return 1;
}

CPtrC463XMltProperty::~CPtrC463XMltProperty() = default;

LONG CPtrC463XMltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC463XMltStReceiptProperty>()) return 0;
    if (!CPtrC463XProperty::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 98, -1, 1);
    // Passing false sets CapCharacterSet 11 only inside; the value the application reads stays as
    // the base's steps left it.
    SetMultiByteValues(kC463MultiByteList, false, kC463Fonts);
    return 1;
}

CPtrC463X274JpnProperty::~CPtrC463X274JpnProperty() = default;

LONG CPtrC463X274JpnProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC463X274JpnStReceiptProperty>()) return 0;
    if (!CPtrC463XProperty::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 98, -1, 1);
    // Without a font list the call returns before the three multilingual font values, which stay
    // as the base's steps left them.
    SetMultiByteValues(kC463MultiByteList, false);
    return 1;
}

// ---- C464

CPtrC464Property::~CPtrC464Property() = default;

const char16_t* CPtrC464Property::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C46IV series, 2008-2012";
}

LONG CPtrC464Property::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC464StReceiptProperty>()) return 0;
    if (!CPtrC463Property::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 100, -1, 1);
    SetPropertyNumber(pid::MaintenanceCounters, 1, -1, 1);
    return 1;
}

CPtrC464MltProperty::~CPtrC464MltProperty() = default;

const char16_t* CPtrC464MltProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C46IV multilingual series, 2008-2012";
}

LONG CPtrC464MltProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC464MltStReceiptProperty>()) return 0;
    if (!CPtrC464Property::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 100, -1, 1);
    // The multi-byte set with the single-byte multilingual and Thai lists, the five multilingual
    // fonts, the international lists and the Thai line geometry.
    SetMultilingualSet(kModelId, kMultilingualFonts, k180DpiLists);
    SetReportedCapCharacterSet(11);
    SetPropertyNumber(pid::CapMapCharacterSet, 0, -1, 1);
    return 1;
}

// The font name skips the GB18030 flag class and is written with station -1 and internal 1,
// whatever the caller passed. Other ids keep the caller's arguments.
void CPtrC464MltProperty::SetPropertyString(LONG id, const std::u16string& value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id == pid::MultilingualFontName)
        CPtrCommonProperty::SetPropertyString(id, value, -1, 1);
    else
        C46xGb18030Flag::SetPropertyString(id, value, station, internal);
}

CPtrC464TackpadProperty::~CPtrC464TackpadProperty() = default;

const char16_t* CPtrC464TackpadProperty::Description() const
{
    return u"TALVO POS Printer OPOS Service Object - QV-C46IV Tackpad, 2009-2012";
}

LONG CPtrC464TackpadProperty::InitProperties(const std::u16string& deviceName)
{
    if (!CreateReceipt<CPtrC464TackpadStReceiptProperty>()) return 0;
    if (!CPtrC464Property::InitProperties(deviceName)) return 0;
    SetPropertyNumber(pid::FirmwareVersion, 100, -1, 1);
    return 1;
}

// Redirects a single id: its station argument is dropped and the receipt in slot 0 answers, using
// the map mode held in the store. With no receipt in place the answer is 0.
LONG CPtrC464TackpadProperty::GetPropertyNumber(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id != stid::LinerFreePaper) return CPtrC464Property::GetPropertyNumber(id, station, internal);
    LONG value = 0;
    if (CPtrStCommonProperty* receipt = Station(0))
        receipt->GetPropertyNumber(id, &value, internal,
                                   CPtrCommonProperty::GetPropertyNumber(pid::MapMode, -1, 1));
    return value;
}

// Has to redirect the same id as the getter, or a written value would not be the one read back.
// The station's result and extended code are dropped, so a caller that must know whether the value
// was taken has to read it again.
void CPtrC464TackpadProperty::SetPropertyNumber(LONG id, LONG value, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (id != stid::LinerFreePaper) {
        CPtrC464Property::SetPropertyNumber(id, value, station, internal);
        return;
    }
    LONG ext = 0;
    if (CPtrStCommonProperty* receipt = Station(0))
        (void)receipt->SetPropertyNumber(id, value, &ext, internal,
                                         CPtrCommonProperty::GetPropertyNumber(pid::MapMode, -1, 1));
}

}   // namespace posprinter
