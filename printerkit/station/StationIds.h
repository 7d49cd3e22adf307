// The ids a station property store answers, by name. Where OPOS has one id per station, the
// receipt's stands for all three: every station object answers each of them with its own value.
#pragma once

#include "platform/base/Types.h"
#include "platform/opos/OposConstants.h"

namespace printerkit::stid {

// OPOS values (receipt ids unless the value exists on one station only).
constexpr LONG LetterQuality = plat::opos::PIDXPtr_RecLetterQuality;
constexpr LONG LineChars = plat::opos::PIDXPtr_RecLineChars;
constexpr LONG LineHeight = plat::opos::PIDXPtr_RecLineHeight;
constexpr LONG LineSpacing = plat::opos::PIDXPtr_RecLineSpacing;
constexpr LONG RecLinesToPaperCut = plat::opos::PIDXPtr_RecLinesToPaperCut;
constexpr LONG LineWidth = plat::opos::PIDXPtr_RecLineWidth;
constexpr LONG SidewaysMaxChars = plat::opos::PIDXPtr_RecSidewaysMaxChars;
constexpr LONG SidewaysMaxLines = plat::opos::PIDXPtr_RecSidewaysMaxLines;
constexpr LONG SlpLinesNearEndToEnd = plat::opos::PIDXPtr_SlpLinesNearEndToEnd;
constexpr LONG SlpMaxLines = plat::opos::PIDXPtr_SlpMaxLines;
constexpr LONG CurrentCartridge = plat::opos::PIDXPtr_RecCurrentCartridge;
constexpr LONG SlpPrintSide = plat::opos::PIDXPtr_SlpPrintSide;
constexpr LONG PageModeDescriptor = plat::opos::PIDXPtr_PageModeDescriptor;
constexpr LONG PageModeHorizontalPosition = plat::opos::PIDXPtr_PageModeHorizontalPosition;
constexpr LONG PageModePrintDirection = plat::opos::PIDXPtr_PageModePrintDirection;
constexpr LONG PageModeVerticalPosition = plat::opos::PIDXPtr_PageModeVerticalPosition;
constexpr LONG Cap2Color = plat::opos::PIDXPtr_CapRec2Color;
constexpr LONG CapBarCode = plat::opos::PIDXPtr_CapRecBarCode;
constexpr LONG CapBitmap = plat::opos::PIDXPtr_CapRecBitmap;
constexpr LONG CapBold = plat::opos::PIDXPtr_CapRecBold;
constexpr LONG CapDhigh = plat::opos::PIDXPtr_CapRecDhigh;
constexpr LONG CapDwide = plat::opos::PIDXPtr_CapRecDwide;
constexpr LONG CapDwideDhigh = plat::opos::PIDXPtr_CapRecDwideDhigh;
constexpr LONG CapEmptySensor = plat::opos::PIDXPtr_CapRecEmptySensor;
constexpr LONG CapItalic = plat::opos::PIDXPtr_CapRecItalic;
constexpr LONG CapLeft90 = plat::opos::PIDXPtr_CapRecLeft90;
constexpr LONG CapNearEndSensor = plat::opos::PIDXPtr_CapRecNearEndSensor;
constexpr LONG CapRecPapercut = plat::opos::PIDXPtr_CapRecPapercut;
constexpr LONG CapPresent = plat::opos::PIDXPtr_CapRecPresent;
constexpr LONG CapRight90 = plat::opos::PIDXPtr_CapRecRight90;
constexpr LONG CapRotate180 = plat::opos::PIDXPtr_CapRecRotate180;
constexpr LONG CapRecStamp = plat::opos::PIDXPtr_CapRecStamp;
constexpr LONG CapUnderline = plat::opos::PIDXPtr_CapRecUnderline;
constexpr LONG CapSlpFullslip = plat::opos::PIDXPtr_CapSlpFullslip;
constexpr LONG CapCartridgeSensor = plat::opos::PIDXPtr_CapRecCartridgeSensor;
constexpr LONG CapColor = plat::opos::PIDXPtr_CapRecColor;
constexpr LONG CapRecMarkFeed = plat::opos::PIDXPtr_CapRecMarkFeed;
constexpr LONG CapSlpBothSidesPrint = plat::opos::PIDXPtr_CapSlpBothSidesPrint;
constexpr LONG CapPageMode = plat::opos::PIDXPtr_CapRecPageMode;
constexpr LONG CapRuledLine = 8562;
// The journal's capability ids, which the station store answers for its own station too.
constexpr LONG CapJrn2Color = plat::opos::PIDXPtr_CapJrn2Color;
constexpr LONG CapJrnBold = plat::opos::PIDXPtr_CapJrnBold;
constexpr LONG CapJrnDhigh = plat::opos::PIDXPtr_CapJrnDhigh;
constexpr LONG CapJrnDwide = plat::opos::PIDXPtr_CapJrnDwide;
constexpr LONG CapJrnItalic = plat::opos::PIDXPtr_CapJrnItalic;
constexpr LONG CapJrnUnderline = plat::opos::PIDXPtr_CapJrnUnderline;
constexpr LONG CapJrnColor = plat::opos::PIDXPtr_CapJrnColor;

// Maker station values.
constexpr LONG DpiX = 0x40000;
constexpr LONG DpiY = 0x40001;
constexpr LONG BasePitchX = 0x40002;
constexpr LONG BasePitchY = 0x40003;
constexpr LONG LineWidthMax = 0x40004;   // an internal set selects the paper record of that index
constexpr LONG LfMin = 0x40005;          // -1: the current LineHeight
constexpr LONG LfMax = 0x40006;
constexpr LONG LfDpi = 0x40007;
constexpr LONG UnderlineMax = 0x40008;
constexpr LONG ReverseFeedMax = 0x40009;
constexpr LONG ReverseVideo = 0x4000A;
constexpr LONG Shade = 0x4000B;
constexpr LONG Barcode = 0x4000C;        // bar-code feature bits of the bar-code builders
constexpr LONG PageMax = 0x4000D;        // also the sideways print length
// Bitmap methods: 0x01 column, 0x02 raster, 0x04 variable, 0x08 download, 0x10 NV graphics, 0x20 graphics
// commands (key lists), 0x200 NV bit image; further bits are the families'.
constexpr LONG Bitmap = 0x4000E;
constexpr LONG BmpDownloadX = 0x4000F;
constexpr LONG BmpDownloadY = 0x40010;
constexpr LONG BmpDownloadXY = 0x40011;
constexpr LONG BmpRasterX = 0x40012;
constexpr LONG BmpRasterY = 0x40013;
constexpr LONG BmpVariableX = 0x40014;
constexpr LONG BmpVariableY = 0x40015;
constexpr LONG RasterBandX = 0x40016;
constexpr LONG RasterBandY = 0x40017;
constexpr LONG GraphicsDownloadX = 0x40018;
constexpr LONG GraphicsDownloadY = 0x40019;
constexpr LONG GraphicsNVX = 0x4001A;
constexpr LONG GraphicsNVY = 0x4001B;
constexpr LONG BmpQualityDpiX = 0x4001C;
constexpr LONG BmpQualityDpiY = 0x4001D;
constexpr LONG BmpSpeedDpiX = 0x4001E;
constexpr LONG BmpSpeedDpiY = 0x4001F;
constexpr LONG DBmpQualityDpiX = 0x40020;
constexpr LONG DBmpQualityDpiY = 0x40021;
constexpr LONG DBmpSpeedDpiX = 0x40022;
constexpr LONG DBmpSpeedDpiY = 0x40023;
constexpr LONG DownloadMemorySize = 0x40024;
constexpr LONG Head = 0x40025;           // print head kind 1 to 4: the print-quality method
constexpr LONG Cutter = 0x40026;         // cutter command bits, 0 no cutter
constexpr LONG HeadToCutter = 0x40027;
constexpr LONG StampToCutter = 0x40028;
constexpr LONG BaseLine = 0x40029;       // the first line's ascent in page mode
// Paper: 0x01 the paper width is read at claim, 0x02 mark feed, 0x40 validation paper, 0x80 one-line slip,
// 0x200 the paper type is read at claim.
constexpr LONG Paper = 0x4002A;
constexpr LONG ValidationPrintLen = 0x4002B;
constexpr LONG Else = 0x4002C;           // slip: further length, above 0 the page-length command
// Functions: 0x01 left margin, 0x02 justification (long data wraps), 0x04 half line height, 0x10000
// the slip's reverse removal, 0x20000 slip.
constexpr LONG FunctionFlags = 0x4002D;
constexpr LONG PageAreaX = 0x4002E;
constexpr LONG PageAreaY = 0x4002F;
constexpr LONG PageAreaSelectable = 0x40030;
constexpr LONG FontSizeSelectable = 0x40031;
constexpr LONG PaperLayoutSelectable = 0x40032;
constexpr LONG PeelerSelectable = 0x40033;
constexpr LONG EndorsementSelectable = 0x40034;
constexpr LONG AutoCutterSelectable = 0x40035;
// The Thai text's measures by the receipt's font (the store's line adjustment rows): the ascent, the
// base line (the sum of the three after it), the feed and the two gaps of its marks.
constexpr LONG ThaiAscent = 0x4041E;
constexpr LONG ThaiBase = 0x4041F;
constexpr LONG ThaiFeed = 0x40420;
constexpr LONG ThaiGapA = 0x40421;
constexpr LONG ThaiGapB = 0x40422;

// Run-time station values.
constexpr LONG FontIndex = 0x80000;
constexpr LONG StationSide = 0x80001;
constexpr LONG HalfLineHeight = 0x80002;
constexpr LONG PaperMode = 0x80003;       // 0x01 black-mark or label paper, 0x02 two-colour paper
// Kept for the families: the station tables seed these two with 0 and no code reads them.
constexpr LONG SpareValue4 = 0x80004;
constexpr LONG SpareValue5 = 0x80005;
constexpr LONG BarcodeOutsideRotation = 0x80006;   // 1: the barcode prints outside a rotation block
constexpr LONG SlipSideToFeed = 0x80007;   // a slip side change waits for its feed
constexpr LONG SlipOutput = 0x80008;       // 1: the slip has output under way
constexpr LONG SlipRemovalWait = 0x80009;   // 1 while the slip's removal is awaited
constexpr LONG PrintAreaX = 0x8000A;
constexpr LONG PrintAreaY = 0x8000B;
constexpr LONG PrintAreaWidth = 0x8000C;
constexpr LONG PrintAreaHeight = 0x8000D;
constexpr LONG PageAreaIndex = 0x8000E;   // an internal set selects the page area
constexpr LONG HriFont = 0x8000F;         // the font of a barcode's text, and of a page-mode tab's fill
constexpr LONG PaperLayoutCode = 0x80015;   // mobile receipts: the paper layout last set, '0' to '3'
constexpr LONG LinerFreePaper = 0x80017;    // a liner-free receipt's paper mode, written internally

// Single values outside the ranges.
constexpr LONG SelectedPaperRecord = 0x2000;   // the paper record the receipt selected last
constexpr LONG SlipRotateFont = 66558;
constexpr LONG EndorseMultiFont = 66559;
constexpr LONG NarrowFontSet = 0x11000;   // 1 while the receipt's narrow font set is installed
constexpr LONG RotateFontIndex = 132078;
constexpr LONG EndorseFont = 263203;   // 0x40423, the slip's set-up value
constexpr LONG StrikeMax = 263204;   // 0x40424

// Font metrics of the current cell (A single-byte, B double-byte record) and the default cells.
constexpr LONG FontCellWidth = 0x100000;
constexpr LONG FontCellHeight = 0x100001;
constexpr LONG FontCharType = 0x100002;
constexpr LONG FontDualCellWidth = 0x100003;
constexpr LONG FontDualCellHeight = 0x100004;
constexpr LONG FontDualCharType = 0x100005;
constexpr LONG FontWidthMax = 0x100006;
constexpr LONG FontHeightMax = 0x100007;
constexpr LONG FontKind = 0x100008;
constexpr LONG DefaultFontWidth = 0x100009;
constexpr LONG DefaultFontHeight = 0x10000A;
constexpr LONG DefaultFont2Width = 0x10000B;
constexpr LONG DefaultFont2Height = 0x10000C;

// Texts.
constexpr LONG JrnLineCharsList = plat::opos::PIDXPtr_JrnLineCharsList;
constexpr LONG RecLineCharsList = plat::opos::PIDXPtr_RecLineCharsList;
constexpr LONG SlpLineCharsList = plat::opos::PIDXPtr_SlpLineCharsList;
constexpr LONG RecBarCodeRotationList = plat::opos::PIDXPtr_RecBarCodeRotationList;
constexpr LONG SlpBarCodeRotationList = plat::opos::PIDXPtr_SlpBarCodeRotationList;
constexpr LONG RecBitmapRotationList = plat::opos::PIDXPtr_RecBitmapRotationList;
constexpr LONG SlpBitmapRotationList = plat::opos::PIDXPtr_SlpBitmapRotationList;
constexpr LONG PageModeArea = plat::opos::PIDXPtr_PageModeArea;
constexpr LONG PageModePrintArea = plat::opos::PIDXPtr_PageModePrintArea;
constexpr LONG PaperText = 0x200000;   // + the paper record's index
constexpr LONG LengthStepList = 0x400000;
constexpr LONG FontSizeList = 0x400001;
constexpr LONG PaperLayoutList = 0x400002;

}   // namespace printerkit::stid
