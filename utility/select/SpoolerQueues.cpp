/*
 * Reads the local printer queues with two EnumPrintersW calls, one for the size and one for the
 * data, and returns their printer, driver and port names; if the second call fails, the list is
 * empty.
 */
#include "utility/select/PrinterSelectDlg.h"

#include "platform/spooler/Winspool.h"

namespace prtsel {

std::vector<SpoolerQueue> SpoolerQueuesOfSystem()
{
    std::vector<SpoolerQueue> queues;
    DWORD needed = 0, returned = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned);
    if (needed == 0) return queues;
    // Whole records of the spooler's alignment; a queue added between the calls waits for the
    // next refresh.
    std::vector<PRINTER_INFO_2W> records(needed / sizeof(PRINTER_INFO_2W) + 1);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, reinterpret_cast<LPBYTE>(records.data()),
                       static_cast<DWORD>(records.size() * sizeof(PRINTER_INFO_2W)), &needed, &returned))
        return queues;
    // A record may hold a null text, from which a string must not be built.
    auto text = [](const char16_t* s) { return s ? std::u16string(s) : std::u16string(); };
    for (DWORD i = 0; i < returned && i < records.size(); ++i)
        queues.push_back({text(records[i].pPrinterName), text(records[i].pDriverName), text(records[i].pPortName)});
    return queues;
}

}   // namespace prtsel
