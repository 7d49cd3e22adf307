#include "linedisplay/DisplayDialogs.h"

#include "linedisplay/CSoDispGCtl.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Resources.h"
#include "posshared/CheckHealthDialog.h"
#include "posshared/CheckedToolStart.h"
#include "posshared/COposMisc.h"
#include "posshared/COposRegistry.h"

#include <cctype>

namespace linedisplay {

using plat::ui::ControlKind;
using plat::ui::DialogItem;
using posshared::COposRegistry;
using posshared::kRegOk;

namespace {

constexpr char kServiceKey[] = "\\ServiceOPOS";
constexpr char kKitKey[] = "\\ServiceInfo\\TALVO OPOS RXK\\TALVO3.0";
constexpr char kToolName[] = "LogoTool";

// The five character modes: button, CapCharacterSet, DeviceRows, DeviceColumns.
struct ModeButton {
    int id;
    DWORD capCharacterSet, rows, columns;
};
constexpr ModeButton kModeButtons[] = {
    {IDC_MODE_4X32, 11, 4, 32}, {IDC_MODE_8X42, 10, 8, 42}, {IDC_MODE_3X32, 11, 3, 32},
    {IDC_MODE_2X32, 11, 2, 32}, {IDC_MODE_2X20, 10, 2, 20},
};

plat::ui::DialogTemplate checkHealthTemplate()
{
    return posshared::checkHealthDialogTemplate(IDD_DISPLAY_CHECKHEALTH, u"LineDisplay CheckHealthInteractive",
                                                u"Please Push the [Start] button to start the CheckHealth method.");
}

plat::ui::DialogTemplate settingsTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = IDD_DISPLAY_SETTINGS;
    t.caption = u"Device Specific Settings";
    t.fontName = u"MS Sans Serif";
    t.pointSize = 9;
    t.cx = 240;
    t.cy = 132;
    t.items = {
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"Select default character mode [row,column]", 7, 7, 170, 84},
        DialogItem{IDC_MODE_4X32, ControlKind::RadioButton, u"4,32 (Multi-Byte Char supported (MBCS))", 14, 20,
                   158, 10, WS_GROUP},
        DialogItem{IDC_MODE_8X42, ControlKind::RadioButton, u"8,42 (Single-Byte Char only (ASCII))", 14, 34, 158, 10},
        DialogItem{IDC_MODE_3X32, ControlKind::RadioButton, u"3,32 (Multi-Byte Char supported (MBCS))", 14, 48, 158,
                   10},
        DialogItem{IDC_MODE_2X32, ControlKind::RadioButton, u"2,32 (Multi-Byte Char supported (MBCS))", 14, 62, 158,
                   10},
        DialogItem{IDC_MODE_2X20, ControlKind::RadioButton, u"2,20 (Single-Byte Char only (ASCII))", 14, 76, 158, 10},
        DialogItem{IDC_STATIC, ControlKind::GroupBox, u"Bitmap", 7, 96, 170, 29},
        DialogItem{IDC_LOGOTOOL, ControlKind::PushButton, u"LogoTool", 14, 107, 60, 14},
        DialogItem{IDOK, ControlKind::PushButton, u"OK", 184, 7, 50, 14, BS_DEFPUSHBUTTON},
        DialogItem{IDCANCEL, ControlKind::PushButton, u"Cancel", 184, 24, 50, 14},
    };
    return t;
}

const plat::ui::ResourceRegistration kResources(plat::ui::thisModule(), {checkHealthTemplate(), settingsTemplate()},
                                                {});

bool hasControlCharacter(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

DWORD valueOf(COposRegistry& reg, const char* name)
{
    DWORD v = 0;
    return reg.QueryDword(name, &v) == kRegOk ? v : 0;
}

}   // namespace

// ---- check health

CDispCH3::CDispCH3(CSoDispGCtl* service) : CDialog(IDD_DISPLAY_CHECKHEALTH), m_service(service) {}

void CDispCH3::OnOK()
{
    m_cancelled = false;
    m_result = m_service->InteractiveCheckOutput(m_extended);
}

// ---- device settings

int CharModeButton(LONG capCharacterSet, LONG rows, LONG columns)
{
    if (capCharacterSet == 11) {
        if (rows == 2 && columns == 32) return IDC_MODE_2X32;
        if (rows == 3 && columns == 32) return IDC_MODE_3X32;
    } else if (capCharacterSet == 10) {
        if (rows == 8 && columns == 42) return IDC_MODE_8X42;
        if (rows == 2 && columns == 20) return IDC_MODE_2X20;
    }
    return IDC_MODE_4X32;
}

CCharMode::CCharMode(const std::string& deviceKey) : CDialog(IDD_DISPLAY_SETTINGS), m_deviceKey(deviceKey)
{
    onCommand(IDC_LOGOTOOL, [this] { OnLogoTool(); });
}

BOOL CCharMode::OnInitDialog()
{
    CDialog::OnInitDialog();
    COposRegistry reg;
    LONG cap = 0, rows = 0, columns = 0;
    if (reg.OpenKey(kServiceKey, m_deviceKey.c_str(), 0) == kRegOk) {
        cap = static_cast<LONG>(valueOf(reg, "CapCharacterSet"));
        rows = static_cast<LONG>(valueOf(reg, "DeviceRows"));
        columns = static_cast<LONG>(valueOf(reg, "DeviceColumns"));
    }
    CheckRadioButton(IDC_MODE_4X32, IDC_MODE_2X20, CharModeButton(cap, rows, columns));
    return TRUE;
}

void CCharMode::OnOK()
{
    COposRegistry reg;
    if (reg.OpenKey(kServiceKey, m_deviceKey.c_str(), 1) == kRegOk) {
        for (const ModeButton& b : kModeButtons) {
            if (IsDlgButtonChecked(b.id) != BST_CHECKED) continue;
            reg.SetDword("CapCharacterSet", b.capCharacterSet);
            reg.SetDword("DeviceRows", b.rows);
            reg.SetDword("DeviceColumns", b.columns);
        }
    }
    CDialog::OnOK();
}

std::vector<std::string> LogoToolArguments(const std::string& deviceKey)
{
    COposRegistry reg;
    std::string port;
    if (reg.OpenKey(kServiceKey, deviceKey.c_str(), 0) != kRegOk || reg.QueryString("Port", port) != kRegOk)
        return {};
    if (port.empty() || hasControlCharacter(port)) return {};
    const size_t slash = deviceKey.find('\\');
    std::vector<std::string> args = {"32768", "64", slash == std::string::npos ? deviceKey : deviceKey.substr(slash + 1),
                                     port};
    std::string prefix = port.substr(0, 3);
    for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (prefix == "COM")
        for (const char* name : {"Baudrate", "BitLength", "Parity", "Stop", "HandShake"})
            args.push_back(std::to_string(static_cast<LONG>(valueOf(reg, name))));
    return args;
}

// The tool is "LogoTool" in the kit's OposDir folder, a folder of the machine's drive; it runs on
// its own (nothing waits for it while the service's lock is held).
void CCharMode::OnLogoTool()
{
    COposRegistry kit;
    std::string folder;
    if (kit.OpenKey(kKitKey, "", 0) != kRegOk || kit.QueryString("OposDir", folder) != kRegOk) return;
    if (!posshared::COposMisc::IsValidFolderPath(folder)) return;
    const auto machineFolder = plat::ui::machinePathOfDrive(plat::decode(CP_ACP, folder));
    if (!machineFolder) return;
    const std::vector<std::string> args = LogoToolArguments(m_deviceKey);
    if (args.empty()) return;
    posshared::StartCheckedTool(plat::joinPath(*machineFolder, kToolName), args);
}

}   // namespace linedisplay
