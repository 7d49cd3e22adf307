/*
 * Finds the USB interface that serves a logical device and keeps a registry note of how it was
 * found. probeUsb walks the present interfaces of two device classes, filters them by the vendor
 * and product ids inside the path, asks each candidate for its model and hands that to
 * modelMatches. On a match recordClass writes 1 or 0 under the port's name, and readClassFlag
 * reads it back later. Both take the port from portNameOf, so a drawer and the printer it hangs on
 * can share one record. Nothing is kept in memory between calls; the registry is the only state.
 */
#include "portrelay/UsbProbe.h"

#include "posshared/UsbIdentity.h"

#include "platform/base/File.h"
#include "platform/base/Sync.h"
#include "platform/base/Strings.h"
#include "platform/devices/Devices.h"
#include "platform/registry/Registry.h"

#include <cctype>
#include <optional>
#include <vector>

namespace portrelay {

namespace {

constexpr char16_t kDeviceKeys[] = u"Software\\OLEforRetail\\ServiceOPOS\\";
constexpr char16_t kListKey[] = u"Software\\TALVO\\OPOS\\USBPortListForNonHLK";
constexpr DWORD kBoardStrings = 0x222048;
constexpr size_t kReplyBytes = 2048;

std::optional<std::u16string> deviceText(const std::string& device, const char16_t* name)
{
    return plat::regGetString(HKEY_LOCAL_MACHINE, kDeviceKeys + plat::toUtf16(device), name);
}

bool isAttachedKind(const std::string& device)
{
    return device.find("CashDrawer") != std::string::npos || device.find("LineDisplay") != std::string::npos ||
           device.find("Scanner") != std::string::npos;
}

// Up to the end of the first run of decimal digits.
std::u16string cutAfterDigits(const std::u16string& s)
{
    // "QV-C47II" becomes "QV-C47". Without a digit the first loop runs to the end and the whole
    // text is kept, so "TALVO YQ-N" stays as it is.
    size_t i = 0;
    while (i < s.size() && !(s[i] >= u'0' && s[i] <= u'9')) ++i;
    while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') ++i;
    return s.substr(0, i);
}

// A drawer, display or scanner takes the Port of its ConnectionDevice, unless that one is itself a
// line display; then its own Port counts. The result is empty when ConnectionDevice or Port is
// missing, and both callers treat that as having no record.
std::string portNameOf(const std::string& device)
{
    std::string owner = device;
    if (isAttachedKind(device)) {
        const auto connected = deviceText(device, u"ConnectionDevice");
        if (!connected) return {};
        const std::string c = plat::toUtf8(*connected);
        if (c.find("LineDisplay") == std::string::npos) owner = c;
    }
    return plat::toUtf8(deviceText(owner, u"Port").value_or(u""));
}

std::vector<std::u16string> interfacesOf(const GUID& cls)
{
    std::vector<std::u16string> out;
    HDEVINFO set = SetupDiGetClassDevsW(&cls, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return out;
    SP_DEVICE_INTERFACE_DATA data{};
    // SetupAPI checks this size to know the structure's version, so it has to be set before the
    // first enumeration call.
    data.cbSize = sizeof data;
    for (DWORD i = 0; SetupDiEnumDeviceInterfaces(set, nullptr, &cls, i, &data); ++i) {
        alignas(8) BYTE buffer[8 + 2 * 1024];
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer);
        // The size wanted here is that of the fixed structure; the buffer's own size goes into the
        // call. A path too long for the buffer makes the call fail and is left out of the list.
        detail->cbSize = sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W);
        if (SetupDiGetDeviceInterfaceDetailW(set, &data, detail, sizeof buffer, nullptr, nullptr))
            out.emplace_back(detail->DevicePath);
    }
    SetupDiDestroyDeviceInfoList(set);
    return out;
}

std::optional<std::string> control(HANDLE h, DWORD code)
{
    std::string reply(kReplyBytes, '\0');
    DWORD returned = 0;
    if (!DeviceIoControl(h, code, nullptr, 0, reply.data(), static_cast<DWORD>(reply.size()), &returned, nullptr))
        return std::nullopt;
    // Cut to what the driver returned, because modelOfBoard checks its bounds against size() and
    // would otherwise read the zero padding as data.
    reply.resize(std::min<size_t>(returned, reply.size()));
    return reply;
}

// The model after "MDL:" of an IEEE 1284 device id, read as text from its first byte.
std::u16string modelOfDeviceId(const std::string& id)
{
    const std::string text = id.substr(0, id.find('\0'));
    const size_t at = text.find("MDL:");
    if (at == std::string::npos) return {};
    const size_t end = text.find(';', at);
    // In "MFG:TALVO;MDL:QV-C47II;CMD:ESC/POS;" at is 10 and end is 22, so 8 characters from 14 on
    // are taken: "QV-C47II". A last field without a semicolon runs to the end of the text.
    return plat::toUtf16(text.substr(at + 4, end == std::string::npos ? std::string::npos : end - at - 4));
}

// The second string descriptor's text, the descriptors starting at the fifth byte.
std::u16string modelOfBoard(const std::string& reply)
{
    size_t at = 4;
    if (at >= reply.size()) return {};
    at += static_cast<unsigned char>(reply[at]);   // the first descriptor is skipped
    if (at + 2 > reply.size()) return {};
    // This byte counts the whole descriptor, its two header bytes included. For "TALVO YQ-N" it is
    // 22, so the loop runs while i + 1 < 11 and takes 10 UTF-16 units, low byte first. A reply
    // that ends early gives just the units that are complete.
    const size_t length = static_cast<unsigned char>(reply[at]);
    std::u16string text;
    for (size_t i = 0; i + 1 < length / 2 && at + 3 + 2 * i < reply.size(); ++i)
        text += static_cast<char16_t>(static_cast<unsigned char>(reply[at + 2 + 2 * i]) |
                                      static_cast<unsigned char>(reply[at + 3 + 2 * i]) << 8);
    return text;
}

std::string upper(std::u16string_view s) { return plat::toUpper(plat::toUtf8(s)); }

}   // namespace

bool modelMatches(const std::u16string& reported, const std::string& device)
{
    std::u16string expected = isAttachedKind(device) ? deviceText(device, u"ConnectionDevice").value_or(u"")
                                                     : plat::toUtf16(device);
    const size_t slash = expected.find(u'\\');
    // "POSPrinter\QV-C46II" becomes "QV-C46II" here and "QV-C46" after the cut, which a reported
    // "QV-C46V" equals as well.
    expected = slash == std::u16string::npos ? expected : expected.substr(slash + 1);
    expected = cutAfterDigits(expected);
    std::u16string model = reported;
    if (const size_t kd = model.find(u"KD-Q"); kd != std::u16string::npos) model = model.substr(kd);
    model = cutAfterDigits(model);
    // The extra pair works one way: a device named QV-N576 accepts a QV-N613, but not the reverse.
    return model == expected || (expected == u"QV-N576" && model == u"QV-N613");
}

std::u16string probeUsb(const std::string& device)
{
    std::u16string path, fallback;
    const std::string vendor = posshared::usb::kVendorId;
    const std::string board = posshared::usb::kBoardProductId;
    const std::string printerPrefix = posshared::usb::kPrinterProductPrefix;
    // The order matters because a later match replaces an earlier one: a match among the USBPRINT
    // interfaces wins over one in the vendor class.
    for (const GUID& cls : {posshared::usb::kVendorClass, GUID_DEVINTERFACE_USBPRINT}) {
        for (const std::u16string& devicePath : interfacesOf(cls)) {
            if (devicePath.size() < 25) continue;
            const std::string vid = upper(std::u16string_view(devicePath).substr(12, 4));
            const std::string pid = upper(std::u16string_view(devicePath).substr(21, 4));
            const bool isBoard = pid == board;
            const bool isPrinter = pid.compare(0, printerPrefix.size(), printerPrefix) == 0;
            if (vid != vendor || (!isBoard && !isPrinter)) continue;
            // Share mode 0 asks for the device exclusively, so one that another process holds open
            // is passed over too.
            HANDLE h = CreateFileW(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_OVERLAPPED, nullptr);
            // A device that cannot be opened is skipped; the listing goes on.
            if (h == INVALID_HANDLE_VALUE || !h) continue;
            if (isPrinter) {
                if (const auto id = control(h, IOCTL_USBPRINT_GET_1284_ID); id && modelMatches(modelOfDeviceId(*id), device)) {
                    // The path and the record are replaced together on each match, so at the end
                    // both describe the same device.
                    path = devicePath.substr(0, 1023);
                    recordClass(1, device);
                }
            } else if (const auto reply = control(h, kBoardStrings)) {
                const std::u16string model = modelOfBoard(*reply);
                // Unlike path, the first suitable board is kept. It is used after both classes are
                // done, and then only if no model matched.
                if (fallback.empty() && model.find(u"TALVO YQ-N") != std::u16string::npos && devicePath.size() < 2048)
                    fallback = devicePath;
                if (modelMatches(model, device)) {
                    path = devicePath.substr(0, 1023);
                    recordClass(0, device);
                }
            }
            CloseHandle(h);
        }
    }
    if (path.empty() && !fallback.empty()) {
        path = fallback.substr(0, 1023);
        recordClass(0, device);
    }
    return path;
}

void recordClass(int flag, const std::string& device)
{
    const std::string port = portNameOf(device);
    if (port.empty()) return;
    HKEY list = nullptr;
    // The open serves as a test that the list key exists. Without that key nothing is recorded,
    // and readClassFlag goes on answering 1.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kListKey, 0, KEY_READ, &list) != ERROR_SUCCESS) return;
    RegCloseKey(list);
    plat::regSetDword(HKEY_LOCAL_MACHINE, std::u16string(kListKey) + u"\\" + plat::toUtf16(port), u"USBClassType",
                      static_cast<DWORD>(flag));
}

int readClassFlag(const std::string& device)
{
    const std::string port = portNameOf(device);
    if (port.empty()) return 1;
    const auto v = plat::regGetDword(HKEY_LOCAL_MACHINE, std::u16string(kListKey) + u"\\" + plat::toUtf16(port),
                                     u"USBClassType");
    return v && *v == 0 ? 0 : 1;
}

}   // namespace portrelay
