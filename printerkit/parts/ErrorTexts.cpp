/*
 * Turns the result and extended code of a printer error into an English text and into that text's
 * string-table number. Both public functions go through one search of a constant table, so for the
 * same pair of codes the text and the number come from the same row. The search runs from the top
 * and stops at the first match, which makes the order of the rows part of the behaviour.
 */
#include "printerkit/parts/ErrorTexts.h"

#include "platform/opos/OposConstants.h"

namespace printerkit {

using namespace plat::opos;

namespace {

// Stands in a row's ext column for whatever extended code the caller has. The search looks for it
// in the row and gives a caller's own -1 no special treatment.
constexpr LONG kAnyExtended = -1;

// The ErrorString of an error event, by result and extended code; the first matching row counts.
struct ErrorText {
    LONG rc, ext;
    // Not unique to a row: 32 serves two of them, both with the handshake text. No row uses 0,
    // which ErrorEventTextId keeps for no match.
    int id;   // number of the text in the string table
    const char16_t* text;
};

// Within one result the kAnyExtended row has to come last, since it would hide the rows of that
// result below it. For OPOS_E_ILLEGAL the extended code 0 gives number 30, while a code that none
// of its rows lists falls through to 33. OPOS_E_FAILURE has no such row, so an unlisted code there
// finds nothing.
constexpr ErrorText kErrorTexts[] = {
    {OPOS_E_EXTENDED, OPOS_EPTR_COVER_OPEN, 21, u"Printer cover is open."},
    {OPOS_E_EXTENDED, OPOS_EPTR_JRN_EMPTY, 22, u"Journal station is out of paper."},
    {OPOS_E_EXTENDED, OPOS_EPTR_REC_EMPTY, 23, u"Receipt station is out of paper."},
    {OPOS_E_EXTENDED, OPOS_EPTR_SLP_EMPTY, 24, u"A form is not inserted in the slip station."},
    {OPOS_E_EXTENDED, OPOS_EPTR_JRN_CARTRIDGE_REMOVED, 45, u"Journal cartridge is removed."},
    {OPOS_E_EXTENDED, OPOS_EPTR_JRN_CARTRIDGE_EMPTY, 39, u"Replace Journal ink cartridge."},
    {OPOS_E_EXTENDED, OPOS_EPTR_JRN_HEAD_CLEANING, 42, u"Printer is cleaning journal-printing head."},
    {OPOS_E_EXTENDED, OPOS_EPTR_REC_CARTRIDGE_REMOVED, 46, u"Receipt cartridge is removed."},
    {OPOS_E_EXTENDED, OPOS_EPTR_REC_CARTRIDGE_EMPTY, 40, u"Replace Receipt ink cartridge."},
    {OPOS_E_EXTENDED, OPOS_EPTR_REC_HEAD_CLEANING, 43, u"Printer is cleaning receipt-printing head."},
    {OPOS_E_EXTENDED, OPOS_EPTR_SLP_CARTRIDGE_REMOVED, 47, u"Slip cartridge is removed."},
    {OPOS_E_EXTENDED, OPOS_EPTR_SLP_CARTRIDGE_EMPTY, 41, u"Replace Slip ink cartridge."},
    {OPOS_E_EXTENDED, OPOS_EPTR_SLP_HEAD_CLEANING, 44, u"Printer is cleaning slip-printing head."},
    // With OPOS_E_EXTENDED the code means the label waits to be taken off.
    {OPOS_E_EXTENDED, OPOS_EX_LABEL_STATUS, 48, u"Printer is label removal wait condition."},
    {OPOS_E_EXTENDED, OPOS_EX_BUTTON_WAIT, 49, u"Printer is button operation wait condition."},
    {OPOS_E_EXTENDED, kAnyExtended, 52,
     u"The specified firmware files are not files for connected device or are not in the correct format."},
    {OPOS_E_FAILURE, OPOS_EX_MECHANICAL, 25, u"A mechanical error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_CUTTER, 26, u"A cutter error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_UNRECOVERABLE, 27, u"An unrecoverable error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_AUTO_RECOVERABLE, 28, u"An auto recoverable error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_LABEL_JAM, 50, u"A label jam error has occurred."},
    {OPOS_E_FAILURE, OPOS_EX_FIRMWARE_DOWNLOAD, 53, u"Firmware download to device has failed."},
    {OPOS_E_ILLEGAL, OPOS_EX_WRONG_MODE, 29, u"Invalid printer mode."},
    {OPOS_E_ILLEGAL, 0, 30, u"Printer is feeding paper."},
    {OPOS_E_ILLEGAL, OPOS_EX_PORT_WRONG_MODE, 31, u"Printer is in MICR mode."},
    {OPOS_E_ILLEGAL, OPOS_EX_NOT_READY, 32, u"The handshake error has occurred."},
    {OPOS_E_ILLEGAL, OPOS_EX_OUTPUT_INCOMPLETE, 36,
     u"Operation could not be completed within the timeout period."},
    {OPOS_E_ILLEGAL, kAnyExtended, 33, u"Communications error has occurred."},
    {OPOS_E_NOHARDWARE, kAnyExtended, 34, u"The printer is disconnected or is not powered on."},
    {OPOS_E_OFFLINE, OPOS_EX_LABEL_AND_BUTTON_WAIT, 51,
     u"Printer is label removal wait condition and button operation wait condition."},
    {OPOS_E_OFFLINE, kAnyExtended, 35, u"The printer is offline."},
    {OPOS_E_BUSY, kAnyExtended, 32, u"The handshake error has occurred."},
};

const ErrorText* findRow(LONG resultCode, LONG extended)
{
    for (const auto& row : kErrorTexts)
        if (row.rc == resultCode && (row.ext == kAnyExtended || row.ext == extended)) return &row;
    return nullptr;
}

}   // namespace

// The text has static storage in either case, so the pointer stays valid and the caller does not
// free it.
const char16_t* ErrorEventText(LONG resultCode, LONG extended)
{
    const ErrorText* row = findRow(resultCode, extended);
    return row ? row->text : u"";
}

int ErrorEventTextId(LONG resultCode, LONG extended)
{
    const ErrorText* row = findRow(resultCode, extended);
    return row ? row->id : 0;
}

}   // namespace printerkit
