#include "portmonitor/CPrinterHandle.h"

#include "platform/base/Profile.h"
#include "platform/base/Strings.h"

#include <cstring>

namespace portmonitor {

namespace {

bool openFull(const std::u16string& name, HANDLE* handle)
{
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
    std::u16string copy = name;
    return OpenPrinterW(copy.data(), handle, &defaults) != FALSE;
}

// The file name and the extension of a path (each at most 255 characters).
std::pair<std::u16string, std::u16string> splitName(std::u16string_view path)
{
    const size_t slash = path.find_last_of(u"/\\");
    std::u16string_view file = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind(u'.');
    std::u16string_view ext = dot == std::u16string_view::npos ? std::u16string_view() : file.substr(dot);
    if (dot != std::u16string_view::npos) file = file.substr(0, dot);
    return {std::u16string(file.substr(0, 255)), std::u16string(ext.substr(0, 255))};
}

}   // namespace

CPrinterHandle::CPrinterHandle(HANDLE printer) : m_handle(printer), m_borrowed(true)
{
    if (!printer) return;
    DWORD needed = 0;
    GetPrinterW(printer, 4, nullptr, 0, &needed);
    if (needed < sizeof(PRINTER_INFO_4W)) return;
    std::vector<BYTE> buffer(needed);
    if (GetPrinterW(printer, 4, buffer.data(), needed, &needed)) {
        const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
        if (info->pPrinterName) m_name = info->pPrinterName;
    }
}

CPrinterHandle::CPrinterHandle(const std::u16string& printerName)
{
    m_defaults = {nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE h = nullptr;
    std::u16string copy = printerName;
    if (OpenPrinterW(copy.data(), &h, &m_defaults)) {
        m_handle = h;
        m_name = printerName;
    }
}

CPrinterHandle::~CPrinterHandle()
{
    if (!m_borrowed) Close();
}

bool CPrinterHandle::Close()
{
    if (m_handle && !m_borrowed && !ClosePrinter(m_handle)) return false;
    m_handle = nullptr;
    m_borrowed = false;
    m_name.clear();
    return true;
}

bool CPrinterHandle::SetDriverData(const std::u16string& name, DWORD type, const BYTE* data, DWORD bytes)
{
    DWORD rc = SetPrinterDataExW(m_handle, kDriverDataKey, name.c_str(), type, data, bytes);
    if (rc != ERROR_ACCESS_DENIED) return rc == ERROR_SUCCESS;
    HANDLE full = nullptr;
    if (!openFull(m_name, &full)) return false;
    const std::u16string keptName = m_name;
    if (!m_borrowed && m_handle) ClosePrinter(m_handle);
    m_handle = full;
    m_borrowed = false;
    m_name = keptName;
    rc = SetPrinterDataExW(m_handle, kDriverDataKey, name.c_str(), type, data, bytes);
    return rc == ERROR_SUCCESS;
}

bool CPrinterHandle::GetDriverIniString(const std::u16string& section, const std::u16string& key, char16_t* buffer)
{
    DWORD needed = 0;
    GetPrinterDriverW(m_handle, nullptr, 3, nullptr, 0, &needed);
    if (needed < sizeof(DRIVER_INFO_3W)) return false;
    std::vector<BYTE> info(needed);
    if (!GetPrinterDriverW(m_handle, nullptr, 3, info.data(), needed, &needed)) return false;
    const auto* driver = reinterpret_cast<const DRIVER_INFO_3W*>(info.data());
    std::u16string iniFile;
    for (const char16_t* p = driver->pDependentFiles; p && *p; p += std::char_traits<char16_t>::length(p) + 1) {
        auto [file, ext] = splitName(p);
        if (!plat::equalsNoCase(ext, u".INI")) continue;
        if (file.size() >= 6 && plat::equalsNoCase(std::u16string_view(file).substr(0, 6), u"KQ6PII")) {
            iniFile = p;
            break;
        }
    }
    if (iniFile.empty()) return false;
    char16_t text[kDriverIniChars] = {};
    GetPrivateProfileStringW(section.c_str(), key.c_str(), u"", text, kDriverIniChars, iniFile.c_str());
    if (!text[0]) return false;
    std::memcpy(buffer, text, sizeof(text));
    return true;
}

bool CPrinterHandle::WriteRawData(const std::vector<BYTE>& bytes, DWORD* written)
{
    if (bytes.empty()) return false;
    PRINTER_INFO_6 status{};
    DWORD needed = 0;
    if (!GetPrinterW(m_handle, 6, reinterpret_cast<LPBYTE>(&status), sizeof(status), &needed)) return false;
    if (status.dwStatus & ~PRINTER_STATUS_TONER_LOW) return false;
    std::u16string docName = kRawJobName;
    std::u16string type = u"RAW";
    DOC_INFO_1W doc{docName.data(), nullptr, type.data()};
    if (!StartDocPrinterW(m_handle, 1, reinterpret_cast<LPBYTE>(&doc))) return false;
    bool ok = false;
    if (StartPagePrinter(m_handle)) {
        DWORD count = 0;
        ok = WritePrinter(m_handle, const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), &count) != FALSE;
        if (written) *written = ok ? count : 0;
        EndPagePrinter(m_handle);
    }
    EndDocPrinter(m_handle);
    return ok;
}

}   // namespace portmonitor
