/*
 * Runs the setup page for a printer's bitmap options and starts the external logo tool from it.
 * The stations' bitmap bits decide which controls are enabled when the page opens, and OnOK passes
 * on the values of enabled boxes only. The tool button takes one of two routes: a tool below
 * ProgramFiles when the device key has a LogoToolPath value, otherwise the tool in the tool folder
 * with arguments built from the port settings. Both routes check the registry texts before Launch,
 * whose result is a message id that Say shows, with 0 for success.
 */
#include "printerkit/setup/CPtrBitmapPage.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "printerkit/parts/PtrBaseInterfaces.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/setup/SetupResources.h"
#include "printerkit/station/StationIds.h"
#include "posshared/CheckedToolStart.h"
#include "posshared/COposRegistry.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace printerkit {

using namespace setup;
using posshared::COposRegistry;

namespace {

// Option numbers, station numbers and bits of the bitmap property. Either of the two logo tool
// bits is enough to enable the button.
constexpr LONG kOptionBmpDownload = 11, kOptionBmpNvram = 13;
constexpr LONG kReceipt = 0, kSlip = 1;
constexpr LONG kDownloadBits = 0x8, kNvramBits = 0x10, kLogoToolBits = 0x200 | 0x400;
// kMinPathPort is both the shortest accepted port text and the index where its digits begin:
// "QVPORT12" has them from index 6. Nine digits at most keep the number within a 32-bit long.
constexpr size_t kMinPathPort = 6, kMaxPortDigits = 9;
const char kToolName[] = "LogoTool";

// The characters are read as unsigned, because bytes from 0x80 up could otherwise be negative and
// count as control characters.
bool hasControlCharacter(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The real path of p, when it exists.
std::optional<std::string> realPath(const std::string& p)
{
    char buffer[PATH_MAX];
    if (!::realpath(p.c_str(), buffer)) return std::nullopt;
    return std::string(buffer);
}

// The character after the folder must be a slash, so "/apps/Tools2/x" is not inside "/apps/Tools".
// The folder itself does not count as inside. The comparison is textual, so both paths should be
// resolved first.
bool inside(const std::string& path, const std::string& folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
        path[folder.size()] == '/';
}

// The tool's file below ProgramFiles from the "LogoToolPath" text: empty when it leaves the folder.
std::string toolBelowProgramFiles(const std::string& text)
{
    // "Logo\Tool.exe" becomes "Logo/Tool". Backslashes are turned first, so that the search for
    // ".." parts below sees every separator.
    std::string relative = text;
    for (char& c : relative)
        if (c == '\\') c = '/';
    if (relative.size() >= 4 && upper(relative.substr(relative.size() - 4)) == ".EXE")
        relative.resize(relative.size() - 4);
    // Only a part that is exactly ".." is refused; a name such as "a..b" passes.
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t slash = relative.find('/', start);
        const std::string part =
            relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return {};
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
    // Text made only of slashes, or just ".exe", has nothing left here and is refused like a path
    // that leaves the folder.
    if (relative.empty()) return {};
    return plat::joinPath(plat::knownFolder(plat::KnownFolder::ProgramFiles), relative);
}

}   // namespace

// Uses the folder of the module that holds this code as the tool folder; the function's address
// serves only to find that module.
CPtrBitmapPage::CPtrBitmapPage(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                               CPtrBaseOptions* options, SetupStations stations)
    : CPtrBitmapPage(deviceKey, propertyHolder, options,
                     plat::moduleFolder(reinterpret_cast<const void*>(&toolBelowProgramFiles)), stations)
{}

CPtrBitmapPage::CPtrBitmapPage(const std::u16string& deviceKey, CPtrBaseProperty** propertyHolder,
                               CPtrBaseOptions* options, std::string toolFolder, SetupStations stations)
    : CPropertyPage(IDD_BITMAP), m_deviceKey(deviceKey), m_device(propertyHolder), m_options(options),
      m_writes(options), m_toolFolder(std::move(toolFolder)), m_stations(stations)
{
    onCommand(IDC_LOGOTOOL, [this] { StartLogoTool(); });
    for (int id : {IDC_BMP_DOWNLOAD, IDC_BMP_NVRAM}) onCommand(id, [this] { SetModified(); });
}

BOOL CPtrBitmapPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The slip's bits count only when the page covers all stations; a bit set by either station is
    // enough.
    const LONG bits = m_device.number(stid::Bitmap, kReceipt) |
        (m_stations == SetupStations::All ? m_device.number(stid::Bitmap, kSlip) : 0);
    enableItem(*this, IDC_LOGOTOOL, (bits & kLogoToolBits) != 0);
    checkItem(*this, IDC_BMP_DOWNLOAD, (bits & kDownloadBits) != 0);
    // The box shows what the printer can do and is disabled whatever the bits say.
    enableItem(*this, IDC_BMP_DOWNLOAD, false);
    if (bits & kNvramBits) {
        // Only a stored 1 checks the box. The start value -1 leaves it unchecked if GetOption does
        // not set v.
        LONG v = -1;
        m_options->GetOption(kOptionBmpNvram, &v);
        checkItem(*this, IDC_BMP_NVRAM, v == 1);
    } else {
        enableItem(*this, IDC_BMP_NVRAM, false);
    }
    return TRUE;
}

// A disabled box is skipped, so opening and confirming the page for a printer without the feature
// does not overwrite its stored option.
void CPtrBitmapPage::OnOK()
{
    if (itemEnabled(*this, IDC_BMP_DOWNLOAD))
        m_writes.number(kOptionBmpDownload, itemChecked(*this, IDC_BMP_DOWNLOAD) ? 1 : 0);
    if (itemEnabled(*this, IDC_BMP_NVRAM))
        m_writes.number(kOptionBmpNvram, itemChecked(*this, IDC_BMP_NVRAM) ? 1 : 0);
}

void CPtrBitmapPage::Say(UINT message)
{
    // 0 means success, which lets callers pass the result of Launch straight in.
    if (message == 0) return;
    // The caption is the device's name; the key's value stands in when the store has none.
    std::u16string caption = m_device.deviceName();
    if (caption.empty()) {
        COposRegistry reg;
        std::string name;
        if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_deviceKey).c_str(), 0) == posshared::kRegOk &&
            reg.QueryString("DeviceName", name) == posshared::kRegOk)
            caption = plat::decode(CP_ACP, name);
    }
    const std::u16string text = loadText(message);
    MessageBox(text.c_str(), caption.c_str(), MB_OK);
}

void CPtrBitmapPage::StartLogoTool()
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_deviceKey).c_str(), 0) != posshared::kRegOk) {
        Say(IDS_REGISTRY_KEY_NOT_FOUND);
        return;
    }
    std::string toolPath;
    // The presence of the value picks the route, not its content: an empty LogoToolPath still
    // takes the path route and is refused there, with no fallback to the port.
    if (reg.QueryString("LogoToolPath", toolPath) == posshared::kRegOk)
        StartLogoToolAtPath(toolPath);
    else
        StartLogoToolByPort();
}

void CPtrBitmapPage::StartLogoToolAtPath(const std::string& toolPath)
{
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_deviceKey).c_str(), 0) != posshared::kRegOk) {
        Say(IDS_REGISTRY_KEY_NOT_FOUND);
        return;
    }
    std::string port;
    if (reg.QueryString("Port", port) != posshared::kRegOk) {
        Say(IDS_REGISTRY_VALUE_NOT_FOUND);
        return;
    }
    if (hasControlCharacter(port)) {
        Say(IDS_REGISTRY_VALUE_INVALID);
        return;
    }
    if (port.size() < kMinPathPort) {
        Say(IDS_INVALID_FILE_PATH);
        return;
    }
    // Counts the digits from index 6 and stops at the first other character. "QVPORT12" gives 12
    // and the argument "-pWVNPRT012"; "USB001" has nothing after index 6 and gives 000.
    size_t digits = 0;
    while (kMinPathPort + digits < port.size() &&
           std::isdigit(static_cast<unsigned char>(port[kMinPathPort + digits])))
        ++digits;
    if (digits > kMaxPortDigits) {
        Say(IDS_INVALID_FILE_PATH);
        return;
    }
    const long number = digits ? std::strtol(port.substr(kMinPathPort, digits).c_str(), nullptr, 10) : 0;
    const std::string program = toolBelowProgramFiles(toolPath);
    if (program.empty()) {
        Say(IDS_INVALID_FILE_PATH);
        return;
    }
    const std::string programFiles =
        realPath(plat::knownFolder(plat::KnownFolder::ProgramFiles)).value_or("");
    // Resolving links catches a path that is below ProgramFiles by name but leads elsewhere. A
    // file that does not exist has no real path and goes on to Launch, which has a message for a
    // missing tool.
    if (auto real = realPath(program); real && !inside(*real, programFiles)) {
        Say(IDS_INVALID_FILE_PATH);
        return;
    }
    Say(Launch(program, {"-mL", plat::format("-pWVNPRT%03ld", number), "-dOPOS"}, IDS_INSTALL_UTILITY));
}

void CPtrBitmapPage::StartLogoToolByPort()
{
    // Without a device there is nothing to start, and the method returns without a message.
    if (m_deviceKey.empty() || !m_device.object()) return;
    COposRegistry reg;
    if (reg.OpenKey("\\ServiceOPOS", plat::encode(CP_ACP, m_deviceKey).c_str(), 0) != posshared::kRegOk) {
        Say(IDS_REGISTRY_KEY_NOT_FOUND);
        return;
    }
    const LONG first = m_device.number(pid::NvGraphics), second = m_device.number(pid::ModelId);
    std::string port, deviceName;
    if (reg.QueryString("Port", port) != posshared::kRegOk ||
        reg.QueryString("DeviceName", deviceName) != posshared::kRegOk) {
        Say(IDS_REGISTRY_VALUE_NOT_FOUND);
        return;
    }
    if (hasControlCharacter(port) || hasControlCharacter(deviceName) || port.empty() || deviceName.empty()) {
        Say(IDS_REGISTRY_VALUE_INVALID);
        return;
    }
    // This value is optional: a missing one and a stored 0 both leave the last argument out.
    DWORD secondId = 0;
    if (reg.QueryDword("DeviceIDSecond", &secondId) != posshared::kRegOk) secondId = 0;
    // PortStartsTool and the COM test compare upper-case names, so "com1" has to become "COM1"
    // before them. The tool also receives the upper-case form.
    port = upper(port);
    std::vector<std::string> args = {std::to_string(first), std::to_string(second), deviceName, port};
    const std::string prefix = port.substr(0, 3);
    if (prefix == "COM") {
        // The arguments carry no names, so their order is fixed. A serial port needs all five
        // values; one missing stops the start. COM ports thus give nine arguments, or ten with the
        // second id.
        for (const char* name : {"Baudrate", "BitLength", "Parity", "Stop", "HandShake"}) {
            DWORD v = 0;
            if (reg.QueryDword(name, &v) != posshared::kRegOk) {
                Say(IDS_REGISTRY_VALUE_NOT_FOUND);
                return;
            }
            args.push_back(std::to_string(static_cast<LONG>(v)));
        }
    } else if (!PortStartsTool(port)) {
        Say(IDS_REGISTRY_VALUE_INVALID);
        return;
    }
    // Appended last, so the arguments before it keep their places whether or not it is there.
    if (secondId != 0) args.push_back(std::to_string(static_cast<LONG>(secondId)));
    Say(Launch(plat::joinPath(m_toolFolder, kToolName), args, IDS_FILE_NOT_FOUND));
}

// Expects an upper-case name and looks only at its beginning, so "USB001" and "QVPORT2" pass while
// an unknown prefix does not.
bool CPtrBitmapPage::PortStartsTool(const std::string& port) const
{
    const std::string prefix = port.substr(0, 3);
    return prefix == "COM" || prefix == "LPT" || prefix == "USB" || prefix == "NET" || prefix == "WIR" ||
        port.compare(0, 6, "QVPORT") == 0;
}

UINT CPtrBitmapPage::Launch(const std::string& program, const std::vector<std::string>& args,
                            UINT missingMessage)
{
    switch (posshared::StartCheckedTool(program, args)) {
    case posshared::ToolStart::Started: return 0;
    case posshared::ToolStart::Missing: return missingMessage;
    case posshared::ToolStart::NotExecutable: return IDS_BAD_EXE_FORMAT;
    // The message passed for a missing tool also tells the routes apart: the path route passes
    // IDS_INSTALL_UTILITY and gets the invalid path message here, while the port route keeps its
    // file-not-found message.
    case posshared::ToolStart::WritableByOthers:
        return missingMessage == IDS_INSTALL_UTILITY ? IDS_INVALID_FILE_PATH : missingMessage;
    case posshared::ToolStart::NotStarted: break;
    }
    return IDS_OUT_OF_RESOURCES;
}

}   // namespace printerkit
