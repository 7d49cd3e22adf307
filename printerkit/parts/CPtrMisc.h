// Static helpers of the printer service objects: OPOS station codes and station indexes, OPOS
// BinaryConversion of data, map-mode units and dots, number lists, and waits that keep the
// caller's window messages flowing.
#pragma once

#include "platform/base/Types.h"
#include "platform/com/Unknown.h"
#include "platform/opos/OposConstants.h"
#include "posshared/CStringEx.h"
#include "printerkit/station/StationUnits.h"

#include <string>

namespace printerkit {

using posshared::CStringEx;

// OPOS station codes, and the two-station codes of a pair.
constexpr LONG kStationJournal = plat::opos::PTR_S_JOURNAL;
constexpr LONG kStationReceipt = plat::opos::PTR_S_RECEIPT;
constexpr LONG kStationSlip = plat::opos::PTR_S_SLIP;
constexpr LONG kStationJournalReceipt = plat::opos::PTR_TWO_RECEIPT_JOURNAL;
constexpr LONG kStationJournalSlip = plat::opos::PTR_TWO_SLIP_JOURNAL;
constexpr LONG kStationReceiptSlip = plat::opos::PTR_TWO_SLIP_RECEIPT;

class CPtrMisc {
public:
    virtual ~CPtrMisc() = default;

    static LONG StationToIndex(LONG station);
    // second -2: one station.
    static LONG IndexToStation(LONG index, LONG second = -2);
    // conversion 0 none, 1 nibble, 2 decimal.
    static void ConvertToText(LONG conversion, const BYTE* bytes, LONG length, std::string& out);
    static LONG ConvertFromText(LONG conversion, const char* text, LONG length, CStringEx& out);
    static LONG ConvertBstrToData(LONG conversion, BSTR text, CStringEx& out);
    static LONG ConvertBstrBytesToData(LONG conversion, BSTR text, CStringEx& out);
    static LONG DotsToUnits(LONG dots, LONG mapMode, LONG dpi);
    static LONG UnitsToDots(LONG value, LONG mapMode, LONG dpi);
    // Returns the capacity the list needs (items plus a terminating 0); fills out only when
    // capacity is enough.
    static LONG ParseNumberList(const char* text, LONG capacity, LONG* out);
    // The buzzer's text of DirectIO 1500, exactly "count,interval" in decimal digits: count 1 to
    // 255, interval 100 to 60000 ms; false for anything else (a blank, a sign, a third number).
    static bool ParseBuzzerText(const std::string& text, LONG& count, LONG& interval);
    static void PumpMessages(UINT first, UINT last, BOOL dropA, BOOL repeat, BOOL dropB);
    static void SleepWithMessages(DWORD ms, UINT first, UINT last, BOOL dropA, DWORD ownerThread, BOOL repeat,
                                  BOOL dropB);
    static DWORD WaitWithMessages(HANDLE handle, DWORD ms, UINT first, UINT last, BOOL dropA,
                                  DWORD ownerThread, BOOL repeat, BOOL dropB);
    // Up to ms for any of count handles (none: a plain pause), pumping as SleepWithMessages does;
    // WAIT_OBJECT_0 + i for the one that came, WAIT_TIMEOUT.
    static DWORD WaitAnyWithMessages(const HANDLE* handles, DWORD count, DWORD ms, UINT first, UINT last,
                                     BOOL dropA, DWORD ownerThread, BOOL repeat, BOOL dropB);
};

}   // namespace printerkit
