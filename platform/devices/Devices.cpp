// The simulated USB devices: records below <root>/private/devices/, the device information sets
// made from them, the notices to windows, and the driver behind their interface paths.
#include "platform/devices/Devices.h"

#include "platform/devices/UdevSource.h"

#include "platform/base/InterfaceDriver.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Thread.h"
#include "platform/registry/Registry.h"
#include "platform/window/Window.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

namespace plat::devices {
namespace {

constexpr DWORD kDeviceNotConnected = 1167;
constexpr DWORD kInvalidUserBuffer = 1784;
constexpr DWORD kVendorTimeouts = 0x222010;
constexpr DWORD kVendorDeviceDescriptor = 0x222040;
constexpr DWORD kVendorStrings = 0x222048;
constexpr int kWriteSliceMs = 50;
const char kRecordExtension[] = ".dev";

// The records are open to whom the private folder is (the service group, when it has one).
unsigned privateMode()
{
    struct stat st {};
    return ::stat(knownFolder(KnownFolder::Private).c_str(), &st) == 0 ? (st.st_mode & 0770) : 0700;
}

std::string recordsFolder()
{
    const std::string folder = joinPath(knownFolder(KnownFolder::Private), "devices");
    if (!directoryExists(folder)) createDirectories(folder, privateMode());
    return folder;
}

bool isHex4(std::string_view s)
{
    return s.size() == 4 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool isSerial(std::string_view s)
{
    return !s.empty() && s.size() <= 64 &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool isLineText(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

std::string hexOf(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> bytesOfHex(std::string_view hex)
{
    if (hex.size() % 2) return std::nullopt;
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        const std::string pair(hex.substr(i, 2));
        if (!isxdigit(static_cast<unsigned char>(pair[0])) || !isxdigit(static_cast<unsigned char>(pair[1])))
            return std::nullopt;
        out += static_cast<char>(std::strtoul(pair.c_str(), nullptr, 16));
    }
    return out;
}

std::string recordName(const SimulatedDevice& d)
{
    return toUpper(d.vendorId) + "_" + toUpper(d.productId) + "_" + d.serial + kRecordExtension;
}

std::string recordText(const SimulatedDevice& d)
{
    return "vendor=" + toUpper(d.vendorId) + "\nproduct=" + toUpper(d.productId) + "\nserial=" + d.serial +
           "\nclass=" + plat::com::guidToUtf8(d.interfaceClass) + "\ndata=" + d.dataPath +
           "\ndeviceid=" + d.deviceId + "\ndescriptor=" + hexOf(d.descriptor) + "\nstrings=" + hexOf(d.strings) +
           "\nport=" + d.portDescription + "\n";
}

std::optional<SimulatedDevice> parseRecord(const std::string& text)
{
    SimulatedDevice d;
    std::istringstream lines(text);
    std::string line;
    bool haveClass = false;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "vendor") d.vendorId = value;
        else if (key == "product") d.productId = value;
        else if (key == "serial") d.serial = value;
        else if (key == "data") d.dataPath = value;
        else if (key == "deviceid") d.deviceId = value;
        else if (key == "port") d.portDescription = value;
        else if (key == "class") {
            auto g = plat::com::parseGuid(std::string_view(value));
            if (!g) return std::nullopt;
            d.interfaceClass = *g;
            haveClass = true;
        } else if (key == "descriptor" || key == "strings") {
            auto bytes = bytesOfHex(value);
            if (!bytes) return std::nullopt;
            (key == "descriptor" ? d.descriptor : d.strings) = *bytes;
        }
    }
    if (!haveClass || !isHex4(d.vendorId) || !isHex4(d.productId) || !isSerial(d.serial)) return std::nullopt;
    return d;
}

// name -> device, for the records of the folder now.
std::map<std::string, SimulatedDevice> readRecords()
{
    std::map<std::string, SimulatedDevice> out;
    const std::string folder = recordsFolder();
    for (const std::string& name : listDirectory(folder)) {
        if (name.empty() || name[0] == '.' || extension(name) != kRecordExtension) continue;
        auto text = readFile(joinPath(folder, name));
        if (!text) continue;
        if (auto d = parseRecord(*text)) out.emplace(name, std::move(*d));
    }
    return out;
}

// The device of an interface path; a device of another class than printing also opens with a
// name after its path ("...{class}\\QV"), as the maker's driver takes it.
// Names of the real devices (udev) among the present ones: they cannot clash with a record's.
const char kRealPrefix[] = "~real/";
bool isRealName(const std::string& name) { return name.rfind(kRealPrefix, 0) == 0; }

// name -> device, for the records and the real printers present now. A real printer's "Port
// Description" is its product string, written when it is first seen.
std::map<std::string, SimulatedDevice> presentDevices()
{
    auto out = readRecords();
    for (const auto& p : udevsource::printers()) {
        SimulatedDevice d;
        d.vendorId = p.vendorId;
        d.productId = p.productId;
        d.serial = p.serial;
        d.interfaceClass = GUID_DEVINTERFACE_USBPRINT;
        d.dataPath = p.devnode;
        d.portDescription = p.product;
        const std::u16string key = deviceParametersKey(interfacePath(d));
        if (!d.portDescription.empty() && !regGetString(HKEY_LOCAL_MACHINE, key, u"Port Description"))
            regSetString(HKEY_LOCAL_MACHINE, key, u"Port Description", toUtf16(d.portDescription));
        out.emplace(kRealPrefix + recordName(d), std::move(d));
    }
    return out;
}

std::optional<std::pair<SimulatedDevice, bool>> deviceAt(const std::string& path)
{
    const std::u16string wide = toUtf16(path);
    const size_t slash = wide.rfind(u'\\');
    const std::u16string parent = slash != std::u16string::npos && slash > 4 ? wide.substr(0, slash) : std::u16string();
    for (auto& [name, d] : presentDevices()) {
        const bool real = isRealName(name);
        if (equalsNoCase(interfacePath(d), wide)) return std::make_pair(d, real);
        if (!parent.empty() && !(d.interfaceClass == GUID_DEVINTERFACE_USBPRINT) && equalsNoCase(interfacePath(d), parent))
            return std::make_pair(d, real);
    }
    return std::nullopt;
}

// ---- the driver behind the interface paths

class SimulatedHandle final : public plat::dev::Device {
public:
    SimulatedHandle(SimulatedDevice device, int fd, bool real) : m_device(std::move(device)), m_fd(fd), m_real(real) {}
    ~SimulatedHandle() override { ::close(m_fd); }

    DWORD write(const BYTE* data, DWORD bytes, DWORD* done, const plat::dev::Cancel& cancel) override
    {
        *done = 0;
        while (*done < bytes) {
            if (!plugged()) return kDeviceNotConnected;
            if (cancel.cancelled()) return ERROR_OPERATION_ABORTED;
            pollfd p{m_fd, POLLOUT, 0};
            const int r = ::poll(&p, 1, kWriteSliceMs);
            if (r < 0 && errno == EINTR) continue;
            if (r < 0) return win32ErrorFromErrno(errno);
            if (r == 0) continue;
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return ERROR_GEN_FAILURE;
            const ssize_t n = ::write(m_fd, data + *done, bytes - *done);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n < 0) return win32ErrorFromErrno(errno);
            *done += static_cast<DWORD>(n);
            m_taken += static_cast<DWORD>(n);
        }
        return ERROR_SUCCESS;
    }

    // What the device has sent by now; nothing waits.
    DWORD read(BYTE* data, DWORD bytes, DWORD* done, const plat::dev::Cancel&) override
    {
        *done = 0;
        if (!plugged()) return kDeviceNotConnected;
        const ssize_t n = ::read(m_fd, data, bytes);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ERROR_SUCCESS;
        if (n < 0) return win32ErrorFromErrno(errno);
        *done = static_cast<DWORD>(n);
        return ERROR_SUCCESS;
    }

    DWORD control(DWORD code, const BYTE* in, DWORD inBytes, BYTE* out, DWORD outBytes, DWORD* returned) override
    {
        *returned = 0;
        if (!plugged()) return kDeviceNotConnected;
        const bool printerClass = m_device.interfaceClass == GUID_DEVINTERFACE_USBPRINT;
        if (printerClass) {
            if (code == IOCTL_USBPRINT_GET_1284_ID && m_real) {
                auto id = udevsource::readDeviceId(m_fd);
                return id ? answer(*id, out, outBytes, returned) : win32ErrorFromErrno(errno);
            }
            if (code == IOCTL_USBPRINT_GET_1284_ID) return answer(m_device.deviceId, out, outBytes, returned);
            // The requests of the maker's printers go to the printer's firmware through its
            // own control transfers: a real printer is not asked them.
            if (m_real) return ERROR_INVALID_FUNCTION;
            if (code == IOCTL_USBPRINT_VENDOR_SET_COMMAND && inBytes >= 1) {
                if (in[0] == 0x11) m_taken = 0;
                return in[0] == 0x11 || in[0] == 0x20 || in[0] == 0x21 ? ERROR_SUCCESS : ERROR_INVALID_FUNCTION;
            }
            if (code == IOCTL_USBPRINT_VENDOR_GET_COMMAND && inBytes >= 1 && in[0] == 0x12) {
                if (outBytes < 4) return ERROR_INSUFFICIENT_BUFFER;
                const DWORD taken = m_taken;
                std::memcpy(out, &taken, 4);
                *returned = 4;
                return ERROR_SUCCESS;
            }
            return ERROR_INVALID_FUNCTION;
        }
        if (code == kVendorTimeouts) return inBytes == 32 ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
        if (code == kVendorDeviceDescriptor) return answer(m_device.descriptor, out, outBytes, returned);
        if (code == kVendorStrings) return answer(m_device.strings, out, outBytes, returned);
        return ERROR_INVALID_FUNCTION;
    }

private:
    bool plugged() const
    {
        return m_real ? fileExists(m_device.dataPath) : fileExists(joinPath(recordsFolder(), recordName(m_device)));
    }

    static DWORD answer(const std::string& bytes, BYTE* out, DWORD outBytes, DWORD* returned)
    {
        if (bytes.empty()) return ERROR_INVALID_FUNCTION;
        const DWORD n = std::min<DWORD>(outBytes, static_cast<DWORD>(bytes.size()));
        if (n) std::memcpy(out, bytes.data(), n);
        *returned = n;
        return ERROR_SUCCESS;
    }

    SimulatedDevice m_device;
    int m_fd;
    bool m_real;
    std::atomic<DWORD> m_taken{0};
};

class SimulatedDriver final : public plat::dev::Driver {
public:
    std::unique_ptr<plat::dev::Device> open(const std::string& path, DWORD* error) override
    {
        auto found = deviceAt(path);
        if (!found || found->first.dataPath.empty()) {
            *error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        auto& [device, real] = *found;
        const int fd = ::open(device.dataPath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            *error = win32ErrorFromErrno(errno);
            return nullptr;
        }
        termios tio{};
        if (::isatty(fd) && ::tcgetattr(fd, &tio) == 0) {
            ::cfmakeraw(&tio);
            ::tcsetattr(fd, TCSANOW, &tio);
        }
        return std::make_unique<SimulatedHandle>(std::move(device), fd, real);
    }
};

SimulatedDriver g_driver;
const bool g_installed = (plat::dev::setInterfaceDriver(&g_driver), true);

// ---- device information sets

struct InfoSet {
    GUID interfaceClass;
    std::vector<std::u16string> paths;
    std::vector<InstallDevice> elements;   // element i has DevInst i + 1
};

std::mutex g_setsLock;
std::set<InfoSet*> g_sets;

InfoSet* findSet(HDEVINFO handle)
{
    std::lock_guard<std::mutex> guard(g_setsLock);
    auto it = g_sets.find(static_cast<InfoSet*>(handle));
    return it == g_sets.end() ? nullptr : *it;
}

HDEVINFO addSet(std::unique_ptr<InfoSet> set)
{
    std::lock_guard<std::mutex> guard(g_setsLock);
    g_sets.insert(set.get());
    return set.release();
}

// The element a caller names; null with the error set otherwise.
const InstallDevice* elementOf(HDEVINFO handle, PSP_DEVINFO_DATA device)
{
    InfoSet* set = findSet(handle);
    if (!set) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!device || device->cbSize != sizeof(SP_DEVINFO_DATA) || device->DevInst == 0 ||
        device->DevInst > set->elements.size()) {
        SetLastError(ERROR_NO_SUCH_DEVINST);
        return nullptr;
    }
    return &set->elements[device->DevInst - 1];
}

// The value of one field ("MDL") of an IEEE 1284 id, or empty.
std::string field1284(const std::string& id, std::string_view name)
{
    std::istringstream fields(id);
    std::string f;
    while (std::getline(fields, f, ';')) {
        const size_t colon = f.find(':');
        if (colon == std::string::npos) continue;
        std::string key = f.substr(0, colon);
        key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
        if (toUpper(key) == name || (name == "MFG" && toUpper(key) == "MANUFACTURER") ||
            (name == "MDL" && toUpper(key) == "MODEL"))
            return f.substr(colon + 1);
    }
    return {};
}

// ---- notices

struct Registration {
    HWND window = nullptr;
    GUID interfaceClass{};
    DWORD windowThread = 0;
    int stopFd = -1;
    std::atomic<bool> stopped{false};
    std::atomic<bool> detached{false};   // the watcher frees the registration when it ends
    std::unique_ptr<udevsource::Monitor> realDevices;   // tells when a real printer comes or goes
    std::thread watcher;
};

std::mutex g_notifyLock;
std::set<Registration*> g_registrations;
// Paths whose next removal notice is not sent (unplugSimulatedUnnoticed).
std::mutex g_unnoticedLock;
std::multiset<std::u16string> g_unnoticedRemovals;

bool takeUnnoticedRemoval(const std::u16string& path)
{
    std::lock_guard<std::mutex> guard(g_unnoticedLock);
    const auto it = g_unnoticedRemovals.find(path);
    if (it == g_unnoticedRemovals.end()) return false;
    g_unnoticedRemovals.erase(it);
    return true;
}

std::map<std::string, std::u16string> pathsOfClass(const GUID& cls)
{
    std::map<std::string, std::u16string> out;
    for (auto& [name, d] : presentDevices())
        if (d.interfaceClass == cls) out.emplace(name, interfacePath(d));
    return out;
}

void notify(Registration& r, WPARAM event, const std::u16string& path)
{
    if (r.stopped.load()) return;
    std::vector<BYTE> bytes(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + (path.size() + 1) * sizeof(WCHAR));
    auto* b = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
    b->dbcc_size = static_cast<DWORD>(bytes.size());
    b->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    b->dbcc_classguid = r.interfaceClass;
    std::memcpy(b->dbcc_name, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
    SendMessageW(r.window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(b));
}

// Watches the records folder; each change is compared with what was there before.
void watch(Registration* r, int inotifyFd, std::map<std::string, std::u16string> known)
{
    for (;;) {
        const int udevFd = r->realDevices ? r->realDevices->fd() : -1;
        pollfd p[3] = {{inotifyFd, POLLIN, 0}, {r->stopFd, POLLIN, 0}, {udevFd, POLLIN, 0}};
        const int n = ::poll(p, udevFd >= 0 ? 3 : 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (p[1].revents & POLLIN) || r->stopped.load()) break;
        if (udevFd >= 0 && (p[2].revents & POLLIN)) r->realDevices->drain();
        alignas(inotify_event) char buffer[4096];
        while (::read(inotifyFd, buffer, sizeof buffer) > 0) {
        }
        auto now = pathsOfClass(r->interfaceClass);
        for (auto& [name, path] : known)
            if (!now.count(name) && !takeUnnoticedRemoval(path)) notify(*r, DBT_DEVICEREMOVECOMPLETE, path);
        for (auto& [name, path] : now)
            if (!known.count(name)) notify(*r, DBT_DEVICEARRIVAL, path);
        known = std::move(now);
    }
    ::close(inotifyFd);
    if (r->detached.load()) {
        ::close(r->stopFd);
        delete r;
    }
}

}   // namespace

std::u16string interfacePath(const SimulatedDevice& d)
{
    return toUtf16("\\\\?\\USB#VID_" + toUpper(d.vendorId) + "&PID_" + toUpper(d.productId) + "#" + d.serial + "#" +
                   toLower(plat::com::guidToUtf8(d.interfaceClass)));
}

std::u16string deviceParametersKey(std::u16string_view path)
{
    std::u16string copy(path);
    std::replace(copy.begin(), copy.end(), u'\\', u'#');
    return u"SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}\\" + copy +
           u"\\#\\Device Parameters";
}

bool plugSimulated(const SimulatedDevice& d)
{
    if (!isHex4(d.vendorId) || !isHex4(d.productId) || !isSerial(d.serial)) return false;
    if (!isLineText(d.dataPath) || !isLineText(d.deviceId) || !isLineText(d.portDescription)) return false;
    if (!d.portDescription.empty())
        regSetString(HKEY_LOCAL_MACHINE, deviceParametersKey(interfacePath(d)), u"Port Description",
                     toUtf16(d.portDescription));
    return writeFileAtomic(joinPath(recordsFolder(), recordName(d)), recordText(d),
                           (privateMode() & 0070) ? 0660 : 0600);
}

bool unplugSimulated(const SimulatedDevice& d)
{
    if (!isHex4(d.vendorId) || !isHex4(d.productId) || !isSerial(d.serial)) return false;
    return removeFile(joinPath(recordsFolder(), recordName(d)));
}

bool unplugSimulatedUnnoticed(const SimulatedDevice& d)
{
    if (!isHex4(d.vendorId) || !isHex4(d.productId) || !isSerial(d.serial)) return false;
    const std::u16string path = interfacePath(d);
    {
        std::lock_guard<std::mutex> guard(g_unnoticedLock);
        g_unnoticedRemovals.insert(path);
    }
    if (removeFile(joinPath(recordsFolder(), recordName(d)))) return true;
    takeUnnoticedRemoval(path);
    return false;
}

std::vector<SimulatedDevice> simulatedDevices()
{
    std::vector<SimulatedDevice> out;
    for (auto& [name, d] : readRecords()) out.push_back(std::move(d));
    return out;
}

HDEVINFO makeDeviceInfoSet(const InstallDevice& device, SP_DEVINFO_DATA* element)
{
    auto set = std::make_unique<InfoSet>();
    set->elements.push_back(device);
    set->paths.emplace_back();
    if (element) {
        element->cbSize = sizeof(SP_DEVINFO_DATA);
        element->ClassGuid = GUID{};
        element->DevInst = 1;
        element->Reserved = 0;
    }
    return addSet(std::move(set));
}

std::u16string hardwareKey(std::u16string_view instanceId)
{
    return u"SYSTEM\\CurrentControlSet\\Enum\\" + std::u16string(instanceId) + u"\\Device Parameters";
}

InstallDevice installDeviceOf(const SimulatedDevice& d)
{
    InstallDevice out;
    const std::string usb = "USB\\VID_" + toUpper(d.vendorId) + "&PID_" + toUpper(d.productId);
    const bool printerClass = d.interfaceClass == GUID_DEVINTERFACE_USBPRINT;
    if (printerClass && !d.deviceId.empty()) {
        std::string name = field1284(d.deviceId, "MFG") + field1284(d.deviceId, "MDL");
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; }), name.end());
        if (!name.empty()) out.hardwareIds.push_back(toUtf16("USBPRINT\\" + name));
    }
    out.hardwareIds.push_back(toUtf16(usb));
    out.compatibleIds.push_back(printerClass ? u"USB\\Class_07" : u"USB\\Class_ff");
    out.instanceId = toUtf16(usb + "\\" + d.serial);
    return out;
}

std::string stringDescriptor(std::u16string_view text)
{
    const size_t chars = std::min<size_t>(text.size(), 126);
    std::string out;
    out += static_cast<char>(2 + chars * 2);
    out += '\x03';
    for (size_t i = 0; i < chars; ++i) {
        out += static_cast<char>(text[i] & 0xFF);
        out += static_cast<char>(text[i] >> 8);
    }
    return out;
}

}   // namespace plat::devices

using namespace plat::devices;

HDEVINFO SetupDiGetClassDevsW(const GUID* classGuid, LPCWSTR, HWND, DWORD flags)
{
    if (!classGuid || !(flags & DIGCF_DEVICEINTERFACE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto set = std::make_unique<InfoSet>();
    set->interfaceClass = *classGuid;
    for (auto& [name, d] : presentDevices()) {
        if (!(d.interfaceClass == *classGuid)) continue;
        set->paths.push_back(interfacePath(d));
        set->elements.push_back(installDeviceOf(d));
    }
    SetLastError(ERROR_SUCCESS);
    return addSet(std::move(set));
}

BOOL SetupDiEnumDeviceInfo(HDEVINFO handle, DWORD index, PSP_DEVINFO_DATA device)
{
    InfoSet* set = findSet(handle);
    if (!set || !device || device->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(set ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (index >= set->elements.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    device->ClassGuid = set->interfaceClass;
    device->DevInst = index + 1;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SetupDiGetDeviceRegistryPropertyW(HDEVINFO handle, PSP_DEVINFO_DATA device, DWORD property, DWORD* regType,
                                       BYTE* buffer, DWORD bufBytes, DWORD* required)
{
    const InstallDevice* e = elementOf(handle, device);
    if (!e) return FALSE;
    if (property != SPDRP_HARDWAREID && property != SPDRP_COMPATIBLEIDS) {
        SetLastError(ERROR_INVALID_REG_PROPERTY);
        return FALSE;
    }
    const auto& ids = property == SPDRP_HARDWAREID ? e->hardwareIds : e->compatibleIds;
    if (ids.empty()) {
        SetLastError(ERROR_INVALID_DATA);
        return FALSE;
    }
    std::u16string multi;
    for (const auto& id : ids) {
        multi += id;
        multi += u'\0';
    }
    multi += u'\0';
    const DWORD need = static_cast<DWORD>(multi.size() * sizeof(WCHAR));
    if (required) *required = need;
    if (regType) *regType = REG_MULTI_SZ;
    if (!buffer || bufBytes < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buffer, multi.data(), need);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SetupDiGetSelectedDriverW(HDEVINFO handle, PSP_DEVINFO_DATA device, PSP_DRVINFO_DATA_W driver)
{
    const InstallDevice* e = elementOf(handle, device);
    if (!e) return FALSE;
    if (!driver || driver->cbSize != sizeof(SP_DRVINFO_DATA_W)) {
        SetLastError(kInvalidUserBuffer);
        return FALSE;
    }
    if (e->selectedDriver.empty()) {
        SetLastError(ERROR_NO_DRIVER_SELECTED);
        return FALSE;
    }
    const DWORD size = driver->cbSize;
    std::memset(driver, 0, sizeof *driver);
    driver->cbSize = size;
    const size_t n = std::min<size_t>(e->selectedDriver.size(), 255);
    std::memcpy(driver->Description, e->selectedDriver.data(), n * sizeof(WCHAR));
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

HKEY SetupDiOpenDevRegKey(HDEVINFO handle, PSP_DEVINFO_DATA device, DWORD scope, DWORD, DWORD keyType, REGSAM access)
{
    const InstallDevice* e = elementOf(handle, device);
    if (!e) return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
    if (scope != DICS_FLAG_GLOBAL || keyType != DIREG_DEV || e->instanceId.empty()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
    }
    HKEY key = nullptr;
    const std::u16string path = hardwareKey(e->instanceId);
    const LSTATUS rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, access, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) {
        SetLastError(static_cast<DWORD>(rc));
        return reinterpret_cast<HKEY>(INVALID_HANDLE_VALUE);
    }
    SetLastError(ERROR_SUCCESS);
    return key;
}

BOOL SetupDiEnumDeviceInterfaces(HDEVINFO handle, PSP_DEVINFO_DATA, const GUID* classGuid, DWORD index,
                                 PSP_DEVICE_INTERFACE_DATA data)
{
    InfoSet* set = findSet(handle);
    if (!set || !classGuid || !data || data->cbSize != sizeof(SP_DEVICE_INTERFACE_DATA)) {
        SetLastError(set ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!(*classGuid == set->interfaceClass) || index >= set->paths.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    data->InterfaceClassGuid = set->interfaceClass;
    data->Flags = SPINT_ACTIVE;
    data->Reserved = index + 1;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SetupDiGetDeviceInterfaceDetailW(HDEVINFO handle, PSP_DEVICE_INTERFACE_DATA data,
                                      PSP_DEVICE_INTERFACE_DETAIL_DATA_W detail, DWORD detailBytes, DWORD* required,
                                      PSP_DEVINFO_DATA device)
{
    InfoSet* set = findSet(handle);
    if (!set || !data || data->Reserved == 0 || data->Reserved > set->paths.size()) {
        SetLastError(set ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const std::u16string& path = set->paths[data->Reserved - 1];
    const DWORD need =
        static_cast<DWORD>(offsetof(SP_DEVICE_INTERFACE_DETAIL_DATA_W, DevicePath) + (path.size() + 1) * sizeof(WCHAR));
    if (required) *required = need;
    if (detail && detail->cbSize != sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) {
        SetLastError(kInvalidUserBuffer);
        return FALSE;
    }
    if (!detail || detailBytes < need) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(detail->DevicePath, path.c_str(), (path.size() + 1) * sizeof(WCHAR));
    if (device && device->cbSize == sizeof(SP_DEVINFO_DATA)) {
        device->ClassGuid = set->interfaceClass;
        device->DevInst = static_cast<DWORD>(data->Reserved);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

BOOL SetupDiDestroyDeviceInfoList(HDEVINFO handle)
{
    std::unique_ptr<InfoSet> set;
    {
        std::lock_guard<std::mutex> guard(g_setsLock);
        auto it = g_sets.find(static_cast<InfoSet*>(handle));
        if (it == g_sets.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        set.reset(*it);
        g_sets.erase(it);
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

HDEVNOTIFY RegisterDeviceNotificationW(HWND hwnd, LPVOID filter, DWORD flags)
{
    auto* f = static_cast<const DEV_BROADCAST_DEVICEINTERFACE_W*>(filter);
    if (flags != DEVICE_NOTIFY_WINDOW_HANDLE || !f || f->dbcc_devicetype != DBT_DEVTYP_DEVICEINTERFACE ||
        f->dbcc_size < offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const int inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotifyFd < 0) {
        SetLastError(plat::win32ErrorFromErrno(errno));
        return nullptr;
    }
    if (::inotify_add_watch(inotifyFd, recordsFolder().c_str(),
                            IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_CLOSE_WRITE) < 0) {
        SetLastError(plat::win32ErrorFromErrno(errno));
        ::close(inotifyFd);
        return nullptr;
    }
    auto r = std::make_unique<Registration>();
    r->window = hwnd;
    r->interfaceClass = f->dbcc_classguid;
    r->windowThread = GetWindowThreadProcessId(hwnd, nullptr);
    r->stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (r->stopFd < 0) {
        SetLastError(plat::win32ErrorFromErrno(errno));
        ::close(inotifyFd);
        return nullptr;
    }
    if (r->interfaceClass == GUID_DEVINTERFACE_USBPRINT) r->realDevices = std::make_unique<udevsource::Monitor>();
    // The devices present now are known: only what changes from here on is told.
    r->watcher = std::thread(watch, r.get(), inotifyFd, pathsOfClass(r->interfaceClass));
    std::lock_guard<std::mutex> guard(g_notifyLock);
    g_registrations.insert(r.get());
    SetLastError(ERROR_SUCCESS);
    return r.release();
}

BOOL UnregisterDeviceNotification(HDEVNOTIFY handle)
{
    auto* r = static_cast<Registration*>(handle);
    {
        std::lock_guard<std::mutex> guard(g_notifyLock);
        if (!g_registrations.erase(r)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
    }
    const bool ownThread = GetCurrentThreadId() == r->windowThread;
    // On the window's own thread a notice the watcher is sending waits for this thread: the
    // watcher is not awaited here; it ends once this thread dispatches that notice or ends.
    std::thread watcher = ownThread ? std::move(r->watcher) : std::thread();
    if (ownThread) r->detached.store(true);
    r->stopped.store(true);
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t w = ::write(r->stopFd, &one, sizeof one);
    if (ownThread) {
        watcher.detach();
    } else {
        r->watcher.join();
        ::close(r->stopFd);
        delete r;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
