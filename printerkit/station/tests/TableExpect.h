// What a receipt table must hold, written as the 203 dpi reference table with the values a model
// changes, and the check of a station object against it (every value, the derived ones, the lists,
// the paper texts and every cell with both records).
#pragma once

#include "printerkit/station/tests/StationFixture.h"

#include <array>
#include <initializer_list>
#include <map>
#include <vector>

namespace printerkit::testing {

// The expected records A and B of one cell, compared as whole records.
struct CellExpect {
    FontCell single, dual;
};

// A cell W x H kN with record B w x h, magnifications 8 (record B's as given).
inline CellExpect cellOf(LONG w, LONG h, LONG kind, LONG dw = 24, LONG dh = 24, LONG dualMax = 8)
{
    // Both records get the same kind. dualMax sets both magnifications of record B, while record A
    // stays at 8.
    return {{w, h, 1, kind, 8, 8, -1, 0, 0}, {dw, dh, 1, kind, dualMax, dualMax, -1, 0, 0}};
}

// The rotation lists are compared as whole texts, so the order of the tokens counts. This order is
// the default for bar codes and bitmaps alike.
inline const char16_t kRightFirst[] = u"0,R90,L90,180";
inline const char16_t kLeftFirst[] = u"0,L90,R90,180";
inline const char16_t kLengthSteps[] =
    u"80,160,240,320,400,480,560,640,720,800,880,960,1040,1120,1200,1280,1360,1440,1520,1600,1680,1760,"
    u"1840,1920,2000,2080,2160,2240,2320,2400,2480";

// The expected state of one initialised station. A model's table starts as a copy of a finished
// one and overwrites what differs. Nothing is computed here: whoever changes a width, spacing or
// cutter distance must also enter the derived numbers, the character list and the paper texts.
// Texts left empty are still checked and must read as empty.
struct TableExpect {
    std::map<LONG, LONG> numbers;
    std::vector<CellExpect> cells;
    CellExpect defaults;
    std::u16string lineCharsList, barCodeRotations = kRightFirst, bitmapRotations = kRightFirst;
    std::u16string lengthSteps = kLengthSteps, fontSizes, paperLayouts;
    // One text per paper record. Records without paper stay empty, which is also what the station
    // returns for them.
    std::array<std::u16string, 10> papers;

    // Replaces the value of an id or adds a new one. A later call wins over an earlier one, and
    // the returned reference lets calls be chained.
    TableExpect& set(std::initializer_list<std::pair<const LONG, LONG>> rows)
    {
        for (const auto& r : rows) numbers[r.first] = r.second;
        return *this;
    }
    // Gives one value to several ids, for groups that move together, such as the resolutions.
    TableExpect& setAll(std::initializer_list<LONG> ids, LONG value)
    {
        for (LONG id : ids) numbers[id] = value;
        return *this;
    }
};

// The 203 dpi reference table after initialisation on a key without overrides, with its derived
// values: 48 characters of the 12 x 24 cell, 100 dots to the cutter in 30-dot lines (4), sideways
// (576 - 21) / 30 + 1 = 19 lines of 1662 / 12 = 138 characters.
inline TableExpect referenceTable()
{
    using namespace stid;
    TableExpect e;
    // Ids missing from this map are not checked by expectTable. The derived entries at the end
    // follow from those above: 100 / 30 is rounded up to 4 lines, so the paper clears the cutter,
    // while 1662 / 12 = 138.5 is rounded down to whole characters.
    e.numbers = {
        {LetterQuality, 0},
        {SlpLinesNearEndToEnd, 0},
        {LineSpacing, 30},
        {LineWidth, 576},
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
        {PageModeDescriptor, 15},
        {PageModeHorizontalPosition, 0},
        {PageModePrintDirection, 1},
        {PageModeVerticalPosition, 0},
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
        {Barcode, 0x7F7},
        {BaseLine, 21},
        {PageMax, 1662},
        {Bitmap, 0x27A},
        {BmpDownloadX, 2040},
        {BmpDownloadY, 384},
        {BmpDownloadXY, 0x18000},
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
        {DownloadMemorySize, 0x3000},
        {BmpQualityDpiX, 203},
        {BmpQualityDpiY, 203},
        {BmpSpeedDpiX, 101},
        {BmpSpeedDpiY, 67},
        {DBmpQualityDpiX, 203},
        {DBmpQualityDpiY, 203},
        {DBmpSpeedDpiX, 101},
        {DBmpSpeedDpiY, 101},
        {Head, 3},
        {Cutter, 0x22},
        {HeadToCutter, 100},
        {StampToCutter, 0},
        {Paper, 0x11},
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
        {FontIndex, 0},
        {StationSide, 1},
        {HalfLineHeight, 0},
        {PaperMode, 0},
        {PrintAreaX, 0},
        {PrintAreaY, 0},
        {PrintAreaWidth, 0},
        {PrintAreaHeight, 0},
        {PageAreaIndex, 0},
        {StrikeMax, 1},
        // Derived.
        {LineChars, 48},
        {LineHeight, 24},
        {RecLinesToPaperCut, 4},
        {SidewaysMaxLines, 19},
        {SidewaysMaxChars, 138},
        {SlpMaxLines, 0},
    };
    // The order is the font index: entry 0 is the cell that is current after initialisation, and
    // the character list below names the cells in the same order.
    e.cells = {cellOf(12, 24, 0), cellOf(9, 17, 1)};
    // The default cells copy the first cell, so a model with another first cell must change this
    // too.
    e.defaults = cellOf(12, 24, 0);
    e.lineCharsList = u"48,64";
    // Each text repeats what its width gives with the two cells: 576 / 12 = 48 and 576 / 9 = 64,
    // then 420 / 12 = 35 and 420 / 9 = 46.
    e.papers[0] = u"79.5[mm] : 576[dot] : 48,64";
    e.papers[1] = u"57.5[mm] : 420[dot] : 35,46";
    return e;
}

// The kit's 180 dpi standard table (StandardReceiptTables) after initialisation: 512 dots, "42,56",
// 58 mm at 360 dots "30,40"; 42 characters, sideways (512 - 21) / 30 + 1 = 17 lines, 145 dots to the
// cutter in 30-dot lines (5).
inline TableExpect standardTable180()
{
    using namespace stid;
    // Cells, page length and line spacing carry over from the 203 dpi table, so SidewaysMaxChars
    // keeps its 138 and is not set again.
    TableExpect e = referenceTable();
    // Line width, its maximum and the page area width name the same paper and have to change
    // together.
    e.setAll({LineWidth, LineWidthMax, PageAreaX}, 512)
        .setAll({DpiX, DpiY, BasePitchX, LfDpi, BmpQualityDpiX, BmpQualityDpiY, DBmpQualityDpiX, DBmpQualityDpiY},
                180)
        .setAll({BmpSpeedDpiX, DBmpSpeedDpiX, DBmpSpeedDpiY}, 90)
        .set({{CapNearEndSensor, 1},
              {BasePitchY, 360},
              {BmpSpeedDpiY, 60},
              {HeadToCutter, 145},
              {LineChars, 42},
              {RecLinesToPaperCut, 5},
              {SidewaysMaxLines, 17}});
    // 512 / 12 = 42 and 512 / 9 = 56, both rounded down; the 360 dots of the narrow paper divide
    // evenly into 30 and 40.
    e.lineCharsList = u"42,56";
    e.papers[0] = u"79.5[mm] : 512[dot] : 42,56";
    e.papers[1] = u"57.5[mm] : 360[dot] : 30,40";
    return e;
}

inline void expectCell(const CPtrFont* font, const CellExpect& want, const std::string& what)
{
    // A fatal assertion returns from this helper alone: a null font is not read, and the caller
    // goes on with its next check.
    ASSERT_NE(font, nullptr) << what;
    FontCell a{}, b{};
    font->GetMetrics(&a, &b);
    EXPECT_EQ(a, want.single) << what << " record A";
    EXPECT_EQ(b, want.dual) << what << " record B";
}

// Compares an initialised station with the expected table. The numbers are read internally, in
// dots, because the maker values would read as 0 for the application.
inline void expectTable(CPtrStCommonProperty& st, const TableExpect& e)
{
    for (const auto& [id, value] : e.numbers) EXPECT_EQ(raw(st, id), value) << "id 0x" << std::hex << id;
    // The counts must agree before the loop pairs cells by index. A mismatch ends the function
    // here, so the default fonts and the texts are then not compared.
    ASSERT_EQ(st.FontCount(), e.cells.size());
    for (size_t i = 0; i < e.cells.size(); ++i)
        expectCell(st.Font(i), e.cells[i], "cell " + std::to_string(i));
    expectCell(st.DefaultFont(), e.defaults, "DefaultFont");
    // Both default fonts are held against the same expected cell.
    expectCell(st.DefaultFont2(), e.defaults, "DefaultFont2");
    EXPECT_EQ(text(st, stid::RecLineCharsList), e.lineCharsList);
    EXPECT_EQ(text(st, stid::RecBarCodeRotationList), e.barCodeRotations);
    EXPECT_EQ(text(st, stid::RecBitmapRotationList), e.bitmapRotations);
    EXPECT_EQ(text(st, stid::LengthStepList), e.lengthSteps);
    EXPECT_EQ(text(st, stid::FontSizeList), e.fontSizes);
    EXPECT_EQ(text(st, stid::PaperLayoutList), e.paperLayouts);
    // The ids of the paper texts are consecutive from PaperText, and all ten are read, so a paper
    // that a model should not have is noticed as well.
    for (LONG k = 0; k < 10; ++k)
        EXPECT_EQ(text(st, stid::PaperText + k), e.papers[k]) << "paper record " << k;
}

}   // namespace printerkit::testing
