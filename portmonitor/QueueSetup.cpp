/*
 * Turns a printer model into a working port and its queues. FindDriverIni picks the model's ini
 * file from the driver pack, and its bare file name is what AddPnPPort and AddPnPPrinter join to
 * DriverPackFolder. AddPnPPort has the monitor create a USB port through its Xcv interface and
 * stores the device's values under that port's registry key. AddPnPPrinter then puts one queue per
 * listed driver on a port and copies ini settings into each. Both try to undo what they made when
 * a later step fails.
 */
#include "portmonitor/QueueSetup.h"

#include "platform/base/Path.h"
#include "platform/base/Profile.h"
#include "platform/base/Strings.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shell.h"
#include "platform/spooler/Winspool.h"
#include "portmonitor/CDriverSettingUnidrvRegistry.h"
#include "portmonitor/CPrinterHandle.h"
#include "portmonitor/Log.h"
#include "portmonitor/PortMonitor.h"

#include <cstdlib>
#include <cstring>
#include <optional>

namespace portmonitor {

namespace {

constexpr DWORD kIniTextChars = 24576;

// A missing file, section or key reads as an empty string, and a value longer than the buffer
// comes back cut. The returned count excludes the terminator, so the resize leaves just the text.
std::u16string iniText(const std::u16string& path, const char16_t* section, const char16_t* key,
                       DWORD chars = kDriverIniChars)
{
    std::u16string buffer(chars, u'\0');
    const DWORD n = GetPrivateProfileStringW(section, key, u"", buffer.data(), chars, path.c_str());
    buffer.resize(n);
    return buffer;
}

// Empty fields are kept: "a,,b" gives "a", "" and "b". Empty text gives one empty entry, so the
// result has at least one element.
std::vector<std::u16string> splitComma(const std::u16string& text)
{
    std::vector<std::u16string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(u',', start);
        out.push_back(text.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
        if (comma == std::u16string::npos) return out;
        start = comma + 1;
    }
}

}   // namespace

// Callers append a file name directly, hence the trailing slash. The result is empty when the
// Program Files folder can't be found.
std::u16string DriverPackFolder()
{
    const auto base = plat::shellFolder(CSIDL_PROGRAM_FILESX86);
    if (!base) return {};
    return plat::toUtf16(plat::joinPath(*base, "TALVO/TALVO Zone Raster Writer 6/DriverPack/Setup")) + u"/";
}

// An exact match on DeviceName or on a RealModelName without commas ends the search at once. A
// match in a comma list is only remembered, so a later file with an exact match still wins, and
// among several list matches the last one listed does. On false, *iniName is left as it was.
bool FindDriverIni(const std::u16string& model, std::u16string* iniName)
{
    const std::u16string folder = DriverPackFolder();
    std::u16string remembered;
    for (const auto& file : plat::listDirectory(plat::toUtf8(folder))) {
        // The length test comes first because size() - 4 would wrap for a shorter name and make
        // substr throw.
        if (file.size() < 4 || !plat::equalsNoCase(std::string_view(file).substr(file.size() - 4), ".ini")) continue;
        const std::u16string name = plat::toUtf16(file);
        const std::u16string path = folder + name;
        const std::u16string device = iniText(path, u"QVPTR_MAIN", u"DeviceName");
        if (!device.empty() && device == model) {
            *iniName = name;
            return true;
        }
        const std::u16string real = iniText(path, u"QVPTR_MAIN", u"RealModelName");
        if (real.empty()) continue;
        if (real.find(u',') == std::u16string::npos) {
            if (real == model) {
                *iniName = name;
                return true;
            }
            continue;
        }
        const auto entries = splitComma(real);
        for (size_t i = 0; i < entries.size(); ++i) {
            const bool last = i + 1 == entries.size();
            // Entries before the last match as prefixes, while the last must equal the whole
            // model. With "AB1,AB2", model "AB1x" matches but "AB2x" does not.
            const bool match = last ? model == entries[i] : model.compare(0, entries[i].size(), entries[i]) == 0;
            if (match) {
                remembered = name;
                break;
            }
        }
    }
    if (remembered.empty()) return false;
    *iniName = remembered;
    return true;
}

// The queue name joins the view name up to its last space with the driver name from its last space
// on. View name "Shop Old" and driver "Raster Label" give "Shop Label". A view name without a
// space returns false with the list cleared; empty driver names return true with no pairs.
bool BaseQueueNames(const std::u16string& driverNames, const std::u16string& viewNames,
                    std::vector<std::pair<std::u16string, std::u16string>>* driverAndName)
{
    driverAndName->clear();
    const size_t space = viewNames.rfind(u' ');
    if (space == std::u16string::npos) return false;
    const std::u16string prefix = viewNames.substr(0, space);
    auto drivers = splitComma(driverNames);
    // At most four drivers are used, and the first empty name ends the list: "A 1,,B 2" yields
    // only "A 1".
    if (drivers.size() > 4) drivers.resize(4);
    for (const auto& driver : drivers) {
        if (driver.empty()) break;
        // A driver name without a space has no base name: the queue is named by the prefix alone.
        const size_t last = driver.rfind(u' ');
        driverAndName->emplace_back(driver, last == std::u16string::npos ? prefix : prefix + driver.substr(last));
    }
    return true;
}

// Both Traditional Chinese locales share one code, and a locale not listed here, such as the
// fallback 1033, gets "ANK".
std::u16string FontCodeOfLocale(DWORD lcid)
{
    switch (lcid) {
    case 1041: return u"JP";
    case 1042: return u"KO";
    case 2052: return u"SC";
    case 1028:
    case 3076: return u"TC";
    default: return u"ANK";
    }
}

DWORD UserDefaultLocale()
{
    const char* value = nullptr;
    // The first variable that is set and not empty decides, so LC_ALL overrides LC_CTYPE, which
    // overrides LANG. After the loop, value may still be null or empty.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if ((value = std::getenv(name)) && *value) break;
    const std::string_view lang = value ? value : "";
    const struct {
        const char* prefix;
        DWORD lcid;
    } table[] = {{"ja_JP", 1041}, {"ko_KR", 1042}, {"zh_CN", 2052}, {"zh_TW", 1028}, {"zh_HK", 3076}};
    for (const auto& row : table)
        if (lang.substr(0, 5) == row.prefix) return row.lcid;
    return 1033;
}

namespace {

// The number of the driver's paper named FORM, when it lists one.
std::optional<WORD> PaperNumber(const std::u16string& queue, const std::u16string& form)
{
    // With no output buffer the call returns just the number of papers, which sizes both arrays
    // below. Zero or a negative result means there is nothing to look up.
    const int count = DeviceCapabilitiesW(queue.c_str(), nullptr, DC_PAPERNAMES, nullptr, nullptr);
    if (count <= 0) return std::nullopt;
    std::vector<char16_t> names(static_cast<size_t>(count) * kPaperNameChars);
    std::vector<WORD> numbers(static_cast<size_t>(count));
    // Names and numbers are paired by index, so both lists must come back with the count the
    // arrays were sized for; otherwise no number is returned.
    if (DeviceCapabilitiesW(queue.c_str(), nullptr, DC_PAPERNAMES, names.data(), nullptr) != count ||
        DeviceCapabilitiesW(queue.c_str(), nullptr, DC_PAPERS, reinterpret_cast<LPWSTR>(numbers.data()), nullptr) !=
            count)
        return std::nullopt;
    for (int i = 0; i < count; ++i) {
        const char16_t* slot = names.data() + static_cast<size_t>(i) * kPaperNameChars;
        if (std::u16string_view(slot, std::char_traits<char16_t>::length(slot)) == form) return numbers[i];
    }
    return std::nullopt;
}

// The queue's device mode takes the driver's default form; false only when a write failed.
bool SetDefaultForm(HANDLE h, const std::u16string& queue)
{
    char16_t buffer[kDriverIniChars] = {};
    // kDefaultForm stands unless the driver's ini names a form of its own.
    std::u16string form = kDefaultForm;
    {
        CPrinterHandle printer(h);
        if (printer.GetDriverIniString(u"DefaultForm", u"FormName", buffer)) form = buffer;
    }
    const auto number = PaperNumber(queue, form);
    // A form the driver doesn't list leaves the device mode untouched and counts as success.
    if (!number) return true;
    DWORD needed = 0;
    // This first call is meant to fail and only reports the size. If it fails for another reason,
    // needed stays too small and the next test stops before the buffer is read as a structure.
    GetPrinterW(h, 8, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_8W) + sizeof(DEVMODEW)) return false;
    std::vector<BYTE> info(needed);
    if (!GetPrinterW(h, 8, info.data(), needed, &needed)) return false;
    // pDevMode points into info, so the edits below change the very buffer that SetPrinterW sends
    // back.
    DEVMODEW* mode = reinterpret_cast<PRINTER_INFO_8W*>(info.data())->pDevMode;
    // The length and width flags are cleared because explicit dimensions would otherwise take
    // precedence over the chosen paper.
    mode->dmFields = (mode->dmFields | DM_FORMNAME) & ~(DM_PAPERLENGTH | DM_PAPERWIDTH);
    mode->dmPaperSize = static_cast<short>(*number);
    // dmFormName holds 32 characters. Cutting at 31 after zeroing the field keeps it terminated.
    const std::u16string name = form.substr(0, 31);
    std::memset(mode->dmFormName, 0, sizeof(mode->dmFormName));
    std::memcpy(mode->dmFormName, name.data(), name.size() * sizeof(char16_t));
    return SetPrinterW(h, 8, info.data(), 0) != FALSE;
}

// One queue's set-up after it was added; the name of the first write that failed, or empty.
std::u16string SetUpQueue(HANDLE h, const std::u16string& name, const std::u16string& iniPath)
{
    // A failed write doesn't stop the ones after it. The caller treats any non-empty result as
    // failure and deletes the queue.
    DWORD type = 0, needed = 0;
    GetPrinterDataW(h, u"ZRW4RefreshStatus", &type, nullptr, 0, &needed);
    std::u16string failed;
    if (!SetDefaultForm(h, name)) failed = u"device mode";
    {
        CDriverSettingUnidrvRegistry settings(h);
        // A queue whose feature keywords lack the entry keeps no code: that is no failure.
        std::vector<std::int32_t> current;
        // Whether the entry exists is read before the write, since only a failed write to an
        // existing entry counts as an error.
        const bool hasEntry = settings.GetIntList(u"device.printer.FontInformation", &current);
        if (!settings.SetText(u"device.printer.FontInformation", FontCodeOfLocale(UserDefaultLocale()).c_str()) &&
            hasEntry)
            failed = u"device.printer.FontInformation";
    }
    const struct {
        const char16_t* section;
        const char16_t* key;
        const char16_t* value;
    } copies[] = {{u"DRV_PRINTER_SPEC", u"PrinterSpec", u"PrinterSpec"},
                  {u"DRV_FONT", u"font", u"font"},
                  {u"UTL_MENUITEM", u"UtilityMenuItem", u"UtilityMenuItem"},
                  {u"UTL_LOGOSETTING", u"UtilityLogoSetting", u"UtilityLogoSetting"},
                  {u"UTL_LAYOUT", u"UtilityLayout", u"UtilityLayout"},
                  {u"UTL_BARCODE", u"UtilityBarcode", u"UtilityBarcode"},
                  {u"UTL_2DCODE", u"Utility2DCode", u"Utility2DCode"},
                  {u"UTL_FONTREPLACE", u"UtilityFontReplace", u"UtilityFontReplace"},
                  {u"UTL_USERDEFINEDPAPER", u"UtilityUserDefinedPaper", u"UtilityUserDefinedPaper"},
                  {u"QVPTR_MAIN", u"DeviceName", u"ModelName"}};
    // Each ini text is read with the larger kIniTextChars buffer. An absent key is written as an
    // empty value, not skipped, and the last row stores DeviceName under the name ModelName.
    for (const auto& c : copies) {
        const std::u16string text = iniText(iniPath, c.section, c.key, kIniTextChars);
        if (SetPrinterDataW(h, c.value, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                            static_cast<DWORD>(text.size() * sizeof(char16_t))) != ERROR_SUCCESS &&
            failed.empty())
            failed = c.value;
    }
    const DWORD id = GetPrivateProfileIntW(u"QVPTR_MAIN", u"DeviceID", 0, iniPath.c_str());
    if (SetPrinterDataW(h, u"DeviceID", REG_DWORD, reinterpret_cast<const BYTE*>(&id), sizeof(id)) != ERROR_SUCCESS &&
        failed.empty())
        failed = u"DeviceID";
    GetPrinterDataW(h, u"ZRW6ReplaceToHLKPort", &type, nullptr, 0, &needed);
    return failed;
}

void DeleteQueues(const std::vector<std::u16string>& names)
{
    // Each name is copied because OpenPrinterW takes a writable string. Removal is best effort: a
    // queue that can't be opened with full access is skipped, and the others are still tried.
    for (auto name : names) {
        PRINTER_DEFAULTSW full{nullptr, nullptr, PRINTER_ALL_ACCESS};
        HANDLE h = nullptr;
        if (!OpenPrinterW(name.data(), &h, &full)) continue;
        DeletePrinter(h);
        // DeletePrinter does not release the handle, so it is closed here as well.
        ClosePrinter(h);
    }
}

}   // namespace

namespace {

// The monitor's configuration channel: its Xcv interface with the administer right.
class XcvChannel {
public:
    XcvChannel()
    {
        // The ",XcvMonitor " prefix makes OpenPrinterW open the named port monitor instead of a
        // printer. The administer right is requested because ports are added and deleted through
        // this handle.
        std::u16string name = std::u16string(u",XcvMonitor ") + kMonitorName;
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, SERVER_ACCESS_ADMINISTER};
        if (!OpenPrinterW(name.data(), &m_handle, &defaults)) m_handle = nullptr;
    }
    ~XcvChannel()
    {
        if (m_handle) ClosePrinter(m_handle);
    }
    // A copy would close the same handle twice.
    XcvChannel(const XcvChannel&) = delete;
    XcvChannel& operator=(const XcvChannel&) = delete;
    bool open() const { return m_handle != nullptr; }
    // The call's success; the monitor's own status in *status.
    bool send(const char16_t* command, const std::u16string& in, BYTE* out, DWORD outBytes, DWORD* status)
    {
        // XcvDataW wants a writable buffer, hence the copy. The byte count includes the
        // terminator: "QVUSB" is sent as 12 bytes.
        std::u16string input = in;
        DWORD needed = 0;
        return XcvDataW(m_handle, command, reinterpret_cast<PBYTE>(input.data()),
                        static_cast<DWORD>((input.size() + 1) * sizeof(char16_t)), out, outBytes, &needed,
                        status) != FALSE;
    }

private:
    HANDLE m_handle = nullptr;
};

}   // namespace

// The steps are to get a free name, add the port, then write its registry values. *port is set
// before AddPort is sent, so after a false return it may name a port that doesn't exist.
bool AddPnPPort(std::u16string* port, const std::u16string& model, const std::u16string& iniName,
                const std::u16string& deviceKey)
{
    CLogFlusher flusher;
    XcvChannel xcv;
    if (!xcv.open()) {
        LogPrint(5, u"Info,:0,,PnP:AddPort OpenPrinter failed,%s", deviceKey.c_str());
        return false;
    }
    // Eight characters and a terminator, 18 bytes in all. The placeholder remains if the monitor
    // writes no answer.
    char16_t name[9] = u"QVUSBxxx";
    DWORD status = 0;
    bool valid = false;
    if (xcv.send(u"GetPortName", kUsbPrefix, reinterpret_cast<BYTE*>(name), sizeof(name), &status)) {
        LogPrint(5, u"Info,:0,,PnP:GetPortName XcvData(%d),%s", status, name);
        // Both the call and the monitor's own status must succeed for the name to count as valid.
        valid = status == ERROR_SUCCESS;
    } else {
        LogPrint(5, u"Info,:0,,PnP:GetPortName XcvData failed(%d),%s", status, name);
    }
    // Terminates the name whatever the monitor wrote into the buffer.
    name[8] = 0;
    *port = name;
    if (!xcv.send(u"AddPort", *port, nullptr, 0, &status)) {
        LogPrint(5, u"Info,:0,,PnP:AddPort XcvData failed(%d),%s", status, port->c_str());
        return false;
    }
    LogPrint(5, u"Info,:0,,PnP:AddPort XcvData(%d),%s", status, port->c_str());
    if (status != ERROR_SUCCESS) return false;
    // A failed removal is only logged, as each caller already returns false.
    const auto deletePort = [&] {
        DWORD rc = 0;
        if (!xcv.send(u"DeletePort", *port, nullptr, 0, &rc) || rc != ERROR_SUCCESS)
            LogPrint(5, u"Info,:0,,PnP:DeletePort XcvData failed(%d),%s,%s", rc, deviceKey.c_str(), port->c_str());
    };
    // The spooler took a name that was not the monitor's answer: that port is not ours to keep.
    if (!valid) {
        deletePort();
        return false;
    }
    const std::u16string iniPath = DriverPackFolder() + iniName;
    const DWORD id = GetPrivateProfileIntW(u"QVPTR_MAIN", u"DeviceID", 0, iniPath.c_str());
    const std::u16string key = std::u16string(kMonitorKeyPath) + u"\\Ports\\" + *port;
    HKEY k = nullptr;
    // The key is opened, not created, so AddPort has to come first. If the key isn't there, the
    // port is removed again.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) {
        LogPrint(5, u"Info,:0,,PnP:AddPort RegOpenKeyEx failed,%s", iniPath.c_str());
        deletePort();
        return false;
    }
    const auto text = [&](const char16_t* value, const std::u16string& s) {
        return RegSetValueExW(k, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(s.c_str()),
                              static_cast<DWORD>((s.size() + 1) * sizeof(char16_t)));
    };
    // The chain stops at the first write that fails and keeps its value name for the log.
    const char16_t* failed = nullptr;
    if (text(u"Vendor", model) != ERROR_SUCCESS)
        failed = u"Vendor";
    else if (text(u"SL", deviceKey) != ERROR_SUCCESS)
        failed = u"SL";
    else if (RegSetValueExW(k, u"DeviceID", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&id), sizeof(id)) !=
             ERROR_SUCCESS)
        failed = u"DeviceID";
    else if (text(u"IniFileName", iniName) != ERROR_SUCCESS)
        failed = u"IniFileName";
    // Closed before deletePort can run, so this function holds no handle on the port's key while
    // the port is removed.
    RegCloseKey(k);
    if (failed) {
        LogPrint(5, u"Info,:0,,PnP:AddPort RegSetValueEx failed(%s),%s", failed, iniPath.c_str());
        deletePort();
        return false;
    }
    LogPrint(5, u"Info,:0,,PnP:AddPort,%s,%s,%s", model.c_str(), port->c_str(), deviceKey.c_str());
    return true;
}

// All or nothing: when an add or a set-up fails, the queues made so far in this call are deleted,
// including those of earlier drivers. Queues that already existed are not touched.
bool AddPnPPrinter(const std::u16string& port, const std::u16string& iniName)
{
    CLogFlusher flusher;
    const std::u16string iniPath = DriverPackFolder() + iniName;
    std::vector<std::pair<std::u16string, std::u16string>> queues;
    if (!BaseQueueNames(iniText(iniPath, u"QVPTR_MAIN", u"DriverNames"),
                        iniText(iniPath, u"QVPTR_MAIN", u"ViewDriverNames"), &queues))
        return false;
    std::vector<std::u16string> made;
    for (const auto& [driver, base] : queues) {
        // Tries the plain name first, then "name (1)", "name (2)" and so on up to kMaxQueueNumber.
        // Only an already existing printer moves on to the next number; another error ends the
        // whole call.
        for (size_t n = 0; n <= kMaxQueueNumber; ++n) {
            std::u16string name = base;
            if (n) name += u" (" + plat::toUtf16(std::to_string(n)) + u")";
            LogPrint(5, u"->,,,PnP:AddPrinter,%s,%s", name.c_str(), port.c_str());
            // PRINTER_INFO_2W takes writable pointers, so these copies must live until AddPrinterW
            // returns.
            std::u16string d = driver, p = port, proc = u"winprint";
            PRINTER_INFO_2W info{};
            info.pPrinterName = name.data();
            info.pPortName = p.data();
            info.pDriverName = d.data();
            info.pPrintProcessor = proc.data();
            HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
            LogPrint(5, u"<-,,,PnP:AddPrinter,%s,%s", name.c_str(), port.c_str());
            if (!h) {
                const DWORD error = GetLastError();
                LogPrint(5, u"Info,:0,,PnP:AddPrinter failed(%d),%s,%s", error, name.c_str(), port.c_str());
                if (error == ERROR_PRINTER_ALREADY_EXISTS) continue;
                DeleteQueues(made);
                return false;
            }
            // Recorded before the set-up, so that a failed set-up deletes this queue too.
            made.push_back(name);
            const std::u16string failed = SetUpQueue(h, name, iniPath);
            // The handle is released on both outcomes; DeleteQueues opens the queue again by name.
            ClosePrinter(h);
            if (!failed.empty()) {
                LogPrint(5, u"Info,:0,,PnP:AddPrinter write failed(%s),%s,%s", failed.c_str(), name.c_str(),
                         port.c_str());
                DeleteQueues(made);
                return false;
            }
            LogPrint(5, u"Info,:0,,PnP:AddPrinter success,%s,%s", name.c_str(), port.c_str());
            // Leaves the numbering loop and goes on to the next driver.
            break;
        }
    }
    return true;
}

}   // namespace portmonitor
