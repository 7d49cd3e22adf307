/*
 * Prepares a printer in two passes, one that reads its settings and one that checks its identity,
 * each in a single-byte and a multilingual form. The settings pass stores the paper width, then
 * handles either the paper type or the Thai pass mode. The identity pass reads the printer's
 * information items, refuses a wrong model and picks the code page from the font name. Results go
 * into the shared property part, and a failure comes back as a return code with its detail in ext.
 */
#include "posprinter/models/compact/common/CPtrC472DevicePreparationParts.h"

#include "posprinter/models/compact/common/C472SettingSteps.h"

#include "printerkit/devcore/DevicePort.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonProperty.h"

#include <string>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kCapRec2Color = 8515;
constexpr LONG kCapRecColor = 8553;
constexpr LONG kCharacterSet = 8002;
constexpr LONG kPageMax = 0x4000D;
constexpr LONG kBitmap = 0x4000E;
constexpr LONG kRasterBandX = 0x40016;
constexpr LONG kRasterBandY = 0x40017;
constexpr LONG kPageAreaY = 0x4002F;
constexpr LONG kPaperMode = 0x80003;
constexpr LONG kTwoColourPaper = 0x02;
constexpr LONG kSingleByteMultilingual = 0x203EC;
constexpr LONG kGb18030 = 0x80012;
constexpr LONG kKanjiPrinter = 0x1000A;
constexpr LONG kReapplyCharacterSet = 0x103FB;
constexpr LONG kOptionDefaultCharacterSet = 1039;

// Information items.
constexpr LONG kItemModelId = 1;
constexpr LONG kItemBad = 8;
constexpr LONG kItemModelName = 9;
constexpr LONG kItemMaker = 10;
constexpr LONG kItemFont = 13;

constexpr char kMaker[] = "TALVO";

// The printer's font name and what it selects. keepsCodePage: the code page stays and the
// single-byte multilingual mode goes on.
struct FontRow {
    const char* name;
    LONG codePage;
    LONG gb18030;   // -1: 0x80012 untouched
    bool keepsCodePage;
};
constexpr FontRow kSingleByteFonts[] = {
    {"KANJI JAPANESE", 932, -1, false},
    {"CHINA GB2312", 936, -1, false},
    {"TAIWAN BIG-5", 950, -1, false},
    {"THAI 3 PASS", 874, -1, false},
};
constexpr FontRow kMultilingualFonts[] = {
    {"KANJI JAPANESE", 932, -1, false}, {"CHINA GB2312", 936, 0, false}, {"CHINA GB18030", 936, 1, false},
    {"TAIWAN BIG-5", 950, -1, false},   {"THAI 3 PASS", 874, -1, false}, {"THAI 1 PASS", 0, -1, true},
};
// Stands for a font name in neither table: code page 932, with 0x80012 left alone.
constexpr FontRow kOtherFont = {"", 932, -1, false};

// The match is exact and case-sensitive, so callers trim trailing blanks first. The returned row
// is static and stays valid.
template <size_t N> const FontRow& fontRow(const FontRow (&rows)[N], const std::string& name)
{
    for (const FontRow& row : rows)
        if (name == row.name) return row;
    return kOtherFont;
}

void trimRight(std::string& text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
}

}   // namespace

// Only type 1 means two-colour paper; any other value, -1 included, selects the single-colour
// column.
void ApplyC472PaperType(CPtrBaseProperty& property, LONG paperType)
{
    const bool twoColour = paperType == 1;
    struct Value {
        LONG id;
        LONG twoColour;
        LONG single;
    };
    // Type 1 halves the page limits, 1662 to 831, and raises kBitmap from 1658 to 1914; the raster
    // band is the same for both.
    static constexpr Value kValues[] = {
        {kCapRec2Color, 1, 0},      {kCapRecColor, 3, 1},     {kPageMax, 831, 1662},   {kBitmap, 1914, 1658},
        {kRasterBandX, 2048, 2048}, {kRasterBandY, 256, 256}, {kPageAreaY, 831, 1662},
    };
    for (const Value& v : kValues) property.SetPropertyNumber(v.id, twoColour ? v.twoColour : v.single, 0, 1);
    // Changes one bit and keeps the rest: a mode of 0x10 becomes 0x12 for type 1 and returns to
    // 0x10 otherwise.
    const LONG mode = property.GetPropertyNumber(kPaperMode, 0, 1);
    property.SetPropertyNumber(kPaperMode, twoColour ? mode | kTwoColourPaper : mode & ~kTwoColourPaper, 0,
                               1);
    // Comes last so that the refresh sees the complete new set of values.
    property.RefreshStationValues();
}

LONG CPtrC472DevicePreparationParts::SetupDevice(LONG* ext)
{
    LONG changed = 0;
    return AdjustDeviceSettings(&changed, ext);
}

LONG CPtrC472DevicePreparationParts::VerifyDevice(LONG* ext)
{
    LONG modelIndex = -1;
    return VerifyDevice(&modelIndex, ext);
}

// Runs width, paper-type check, paper-type setting and property update in that order, and stops at
// the first failure. The property values are therefore not switched unless the printer steps
// succeeded.
LONG CPtrC472DevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    LONG width = -1;
    LONG r = ReadPaperWidth(&width, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG paperType = -1;
    r = CheckCustomValue(&paperType, ext);
    if (r != OPOS_SUCCESS) {
        // The return code stays as it was; only the detail is replaced, and only where a derived
        // class supplies a nonzero one, as the C47 parts do.
        if (*ext == OPOS_EX_NO_REPLY && PaperTypeNoReplyExt() != 0) *ext = PaperTypeNoReplyExt();
        return r;
    }
    r = SetPaperType(paperType, changed, ext);
    if (r != OPOS_SUCCESS) return r;
    LONG applied = 0;
    // The type applied comes from the configured option, not from the value just read. A fixed
    // paper type applies 0, and missing options leave -1; both give single-colour values.
    if (m_paperTypeFixed == 0) {
        applied = -1;
        if (m_options) m_options->GetOption(setupoption::PaperType, &applied);
    }
    ApplyPaperType(applied);
    return OPOS_SUCCESS;
}

LONG CPtrC472DevicePreparationParts::ReadPaperWidth(LONG* widthFlag, LONG* ext)
{
    *widthFlag = -1;
    *ext = 0;
    DeviceSetup setup = Setup();
    // With bit 0 of the settings clear the printer is not asked, and the call succeeds with the
    // flag still -1.
    if (!(setup.Property(setupid::Settings, 0) & 0x01)) return OPOS_SUCCESS;
    CStringEx reply;
    const LONG r = C472QueryPaperSetting(setup, reply, ext);
    if (r != OPOS_SUCCESS) return r;
    *widthFlag = reply[1] == '1' ? 1 : 0;
    // A station that refuses the paper record is only traced, so preparation goes on with its
    // present paper. A property part of another type gets the number directly.
    auto* store = dynamic_cast<CPtrCommonProperty*>(m_property);
    if (store && store->SetStationNumber(setupid::PaperWidthIndex, *widthFlag, 0) != OPOS_SUCCESS)
        plat::tracef(
            "Device preparation: paper record %ld refused by the receipt station; it keeps its paper",
            static_cast<long>(*widthFlag));
    else if (!store && m_property)
        m_property->SetPropertyNumber(setupid::PaperWidthIndex, *widthFlag, 0, 1);
    if (m_io) {
        // Stores the character as the printer sent it, not the 0 or 1 flag; the length passed
        // covers that character without its terminator.
        char16_t text[2] = {static_cast<char16_t>(reply[1]), 0};
        m_io->IOCtl(CSoPort::IoSetText, kC472PaperWidthKey, sizeof kC472PaperWidthKey, text, sizeof(char16_t),
                    nullptr);
    }
    return OPOS_SUCCESS;
}

void CPtrC472DevicePreparationParts::ApplyPaperType(LONG paperType)
{
    if (m_property) ApplyC472PaperType(*m_property, paperType);
}

// Fails only on proof of a mismatch: an item that cannot be read is passed over. The result of the
// model number read goes to last, so the caller can still report it.
LONG CPtrC472DevicePreparationParts::CheckIdentity(MakerCheck maker, LONG* last, LONG* ext)
{
    *last = OPOS_SUCCESS;
    if (!m_info || !m_property) return OPOS_E_ILLEGAL;
    LONG r = m_info->ReadPrinterInfo(ext);
    if (r != OPOS_SUCCESS) return r;
    LONG bad = 0;
    if (m_info->GetInfoNumber(kItemBad, &bad) == OPOS_SUCCESS && bad != 0) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    std::string text;
    // The maker is compared only on request and only for information kind 2.
    if (maker == MakerCheck::Yes && Setup().Property(setupid::InfoKind) == 2 &&
        m_info->GetInfoString(kItemMaker, text) == OPOS_SUCCESS && text != kMaker) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    LONG model = 0;
    *last = m_info->GetInfoNumber(kItemModelId, &model);
    if (*last == OPOS_SUCCESS && model != Setup().Property(setupid::ModelId)) {
        *ext = OPOS_EX_WRONG_PRINTER;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrC472DevicePreparationParts::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    *modelIndex = -1;
    *ext = 0;
    DeviceSetup setup = Setup();
    // Information kind 0 skips the whole check and counts as success.
    if (setup.Property(setupid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckIdentity(MakerCheck::No, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    if (setup.Property(setupid::CapCharacterSet) == 11) {
        std::string font;
        last = m_info->GetInfoString(kItemFont, font);
        if (last == OPOS_SUCCESS) {
            trimRight(font);
            // For example, "THAI 3 PASS" followed by blanks is trimmed and gives 874. An unlisted
            // font gives 932 and so also sets kKanjiPrinter below.
            const LONG page = fontRow(kSingleByteFonts, font).codePage;
            m_property->ReplaceMultiByteCodePage(page);
            if (page == 932) setup.SetProperty(kKanjiPrinter, 73);
        }
    }
    return last;
}

// Unlike the single-byte pass, this one leaves the paper type alone. The Thai flag is copied only
// after the probe has succeeded.
LONG CPtrC472DevicePreparationParts::AdjustMultilingual(LONG* changed, LONG* ext)
{
    *changed = 0;
    *ext = 0;
    LONG width = -1;
    LONG r = ReadPaperWidth(&width, ext);
    if (r == OPOS_SUCCESS) r = ProbeThaiMode(ext);
    if (r != OPOS_SUCCESS) return r;
    CopyThaiFlag();
    return OPOS_SUCCESS;
}

LONG CPtrC472DevicePreparationParts::VerifyMultilingual(LONG* modelIndex, LONG* ext, FontCharacterSet fontSet)
{
    *modelIndex = -1;
    *ext = 0;
    DeviceSetup setup = Setup();
    if (setup.Property(setupid::InfoKind) == 0) return OPOS_SUCCESS;
    LONG last = OPOS_SUCCESS;
    const LONG r = CheckIdentity(MakerCheck::Yes, &last, ext);
    if (r != OPOS_SUCCESS) return r;
    std::string name;
    last = m_info->GetInfoString(kItemModelName, name);
    // A model name containing "-A" settles the mode by itself, and the font is then not read.
    if (last == OPOS_SUCCESS && name.find("-A") != std::string::npos) {
        setup.SetProperty(kSingleByteMultilingual, 1);
    } else if (setup.Property(setupid::CapCharacterSet) == 11) {
        std::string font;
        last = m_info->GetInfoString(kItemFont, font);
        if (last == OPOS_SUCCESS) {
            trimRight(font);
            const FontRow& row = fontRow(kMultilingualFonts, font);
            if (row.gb18030 >= 0) setup.SetProperty(kGb18030, row.gb18030);
            // "THAI 1 PASS" sets the flag and keeps the code page; "CHINA GB18030" clears it, sets
            // 0x80012 to 1 and selects 936.
            setup.SetProperty(kSingleByteMultilingual, row.keepsCodePage ? 1 : 0);
            if (!row.keepsCodePage) m_property->ReplaceMultiByteCodePage(row.codePage);
        }
    }
    // Runs after the code page is settled, even if the last item read failed. A default character
    // set of -1 means none is configured, and the property keeps its value.
    if (setup.Property(kReapplyCharacterSet) != 0) {
        if (fontSet == FontCharacterSet::Reapplied) m_property->ApplyExtendedFontCharacterSet();
    } else {
        const LONG set = setup.Option(kOptionDefaultCharacterSet);
        if (set != -1) m_property->SetPropertyNumber(kCharacterSet, set, 0, 0);
    }
    return last;
}

LONG CPtrC532MltDevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    return AdjustMultilingual(changed, ext);
}

LONG CPtrC532MltDevicePreparationParts::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    // Leaves the font character set argument at its declared default.
    return VerifyMultilingual(modelIndex, ext);
}

LONG CPtrC532Mode42CMltDevicePreparationParts::AdjustDeviceSettings(LONG* changed, LONG* ext)
{
    return AdjustMultilingual(changed, ext);
}

LONG CPtrC532Mode42CMltDevicePreparationParts::VerifyDevice(LONG* modelIndex, LONG* ext)
{
    return VerifyMultilingual(modelIndex, ext);
}

}   // namespace posprinter
