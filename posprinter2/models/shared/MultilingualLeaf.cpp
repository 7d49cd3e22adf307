#include "posprinter2/models/shared/MultilingualLeaf.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

namespace pid = printerkit::pid;
namespace stid = printerkit::stid;

namespace posprinter2::mobile {

using namespace plat::opos;

namespace {

constexpr LONG kDevice = -1, kReceipt = 0;
constexpr LONG kCutterCommandWithCutter = 34;
constexpr LONG kKanji = 11;
constexpr LONG kOptionMultilingualFont = 1001;
// Printer information: 1 the model id, 3 the cutter bit, 6 the firmware, 7 the maker, 10 the font.
constexpr LONG kInfoModel = 1, kInfoCutter = 3, kInfoFirmware = 6, kInfoMaker = 7, kInfoFont = 10;
constexpr std::string_view kMaker = "TALVO";

constexpr MultilingualFontRow kFonts[] = {
    {"KANJI JAPANESE", 932, std::nullopt, 0},
    {"CHINA GB2312", 936, 0, 0},
    {"CHINA GB18030", 936, 1, 0},
    {"TAIWAN BIG-5", 950, std::nullopt, 0},
    {"THAI 3 PASS", 874, std::nullopt, 0},
    {"THAI 1 PASS", std::nullopt, std::nullopt, 1},
    // Any other name.
    {"", 932, std::nullopt, 0},
};

LONG number(const LeafParts& p, LONG id, LONG station = kDevice)
{
    return p.property ? p.property->GetPropertyNumber(id, station, 1) : 0;
}

void set(const LeafParts& p, LONG id, LONG value, LONG station = kDevice)
{
    if (p.property) p.property->SetPropertyNumber(id, value, station, 1);
}

}   // namespace

const MultilingualFontRow& FindMultilingualFont(std::string_view name)
{
    for (const MultilingualFontRow& row : kFonts)
        if (row.name == name) return row;
    return kFonts[std::size(kFonts) - 1];
}

void SelectMultilingualFont(const LeafParts& parts, std::string_view name)
{
    const MultilingualFontRow& row = FindMultilingualFont(name);
    set(parts, pid::SingleByteMultilingual, row.thaiOnePass);
    // The one-pass Thai font keeps the code page and the font values as they are.
    if (row.thaiOnePass) return;
    if (row.gb18030) set(parts, pid::Gb18030, *row.gb18030, kReceipt);
    if (row.codePage && parts.property) parts.property->ReplaceMultiByteCodePage(*row.codePage);
}

void ApplyMultilingualFont(const LeafParts& parts, FontSwitchTest test)
{
    const LONG on = number(parts, pid::MultilingualFont);
    if (test == FontSwitchTest::One ? on != 1 : on == 0) return;
    std::u16string font;
    if (!parts.options || parts.options->GetOptionString(kOptionMultilingualFont, font) != OPOS_SUCCESS) return;
    if (font == u"THAI 3 PASS" || font == u"VIETNAMESE") {
        set(parts, pid::ThaiOnePass, 0);
        set(parts, pid::SingleByteMultilingual, 1);
    } else if (font == u"THAI 1 PASS") {
        set(parts, pid::ThaiOnePass, 1);
        set(parts, pid::SingleByteMultilingual, 1);
    } else {
        SelectMultilingualFont(parts, plat::encode(CP_ACP, font));
    }
}

LONG VerifyMultilingualDevice(const LeafParts& parts, IdentityCache cache, const std::function<void()>& characterSet,
                              const std::function<void()>& familyStep, LONG* model, LONG* ext)
{
    if (model) *model = -1;
    *ext = 0;
    const LONG kind = number(parts, pid::InfoKind);
    if (kind == 0) return OPOS_SUCCESS;
    if (!parts.info) return OPOS_E_ILLEGAL;
    if (cache == IdentityCache::Read)
        if (const LONG r = parts.info->ReadPrinterInfo(ext); r != OPOS_SUCCESS) return r;
    std::string maker;
    if (kind == 2 && parts.info->GetInfoString(kInfoMaker, maker) == OPOS_SUCCESS && maker != kMaker) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    LONG id = 0;
    if (parts.info->GetInfoNumber(kInfoModel, &id) == OPOS_SUCCESS && id != number(parts, pid::ModelId)) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    std::string text;
    LONG result = parts.info->GetInfoString(kInfoFirmware, text);
    if (number(parts, PIDXPtr_CapCharacterSet) == kKanji) {
        result = parts.info->GetInfoString(kInfoFont, text);
        if (result == OPOS_SUCCESS) {
            while (!text.empty() && text.back() == ' ') text.pop_back();
            SelectMultilingualFont(parts, text);
        }
    }
    if (characterSet) characterSet();
    if (familyStep) familyStep();
    return result;
}

void ApplyCutterFromInfo(const LeafParts& parts)
{
    LONG cutter = 0;
    if (parts.info) parts.info->GetInfoNumber(kInfoCutter, &cutter);
    set(parts, PIDXPtr_CapRecPapercut, cutter != 0 ? 1 : 0, kReceipt);
    if (cutter != 0) set(parts, stid::Cutter, kCutterCommandWithCutter, kReceipt);
}

}   // namespace posprinter2::mobile
