// The interactive check-health dialog (7001) and the drawer settings dialog (7002), modal without
// an owner on the caller's thread.
#pragma once

#include "drawer/DrawerSettingValues.h"
#include "outside/IoCoreB/include/SoBase.h"
#include "platform/ui/Afx.h"

namespace drawer {

class CSoDrawerCtl;

enum : UINT { IDD_CHECKHEALTH_INTERACTIVE = 7001, IDD_DRAWER_SETTINGS = 7002 };
enum : int {
    IDC_PULSE_TIME = 7050,
    IDC_PHASE_HIGH = 7051,
    IDC_PHASE_LOW = 7052,
    IDC_PIN_2 = 7053,
    IDC_PIN_5 = 7054,
    IDC_UNIQUE_STATUS = 7060,
};

class CCheckHealthInteractive : public CDialog {
public:
    CCheckHealthInteractive(CSoDrawerCtl* service, CCommonProperty* property);
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CSoDrawerCtl* m_service;
    CCommonProperty* m_property;
};

class CDrawerSettings : public CDialog {
public:
    explicit CDrawerSettings(CDrawerSettingValues* settings);
    BOOL OnInitDialog() override;
    void OnOK() override;
    // Whether OK found the settings unwritable (the dialog then ends as cancelled).
    bool SaveFailed() const { return m_saveFailed; }

private:
    void OnKillFocusPulseTime();
    void OnHigh();
    void OnLow();
    void OnPin2();
    void OnPin5();
    void OnUniqueStatus();

    CDrawerSettingValues* m_settings;
    bool m_saveFailed = false;
};

}   // namespace drawer
