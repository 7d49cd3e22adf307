// The Pocket1 family (QV-q35 and its interface and multilingual variants): the common control with
// its parts made by the family's part factories. At open it takes the model id, the paper index,
// the near-end sensor, the head-to-cutter distance and the paper tab from the device's registry
// values; at claim it reads the paper width (always) and the power-on notification, writes the
// setting record when the notification is off, and resends the registered bitmaps after each
// initialisation.
//
// The registry's DeviceID is the model id the printer must report: without it the model id is 0
// and the claim fails with 10003 (said in the trace at open).
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"

#include <string>

namespace posprinter {

class CPtrPocket1Ctl : public CPtrCommonCtl {
public:
    // The maker text that the printer reports as text item 10.
    static constexpr const char* kMakerText = "TALVO";

    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrPocket1Ctl() override;

    // The paper width, the notification setting and its write; ext carries the changed flag.
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG InitializeDevice(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG CheckMemorySwitch(LONG* on, LONG* ext) override;
    // GS I p for the record's paper ('P' 80 mm, ':' 58 mm), the setting-record write, the restart
    // wait; ext 1 after a write.
    LONG WriteMemorySwitch(LONG* ext) override;
    LONG ReadPaperWidth(LONG* width, LONG* ext) override;
    void InitDefaultOptions() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;

    // The code page of the printer's multilingual font; nothing for single-byte models.
    void SelectMultilingualCodePage(const std::string& fontName) override;

protected:
    // Maker, model and item 8 of the printer information; last is the result of the last read.
    LONG VerifyIdentity(LONG* last, LONG* ext);
    // The claim's settings steps without the Thai pass mode.
    LONG AdjustSettings(LONG* changed, LONG* ext);
};

class CPtrPocket1AnkCtl : public CPtrPocket1Ctl {
public:
    using CPtrPocket1Ctl::CPtrPocket1Ctl;
    ~CPtrPocket1AnkCtl() override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

// The multilingual leaf: the Thai pass mode after the settings, the printer's font to the code
// page, OptionMultilingualFont at open.
class CPtrPocket1MltCtl : public CPtrPocket1Ctl {
public:
    using CPtrPocket1Ctl::CPtrPocket1Ctl;
    ~CPtrPocket1MltCtl() override;
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    // SetupMultilingualFont: the option's font at open.
    void OnOpenHook() override;
    void SelectMultilingualCodePage(const std::string& fontName) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;
};

}   // namespace posprinter
