#include "posprinter/models/shared/CPtrCompactProperty.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PropertyValueTable.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

namespace pid = printerkit::pid;

using Value = printerkit::PropertyValue;

// The family's values; every other value keeps the store's.
constexpr auto kFamilyValues = printerkit::JoinPropertyValues(
    printerkit::kPrinterModeValues, {{PIDXPtr_CartridgeNotify, 0}}, printerkit::kPrinterWideValues,
    {
        {PIDXPtr_CapTransaction, 1},
        {pid::CapCharacterSet, 998},
        {pid::InfoKind, 2},
        {pid::StatusRequests, 1},
        {pid::CompletionRequest, 3},
        {pid::ClearBufferOnError, 1},
        {pid::LineStartForm, 0},
        {pid::MultiByteCommands, 1},
        {pid::MemorySwitch, 1},
        {pid::MaintenanceCounters, 1},
        {pid::NvGraphics, 0x40000},
        {pid::MultilingualFontSetup, 0},
        {pid::MultilingualFont, 0},
        {pid::OcrbFont, 0},
        {pid::CompatibilityMode, 0},
        {504, 1},
        {505, 1},
    });

constexpr char16_t kSingleByteList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kSingleByteUnicodeList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,997,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kMultiByteList[] =
    u"120,121,126,130,131,150,151,152,153,154,155,255,437,720,737,775,850,851,852,853,855,857,858,860,861,"
    u"862,863,864,865,866,869,932,998,999,1098,1125,1250,1251,1252,1253,1254,1255,1256,1257,1258";
constexpr char16_t kInternational[] = u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";

}   // namespace

const CompactCharacterSetLists CPtrCompactProperty::k203DpiLists{kSingleByteList, kSingleByteUnicodeList,
                                                                 kMultiByteList, kInternational};
const CompactCharacterSetLists CPtrCompactProperty::k180DpiLists{
    u"255,437,850,852,858,860,863,865,866,998,999,1252",
    u"255,437,850,852,858,860,863,865,866,997,998,999,1252",
    u"255,437,850,852,858,860,863,865,866,932,998,999,1252", u"0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15"};

LONG CPtrCompactProperty::ReportedVersion(LONG common) const
{
    const LONG lowest = LowestVersion();
    return common < lowest ? lowest : common;
}

std::u16string CPtrCompactProperty::GetPropertyString(LONG id, LONG station, LONG internal)
{
    std::lock_guard guard(Lock());
    if (const char16_t* text = Description(); id == pid::ServiceObjectDescription && text) return text;
    if (id == pid::MultilingualFontName && AnswersFontName())
        return CPtrCommonProperty::GetPropertyString(id, -1, internal);
    return CPtrCommonProperty::GetPropertyString(id, station, internal);
}

LONG CPtrCompactProperty::InitFamilyValues(const std::u16string& deviceName, LONG modelId)
{
    if (!CPtrCommonProperty::InitProperties(deviceName)) return 0;
    SetPropertyString(pid::ErrorString, u"", -1, 1);
    SetPropertyString(pid::FontTypefaceList, u"", -1, 1);
    // CharacterSet is chosen from the list in force.
    SetModelCharacterSetList(CPtrCommonProperty::GetPropertyString(pid::CharacterSetList, -1, 1));
    SetPropertyNumber(pid::CharacterSet, 437, -1, 1);
    printerkit::SetPropertyValues(*this, kFamilyValues);
    SetPropertyNumber(pid::ModelId, modelId, -1, 1);
    return 1;
}

void CPtrCompactProperty::SetSingleByteSet(const CompactCharacterSetLists& lists)
{
    SetSingleByteCharacterSets(lists.singleByte, lists.singleByteUnicode, lists.international);
}

void CPtrCompactProperty::SetMultilingualSet(LONG modelId, const char16_t* fonts,
                                             const CompactCharacterSetLists& lists)
{
    SetPropertyNumber(pid::ModelId, modelId, -1, 1);
    SetMultiByteCharacterSets(lists.multiByte, KanjiReport::UnlessUnicode);
    SetPropertyNumber(pid::MultiByteCommands, 3, -1, 1);
    SetMultilingualLists(lists.multiByte, lists.international);
    SetPropertyNumber(pid::MultilingualFontSetup, 1, -1, 1);
    SetPropertyNumber(pid::MultilingualFont, 1, -1, 1);
    SetPropertyString(pid::MultilingualFontItems, fonts, -1, 1);
    SetPropertyString(pid::InternationalList, lists.international, -1, 1);
    SetTwoFontThaiLines();
}

}   // namespace posprinter
