// The controls of the wide families C13, C132 and C13KP: one control body over the common control,
// the families' differences in a row of rules (WideFamily). At open the control builds the
// family's parts through its part factory and sets the paper-type presets of OptionPaperType;
// at claim it switches the power-on notification on (memory switch 1), reads the paper width
// (customized value 3) and writes the configured one (not the C132), reads and writes the paper
// type (customized value 116) and reads the barcode width mode (memory switch 8), then checks the
// printer's identity and chooses the code page by its font name. Barcodes go to the family's
// builders (WideBarcodeRouting.h).
//
// The claim-time steps in the common control's terms: CheckDeviceSettings runs CheckMemorySwitch
// and WriteMemorySwitch (power notification), ReadPaperWidth and WritePaperWidth, CheckCustomValue116
// and WritePaperType (paper type), then ReadBarcodeWidthMode; OnOpenHook applies the multilingual
// font option; IsAutoPowerPort answers the drawer kick's port rule.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/models/wide/c13/WideBarcodeRouting.h"
#include "posprinter/models/wide/common/WideSettingSteps.h"

#include <string>

namespace posprinter {

struct WideFamily {
    CPtrBaseProperty* (*makeProperty)(CSoProperty* base);
    CPtrCommonRcmd* (*makeRcmd)(CPtrBaseProperty** property);
    // null: the common port part and information part.
    CPtrIO* (*makeIO)(CPtrBaseProperty** property, CPtrBaseState** state, CPtrCommonRcmd** rcmd,
                      CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** store);
    CPtrCommonInfo* (*makeInfo)(CPtrBaseProperty** property, CPtrCommonRcmd** rcmd, CPtrIO* io);
    CPtrDevicePreparationParts* (*makeParts)();
    WideBarcodes barcodes;
    // The receipt's Bitmap flags (0x4000E) and largest symbol height (0x4002F) for single-colour
    // and two-colour paper.
    LONG bitmapMono, bitmapTwoColour, symbolMono, symbolTwoColour;
    WideWidthRule width;
    bool writesWidth;           // the paper width is written at claim
    bool firmwareCheck;         // the ROM version warns and limits the barcode width mode
    bool firmwareVariant;       // "-A" in the firmware text turns the single-byte mode on
    bool characterSetStep;      // extended fonts or the default character set after the check
    bool multilingualSetting;   // the multilingual setting read and applied at claim
    bool fontModes;             // OptionMultilingualFont may name the Thai and Vietnamese modes
    bool keepsSingleByteMode;   // the code page is chosen without clearing 0x203EC
    bool drawerKickAnywhere;    // DirectIO 1001 on every port
    bool gradationGrayscale;    // the C132's grey-scale gradation
};

class CPtrWideCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrWideCtl() override;

    LONG CheckDeviceSettings(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG ReadPaperWidth(LONG* index, LONG* ext) override;
    LONG WritePaperWidth(LONG index, LONG* ext) override;
    LONG CheckCustomValue116(LONG* type, LONG* ext) override;
    LONG WritePaperType(LONG currentType, LONG* ext) override;
    std::unique_ptr<CPtrBaseBarcode> MakeBarcodeBuilder(LONG symbology, LONG stationIndex) override;
    void OnOpenHook() override;
    LONG IsAutoPowerPort() override;
    // DirectIO 1500 on the C13KP: the printer's own end reply ('7' 'R'); the common buzzer elsewhere.
    LONG SoundBuzzer(LONG* data, BSTR* text, LONG* ext) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    void OnInitClassDone() override;

    // Property 0x10011 from memory switch 8.
    virtual LONG ReadBarcodeWidthMode(LONG* ext);
    // Property 0x10011 = 0 when the ROM version is below the property class's threshold.
    virtual void CheckBarcodeWidthMode(LONG version);
    // The code page of a font name (932 for an unknown one) for the property object.
    void SelectMultilingualCodePage(const std::string& fontName) override;
    // The receipt's presets for OptionPaperType (-1 or 0 single-colour, 1 two-colour; others none).
    void ApplyPaperTypePresets(LONG option);

    const WideFamily& Rules() const { return Family(); }

    // How much longer than the pattern's sound time the C13KP buzzer waits for its end reply, and
    // how long the printer then has to settle.
    static constexpr DWORD kBuzzerReplyMs = 10000, kBuzzerSettleMs = 500;

protected:
    virtual const WideFamily& Family() const = 0;
    bool PageSymbolWithoutText(LONG symbology) const override;
};

template <const WideFamily& F> class WideLeaf : public CPtrWideCtl {
public:
    using CPtrWideCtl::CPtrWideCtl;

protected:
    const WideFamily& Family() const override { return F; }
};

extern const WideFamily kWideC13Rules, kWideC13MltRules, kWideC132Rules, kWideC132MltRules, kWideC13KPRules;

class CPtrC13Ctl : public WideLeaf<kWideC13Rules> {
public:
    using WideLeaf::WideLeaf;
    ~CPtrC13Ctl() override;
};

class CPtrC13MltCtl : public WideLeaf<kWideC13MltRules> {
public:
    using WideLeaf::WideLeaf;
    ~CPtrC13MltCtl() override;
};

class CPtrC132Ctl : public WideLeaf<kWideC132Rules> {
public:
    using WideLeaf::WideLeaf;
    ~CPtrC132Ctl() override;
};

class CPtrC132MltCtl : public WideLeaf<kWideC132MltRules> {
public:
    using WideLeaf::WideLeaf;
    ~CPtrC132MltCtl() override;
};

// The three C13KP classes behave alike.
class CPtrC13KPCtl : public WideLeaf<kWideC13KPRules> {
public:
    using WideLeaf::WideLeaf;
    ~CPtrC13KPCtl() override;
};

class CPtrC13KPAnkCtl : public CPtrC13KPCtl {
public:
    using CPtrC13KPCtl::CPtrC13KPCtl;
    ~CPtrC13KPAnkCtl() override;
};

class CPtrC13KPMltCtl : public CPtrC13KPCtl {
public:
    using CPtrC13KPCtl::CPtrC13KPCtl;
    ~CPtrC13KPMltCtl() override;
};

}   // namespace posprinter
