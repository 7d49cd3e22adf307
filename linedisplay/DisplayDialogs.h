// The interactive check-health dialog (7005) and the device setup dialog (7003), modal without an
// owner on the caller's thread.
#pragma once

#include "platform/ui/Afx.h"

#include <string>
#include <vector>

namespace linedisplay {

class CSoDispGCtl;

enum : UINT { IDD_DISPLAY_CHECKHEALTH = 7005, IDD_DISPLAY_SETTINGS = 7003 };
enum : int {
    IDC_MODE_4X32 = 7000,
    IDC_MODE_8X42 = 7001,
    IDC_MODE_3X32 = 7002,
    IDC_MODE_2X32 = 7003,
    IDC_MODE_2X20 = 7004,
    IDC_LOGOTOOL = 7005,
};

// Start shows the interactive check's text; the dialog stays open until Close.
class CDispCH3 : public CDialog {
public:
    explicit CDispCH3(CSoDispGCtl* service);
    void OnOK() override;
    LONG result() const { return m_result; }
    bool cancelled() const { return m_cancelled; }
    LONG extended() const { return m_extended; }

private:
    CSoDispGCtl* m_service;
    LONG m_result = 0;
    LONG m_extended = 0;
    bool m_cancelled = true;
};

// The character mode written to the device's key on OK (taken at the next open), and the logo
// tool started with the device's port settings.
class CCharMode : public CDialog {
public:
    // deviceKey: the key below "\ServiceOPOS" ("LineDisplay\name").
    explicit CCharMode(const std::string& deviceKey);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnLogoTool();

private:
    std::string m_deviceKey;
};

// The radio button a key's CapCharacterSet, DeviceRows and DeviceColumns check.
int CharModeButton(LONG capCharacterSet, LONG rows, LONG columns);
// The logo tool's arguments for the device's port settings; empty when nothing is to be started
// (an empty Port, or one with control characters).
std::vector<std::string> LogoToolArguments(const std::string& deviceKey);

}   // namespace linedisplay
