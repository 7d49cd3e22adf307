// One spooler printer handle for the monitor's printer-data work. A handle given to the
// constructor is borrowed and never closed here; when a data write is refused (access denied) the
// object opens the printer again by its name with full access, owns that handle and closes it
// itself. Also reads a setting from the driver's own INI file and sends RAW jobs.
#pragma once

#include "portmonitor/IWriteRawData.h"
#include "platform/spooler/Winspool.h"

#include <string>

namespace portmonitor {

inline constexpr char16_t kRawJobName[] = u"Command Analyzer";
inline constexpr DWORD kDriverIniChars = 260;

class CPrinterHandle : public virtual IWriteRawData {
public:
    // Borrows the handle (may be null) and learns the printer's name.
    explicit CPrinterHandle(HANDLE printer);
    // Opens the printer with PRINTER_ALL_ACCESS; the handle is owned.
    explicit CPrinterHandle(const std::u16string& printerName);
    ~CPrinterHandle() override;
    CPrinterHandle(const CPrinterHandle&) = delete;
    CPrinterHandle& operator=(const CPrinterHandle&) = delete;

    // Closes an owned handle; false (and nothing changed) when closing failed.
    bool Close();
    // Printer data below "PrinterDriverData".
    bool SetDriverData(const std::u16string& name, DWORD type, const BYTE* data, DWORD bytes);
    // KEY of SECTION of the driver's "KQ6PII*.INI" dependent file; buffer of kDriverIniChars.
    bool GetDriverIniString(const std::u16string& section, const std::u16string& key, char16_t* buffer);
    bool WriteRawData(const std::vector<BYTE>& bytes, DWORD* written) override;

    HANDLE GetHandle() const { return m_handle; }
    const std::u16string& GetName() const { return m_name; }
    bool IsBorrowed() const { return m_borrowed; }

private:
    std::u16string m_name;
    PRINTER_DEFAULTSW m_defaults{};
    HANDLE m_handle = nullptr;
    bool m_borrowed = false;
};

}   // namespace portmonitor
