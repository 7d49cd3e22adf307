// The records that travel with printer output: the output options of one byte string, the
// character settings a queued job assumes for one station, and the statistics of one output.
// All fields are signed 32-bit values, in the order the parts exchange them.
#pragma once

#include "platform/base/Types.h"

namespace printerkit {

// Output options of one byte string sent to the printer.
struct PTR_DATA_INFO {
    LONG Station = -1;         // 0 receipt, 1 slip, 2 journal; -1 the port part chooses; -2 none
    LONG SecondStation = -2;   // second station of a two-station output, -2 for none
    LONG Rotation = 1;         // 1 normal, 257 right 90, 258 left 90, 259 upside down
    LONG Control = 0;          // PtrControl flags
    LONG OutputId = -1;        // id handed to the port; -1 when none
    LONG Reserved = 0;         // carried unchanged
    LONG Options = 0;          // PtrOption flags
    LONG DummySize = 0;        // size of the dummy data in the bytes
};

// The record of an output for a station with the job's control flags and the port options: no
// second station, no rotation, no output id of its own, no dummy data.
constexpr PTR_DATA_INFO OutputRecord(LONG station, LONG control, LONG options)
{
    PTR_DATA_INFO r;
    r.Station = station;
    r.Control = control;
    r.Options = options;
    return r;
}

// The same turned by rotation (1 normal, 259 upside down, ...) and with dummySize bytes of dummy
// data.
constexpr PTR_DATA_INFO RotatedOutputRecord(LONG station, LONG rotation, LONG control, LONG options,
                                            LONG dummySize = 0)
{
    PTR_DATA_INFO r = OutputRecord(station, control, options);
    r.Rotation = rotation;
    r.DummySize = dummySize;
    return r;
}

// Bits of PTR_DATA_INFO::Control that the port part reads.
namespace PtrControl {
constexpr LONG EndsLine = 0x02;
constexpr LONG AtLineStart = 0x04;
constexpr LONG KeepLine = 0x08;
constexpr LONG SettingOnly = 0x20;
constexpr LONG StaleAfter = 0x100;
constexpr LONG Internal = 0x200;
constexpr LONG DummyLines = 0x400;
constexpr LONG DummyLength = 0x800;
}   // namespace PtrControl

// Bits of PTR_DATA_INFO::Options.
namespace PtrOption {
constexpr LONG Settings = 0x01;
constexpr LONG Completion = 0x02;
constexpr LONG WaitSend = 0x10;
constexpr LONG WaitPrint = 0x20;
constexpr LONG ExpectReply = 0x40;
constexpr LONG WaitAny = WaitSend | WaitPrint | ExpectReply;
constexpr LONG CheckError = 0x100;
constexpr LONG CheckCondition = 0x200;
constexpr LONG Immediate = 0x1000;
}   // namespace PtrOption

// The character settings of one station, as sent or as a queued job assumes them.
struct PRINTER_SETTINS {
    LONG Station = -1;
    LONG Rotation = 1;
    LONG LineStart = 0;   // a partial line is pending
    LONG CharacterSet = 0;
    LONG LetterQuality = 0;
    LONG Font = 0;         // station value 0x80000
    LONG HalfHeight = 0;   // station value 0x80002
    LONG LineSpacing = 0;
};
// The setting part's name for the same record.
using SettingValues = PRINTER_SETTINS;

// Statistics of one output: characters printed, line feeds, lines printed, paper cuts, stamps
// fired, the content flag, barcodes printed.
struct PTR_STATS_INFO {
    LONG Characters = 0;
    LONG LineFeeds = 0;
    LONG Lines = 0;
    LONG Cuts = 0;
    LONG Stamps = 0;
    LONG Content = 0;
    LONG Barcodes = 0;

    // Adds a record to a running total: the first five and the last are summed, the content flag
    // is taken over only while the total's is 0. Returns the record's barcode count.
    LONG Add(const PTR_STATS_INFO& r)
    {
        Characters += r.Characters;
        LineFeeds += r.LineFeeds;
        Lines += r.Lines;
        Cuts += r.Cuts;
        Stamps += r.Stamps;
        if (Content == 0) Content = r.Content;
        Barcodes += r.Barcodes;
        return r.Barcodes;
    }
    bool operator==(const PTR_STATS_INFO&) const = default;
};

// Rotation values of RotatePrint and the two flags that may come with them.
namespace PtrRotation {
constexpr LONG Normal = 1;
constexpr LONG Right90 = 257;
constexpr LONG Left90 = 258;
constexpr LONG Rotate180 = 259;
constexpr LONG BarcodeFlag = 0x1000;
constexpr LONG BitmapFlag = 0x2000;
constexpr bool isSideways(LONG r) { return r == Right90 || r == Left90; }
}   // namespace PtrRotation

}   // namespace printerkit
