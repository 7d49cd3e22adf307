/*
 * Builds the three receipt tables of the 203 dpi compact models and the cell sets that go with
 * their wide and narrow paper. The normal table is assembled from fixed rows; the two 42-column
 * ones start from a fresh normal table and overwrite what depends on the line width. ReceiptTable
 * hands out shared constant tables, so a caller that needs other values copies one first. Column
 * lists, dots and cell widths must be changed together, since 576 / 12 gives the 48 and 576 / 9
 * the 64. The first call must come after this file's two string constants are constructed, because
 * the tables copy them.
 */
#include "printerkit/station/CompactReceiptTables.h"

#include "printerkit/station/StationIds.h"

namespace printerkit::compact203 {

namespace {

using NumberRow = CPtrStCommonProperty::NumberRow;

CellRow cell(LONG width, LONG height, LONG kind, LONG dualWidth = 24)
{
    // The double-byte record shares the kind of its single-byte cell and stays 24 dots high
    // whatever the cell's height, so a 9 x 17 cell is paired with 24 x 24.
    FontCell dual = CPtrFont::Cell(dualWidth, 24, kind);
    return {CPtrFont::Cell(width, height, kind), dual};
}

const std::vector<NumberRow>& normalNumbers()
{
    using namespace stid;
    static const std::vector<NumberRow> rows = {
        {LetterQuality, 0},
        {SlpLinesNearEndToEnd, 0},
        {LineSpacing, 30},
        {LineWidth, 576},
        // Capabilities.
        {CapBarCode, 1},
        {CapBitmap, 1},
        {CapBold, 1},
        {CapDhigh, 1},
        {CapDwide, 1},
        {CapDwideDhigh, 1},
        {CapEmptySensor, 1},
        {CapLeft90, 1},
        {CapPresent, 1},
        {CapRight90, 1},
        {CapRotate180, 1},
        {CapUnderline, 1},
        {CapRecPapercut, 1},
        {CapPageMode, 1},
        {Cap2Color, 0},
        {CapSlpFullslip, 0},
        {CapItalic, 0},
        {CapNearEndSensor, 0},
        {CapRecStamp, 0},
        {CapRecMarkFeed, 0},
        {CapSlpBothSidesPrint, 0},
        {CapCartridgeSensor, 0},
        {CapColor, 1},
        {CurrentCartridge, 1},
        {SlpPrintSide, 0},
        // Page mode.
        {PageModeDescriptor, 15},
        {PageModeHorizontalPosition, 0},
        {PageModePrintDirection, 1},
        {PageModeVerticalPosition, 0},
        // Resolution, motion and text features.
        {DpiX, 203},
        {DpiY, 203},
        {BasePitchX, 203},
        {BasePitchY, 406},
        {LineWidthMax, 576},
        {LfMin, -1},
        {LfMax, 127},
        {LfDpi, 203},
        {UnderlineMax, 2},
        {ReverseFeedMax, 0},
        {ReverseVideo, 1},
        {Shade, 0},
        {Barcode, 2039},
        {BaseLine, 21},
        // Images.
        {PageMax, 1662},
        {Bitmap, 634},
        {BmpDownloadX, 2040},
        {BmpDownloadY, 384},
        {BmpDownloadXY, 98304},
        {BmpRasterX, 16384},
        {BmpRasterY, 2303},
        {BmpVariableX, 0},
        {BmpVariableY, 0},
        {RasterBandX, 2048},
        {RasterBandY, 256},
        {GraphicsDownloadX, 0},
        {GraphicsDownloadY, 0},
        {GraphicsNVX, 8192},
        {GraphicsNVY, 2304},
        {DownloadMemorySize, 12288},
        {BmpQualityDpiX, 203},
        {BmpQualityDpiY, 203},
        {BmpSpeedDpiX, 101},
        {BmpSpeedDpiY, 67},
        {DBmpQualityDpiX, 203},
        {DBmpQualityDpiY, 203},
        {DBmpSpeedDpiX, 101},
        {DBmpSpeedDpiY, 101},
        // Mechanism and page area.
        {Head, 3},
        {Cutter, 34},
        {HeadToCutter, 100},
        {StampToCutter, 0},
        {Paper, 17},
        {ValidationPrintLen, 0},
        {Else, 0},
        {FunctionFlags, 3},
        {PageAreaX, 576},
        {PageAreaY, 1662},
        {PageAreaSelectable, 0},
        {FontSizeSelectable, 0},
        {PaperLayoutSelectable, 0},
        {PeelerSelectable, 0},
        {AutoCutterSelectable, 0},
        // Run-time values.
        {FontIndex, 0},
        {StationSide, 1},
        {HalfLineHeight, 0},
        {PaperMode, 0},
        {stid::SpareValue4, 0},
        {stid::SpareValue5, 0},
        {PrintAreaX, 0},
        {PrintAreaY, 0},
        {PrintAreaWidth, 0},
        {PrintAreaHeight, 0},
        {PageAreaIndex, 0},
        {HriFont, 0},
        {StrikeMax, 1},
    };
    return rows;
}

const std::u16string kRotations = u"0,R90,L90,180";
const std::u16string kLengthSteps =
    u"80,160,240,320,400,480,560,640,720,800,880,960,1040,1120,1200,1280,1360,1440,1520,1600,1680,1760,1840,"
    u"1920,2000,2080,2160,2240,2320,2400,2480";

Table normalTable()
{
    Table t;
    t.cells = {cell(12, 24, 0), cell(9, 17, 1)};
    // A copy of the shared rows, so later edits to one table cannot reach another.
    t.numbers = normalNumbers();
    t.texts = {{stid::RecLineCharsList, u"48,64"},
               {stid::RecBarCodeRotationList, kRotations},
               {stid::RecBitmapRotationList, kRotations},
               {stid::LengthStepList, kLengthSteps},
               {stid::FontSizeList, u""},
               {stid::PaperLayoutList, u""}};
    // Columns are whole cells only: 420 / 12 gives 35, and 420 / 9 gives 46 with 6 dots left over.
    t.papers = {{0, 79.5, 576, u"48,64"}, {1, 57.5, 420, u"35,46"}};
    return t;
}

Table mode42CTable(LONG dualWidth)
{
    Table t = normalTable();
    t.cells = {cell(13, 24, 0, dualWidth), cell(9, 17, 1, dualWidth)};
    // This loop changes only rows that already exist; an id missing from normalNumbers would be
    // skipped without notice, where tables::Set would add it.
    for (auto& n : t.numbers) {
        if (n.id == stid::LineWidth || n.id == stid::LineWidthMax || n.id == stid::PageAreaX) n.value = 546;
        if (n.id == stid::BasePitchY) n.value = 203;
    }
    // Relies on RecLineCharsList being the first text row in normalTable; reordering the rows
    // there would overwrite another text.
    t.texts[0].text = u"42,60";
    // The wide record counts 13-dot cells (546 / 13 = 42), the narrow one 12-dot cells (378 / 12 =
    // 31), which are the widths WidePaperFonts and NarrowPaperFonts supply.
    t.papers = {{0, 79.5, 546, u"42,60"}, {1, 57.5, 378, u"31,42"}};
    return t;
}

}   // namespace

const Table& ReceiptTable(Layout layout)
{
    // The first call builds all three tables, whichever layout is asked for; the references stay
    // valid until the program's statics are destroyed.
    static const Table normal = normalTable();
    static const Table narrow = mode42CTable(24);
    static const Table wideDual = mode42CTable(26);
    switch (layout) {
    case Layout::Mode42C: return narrow;
    case Layout::Mode42CWideDual: return wideDual;
    case Layout::Normal: break;
    }
    return normal;
}

PaperFonts WidePaperFonts(LONG dualWidth)
{
    // The default cell repeats the first cell, so the two must change together.
    return {{cell(13, 24, 0, dualWidth), cell(9, 17, 1, dualWidth)}, cell(13, 24, 0, dualWidth)};
}

// The kinds are swapped against the wide set: 9 x 17 carries kind 0 and is the default, though 12
// x 24 keeps index 0.
PaperFonts NarrowPaperFonts() { return {{cell(12, 24, 1), cell(9, 17, 0)}, cell(9, 17, 0)}; }

}   // namespace printerkit::compact203
