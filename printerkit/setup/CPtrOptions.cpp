#include "printerkit/parts/CPtrOptions.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/Afx.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/CPtrBitmapPage.h"
#include "printerkit/setup/CPtrColorBitmapPage.h"
#include "printerkit/setup/CPtrDefaultProperty.h"
#include "printerkit/setup/CPtrDefaultValuePage.h"
#include "printerkit/setup/CPtrGeneralPage.h"
#include "printerkit/setup/CPtrLogPage.h"
#include "printerkit/setup/CPtrOptionPage.h"
#include "printerkit/setup/CPtrPaperWidthPage.h"
#include "printerkit/setup/CPtrSlipPage.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>
#include <cstdlib>

namespace printerkit {

using namespace plat::opos;

using posshared::COposRegistry;

namespace {

const char16_t* const kNumberedNames[CPtrOptions::kNumbered] = {
    u"OptionPanel",
    u"OptionError",
    u"OptionSendSync",
    u"OptionPrintTimeout",
    u"OptionFirmVersion",
    u"OptionPaperIndex",
    u"OptionPaperType",
    u"OptionInsertTime",
    u"OptionRemoveLen",
    u"OptionReverseRemove",
    u"OptionLedControl",
    u"OptionBmpDownload",
    u"OptionBmpRaster",
    u"OptionBmpNvram",
    u"OptionBmpHalftone",
    u"OptionBmpBrightness",
    u"OptionBmpPraimary",
    u"OptionBmpCustom1",
    u"Option1",
    u"Option2",
    u"Option3",
    u"OptionLogType",
    u"OptionLogMax",
    u"OptionCode128Type",
    u"OptionPaperInvariable",
    u"OptionNvinfoCheckLevel",
    u"OptionPeelerInstallation",
    u"OptionEndorsementInstallation",
    u"OptionAutoCutterInstallation",
    u"OptionRecFontSizeType",
    u"OptionSlpFontSizeType",
    u"OptionRecPaperLayoutType",
    u"OptionOCBRFontInstallation",
    u"OptionN124Compatible",
};

// Named options: registry value and default. A null name is not read from the registry.
struct NamedOption {
    LONG id;
    const char* name;
    LONG fallback;
};
const NamedOption kNamed[] = {
    {1034, "OptionDefaultRecLineChars", -1},
    {1035, "OptionDefaultRecLineSpacing", -1},
    {1036, "OptionDefaultSlpLineChars", -1},
    {1037, "OptionDefaultSlpLineSpacing", -1},
    {1038, "OptionDefaultRecFontIndex", -1},
    {1039, "OptionDefaultCharacterSet", -1},
    {1040, nullptr, 0},
    {1041, "OptionBitmapGradation", 0},
    {1042, "OptionBitmapPrintingType", 0},
    {1043, "OptionSlipRotateFont", -1},
    {1044, "OptionEndorseMultiFont", 0},
    {1045, "OptionEndorseFont", 0},
    {1046, "OptionDefaultSlpLineCharsSide2", -1},
    {1047, "OptionDefaultSlpLineSpacingSide2", -1},
    {1048, "OptionDefaultSlpFontIndex", -1},
    {1049, "OptionDefaultSlpFontIndexSide2", -1},
    {1050, "OptionDirectIOEventTimeout", 5000},
    {1051, "OptionSlipPaperType", 0},
    {1052, "OptionThai1PassDevice", -1},
    {1053, "Code128CompactPrint", -1},
    {1054, "OptionAztecErrorCorrection", 23},
    {1055, "OptionAztecMode", 0},
    {1056, "OptionBarcodeMinimumSize", 0},
    {1057, "OptionBatteryMode", 0},
    {1058, "OptionBarcodeLargerModuleSize", -1},
    {1059, "OptionGS1-128GSReplace", -1},
    {1060, "OptionCode128Minimization", -1},
};

const NamedOption& namedOption(LONG id) { return kNamed[id - CPtrOptions::kNamedFirst]; }

constexpr LONG kFirstServiceNamed[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042,
                                       1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051,
                                       1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059};
constexpr LONG kFirstServiceSettable[] = {1034, 1035, 1036, 1037, 1038, 1039, 1041, 1042,
                                          1045, 1046, 1047, 1048, 1049, 1051};
const OptionTable kFirstServiceTable{kFirstServiceNamed, kFirstServiceSettable, true, true};

bool holds(std::span<const LONG> ids, LONG id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

std::string narrow(std::u16string_view s) { return plat::encode(CP_ACP, s); }
std::u16string wide(const std::string& s) { return plat::decode(CP_ACP, s); }

std::u16string firstItem(const std::u16string& list)
{
    size_t comma = list.find(u',');
    return comma == std::u16string::npos ? list : list.substr(0, comma);
}

LONG decimal(const std::u16string& text)
{
    return static_cast<LONG>(std::strtol(narrow(text).c_str(), nullptr, 10));
}

}   // namespace

const OptionTable& FirstServiceOptionTable() { return kFirstServiceTable; }

CPtrOptions::CPtrOptions(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                         const OptionTable& table)
    : m_deviceKey(deviceKey), m_propertyHolder(propertyHolder), m_table(table), m_strings(1002)
{
    m_options.fill(-1);
    for (const NamedOption& n : kNamed) named(n.id) = n.fallback;
    ReadPropertyOptions();

    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceKey).c_str(), 0) != posshared::kRegOk) return;
    for (LONG id = 0; id < kNumbered; ++id) {
        DWORD v = 0;
        if (reg.QueryDword(narrow(kNumberedNames[id]).c_str(), &v) == posshared::kRegOk)
            m_options[static_cast<size_t>(id)] = static_cast<LONG>(v);
    }
    for (LONG id : {1000, 1001}) {
        std::u16string name;
        GetOptionName(id, name);
        std::string text;
        if (reg.QueryString(narrow(name).c_str(), text) == posshared::kRegOk)
            m_strings[static_cast<size_t>(id - 1000)] = wide(text);
    }
    for (LONG id :
         {1034, 1035, 1036, 1037, 1046, 1047, 1048, 1049, 1038, 1039, 1043, 1044, 1045, 1050, 1051, 1052})
        readNamed(reg, id);
    ReadBarcodeOptions();
    std::string text;
    if (reg.QueryString("RelationKeycodeBitmapNumber", text) == posshared::kRegOk)
        m_keycodeBitmaps = wide(text);
    readNamed(reg, 1057);
    readNamed(reg, 1060);
}

CPtrOptions::~CPtrOptions() { DestroySetupPages(); }

bool CPtrOptions::keepsNamed(LONG id) const { return holds(m_table.named, id); }
bool CPtrOptions::settableNamed(LONG id) const { return holds(m_table.settable, id); }

void CPtrOptions::readNamed(COposRegistry& reg, LONG id)
{
    const NamedOption& n = namedOption(id);
    DWORD v = 0;
    LONG value = reg.QueryDword(n.name, &v) == posshared::kRegOk ? static_cast<LONG>(v) : n.fallback;
    if (id == 1058 || id == 1059) value = value == 1 ? 1 : -1;
    if (id == 1045 && named(1044) == 0) value = 0;
    named(id) = value;
}

LONG CPtrOptions::property(LONG id, LONG station)
{
    PropertyAccess* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

std::u16string CPtrOptions::propertyText(LONG id, LONG station)
{
    PropertyAccess* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyString(id, station, 1) : std::u16string();
}

void CPtrOptions::ReadPropertyOptions()
{
    ReadMultilingualFontOption();
    ReadRecFontSizeOption();
    ReadSlpFontSizeOption();
    ReadPaperLayoutOption();
    ReadEndorsementOption();
    ReadBitmapOptions();
}

void CPtrOptions::ReadMultilingualFontOption()
{
    if (property(pid::MultilingualFont, -1) == 0) return;
    const std::u16string list = propertyText(pid::MultilingualFontItems, -1);
    if (!list.empty()) m_strings[1] = firstItem(list);
}

void CPtrOptions::ReadRecFontSizeOption()
{
    if (property(stid::FontSizeSelectable, 0) != 0)
        m_options[29] = decimal(firstItem(propertyText(stid::FontSizeList, 0)));
}

void CPtrOptions::ReadSlpFontSizeOption()
{
    if (property(stid::FontSizeSelectable, 1) != 0)
        m_options[30] = decimal(firstItem(propertyText(stid::FontSizeList, 1)));
}

void CPtrOptions::ReadPaperLayoutOption()
{
    if (property(stid::PaperLayoutSelectable, 0) != 0)
        m_options[31] = decimal(firstItem(propertyText(stid::PaperLayoutList, 0)));
}

void CPtrOptions::ReadEndorsementOption()
{
    if (property(stid::EndorsementSelectable, 1) != 0) m_options[27] = 1;
}

void CPtrOptions::ReadBitmapOptions()
{
    named(1041) = property(pid::MultiTone, -1);
    named(1042) = named(1041) != 0 ? property(pid::MultiToneOutput, 0) : 0;
}

void CPtrOptions::ReadBarcodeOptions()
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceKey).c_str(), 0) != posshared::kRegOk) return;
    readNamed(reg, 1053);
    if (named(1053) == 1 || named(1053) == 2) m_options[23] = 2;
    std::string text;
    if (reg.QueryString("RelationKeycodeBitmapNumber", text) == posshared::kRegOk)
        m_keycodeBitmaps = wide(text);
    for (LONG id : {1056, 1054, 1055, 1059, 1058}) readNamed(reg, id);
}

LONG CPtrOptions::GetOption(LONG id, LONG* value)
{
    LONG v = 0;
    if (id >= 0 && id < kNumbered)
        v = m_options[static_cast<size_t>(id)];
    else if (keepsNamed(id))
        v = named(id);
    if (value) *value = v;
    return 0;
}

LONG CPtrOptions::GetOptionString(LONG id, std::u16string& text)
{
    text.clear();
    if (id >= 1000 && id <= 1002) {
        text = m_strings[static_cast<size_t>(id - 1000)];
        return 0;
    }
    if (id == 2002) {
        text = m_keycodeBitmaps;
        return 0;
    }
    return OPOS_E_ILLEGAL;
}

LONG CPtrOptions::GetOptionName(LONG id, std::u16string& name)
{
    name.clear();
    if (id >= 0 && id < kNumbered) {
        name = kNumberedNames[id];
        return 0;
    }
    if (id == 1000 || id == 1001) {
        name = id == 1000 ? u"OptionLogFile" : u"OptionMultilingualFont";
        return 0;
    }
    return OPOS_E_ILLEGAL;
}

LONG CPtrOptions::SetOption(LONG id, LONG value, LONG persist)
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceKey).c_str(), 1) != posshared::kRegOk)
        return OPOS_E_ILLEGAL;
    if (id >= 0 && id < kNumbered) {
        m_options[static_cast<size_t>(id)] = value;
        if (persist &&
            reg.SetDword(narrow(kNumberedNames[id]).c_str(), static_cast<DWORD>(value)) != posshared::kRegOk)
            return OPOS_E_ILLEGAL;
        return 0;
    }
    if (settableNamed(id)) {
        named(id) = value;
        if (persist && reg.SetDword(namedOption(id).name, static_cast<DWORD>(value)) != posshared::kRegOk &&
            m_table.namedWriteReported)
            return OPOS_E_ILLEGAL;
    }
    return 0;
}

LONG CPtrOptions::SetOptionString(LONG id, const std::u16string& text, LONG persist)
{
    if (id != 1000 && id != 1001) return OPOS_E_ILLEGAL;
    m_strings[static_cast<size_t>(id - 1000)] = text;
    if (!persist) return 0;
    std::u16string name;
    GetOptionName(id, name);
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceKey).c_str(), 1) != posshared::kRegOk ||
        reg.SetString(narrow(name).c_str(), narrow(text).c_str()) != posshared::kRegOk)
        return OPOS_E_ILLEGAL;
    return 0;
}

LONG CPtrOptions::GetOptionLabel(LONG id, std::u16string& text)
{
    text.clear();
    if (id < 18 || id > 20) return OPOS_E_ILLEGAL;
    COposRegistry reg;
    std::string label;
    const std::string name = "OptionName" + std::to_string(id - 17);
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceKey).c_str(), 0) != posshared::kRegOk ||
        reg.QueryString(name.c_str(), label) != posshared::kRegOk || label.empty())
        return OPOS_E_ILLEGAL;
    text = wide(label);
    return 0;
}

std::unique_ptr<CPropertyPage> CPtrOptions::CreateSetupPage(SetupPageKind kind)
{
    CPtrBaseProperty** holder = m_propertyHolder;
    switch (kind) {
    case SetupPageKind::General: return std::make_unique<CPtrGeneralPage>(holder, this);
    case SetupPageKind::PaperWidth: return std::make_unique<CPtrPaperWidthPage>(holder, this);
    case SetupPageKind::Bitmap: return std::make_unique<CPtrBitmapPage>(m_deviceKey, holder, this);
    case SetupPageKind::ColorBitmap: return std::make_unique<CPtrColorBitmapPage>(holder, this);
    case SetupPageKind::Log: return std::make_unique<CPtrLogPage>(this);
    case SetupPageKind::Option: return std::make_unique<CPtrOptionPage>(this);
    case SetupPageKind::DefaultProperty: return std::make_unique<CPtrDefaultProperty>(holder, this);
    case SetupPageKind::Slip: return std::make_unique<CPtrSlipPage>(holder, this);
    case SetupPageKind::DefaultValue:
        return std::make_unique<CPtrDefaultValuePage>(m_deviceKey, holder, this);
    default: break;   // the families' own pages
    }
    return nullptr;
}

void CPtrOptions::CreateSetupPages()
{
    DestroySetupPages();
    m_sheet = std::make_unique<CPropertySheet>(setup::loadText(setup::IDS_SHEET_CAPTION).c_str());
    const bool slip = m_table.slipStation;
    for (SetupPageKind k :
         {SetupPageKind::General, SetupPageKind::PaperWidth, SetupPageKind::Slip, SetupPageKind::Bitmap,
          SetupPageKind::ColorBitmap, SetupPageKind::Log, SetupPageKind::Option, SetupPageKind::DefaultValue,
          SetupPageKind::DefaultProperty})
        m_pages.push_back(k == SetupPageKind::Slip && !slip ? nullptr : CreateSetupPage(k));
    auto add = [&](SetupPageKind k) {
        m_shownPages.push_back(k);
        if (CPropertyPage* page = m_pages[static_cast<size_t>(k)].get()) m_sheet->AddPage(page);
    };

    add(SetupPageKind::General);
    const LONG paper = property(stid::Paper, 0);
    const bool narrowBit = (paper & 0x1) != 0;
    const bool wideBits = (paper & 0x102) == 0x102 || (paper & 0x600) != 0;
    if (narrowBit || wideBits) {
        const LONG o24 = m_options[24];
        if (o24 == -1 || (!(o24 & 0x1) && narrowBit) || (!(o24 & 0x2) && wideBits))
            add(SetupPageKind::PaperWidth);
    }
    // Without a slip the receipt's values alone decide.
    const bool slipPresent = slip && property(PIDXPtr_CapSlpPresent, 1) != 0;
    if (slipPresent) add(SetupPageKind::Slip);
    const LONG graphics = (slip ? property(stid::Bitmap, 1) : 0) | property(stid::Bitmap, 0);
    if (graphics & (0x18 | 0x600)) add(SetupPageKind::Bitmap);
    if (graphics != 0) add(SetupPageKind::ColorBitmap);
    if (property(pid::StatusRequests, -1) != 0) add(SetupPageKind::Log);
    if (m_options[18] != -1) add(SetupPageKind::Option);
    if (property(pid::MultilingualFontSetup, -1) == 1) add(SetupPageKind::DefaultValue);
    if (property(PIDXPtr_CapRecPresent, 0) != 0 || slipPresent) add(SetupPageKind::DefaultProperty);
}

void CPtrOptions::DestroySetupPages()
{
    m_sheet.reset();
    m_pages.clear();
    m_familyPages.clear();
    m_shownPages.clear();
}

void CPtrOptions::AppendSetupPage(SetupPageKind kind, std::unique_ptr<CPropertyPage> page)
{
    if (!m_sheet || !page) return;
    m_sheet->AddPage(page.get());
    m_familyPages.push_back(std::move(page));
    m_shownPages.push_back(kind);
}

void CPtrOptions::RemoveSetupPage(SetupPageKind kind)
{
    const auto index = static_cast<size_t>(kind);
    if (!m_sheet || index >= m_pages.size()) return;
    const auto shown = std::find(m_shownPages.begin(), m_shownPages.end(), kind);
    if (shown != m_shownPages.end()) {
        if (m_pages[index]) m_sheet->RemovePage(m_pages[index].get());
        m_shownPages.erase(shown);
    }
    m_pages[index].reset();
}

LONG CPtrOptions::ReadFamilyOption(const char* name, LONG fallback)
{
    COposRegistry reg;
    DWORD v = 0;
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceKey).c_str(), 0) != posshared::kRegOk ||
        reg.QueryDword(name, &v) != posshared::kRegOk)
        return fallback;
    return static_cast<LONG>(v);
}

LONG CPtrOptions::WriteFamilyOption(const char* name, LONG& slot, LONG value, LONG persist)
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", narrow(m_deviceKey).c_str(), 1) != posshared::kRegOk)
        return OPOS_E_ILLEGAL;
    slot = value;
    if (persist && reg.SetDword(name, static_cast<DWORD>(value)) != posshared::kRegOk) return OPOS_E_ILLEGAL;
    return 0;
}

LONG CPtrOptions::ShowSetupDialog()
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CreateSetupPages();
    m_sheet->DoModal();
    DestroySetupPages();
    return 0;
}

}   // namespace printerkit
