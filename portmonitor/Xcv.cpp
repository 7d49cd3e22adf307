// The Xcv interface: the commands that add, number, delete and list the monitor's ports.
#include "portmonitor/PortMonitor.h"

#include "platform/base/Strings.h"
#include "platform/spooler/Winspool.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

namespace portmonitor {

namespace {

constexpr DWORD kGetPortNameBytes = 18;   // "QVUSB001" and its NUL
constexpr UINT kRescanMessage = 0x464;    // WM_USER + 100
constexpr char16_t kUsbWindowClass[] = u"QVPMUSBMonitor";

struct XcvCall {
    PBYTE in;
    DWORD inBytes;
    PBYTE out;
    DWORD outBytes;
    PDWORD needed;
    XcvRecord* xcv;
};

bool mayAdminister(const XcvRecord* x) { return (x->granted & SERVER_ACCESS_ADMINISTER) != 0; }

// The text of an input buffer that must hold a NUL within its size (nullopt when it does not).
std::optional<std::u16string_view> inputName(const XcvCall& c)
{
    if (!c.in) return std::nullopt;
    const auto* s = reinterpret_cast<const char16_t*>(c.in);
    // The division ignores an odd last byte, and the loop stops at the buffer's end: 4 bytes
    // holding "AB" without a NUL give n == chars == 2 and so no name.
    const size_t chars = c.inBytes / sizeof(char16_t);
    size_t n = 0;
    while (n < chars && s[n]) ++n;
    if (n == chars) return std::nullopt;
    return std::u16string_view(s, n);
}

// Whether the spooler knows a port of this name, from any monitor; a list that cannot be read
// counts as a match.
bool PortExistsInSpooler(std::u16string_view name)
{
    DWORD needed = 0, count = 0;
    // This call only asks for the size; success with needed at 0 means there are no ports. If the
    // list grows before the second call, that one fails, which counts as a match and makes addPort
    // refuse the name.
    if (!EnumPortsW(nullptr, 1, nullptr, 0, &needed, &count)) {
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return true;
    }
    if (needed == 0) return false;
    std::vector<BYTE> buffer(needed);
    if (!EnumPortsW(nullptr, 1, buffer.data(), needed, &needed, &count)) return true;
    const auto* ports = reinterpret_cast<const PORT_INFO_1W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (ports[i].pName && plat::equalsNoCase(std::u16string_view(ports[i].pName), name)) return true;
    return false;
}

DWORD monitorUi(const XcvCall&) { return ERROR_NOT_SUPPORTED; }

DWORD addPort(const XcvCall& c)
{
    if (!mayAdminister(c.xcv)) return ERROR_ACCESS_DENIED;
    if (!c.needed || !c.in || !c.inBytes) return ERROR_INVALID_PARAMETER;
    auto name = inputName(c);
    // The size must be exactly the name and its NUL, 18 bytes for "QVUSB001"; bytes after the NUL
    // are refused.
    if (!name || c.inBytes != (name->size() + 1) * sizeof(char16_t)) return ERROR_INVALID_PARAMETER;
    if ((!IsUsbPortName(*name) && !IsBluetoothPortName(*name)) || name->size() < 8)
        return ERROR_INVALID_PARAMETER;
    *c.needed = 0;
    if (PortExistsInSpooler(*name)) return ERROR_ALREADY_EXISTS;
    if (!AddPortRecord(c.xcv->owner, *name)) return GetLastError();
    const DWORD rc = WritePortKeys(*name);
    // A port whose keys could not be written leaves the list again, so the caller is not told of a
    // failure while the record stays. RemovePortRecord runs under the monitor lock here as in
    // deletePort.
    if (rc != ERROR_SUCCESS) {
        MonitorLock lock;
        RemovePortRecord(c.xcv->owner, *name);
    }
    return rc;
}

DWORD deletePort(const XcvCall& c)
{
    if (!c.needed) return ERROR_INVALID_PARAMETER;
    *c.needed = 0;
    if (!mayAdminister(c.xcv)) return ERROR_ACCESS_DENIED;
    auto name = inputName(c);
    if (!name) return ERROR_INVALID_PARAMETER;
    const std::u16string port(*name);
    MonitorLock lock;
    // The record goes first: a name that is not in this monitor's list ends here, with its keys
    // untouched.
    if (!RemovePortRecord(c.xcv->owner, port)) return ERROR_FILE_NOT_FOUND;
    DeletePortKeys(port);
    return ERROR_SUCCESS;
}

// Proposes the next free number for a prefix and reserves nothing: the port exists only once
// AddPort is called with the name.
DWORD getPortName(const XcvCall& c)
{
    if (!mayAdminister(c.xcv)) return ERROR_ACCESS_DENIED;
    if (!c.needed || !c.outBytes || !c.out || !c.in) return ERROR_INVALID_PARAMETER;
    *c.needed = kGetPortNameBytes;
    if (c.outBytes < kGetPortNameBytes) return ERROR_INSUFFICIENT_BUFFER;
    const auto* s = reinterpret_cast<const char16_t*>(c.in);
    // Only the first five characters count and no NUL is needed, so "QVUSB" in 10 bytes and
    // "QVUSB001" both select the USB prefix.
    const std::u16string_view given(s, std::min<size_t>(c.inBytes / sizeof(char16_t), 5));
    std::u16string_view prefix;
    if (given == kUsbPrefix)
        prefix = kUsbPrefix;
    else if (given == kBluetoothPrefix)
        prefix = kBluetoothPrefix;
    else
        return ERROR_INVALID_PARAMETER;
    std::vector<std::u16string> names;
    if (DWORD rc = ReadPortNames(&names); rc != ERROR_SUCCESS) {
        SetLastError(rc);
        names.clear();
    }
    std::vector<std::u16string> same;
    for (auto& n : names)
        if (n.substr(0, prefix.size()) == prefix) same.push_back(n);
    // Zero-padded numbers sort as text in numeric order, which the gap search relies on: with 001,
    // 002 and 004 next reaches 3, the 4 differs from it, and the answer is 003.
    std::sort(same.begin(), same.end());
    DWORD next = 1;
    for (const auto& n : same) {
        DWORD number = 0;
        for (size_t i = prefix.size(); i < prefix.size() + 3 && i < n.size() && n[i] >= u'0' && n[i] <= u'9';
             ++i)
            number = number * 10 + (n[i] - u'0');
        if (number != next) break;
        ++next;
    }
    // With 001 to 999 all taken next is 1000, whose fourth digit would not fit the 18 bytes
    // checked above.
    if (next > 999) return ERROR_ALREADY_EXISTS;
    const std::u16string result =
        plat::formatW(u"%s%03d", std::u16string(prefix).c_str(), static_cast<int>(next));
    std::memcpy(c.out, result.c_str(), (result.size() + 1) * sizeof(char16_t));
    return ERROR_SUCCESS;
}

DWORD enumPorts(const XcvCall& c)
{
    if (!c.needed) return ERROR_INVALID_PARAMETER;
    *c.needed = 0;
    // The lock spans both passes, so the size counted in the first still fits the list filled in
    // the second.
    MonitorLock lock;
    for (PortRecord* p = c.xcv->owner->ports; p; p = p->next) *c.needed += PortEntrySize(p, 1);
    if (!c.out || c.outBytes < *c.needed) return ERROR_INSUFFICIENT_BUFFER;
    // The structures are laid out from the front, one PORT_INFO_1W apart, while each FillPortEntry
    // call returns the end limit for the next.
    LPBYTE entry = c.out;
    LPBYTE end = c.out + c.outBytes;
    for (PortRecord* p = c.xcv->owner->ports; p; p = p->next) {
        end = FillPortEntry(p, 1, entry, end);
        entry += sizeof(PORT_INFO_1W);
    }
    return ERROR_SUCCESS;
}

DWORD updatePnPDevice(const XcvCall&)
{
    if (HWND window = FindWindowW(kUsbWindowClass, nullptr)) PostMessageW(window, kRescanMessage, 0, 0);
    return GetLastError();
}

struct Command {
    const char16_t* name;
    DWORD (*handler)(const XcvCall&);
};
constexpr Command kCommands[] = {
    {u"MonitorUI", monitorUi},     {u"AddPort", addPort},     {u"DeletePort", deletePort},
    {u"GetPortName", getPortName}, {u"EnumPorts", enumPorts}, {u"UpdatePnPDevice", updatePnPDevice},
};

}   // namespace

// The handle given out is the address of the new record, which QvPmXcvClosePort unlinks and frees.
// The granted access is only stored here; the commands that need it check it at each call.
BOOL QvPmXcvOpenPort(HANDLE monitor, LPCWSTR object, ACCESS_MASK granted, PHANDLE xcv)
{
    if (!xcv || !monitor) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* x = new XcvRecord;
    x->object = object ? object : u"";
    x->granted = granted;
    x->owner = reinterpret_cast<MonitorRecord*>(monitor);
    MonitorLock lock;
    XcvRecord** tail = &x->owner->xcvs;
    while (*tail) tail = &(*tail)->next;
    *tail = x;
    *xcv = reinterpret_cast<HANDLE>(x);
    return TRUE;
}

DWORD QvPmXcvDataPort(HANDLE xcv, LPCWSTR dataName, PBYTE in, DWORD inBytes, PBYTE out, DWORD outBytes,
                      PDWORD needed)
{
    if (!needed || !xcv || !dataName) return ERROR_INVALID_PARAMETER;
    *needed = 0;
    const XcvCall call{in, inBytes, out, outBytes, needed, reinterpret_cast<XcvRecord*>(xcv)};
    // Names are compared exactly, case included. The handler's Win32 code is the result itself,
    // and an unknown command leaves *needed at 0.
    for (const auto& c : kCommands)
        if (std::u16string_view(dataName) == c.name) return c.handler(call);
    return ERROR_INVALID_PARAMETER;
}

BOOL QvPmXcvClosePort(HANDLE xcv)
{
    auto* x = reinterpret_cast<XcvRecord*>(xcv);
    if (!x) return FALSE;
    MonitorLock lock;
    // link addresses the pointer that leads to a record, so the first and the later ones unlink
    // alike. The owner is read from the record itself, so the handle has to be one that is still
    // open.
    for (XcvRecord** link = &x->owner->xcvs; *link; link = &(*link)->next)
        if (*link == x) {
            *link = x->next;
            delete x;
            return TRUE;
        }
    return FALSE;
}

}   // namespace portmonitor
