// The control classes of the N613II impact family: CPtrN613IIBCtl (the root, B models), the A and
// D leaves, the multilingual CPtrN613IIBMltCtl (A, D) and the black-mark CPtrN613IIBMltBMCtl (A,
// D). The device names and the classes they get are in the family list of
// posprinter/CPtrFamilyApps.cpp.
//
// The part factory makes the model's property class, CPtrN613IIRcmd, CPtrN613IIMltInfo, the port
// part CPtrN613II_IO and the preparation parts; the options and the text part are the common ones.
// At claim CheckDeviceSettings runs ImpactSettingSteps::CheckSecondGenerationSettings (the
// notification, the paper width read, on the black-mark models the direction read) and reports 1
// after a rewrite; VerifyDevice is VerifyN613IIPrinter, the preparation parts' check; SetupDevice
// and the RecLineChars default are the N613 family's. IsAutoPowerPort answers 1 (DirectIO 1001 on
// every port). InitializeDevice reads the printer's offline-execution setting (custom value 12)
// and switches the extended status on with it; DirectIO 1900 reports the receipt's offline state.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/control/CPtrCommonCtl.h"
#include "posprinter/models/impact/common/ImpactSettingSteps.h"
#include "posprinter/models/impact/common/CPtrN613Ctl.h"

#include <string>

namespace posprinter {

class CPtrN613IIBCtl : public CPtrCommonCtl {
public:
    using CPtrCommonCtl::CPtrCommonCtl;
    ~CPtrN613IIBCtl() override;

    // The claim's initialisation: the offline-execution read unless the group is "Ptrs_B" (any
    // letter case), then the common initialisation, whose first-status wait is on the extended
    // status (0x10002 bit 0x100) while offline execution is on, and which ends without a pause.
    LONG InitializeDevice(LONG* ext) override;
    LONG CheckDeviceSettings(LONG* ext) override;
    LONG VerifyDevice(LONG* model, LONG* ext) override;
    LONG SetupDevice(LONG* ext) override;
    LONG IsAutoPowerPort() override;
    void ApplyDefaultRecLineChars() override;
    // DirectIO 1900 from the receipt alone: 1 offline, 0 online, 4 a cutter or mechanical error,
    // 5 not known.
    LONG GetOfflineStatus(LONG* data, BSTR* text, LONG* ext) override;
    CPtrBaseInstanceFactory* CreateInstanceFactory() override;

    virtual N613Kind Kind() const { return {'B', ImpactSettingSteps::Model::Single}; }

protected:
    bool WaitsForFirstStatus() override;
    DWORD InitialisationPauseMs() const override { return 0; }
};

class CPtrN613IIACtl : public CPtrN613IIBCtl {
public:
    using CPtrN613IIBCtl::CPtrN613IIBCtl;
    ~CPtrN613IIACtl() override;
    N613Kind Kind() const override { return {'A', ImpactSettingSteps::Model::Single}; }
};

class CPtrN613IIDCtl : public CPtrN613IIBCtl {
public:
    using CPtrN613IIBCtl::CPtrN613IIBCtl;
    ~CPtrN613IIDCtl() override;
    N613Kind Kind() const override { return {'D', ImpactSettingSteps::Model::Single}; }
};

class CPtrN613IIBMltCtl : public CPtrN613IIBCtl {
public:
    using CPtrN613IIBCtl::CPtrN613IIBCtl;
    ~CPtrN613IIBMltCtl() override;

    // "SOUTH ASIA" sets 0x103F9 and single-byte mode; other fonts select their code page.
    void OnOpenHook() override;
    // SelectN613IIMultilingualFont.
    void SelectMultilingualCodePage(const std::string& fontName) override;

    N613Kind Kind() const override { return {'B', ImpactSettingSteps::Model::Multilingual}; }
};

class CPtrN613IIAMltCtl : public CPtrN613IIBMltCtl {
public:
    using CPtrN613IIBMltCtl::CPtrN613IIBMltCtl;
    ~CPtrN613IIAMltCtl() override;
    N613Kind Kind() const override { return {'A', ImpactSettingSteps::Model::Multilingual}; }
};

class CPtrN613IIDMltCtl : public CPtrN613IIBMltCtl {
public:
    using CPtrN613IIBMltCtl::CPtrN613IIBMltCtl;
    ~CPtrN613IIDMltCtl() override;
    N613Kind Kind() const override { return {'D', ImpactSettingSteps::Model::Multilingual}; }
};

class CPtrN613IIBMltBMCtl : public CPtrN613IIBMltCtl {
public:
    using CPtrN613IIBMltCtl::CPtrN613IIBMltCtl;
    ~CPtrN613IIBMltBMCtl() override;
    N613Kind Kind() const override { return {'B', ImpactSettingSteps::Model::MarkPaper}; }
};

class CPtrN613IIAMltBMCtl : public CPtrN613IIBMltBMCtl {
public:
    using CPtrN613IIBMltBMCtl::CPtrN613IIBMltBMCtl;
    ~CPtrN613IIAMltBMCtl() override;
    N613Kind Kind() const override { return {'A', ImpactSettingSteps::Model::MarkPaper}; }
};

class CPtrN613IIDMltBMCtl : public CPtrN613IIBMltBMCtl {
public:
    using CPtrN613IIBMltBMCtl::CPtrN613IIBMltBMCtl;
    ~CPtrN613IIDMltBMCtl() override;
    N613Kind Kind() const override { return {'D', ImpactSettingSteps::Model::MarkPaper}; }
};

}   // namespace posprinter
