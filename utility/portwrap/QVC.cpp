#include "utility/portwrap/QVC.h"

#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Trace.h"
#include "platform/spooler/Winspool.h"

#include <cstring>
#include <vector>

QVC::QVC() : QVC(plat::programFolder()) {}

QVC::QVC(const std::string& folder) { BindLibrary(folder); }

QVC::~QVC()
{
    if (m_module) FreeLibrary(m_module);
}

DWORD QVC::BindLibrary(const std::string& folder)
{
    // Only the program's own folder, never the search order.
    HMODULE m = plat::loadModuleFromFolder(folder, kLibraryFile);
    if (!m) return QVC_NOT_BOUND;
    QVCEntryPoints fn;
    bool complete = true;
#define QVC_BIND(name)                                                                                       \
    fn.name = plat::symbol<decltype(&::QVC_##name)>(m, "QVC_" #name);                                        \
    complete = complete && fn.name != nullptr;
    QVC_REQUIRED_ENTRY_POINTS(QVC_BIND)
#undef QVC_BIND
    if (!complete) {
        FreeLibrary(m);
        return QVC_NOT_BOUND;
    }
    m_module = m;
    m_fn = fn;
    return 0;
}

DWORD QVC::Read(BYTE* buffer, DWORD length, DWORD* received, DWORD timeoutMs)
{
    return Call(&QVCEntryPoints::Read, buffer, length, received, timeoutMs);
}
DWORD QVC::Write(const BYTE* buffer, DWORD length, DWORD* written, DWORD timeoutMs)
{
    return Call(&QVCEntryPoints::Write, buffer, length, written, timeoutMs);
}
DWORD QVC::Purge() { return Call(&QVCEntryPoints::Purge); }
DWORD QVC::SetFlowCtrlForced(DWORD on) { return Call(&QVCEntryPoints::SetFlowCtrlForced, on); }
DWORD QVC::RecoverySending() { return Call(&QVCEntryPoints::RecoverySending); }
DWORD QVC::Open(DWORD mode) { return Call(&QVCEntryPoints::Open, mode); }
DWORD QVC::Close() { return Call(&QVCEntryPoints::Close); }
DWORD QVC::Initialize() { return Call(&QVCEntryPoints::Initialize); }
DWORD QVC::GetStatus(DWORD* status) { return Call(&QVCEntryPoints::GetStatus, status); }
DWORD QVC::SetPort(const PortEntry* entry) { return Call(&QVCEntryPoints::SetPort, entry); }
DWORD QVC::GetPort(PortEntry* entry) { return Call(&QVCEntryPoints::GetPort, entry); }
DWORD QVC::PortSetting(const PortEntry* entry) { return Call(&QVCEntryPoints::PortSetting, entry); }
DWORD QVC::CommunicationTest(PortEntry* entry) { return Call(&QVCEntryPoints::CommunicationTest, entry); }
DWORD QVC::EnumDevPort(const WCHAR* kind, PortEntry** list, DWORD capacity, DWORD* count)
{
    return Call(&QVCEntryPoints::EnumDevPort, kind, list, capacity, count);
}
DWORD QVC::IsEnableCommand(DWORD kind, DWORD group, DWORD function, DWORD* enabled)
{
    return Call(&QVCEntryPoints::IsEnableCommand, kind, group, function, enabled);
}
DWORD QVC::IsSupported(DWORD function, DWORD* supported)
{
    return Call(&QVCEntryPoints::IsSupported, function, supported);
}
DWORD QVC::SetPortConnector(DWORD on) { return Call(&QVCEntryPoints::SetPortConnector, on); }
DWORD QVC::IsPortConnectorEnabled(DWORD* state) { return Call(&QVCEntryPoints::IsPortConnectorEnabled, state); }
DWORD QVC::Reset() { return Call(&QVCEntryPoints::Reset); }
DWORD QVC::SetDisableOffOffline() { return Call(&QVCEntryPoints::SetDisableOffOffline); }
DWORD QVC::SetResponseACK(DWORD on) { return Call(&QVCEntryPoints::SetResponseACK, on); }

CQVCEx::CQVCEx() : QVC() { BindOptional(); }
CQVCEx::CQVCEx(const std::string& folder) : QVC(folder) { BindOptional(); }

void CQVCEx::BindOptional()
{
    if (!module()) return;
#define QVC_BIND(name) m_##name = plat::symbol<decltype(&::QVC_##name)>(module(), "QVC_" #name);
    QVC_OPTIONAL_ENTRY_POINTS(QVC_BIND)
#undef QVC_BIND
}

DWORD CQVCEx::RegistRawStatusCallBack(QVC_RAWSTATUS_CALLBACK callback, void* context)
{
    if (!callback) return QVC_NULL_CALLBACK;
    if (!m_RegistRawStatusCallBack) return QVC_NOT_BOUND;
    return m_RegistRawStatusCallBack(callback, context);
}

void CQVCEx::UnregistRawStatusCallback()
{
    if (m_UnregistRawStatusCallback) m_UnregistRawStatusCallback();
}

DWORD CQVCEx::RegistReciveDataCallBack(const BYTE* prefix, DWORD prefixLength, QVC_RECEIVEDATA_PROC callback,
                                       void** registration, void* context)
{
    if (!m_RegistReciveDataCallBack) return QVC_NOT_BOUND;
    return m_RegistReciveDataCallBack(prefix, prefixLength, callback, registration, context);
}

DWORD CQVCEx::UnregistReciveDataCallBack(void* registration)
{
    if (!m_UnregistReciveDataCallBack) return QVC_NOT_BOUND;
    return m_UnregistReciveDataCallBack(registration);
}

bool CQVCEx::GetPrinterDriverName(const char16_t* printerName, char16_t* buffer)
{
    if (!buffer) return false;
    std::memset(buffer, 0, MAX_PATH * sizeof(char16_t));
    if (!printerName || !*printerName) return false;
    std::u16string name(printerName);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_READ};
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, &defaults)) return false;
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    // Whole records of the spooler's own alignment, the strings packed behind them.
    std::vector<PRINTER_INFO_2W> record(needed / sizeof(PRINTER_INFO_2W) + 1);
    const BOOL read = needed > 0 &&
        GetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(record.data()),
                    static_cast<DWORD>(record.size() * sizeof(PRINTER_INFO_2W)), &needed);
    ClosePrinter(printer);
    if (!read || !record[0].pDriverName) return false;
    const std::u16string driver(record[0].pDriverName);
    // A name that does not fit is refused rather than cut: a cut name would name another driver.
    if (driver.size() >= MAX_PATH) return false;
    std::memcpy(buffer, driver.c_str(), (driver.size() + 1) * sizeof(char16_t));
    return true;
}
