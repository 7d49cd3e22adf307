#include "posprinter2/output/CPtrOptions.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "platform/ui/Afx.h"
#include "printerkit/setup/SetupResources.h"

#include <algorithm>
#include <iterator>

namespace posprinter2 {

using namespace plat::opos;
using posshared::COposRegistry;
using printerkit::SetupPageKind;

namespace {

constexpr LONG kCode128Minimization = 1060;

// The named options of this service, and the registry values the settable ones are written under.
struct NamedOption {
    LONG id;
    const char* settableAs;   // null: read only
};
const NamedOption kNamed[] = {
    {1034, "OptionDefaultRecLineChars"}, {1035, "OptionDefaultRecLineSpacing"},
    {1038, "OptionDefaultRecFontIndex"}, {1039, "OptionDefaultCharacterSet"},
    {1041, "OptionBitmapGradation"},     {1042, "OptionBitmapPrintingType"},
    {1050, nullptr},                     {1052, nullptr},
    {1053, nullptr},                     {1054, nullptr},
    {1055, nullptr},                     {1056, nullptr},
    {1057, nullptr},                     {1058, nullptr},
    {1059, nullptr},                     {kCode128Minimization, nullptr},
};

const NamedOption* ownNamed(LONG id)
{
    auto it = std::find_if(std::begin(kNamed), std::end(kNamed), [id](const NamedOption& n) { return n.id == id; });
    return it == std::end(kNamed) ? nullptr : it;
}

bool numbered(LONG id) { return id >= 0 && id < printerkit::CPtrOptions::kNumbered; }

}   // namespace

bool CPtrOptions::IsOption(LONG id) { return numbered(id) || ownNamed(id) != nullptr; }

bool CPtrOptions::IsSettable(LONG id)
{
    const NamedOption* n = ownNamed(id);
    return numbered(id) || (n && n->settableAs);
}

CPtrOptions::CPtrOptions(const std::u16string& deviceKey, printerkit::CPtrBaseProperty** propertyHolder)
    : printerkit::CPtrOptions(deviceKey, propertyHolder)
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, deviceKey).c_str(), 0) != posshared::kRegOk) return;
    DWORD v = 0;
    if (reg.QueryDword("OptionCode128Minimization", &v) == posshared::kRegOk) m_code128Minimization = static_cast<LONG>(v);
}

LONG CPtrOptions::GetOption(LONG id, LONG* value)
{
    if (id == kCode128Minimization) {
        if (value) *value = m_code128Minimization;
        return 0;
    }
    if (IsOption(id)) return printerkit::CPtrOptions::GetOption(id, value);
    if (value) *value = 0;
    return 0;
}

LONG CPtrOptions::SetOption(LONG id, LONG value, LONG persist)
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, DeviceKey()).c_str(), 1) != posshared::kRegOk)
        return OPOS_E_ILLEGAL;
    if (numbered(id)) return printerkit::CPtrOptions::SetOption(id, value, persist);
    const NamedOption* n = ownNamed(id);
    if (!n || !n->settableAs) return 0;
    printerkit::CPtrOptions::SetOption(id, value, 0);
    if (persist) reg.SetDword(n->settableAs, static_cast<DWORD>(value));
    return 0;
}

// The receipt is the only station: its paper, graphics and properties decide the pages.
void CPtrOptions::CreateSetupPages()
{
    DestroySetupPages();
    m_sheet = std::make_unique<CPropertySheet>(printerkit::setup::loadText(printerkit::setup::IDS_SHEET_CAPTION).c_str());
    for (int k = 0; k <= static_cast<int>(SetupPageKind::DefaultProperty); ++k)
        m_pages.push_back(static_cast<SetupPageKind>(k) == SetupPageKind::Slip
                              ? nullptr
                              : CreateSetupPage(static_cast<SetupPageKind>(k)));
    auto add = [&](SetupPageKind k) {
        m_shownPages.push_back(k);
        if (CPropertyPage* page = m_pages[static_cast<size_t>(k)].get()) m_sheet->AddPage(page);
    };

    add(SetupPageKind::General);
    const LONG paper = property(0x4002A, 0);
    const bool narrowBit = (paper & 0x1) != 0;
    const bool wideBits = (paper & 0x102) == 0x102 || (paper & 0x600) != 0;
    if (narrowBit || wideBits) {
        const LONG invariable = m_options[24];
        if (invariable == -1 || (!(invariable & 0x1) && narrowBit) || (!(invariable & 0x2) && wideBits))
            add(SetupPageKind::PaperWidth);
    }
    const LONG graphics = property(0x4000E, 0);
    if (graphics & (0x18 | 0x600)) add(SetupPageKind::Bitmap);
    if (graphics != 0) add(SetupPageKind::ColorBitmap);
    if (property(0x10002, -1) != 0) add(SetupPageKind::Log);
    if (m_options[18] != -1) add(SetupPageKind::Option);
    if (property(0x1000C, -1) == 1) add(SetupPageKind::DefaultValue);
    if (property(8527, 0) != 0) add(SetupPageKind::DefaultProperty);
}

}   // namespace posprinter2
