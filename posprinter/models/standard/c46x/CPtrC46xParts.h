// The command builders, port parts, information part and bitmap factory of the C46x family.
//
// The builders change a few commands of the common builder: the setting requests and the
// setting-record write (GS I p, GS I q, ids 79 to 82) and the C464 line start (110) are the
// compact families' (`CPtrCompactRcmd`); the C464 adds the two-colour selection, the customized
// value 116 request and write and the printer information request GS I 0x6F; the multilingual,
// Japanese and Tackpad builders their font selection. The C464 port part is the compact families'
// (the processing deadline of send report 100, 'U' replies as the application's data, 'r' answering
// a header request) with the common 5000 ms lower bound of the completion wait. The information part
// reads five identification texts; the Japanese bitmap factory prints line bitmaps with the
// Japanese band heights.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/shared/CPtrCompactIO.h"
#include "posprinter/models/shared/CPtrCompactRcmd.h"
#include "printerkit/factories/CPtrBitmapCreator.h"
#include "printerkit/parts/CPtrCommonInfo.h"

#include <string>

namespace printerkit {
class CPtrBaseBmp;
}

namespace posprinter {

class CPtrC462Rcmd : public CPtrCompactRcmd {
public:
    using CPtrCompactRcmd::CPtrCompactRcmd;
    ~CPtrC462Rcmd() override;

    // 110: the common line start (ESC d 1, or GS T n when the model starts lines with GS T).
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;
};

class CPtrC462R274Rcmd : public CPtrC462Rcmd {
public:
    using CPtrC462Rcmd::CPtrC462Rcmd;
    ~CPtrC462R274Rcmd() override;

    // 35: font 0 or 1: ESC ! n, then FS ( A 2 0 0x30 n; other fonts nothing.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 52: ESC * m nL nH on a station with the line bitmap (0x4000E bit 0x1) for a width of 1 to
    // 65535 dots; m 0 at speed or below 180 dpi, 0x21 from 180, 0x51 from 360 dpi.
    void MakeBitImage(CStringEx& out, LONG s, LONG fine, LONG width, LONG p3) override;
};

class CPtrC464Rcmd : public CPtrC462Rcmd {
public:
    using CPtrC462Rcmd::CPtrC462Rcmd;
    ~CPtrC464Rcmd() override;

    // 39: GS ( N 2 0 0x30 0x31 for the first colour (0), 0x32 for the second (1), on a station with
    // two colours; nothing otherwise.
    void MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG p2) override;
    // 110: the compact families' line start (ESC J 0, or GS T n).
    void MakeLineStart(CStringEx& out, LONG p1, LONG p2) override;
    // 116: GS ( E 2 0 6 116 when a station has the paper-type setting (0x4002A bit 0x200).
    void MakeCustomValueRequest(CStringEx& out, LONG p1) override;
    // 117: customized value 116 := n (0 or 1), inside the user setting mode, on such a station.
    void MakeCustomValueSet(CStringEx& out, LONG n, LONG p2) override;
    // 118: GS I 0x6F, the information bits.
    void MakePrinterInfoRequest(CStringEx& out, LONG p1) override;
};

class CPtrC464MltRcmd : public CPtrC464Rcmd {
public:
    using CPtrC464Rcmd::CPtrC464Rcmd;
    ~CPtrC464MltRcmd() override;

    // 35: ESC M n: font 0 gives 97 in the alternate-font mode (0x203EA 1), else 0; font 1 98, else
    // 1; any other font 0.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
    // 115: GS ( E 2 0 6 7.
    void MakeCustomValueRequest7(CStringEx& out, LONG p1) override;
};

class CPtrC464TackpadRcmd : public CPtrC464Rcmd {
public:
    using CPtrC464Rcmd::CPtrC464Rcmd;
    ~CPtrC464TackpadRcmd() override;

    // 35: font 0 ESC M 0, font 1 ESC M 2, font 2 ESC M 1; other fonts nothing.
    void MakeFontSelect(CStringEx& out, LONG s, LONG font, LONG p2) override;
};

class CPtrC464IO : public CPtrCompactIO {
public:
    CPtrC464IO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
               CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder)
        : CPtrCompactIO(CPtrIO::kCommonSendLimitMinMs, propertyHolder, stateHolder, rcmdHolder, options, events,
                        storeHolder)
    {}
    ~CPtrC464IO() override;
};

// The C464 port part with the multilingual printer-setting part.
class CPtrC464MltIO : public CPtrC464IO {
public:
    using CPtrC464IO::CPtrC464IO;
    ~CPtrC464MltIO() override;
    CPtrBaseSetting* CreateSetting() override;
};

// Reads the texts GS I 65 to GS I 69 (firmware, maker, printer name, serial number, multi-byte font
// name) as texts 9 to 13; text 14 stays empty.
class CPtrC462Info : public CPtrCommonInfo {
public:
    using CPtrCommonInfo::CPtrCommonInfo;
    ~CPtrC462Info() override;

protected:
    LONG TextCount() const override { return 5; }
};

// The line bitmaps of the Japanese R274 models: GS v 0 rasters (0x4000E bit 0x2 with
// OptionBmpRaster 1), else ESC * bands with the Japanese band heights (bit 0x1); neither: none.
class CPtrC462R274JpnBitmapCreator : public CPtrBitmapCreator {
public:
    using CPtrBitmapCreator::CPtrBitmapCreator;
    ~CPtrC462R274JpnBitmapCreator() override;

    CPtrBaseBmp* CreatePrintBitmap(LONG station) override;
    // A line bitmap of the station loaded from the file: 0 with the object in out, or the load's
    // result with out null; 111 (no object) when the station offers neither method.
    virtual LONG CreateLineBitmap(CPtrBaseBmp*& out, LONG station, const std::string& fileName, LONG alignment,
                                  LONG width, LONG& ext, LONG speed);
};

}   // namespace posprinter
