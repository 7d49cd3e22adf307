#include "printerkit/setup/CPtrColorBitmapPage.h"

#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"

namespace printerkit {

using namespace setup;

namespace {

constexpr LONG kOptionHalftone = 14, kOptionBrightness = 15, kOptionPrimary = 16, kOptionSecondary = 17;
constexpr LONG kOptionGradation = 1041, kOptionPrintingType = 1042;
constexpr LONG kTwoColorBitmap = 0x100;
constexpr int kExtract = 3, kBrightnessMin = 1, kBrightnessMax = 5, kBrightnessDefault = 3;

constexpr LONG kBlack = 0, kRed = 255, kGreen = 0xFF00, kBlue = 0xFF0000, kNone = 0xFFFFFF;

const char16_t* const kHalftones[] = {u"Dither", u"Error Diffusion", u"None", u"None(Extract)"};

struct Colour {
    const char16_t* name;
    LONG value;
};
const Colour kPrimaries[] = {{u"Black", kBlack}, {u"Red", kRed}, {u"Green", kGreen}, {u"Blue", kBlue}};
const Colour kSecondaries[] = {
    {u"Black", kBlack}, {u"Red", kRed}, {u"Green", kGreen}, {u"Blue", kBlue}, {u"None", kNone}};

}   // namespace

CPtrColorBitmapPage::CPtrColorBitmapPage(CPtrBaseProperty** propertyHolder, CPtrBaseOptions* options)
    : CPropertyPage(IDD_COLOR_BITMAP), m_device(propertyHolder), m_options(options), m_writes(options)
{
    onCommand(IDC_HALFTONE, CBN_SELCHANGE, [this] { OnSelchangeHalftone(); });
    for (int id : {IDC_PRIMARY, IDC_SECONDARY, IDC_GRADATION})
        onCommand(id, CBN_SELCHANGE, [this] { SetModified(); });
    on(WM_HSCROLL, [this](WPARAM wParam, LPARAM) -> LRESULT {
        if (LOWORD(wParam) == TB_ENDTRACK) SetModified();
        return 0;
    });
}

bool CPtrColorBitmapPage::TwoColor() const
{
    return (m_device.number(stid::Bitmap, 0) & kTwoColorBitmap) != 0;
}

BOOL CPtrColorBitmapPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < 4; ++i) addListEntry(*this, IDC_HALFTONE, kHalftones[i], i);
    for (const Colour& c : kPrimaries) addListEntry(*this, IDC_PRIMARY, c.name, c.value);
    for (const Colour& c : kSecondaries) addListEntry(*this, IDC_SECONDARY, c.name, c.value);

    LONG halftone = -1, brightness = -1, primary = -1, gradation = 0, printingType = 0;
    m_options->GetOption(kOptionHalftone, &halftone);
    m_options->GetOption(kOptionBrightness, &brightness);
    m_options->GetOption(kOptionPrimary, &primary);
    m_options->GetOption(kOptionGradation, &gradation);
    m_options->GetOption(kOptionPrintingType, &printingType);

    setup::ControlView<CSliderCtrl> view(*this, IDC_BRIGHTNESS);
    CSliderCtrl* s = view.get();
    if (s) {
        s->SetRange(kBrightnessMin, kBrightnessMax);
        s->SetPos(brightness >= kBrightnessMin && brightness <= kBrightnessMax ? brightness
                                                                               : kBrightnessDefault);
    }
    const int method = halftone >= 0 && halftone <= kExtract ? halftone : 0;
    selectIndex(*this, IDC_HALFTONE, method);
    enableItem(*this, IDC_BRIGHTNESS, method != kExtract);

    if (!selectValue(*this, IDC_PRIMARY, primary)) selectValue(*this, IDC_PRIMARY, kBlack);

    if (gradation != 0) {
        addListEntry(*this, IDC_GRADATION, loadText(IDS_GRADATION_NORMAL), 0);
        if (gradation & 0x1) addListEntry(*this, IDC_GRADATION, loadText(IDS_GRADATION_MULTI_TONE), 1);
        if (!selectValue(*this, IDC_GRADATION, printingType)) selectIndex(*this, IDC_GRADATION, 0);
    } else {
        hideItem(*this, IDC_GRADATION_GROUP);
        hideItem(*this, IDC_GRADATION_LABEL);
        hideItem(*this, IDC_GRADATION);
    }
    return TRUE;
}

BOOL CPtrColorBitmapPage::OnSetActive()
{
    CPropertyPage::OnSetActive();
    if (TwoColor()) {
        enableItem(*this, IDC_SECONDARY, true);
        LONG secondary = -1;
        m_options->GetOption(kOptionSecondary, &secondary);
        if (secondary != kBlack && secondary != kGreen && secondary != kBlue && secondary != kNone)
            secondary = kRed;
        selectValue(*this, IDC_SECONDARY, secondary);
    } else {
        enableItem(*this, IDC_SECONDARY, false);
    }
    return TRUE;
}

void CPtrColorBitmapPage::OnSelchangeHalftone()
{
    SetModified();
    const bool extract = selectedIndex(*this, IDC_HALFTONE) == kExtract;
    enableItem(*this, IDC_BRIGHTNESS, !extract);
    if (extract) {
        setup::ControlView<CSliderCtrl> view(*this, IDC_BRIGHTNESS);
        if (CSliderCtrl* s = view.get()) s->SetPos(kBrightnessDefault);
    }
}

void CPtrColorBitmapPage::OnOK()
{
    // A list without a selection leaves its option as it is.
    if (const int method = selectedIndex(*this, IDC_HALFTONE); method >= 0)
        m_writes.number(kOptionHalftone, method);
    setup::ControlView<CSliderCtrl> view(*this, IDC_BRIGHTNESS);
    if (CSliderCtrl* s = view.get()) m_writes.number(kOptionBrightness, s->GetPos());
    const LONG primary = selectedValue(*this, IDC_PRIMARY);
    m_writes.number(kOptionPrimary,
                    primary == kRed || primary == kGreen || primary == kBlue ? primary : kBlack);
    if (TwoColor() && selectedIndex(*this, IDC_SECONDARY) >= 0)
        m_writes.number(kOptionSecondary, selectedValue(*this, IDC_SECONDARY));
    if (m_device.number(pid::MultiTone) != 0 && selectedIndex(*this, IDC_GRADATION) >= 0)
        m_writes.number(kOptionPrintingType, selectedValue(*this, IDC_GRADATION));
}

}   // namespace printerkit
