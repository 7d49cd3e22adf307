// The root control of the N613 impact family, CPtrN613BCtl, the control of the B models and the base
// of the N576 controls; the family's other controls are in ../n613/CPtrN613Controls.h. The device
// names and the classes they get are in the family list of posprinter/CPtrFamilyApps.cpp.
//
// Every class builds its parts through the family's part factory (property class, the options of
// the model, the command builder CPtrN613Rcmd, the information part CPtrN613MltInfo, the text part
// CPtrN613Text on the multilingual models, the device-preparation parts). At claim
// CheckDeviceSettings runs the model's sequence of ImpactSettingSteps (power-on notification,
// paper width, font mode, direction); VerifyDevice compares the firmware text with the model's
// reference text and switches to single-byte mode on "-A"; SetupDevice sends the family's own
// set-up bytes. The slot names the family's steps have in the common control:
//
//   ReadMemorySwitch1        CheckMemorySwitch       EnableMemorySwitch1 WriteMemorySwitch
//   ReadMemorySwitch8        ReadPaperWidth          WriteMemorySwitch8  WritePaperWidth
//   ApplyMultilingualFont    OnOpenHook              SelectMultilingualFont SelectMultilingualCodePage
//   FlushPrinterInput        FlushPrinterBuffer      CheckPrinterSettings   CheckDeviceSettings
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/models/impact/common/ImpactSettingSteps.h"
#include "printerkit/station/StationIds.h"

#include <string>

namespace posprinter {

// Which classes a control's factory makes.
struct N613Kind {
    char letter;   // 'A', 'B' or 'D'
    ImpactSettingSteps::Model model;
};

namespace n613id {
constexpr LONG InfoModel = 1, InfoItem8 = 8, InfoFirmware = 9, InfoMaker = 10, InfoFont = 13;
constexpr LONG OptionPanel = 0, Option1 = 18, OptionMultilingualFont = 1001;
constexpr LONG OptionDefaultRecLineSpacing = 1035, OptionDefaultRecFontIndex = 1038;
}   // namespace n613id

// The family's set-up bytes (ESC = 1, ESC a 0, GS L 0 0, the panel buttons by OptionPanel,
// InitDeviceCustom; mode 800), the statistics, item 5 and the state initialised. The N613II
// controls send the same.
LONG SendN613SetupSequence(const printerkit::DeviceSetupParts& parts, LONG* ext);
// stid::LineChars from the stid::RecLineCharsList entry of OptionDefaultRecFontIndex (the first entry for an
// index outside the list; -1 nothing), with the checks of an application write.
void ApplyN613DefaultRecLineChars(CPtrBaseProperty* property, CPtrOptions* options);

class CPtrN613BCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrN613BCtl() override;

    // The common release with the release event set while it runs.
    LONG Release(LONG* ext) override;
    // The common open, then the default options once more.
    LONG Open(const std::string& deviceClass, const std::string& deviceName, IDispatch* control) override;
    // The model's settings sequence; ext 1 when a write restarted the printer.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG CheckMemorySwitch(LONG* ok, LONG* ext) override;
    LONG WriteMemorySwitch(LONG* ext) override;
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    LONG WritePaperWidth(LONG width, LONG* ext) override;
    // Item 8, (the maker on the multilingual models,) the model ID, the firmware text against the
    // model's reference, "-A" single-byte mode, the loaded font, the character set.
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // ESC = 1, ESC a 0, GS L 0 0, the panel buttons by OptionPanel, InitDeviceCustom (mode 800).
    LONG SetupDevice(LONG* ext) override;
    // Nothing while the release runs.
    void StartStatusThread() override;
    // Character sets 22 to 25 are refused in single-byte mode (106, 10006).
    LONG SelectCodePageCharacterSet(LONG value, LONG* ext) override;
    // The owed bytes as NULs and DLE ENQ 2.
    LONG FlushPrinterBuffer(LONG* ext) override;
    void OnOpenHook() override;
    void SelectMultilingualCodePage(const std::string& fontName) override;
    // stid::LineChars and stid::LineSpacing only.
    void InitDefaultOptions() override;
    void ApplyDefaultRecLineChars() override;
    void ApplyDefaultRecLineSpacing() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
    // stid::CapNearEndSensor by Option1.
    void OnInitClassDone() override;

    virtual N613Kind Kind() const { return {'B', ImpactSettingSteps::Model::Single}; }
    // The firmware text the model's firmware is compared with.
    virtual const char* ReferenceFirmware() const { return "3.00 R-CMD"; }

protected:
    ImpactSettingSteps Steps() const;

private:
    bool m_releasing = false;
};

}   // namespace posprinter
