// The common control's error events: texts by result and extended code, the properties, the response.
#include "posprinterlegacy/service/CPtrCommonCtl.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace {

struct ErrorText {
    LONG rc, ext;   // ext kAny: every extended code of the result code
    const char16_t* text;
};
constexpr LONG kAny = -0x7FFFFFFF;

// The error texts by result and extended code, first match; a result code without a row, and
// 111 with an extended code of no row, have none.
constexpr ErrorText kErrorTexts[] = {
    {106, 0, u"Printer is feeding paper."},
    {106, 10010, u"Invalid printer mode."},
    {106, 10015, u"Operation could not be completed within the timeout period."},
    {106, 10018, u"Printer is in MICR mode."},
    {106, 10019, u"The handshake error has occurred."},
    {106, kAny, u"Communications error has occurred."},
    {113, kAny, u"The handshake error has occurred."},
    {107, kAny, u"The printer is disconnected or is not powered on."},
    {108, 100011, u"Printer is label removal wait condition and button operation wait condition."},
    {108, kAny, u"The printer is offline."},
    {111, 10030, u"Firmware download to device has failed."},
    {111, 100003, u"An unrecoverable error has occurred."},
    {111, 100004, u"A cutter error has occurred."},
    {111, 100005, u"A mechanical error has occurred."},
    {111, 100006, u"An auto recoverable error has occurred."},
    {111, 100010, u"A label jam error has occurred."},
    {111, kAny, u""},
    {114, 201, u"Printer cover is open."},
    {114, 202, u"Journal station is out of paper."},
    {114, 203, u"Receipt station is out of paper."},
    {114, 204, u"A form is not inserted in the slip station."},
    {114, 208, u"Journal cartridge is removed."},
    {114, 209, u"Replace Journal ink cartridge."},
    {114, 210, u"Printer is cleaning journal-printing head."},
    {114, 211, u"Receipt cartridge is removed."},
    {114, 212, u"Replace Receipt ink cartridge."},
    {114, 213, u"Printer is cleaning receipt-printing head."},
    {114, 214, u"Slip cartridge is removed."},
    {114, 215, u"Replace Slip ink cartridge."},
    {114, 216, u"Printer is cleaning slip-printing head."},
    {114, 100008, u"Printer is label removal wait condition."},
    {114, 100009, u"Printer is button operation wait condition."},
    {114, kAny, u"The specified firmware files are not files for connected device or are not in the correct format."},
};

}   // namespace

const char16_t* CPtrCommonCtl::ErrorTextFor(LONG resultCode, LONG extended)
{
    for (const ErrorText& row : kErrorTexts)
        if (row.rc == resultCode && (row.ext == kAny || row.ext == extended)) return row.text;
    return u"";
}

// The error properties an error event shows: the station, the level (3 for a fatal error or no
// printer, else 2) and the text.
void CPtrCommonCtl::PrepareErrorEvent(LONG resultCode, LONG extended, LONG station)
{
    const LONG level = extended == 100003 || resultCode == OPOS_E_NOHARDWARE ? 3 : 2;
    const std::u16string text = ErrorTextFor(resultCode, extended);
    if (m_property) {
        m_property->SetPropertyNumber(PIDXPtr_ErrorStation, station);
        m_property->SetPropertyNumber(printerkit::pid::ErrorLevel, level);
        m_property->SetPropertyString(printerkit::pid::ErrorString, text);
    }
    if (m_ptrProperty) {
        m_ptrProperty->SetPropertyNumber(PIDXPtr_ErrorStation, station, -1, 1);
        m_ptrProperty->SetPropertyNumber(printerkit::pid::ErrorLevel, level, -1, 1);
        m_ptrProperty->SetPropertyString(printerkit::pid::ErrorString, text, -1, 1);
    }
}
// The application's answer to an error event of the worker: 11 sends the failed job again, any
// other value clears the queue.
void CPtrCommonCtl::SetErrorResponse(LONG response)
{
    if (m_async) m_async->SetErrorResponse(response);
}

}   // namespace posprinterlegacy
