// MaxiCode, Data Matrix and Aztec Code.
#include "printerkit/barcode/CPtrBarcode2D.h"

#include "platform/opos/OposConstants.h"
#include "posshared/Refusal.h"
#include "printerkit/parts/CPtrMisc.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/PtrRecords.h"
#include "printerkit/station/StationIds.h"

#include <algorithm>

namespace printerkit {

using namespace plat::opos;

namespace {

// Turns checked data into printer commands for three matrix symbologies. The calls have an order:
// PrepareData validates and stores the data and station, and BuildBarcode refuses until that has
// succeeded once. Page mode 1 branches to BuildPageModeBarcode, which starts with a vertical
// position instead of a rotated frame. MaxiCode sizes depend on resolution, so the symbol library
// serves it just to check carrier messages. Data Matrix and Aztec share a base class that calls
// their MeasureSymbol before their SymbolCommands, because the measured module goes into the
// commands. A refused build leaves the output empty.
constexpr LONG kOptionAztecErrorCorrection = 1054, kOptionAztecMode = 1055, kOptionMinimumSize = 1056;
constexpr BYTE kGs = 0x1D;

bool sideways(LONG r) { return PtrRotation::isSideways(r); }
bool digit(BYTE b) { return b >= '0' && b <= '9'; }

using posshared::refuse;

void append(CStringEx& out, const CStringEx& more) { out.insert(out.end(), more.begin(), more.end()); }

// Values outside 1 to 16 fall back to 3, so -1, 0 and 17 all give 3 while 16 stays 16. The upper
// end equals the largest module both MeasureSymbol methods pass in word 19.
LONG minimumModule(LONG option) { return option >= 1 && option <= 16 ? option : 3; }

}   // namespace

// ---- MaxiCode

LONG CPtrBarcodeMAXI::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    *ext = 0;
    // A wrong symbology or station is refused with extended code 0, unlike empty data, which names
    // its argument.
    if (symbology != 202 && (symbology < 501 || symbology > 503)) return refuse(ext, 0);
    if (data.empty()) return refuse(ext, kBadData);
    // Tested before the station is used to look up its capability bits on the next line.
    if (station > 2) return refuse(ext, 0);
    if (!(P(stid::Barcode, station) & 0x20)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    // Set before the message checks, because CheckCarrierMessage reads the resolution of m_station
    // for its trial measurement.
    m_station = station;
    LONG rc = 0;
    // 202 and 501 both carry a postal code, country code and class of service; they differ in
    // which postal codes they take.
    if (symbology == 202 || symbology == 501)
        rc = CheckCarrierMessage(symbology, data, ext);
    else if (symbology == 502)
        rc = CheckStandardMessage(symbology, data, ext);
    else
        rc = CheckReaderProgramming(symbology, data, ext);
    if (rc != 0) return rc;
    m_data = data;
    m_symbology = symbology;
    m_prepared = 1;
    return 0;
}

// Picks the mode by length: 50 bytes give '5', 51 to 80 give '4', and 81 is refused. Mode 5 spends
// more of the symbol on error correction, so it holds less.
LONG CPtrBarcodeMAXI::CheckStandardMessage(LONG, const CStringEx& data, LONG* ext)
{
    if (data.empty() || data.size() > 80) return refuse(ext, kBadData);
    m_mode = data.size() <= 50 ? '5' : '4';
    return 0;
}

// Takes the same 1 to 80 bytes as a standard message, but the mode is fixed whatever the length.
LONG CPtrBarcodeMAXI::CheckReaderProgramming(LONG, const CStringEx& data, LONG* ext)
{
    if (data.empty() || data.size() > 80) return refuse(ext, kBadData);
    m_mode = '6';
    return 0;
}

// Splits the message at its GS bytes into three fields, checks each one, then lets the library try
// the whole message. The data is left as it came, header included.
LONG CPtrBarcodeMAXI::CheckCarrierMessage(LONG symbology, const CStringEx& data, LONG* ext)
{
    static constexpr BYTE kHeader[] = {'[', ')', '>', 0x1E, '0', '1', kGs};
    // The size test comes first so that the seven header bytes and the two digits after them are
    // read within the data. A header without its digits is parsed from byte 0, where '[' fails
    // either postal rule.
    const bool header = data.size() > 8 && std::equal(std::begin(kHeader), std::end(kHeader), data.begin()) &&
        digit(data[7]) && digit(data[8]);
    // The shortest message is three one-byte fields, each closed by a GS: 6 bytes, or 15 after the
    // 9-byte header.
    if (data.size() < (header ? 15u : 6u)) return refuse(ext, kBadData);
    size_t at = header ? 9 : 0;
    CStringEx fields[3];
    for (int f = 0; f < 3; ++f) {
        size_t end = at;
        while (end < data.size() && data[end] != kGs) ++end;
        // A field must be closed by a GS, the third one too, so plain "12345" is refused here or
        // by the length test above.
        if (end >= data.size()) return refuse(ext, kBadData);
        fields[f] = CStringEx(data.data() + at, static_cast<int>(end - at));
        // Steps over the GS, which is not part of the field copied above.
        at = end + 1;
        // A GS that ends the data can close only the class of service.
        if (at >= data.size() && f < 2) return refuse(ext, kBadData);
    }
    const CStringEx& postal = fields[0];
    if (symbology == 202) {
        // Symbology 202 wants one to nine digits: "12345" passes and "1234A" does not.
        if (postal.empty() || postal.size() > 9 || !std::all_of(postal.begin(), postal.end(), digit))
            return refuse(ext, kBadData);
    } else {
        // Allows a space and the range from the double quote to 'Z', which takes in digits and
        // capitals but leaves out '!' and small letters.
        auto ok = [](BYTE b) { return b == ' ' || (b >= 0x22 && b <= 0x5A); };
        if (postal.empty() || postal.size() > 6 || !std::all_of(postal.begin(), postal.end(), ok))
            return refuse(ext, kBadData);
    }
    for (int f = 1; f < 3; ++f)
        if (fields[f].empty() || fields[f].size() > 3 ||
            !std::all_of(fields[f].begin(), fields[f].end(), digit))
            return refuse(ext, kBadData);
    // The mode is kept as a character, as the model command takes it; word 13 below gets the
    // number, so '2' becomes 2.
    m_mode = symbology == 202 ? '2' : '3';
    // The parameters below carry no data, so the message is stored before Measure runs.
    m_data = data;
    MakeBarcodeParam p;
    p.word[0] = symbology;
    p.word[12] = P(stid::DpiX, m_station);
    p.word[13] = m_mode - '0';
    BarcodeImageResult r;
    const int accepted = Measure(p, r);
    // The image is released whether or not the library accepted the message, since this check
    // needs just the verdict.
    ReleaseImage(r.image);
    if (!accepted) return refuse(ext, kBadData);
    return 0;
}

LONG CPtrBarcodeMAXI::BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                   LONG textPosition, LONG rotation, LONG* ext, LONG pageMode)
{
    *ext = 0;
    out.clear();
    if (!m_prepared) return refuse(ext, 0);
    if (pageMode == 1)
        return BuildPageModeBarcode(out, height, width, alignment, textPosition, rotation, ext);
    // The width is checked and converted in a copy, because the result is replaced by the symbol's
    // own width below.
    LONG unused = width;
    if (const LONG rc = CheckAndConvert(height, unused, alignment, rotation, ext); rc != 0) return rc;
    const LONG dpi = P(stid::DpiX, m_station);
    width = 210;
    if (dpi == 180 || dpi == 203) height = 200;
    const LONG line = P(stid::LineWidth, m_station);
    // Compares the side that lies across the line. On a 200-dot line an upright symbol 210 wide is
    // refused, while a sideways one 200 high still fits.
    if ((!sideways(rotation) && line < width) || (sideways(rotation) && line < height)) return refuse(ext, 0);
    CStringEx before, after, hri, frameBefore, frameAfter;
    if (const LONG rc = MakeAlignmentCommands(alignment, before, after, width, rotation, ext); rc != 0)
        return rc;
    // The HRI bytes are not joined into the output; the call matters because its refusal ends the
    // build.
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakeRotatedFrame(height, width, rotation, frameBefore, frameAfter);
    // The model command with the mode goes ahead of the alignment commands, and the store command
    // comes after both.
    CStringEx body = Cmd(m_ids->model, m_station, m_symbology, m_mode);
    append(body, before);
    const CStringEx store = Cmd(m_ids->store, m_station, m_symbology, static_cast<LONG>(m_data.size()));
    // An empty command means the builder could not express this length. Sending the raw data
    // without it would make the printer read the data as ordinary input.
    if (store.empty()) return refuse(ext, kBadData);
    append(body, store);
    append(body, m_data);
    append(body, Cmd(m_ids->print, m_station, m_symbology));
    append(body, after);
    // The output is filled after the last possible refusal, so a failed build never hands back
    // part of a symbol.
    out = frameBefore;
    append(out, body);
    append(out, frameAfter);
    return 0;
}

// The requested size just has to be positive and is then replaced. A direction outside 1 to 4
// leaves both limits 0, so the size check refuses it.
LONG CPtrBarcodeMAXI::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                           LONG textPosition, LONG direction, LONG* ext)
{
    out.clear();
    LONG across = 0, along = 0;
    if (direction == 1 || direction == 3) {
        across = P(stid::PageAreaX, m_station);
        along = P(stid::PageAreaY, m_station);
    } else if (direction == 2 || direction == 4) {
        across = P(stid::PageAreaY, m_station);
        along = P(stid::PageAreaX, m_station);
    }
    if (height <= 0) return refuse(ext, kBadHeight);
    if (width <= 0) return refuse(ext, kBadWidth);
    if (alignment < -3) return refuse(ext, kBadAlignment);
    const LONG dpi = P(stid::DpiX, m_station);
    // At 180 dpi the page symbol is 180 by 167 dots; at 203 dpi it is 210 by 200. Other
    // resolutions take width 210 and keep the height passed in.
    if (dpi == 180) {
        width = 180;
        height = 167;
    } else {
        width = 210;
        if (dpi == 203) height = 200;
    }
    if (width > across || height > along) return refuse(ext, 0);
    CStringEx hri, position;
    if (const LONG rc = MakeHriCommand(textPosition, hri, ext); rc != 0) return rc;
    MakePageHorizontalPosition(width, alignment, direction, position, ext);
    // The vertical position needs the final height, because the symbol stands on the page's
    // baseline.
    out = PageVertical(height);
    append(out, position);
    append(out, Cmd(m_ids->model, m_station, m_symbology, m_mode));
    const CStringEx store = Cmd(m_ids->store, m_station, m_symbology, static_cast<LONG>(m_data.size()));
    if (store.empty()) return refuse(ext, kBadData);
    append(out, store);
    append(out, m_data);
    append(out, Cmd(m_ids->print, m_station, m_symbology));
    return 0;
}

// ---- Data Matrix and Aztec

LONG CPtrBarcodeMatrixBase::Prepare(LONG station, LONG symbology, LONG wanted, LONG bit, CStringEx& data,
                                    LONG* ext)
{
    *ext = 0;
    // The derived class passes its own symbology and capability bit: 203 with 0x1000, or 206 with
    // 0x800.
    if (symbology != wanted) return refuse(ext, 0);
    if (data.empty()) return refuse(ext, kBadData);
    if (station > 2) return refuse(ext, 0);
    if (!(P(stid::Barcode, station) & bit)) return refuse(ext, OPOS_EX_NOT_SUPPORTED);
    // State changes after the last check, so a refused call leaves an earlier preparation as it
    // was.
    m_data = data;
    m_station = station;
    m_prepared = 1;
    return 0;
}

LONG CPtrBarcodeMatrixBase::BuildBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                         LONG textPosition, LONG rotation, LONG* ext, LONG pageMode)
{
    *ext = 0;
    out.clear();
    // Runs ahead of the checks and of the page-mode branch, so it sees the sizes as the caller
    // requested them.
    BeforeBuild(height, width);
    if (!m_prepared) return refuse(ext, 0);
    if (pageMode == 1)
        return BuildPageModeBarcode(out, height, width, alignment, textPosition, rotation, ext);
    const bool side = sideways(rotation);
    // Sideways, the width runs along the paper feed, so it is converted with the vertical
    // resolution.
    const LONG dpi = P(side ? stid::DpiY : stid::DpiX, m_station);
    const LONG mapMode = P(pid::MapMode, -1);
    if (height <= 0) return refuse(ext, kBadHeight);
    if (!side && width > CPtrMisc::DotsToUnits(P(stid::LineWidth, m_station), mapMode, dpi))
        return refuse(ext, kBadWidth);
    if (width <= 0) return refuse(ext, kBadWidth);
    if (alignment < -3) return refuse(ext, kBadAlignment);
    width = CPtrMisc::UnitsToDots(width, mapMode, dpi);
    // A positive alignment is a distance and needs converting; negative values are layout codes
    // and must stay as they are.
    if (alignment > 0) alignment = CPtrMisc::UnitsToDots(alignment, mapMode, dpi);
    LONG across = P(stid::LineWidth, m_station), along = P(stid::PageMax, m_station);
    // A turned symbol has the page length for its width and the line for its height.
    if (side) std::swap(across, along);
    if (width > across) return refuse(ext, kBadWidth);
    if (const LONG rc = MeasureSymbol(width, height, textPosition, across, along, ext); rc != 0) return rc;
    // The width now holds the measured size. The request did fit, so a symbol that is too wide is
    // blamed on the data.
    if (width > across) return refuse(ext, kBadData);
    CStringEx before, after, frameBefore, frameAfter, symbol;
    if (const LONG rc = MakeAlignmentCommands(alignment, before, after, width, rotation, ext); rc != 0)
        return rc;
    MakeRotatedFrame(height, width, rotation, frameBefore, frameAfter);
    if (const LONG rc = SymbolCommands(symbol, ext); rc != 0) return rc;
    out = frameBefore;
    append(out, before);
    append(out, symbol);
    append(out, after);
    append(out, frameAfter);
    return 0;
}

LONG CPtrBarcodeMatrixBase::BuildPageModeBarcode(CStringEx& out, LONG& height, LONG& width, LONG alignment,
                                                 LONG textPosition, LONG direction, LONG* ext)
{
    out.clear();
    LONG limitAcross = 0, limitAlong = 0, areaAcross = 0, areaAlong = 0;
    if (direction == 1 || direction == 3) {
        limitAcross = P(stid::PageAreaX, m_station);
        limitAlong = P(stid::PageAreaY, m_station);
        areaAcross = P(stid::PrintAreaWidth, m_station);
        areaAlong = P(stid::PrintAreaHeight, m_station);
    } else if (direction == 2 || direction == 4) {
        limitAcross = P(stid::PageAreaY, m_station);
        limitAlong = P(stid::PageAreaX, m_station);
        areaAcross = P(stid::PrintAreaHeight, m_station);
        areaAlong = P(stid::PrintAreaWidth, m_station);
    } else {
        // An unknown direction gives success with no bytes, where the MaxiCode builder refuses it.
        return 0;
    }
    if (const LONG rc = CheckPageMode(height, width, alignment, direction, ext); rc != 0) return rc;
    if (const LONG rc = MeasureSymbol(width, height, textPosition, areaAcross, areaAlong, ext); rc != 0)
        return rc;
    if (width > limitAcross || width > limitAlong) return refuse(ext, 0);
    CStringEx position, symbol;
    MakePageHorizontalPosition(width, alignment, direction, position, ext);
    if (const LONG rc = SymbolCommands(symbol, ext); rc != 0) return rc;
    out = PageVertical(height);
    append(out, position);
    append(out, symbol);
    return 0;
}

CPtrBarcodeDatamatrix::CPtrBarcodeDatamatrix(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                             CPtrOptions* options)
    : CPtrBarcodeMatrixBase(propertyHolder, rcmdHolder, options)
{
    // Read once at construction, so a later change of the option does not reach this builder.
    m_minimumModule = minimumModule(Option(kOptionMinimumSize));
}

LONG CPtrBarcodeDatamatrix::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    return Prepare(station, symbology, 203, 0x1000, data, ext);
}

// Replaces the requested size with the measured one and keeps module, rows and columns for
// SymbolCommands. The text position is ignored.
LONG CPtrBarcodeDatamatrix::MeasureSymbol(LONG& width, LONG& height, LONG, LONG across, LONG along, LONG* ext)
{
    MakeBarcodeParam p;
    p.word[0] = 203;
    p.word[5] = width;
    p.word[6] = height;
    p.word[7] = across;
    p.word[8] = along;
    p.word[18] = m_minimumModule;
    p.word[19] = 16;
    BarcodeImageResult r;
    const int ok = Measure(p, r);
    ReleaseImage(r.image);
    // The scale is a divisor below, so zero or less must be refused first.
    if (!ok || r.scale <= 0) return refuse(ext, 0);
    width = r.width;
    height = r.height;
    m_module = r.scale;
    // A symbol measured 36 by 16 dots at module 2 has 18 columns and 8 rows.
    m_columns = width / m_module;
    m_rows = height / m_module;
    return 0;
}

LONG CPtrBarcodeDatamatrix::SymbolCommands(CStringEx& out, LONG* ext)
{
    out = Cmd(m_ids->matrixType, m_station, m_shape, m_rows, m_columns);
    append(out, Cmd(m_ids->moduleSize, m_station, 203, m_module));
    const CStringEx store = Cmd(m_ids->store, m_station, 203, static_cast<LONG>(m_data.size()));
    if (store.empty()) return refuse(ext, kBadData);
    append(out, store);
    append(out, m_data);
    append(out, Cmd(m_ids->print, m_station, 203));
    return 0;
}

CPtrBarcodeAztec::CPtrBarcodeAztec(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                   CPtrOptions* options)
    : CPtrBarcodeMatrixBase(propertyHolder, rcmdHolder, options)
{
    m_minimumModule = minimumModule(Option(kOptionMinimumSize));
    const LONG mode = Option(kOptionAztecMode);
    m_mode = mode < 0 ? 0 : mode;
    const LONG ec = Option(kOptionAztecErrorCorrection);
    // A negative option gives 23 percent; other values go unchanged to the command builder, which
    // may produce no command for them.
    m_errorCorrection = ec < 0 ? 23 : ec;
}

LONG CPtrBarcodeAztec::PrepareData(LONG station, LONG symbology, CStringEx& data, LONG* ext)
{
    return Prepare(station, symbology, 206, 0x800, data, ext);
}

LONG CPtrBarcodeAztec::MeasureSymbol(LONG& width, LONG& height, LONG, LONG across, LONG along, LONG* ext)
{
    MakeBarcodeParam p;
    p.word[0] = 206;
    p.word[5] = width;
    p.word[6] = height;
    p.word[7] = across;
    p.word[8] = along;
    p.word[13] = m_mode;
    p.word[18] = m_minimumModule;
    p.word[19] = 16;
    BarcodeImageResult r;
    const int ok = Measure(p, r);
    ReleaseImage(r.image);
    if (!ok) return refuse(ext, 0);
    width = r.width;
    height = r.height;
    m_module = r.scale;
    m_layers = 0;
    return 0;
}

LONG CPtrBarcodeAztec::SymbolCommands(CStringEx& out, LONG* ext)
{
    // Mode, module and error correction are set before the data is stored, and printing comes
    // last.
    out = Cmd(m_ids->aztecMode, m_station, m_mode, m_layers);
    append(out, Cmd(m_ids->moduleSize, m_station, 206, m_module));
    append(out, Cmd(m_ids->errorCorrection, m_station, 206, 0, m_errorCorrection));
    const CStringEx store = Cmd(m_ids->store, m_station, 206, static_cast<LONG>(m_data.size()));
    if (store.empty()) return refuse(ext, kBadData);
    append(out, store);
    append(out, m_data);
    append(out, Cmd(m_ids->print, m_station, 206));
    return 0;
}

}   // namespace printerkit
