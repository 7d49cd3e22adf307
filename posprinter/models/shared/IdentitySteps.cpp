#include "posprinter/models/shared/IdentitySteps.h"

#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/station/StationIds.h"

namespace posprinter {

using namespace plat::opos;

namespace {

// Information items.
constexpr LONG kItemModelId = 1;
constexpr LONG kItemBad = 8;
constexpr LONG kItemMaker = 10;

constexpr char kMaker[] = "TALVO";

struct FontRow {
    const char* name;
    FontChoice choice;
};
constexpr FontRow kSingleByteFonts[] = {
    {"KANJI JAPANESE", {932, -1, false}},
    {"CHINA GB2312", {936, -1, false}},
    {"TAIWAN BIG-5", {950, -1, false}},
    {"THAI 3 PASS", {874, -1, false}},
};
constexpr FontRow kMultilingualFonts[] = {
    {"KANJI JAPANESE", {932, -1, false}}, {"CHINA GB2312", {936, 0, false}}, {"CHINA GB18030", {936, 1, false}},
    {"TAIWAN BIG-5", {950, -1, false}},   {"THAI 3 PASS", {874, -1, false}}, {"THAI 1 PASS", {0, -1, true}},
};
constexpr FontRow kMultiByteFonts[] = {
    {"KANJI JAPANESE", {932, -1, false}}, {"CHINA GB2312", {936, 0, false}}, {"CHINA GB18030", {936, 1, false}},
    {"TAIWAN BIG-5", {950, -1, false}},   {"THAI 3 PASS", {874, -1, false}},
};
constexpr FontChoice kOtherFont = {932, -1, false};

template <size_t N> FontChoice find(const FontRow (&rows)[N], const std::string& name)
{
    for (const FontRow& row : rows)
        if (name == row.name) return row.choice;
    return kOtherFont;
}

}   // namespace

LONG CheckPrinterIdentity(const DeviceSetup& setup, CPtrBaseInfo& info, MakerCheck maker, LONG* last, LONG* ext)
{
    *last = OPOS_SUCCESS;
    LONG r = info.ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG bad = 0;
    if (info.GetInfoNumber(kItemBad, &bad) == OPOS_SUCCESS && bad != 0) {
        plat::traceFailure("the printer reports information item 8 as %ld, not 0", static_cast<long>(bad));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    std::string text;
    if (maker == MakerCheck::Yes && setup.Property(pid::InfoKind) == 2 &&
        info.GetInfoString(kItemMaker, text) == OPOS_SUCCESS && text != kMaker) {
        plat::traceFailure("the printer reports the maker \"%s\", not \"%s\"", text.c_str(), kMaker);
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    LONG model = 0;
    *last = info.GetInfoNumber(kItemModelId, &model);
    if (*last == OPOS_SUCCESS && model != setup.Property(pid::ModelId)) {
        plat::traceFailure("the printer reports model id %ld; the logical device's model has %ld",
                           static_cast<long>(model), static_cast<long>(setup.Property(pid::ModelId)));
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

FontChoice ChooseFontCodePage(FontNames names, std::string fontName)
{
    while (!fontName.empty() && (fontName.back() == ' ' || fontName.back() == '\t')) fontName.pop_back();
    switch (names) {
    case FontNames::SingleByte: return find(kSingleByteFonts, fontName);
    case FontNames::Multilingual: return find(kMultilingualFonts, fontName);
    case FontNames::MultiByte: return find(kMultiByteFonts, fontName);
    }
    return kOtherFont;
}

void ApplyReceiptPaperType(CPtrBaseProperty& property, LONG paperType)
{
    constexpr LONG kTwoColourPaper = 0x02;
    const bool twoColour = paperType == 1;
    struct Value {
        LONG id;
        LONG twoColour;
        LONG single;
    };
    static constexpr Value kValues[] = {
        {PIDXPtr_CapRec2Color, 1, 0},  {PIDXPtr_CapRecColor, 3, 1},     {stid::PageMax, 831, 1662},
        {stid::Bitmap, 1914, 1658},    {stid::RasterBandX, 2048, 2048}, {stid::RasterBandY, 256, 256},
        {stid::PageAreaY, 831, 1662},
    };
    for (const Value& v : kValues) property.SetPropertyNumber(v.id, twoColour ? v.twoColour : v.single, 0, 1);
    const LONG mode = property.GetPropertyNumber(stid::PaperMode, 0, 1);
    property.SetPropertyNumber(stid::PaperMode, twoColour ? mode | kTwoColourPaper : mode & ~kTwoColourPaper,
                               0, 1);
    property.RefreshStationValues();
}

}   // namespace posprinter
