// The command ids of this service's builder (output/CPtrCommonRcmd, 0 to 118): one name per id, by
// what the command builds. The receipt is the only station, so the station selections are not
// here. A family builder may build an id its own way; the ids it adds are named by that builder,
// except the two the multi-font editions of several families share (below).
#pragma once

#include "platform/base/Types.h"

namespace posprinter2::cmd {

constexpr LONG Initialise = 0;                  // initialise (ESC @)
constexpr LONG PaperSensorsStop = 1;            // paper sensors that stop printing (ESC c 4)
constexpr LONG PaperSensorsEnd = 2;             // paper sensors that signal paper end (ESC c 3)
constexpr LONG AsbEnable = 3;
constexpr LONG GsParenB = 4;                    // GS ( B
constexpr LONG BarcodeType = 5;
constexpr LONG Code128Auto = 6;                 // Code 128 automatic mode (GS k 0x4F)
constexpr LONG BarcodeHeight = 7;
constexpr LONG BarcodeWidth = 8;
constexpr LONG HriPosition = 9;
constexpr LONG SymbolStore = 10;
constexpr LONG SymbolPrint = 11;
constexpr LONG SymbolSizeRequest = 12;
constexpr LONG SymbolErrorCorrection = 13;
constexpr LONG SymbolModuleSize = 14;
constexpr LONG Pdf417ModuleHeight = 15;
constexpr LONG Pdf417Columns = 16;
constexpr LONG Pdf417Rows = 17;
constexpr LONG Pdf417Options = 18;
constexpr LONG SymbolModel = 19;
constexpr LONG SymbolTypeH = 20;
constexpr LONG DataBarStore = 21;
constexpr LONG DataBarPrint = 22;
constexpr LONG CompositeStore = 23;
constexpr LONG CompositePrint = 24;
constexpr LONG Justification = 25;              // justification (ESC a)
constexpr LONG LeftMargin = 26;                 // left margin (GS L)
constexpr LONG PrintPosition = 27;
constexpr LONG PrintFeed = 28;                  // print and feed lines (ESC d)
constexpr LONG LineFeed = 29;                   // line feed (LF)
constexpr LONG CarriageReturn = 30;             // carriage return (CR)
constexpr LONG FeedDots = 31;
constexpr LONG ReverseFeedLines = 32;
constexpr LONG LineSpacing = 33;
constexpr LONG ReverseFeedDots = 34;
constexpr LONG Bold = 35;                       // emphasised
constexpr LONG Font = 36;
constexpr LONG Underline = 37;
constexpr LONG CharacterSize = 38;
constexpr LONG ReverseVideo = 39;               // reverse video (GS B)
constexpr LONG Colour = 40;                     // print colour
constexpr LONG FullColour = 41;                 // full colour (builds no bytes)
constexpr LONG RotatedPageBegin = 42;
constexpr LONG PrintPage = 43;                  // print page (FF)
constexpr LONG SelectPageMode = 44;
constexpr LONG PageArea = 45;
constexpr LONG PageHorizontal = 46;             // absolute horizontal
constexpr LONG PageVertical = 47;               // absolute vertical
constexpr LONG PageDirection = 48;
constexpr LONG CancelPage = 49;                 // cancel page data (CAN)
constexpr LONG SelectPrinter = 50;              // select the printer (ESC =)
constexpr LONG BitImage = 51;
constexpr LONG DefineBitImage = 52;             // define downloaded bit image
constexpr LONG PrintBitImage = 53;              // print downloaded bit image
constexpr LONG RasterBitImage = 54;
constexpr LONG VariableBitImage = 55;
constexpr LONG PrintNvBitImage = 56;
constexpr LONG StoreGraphics = 57;
constexpr LONG PrintGraphics = 58;              // print buffered graphics
constexpr LONG DefineDownloadGraphics = 59;
constexpr LONG PrintDownloadGraphics = 60;
constexpr LONG DeleteDownloadGraphics = 61;
constexpr LONG GraphicsDensity = 62;
constexpr LONG PrintNvGraphics = 63;
constexpr LONG DefineNvGraphics = 64;
constexpr LONG DeleteNvGraphics = 65;
constexpr LONG PrintNvGraphicsByKey = 66;       // print NV graphics key
constexpr LONG MemorySwitch8Request = 67;
constexpr LONG MemorySwitchRequest = 68;
constexpr LONG MemorySwitch8Set = 69;
constexpr LONG MemorySwitchSet2 = 70;
constexpr LONG NvGraphicsFreeRequest = 71;
constexpr LONG DownloadGraphicsFreeRequest = 72;
constexpr LONG NvGraphicsKeyListRequest = 73;
constexpr LONG MarkFeed = 74;                   // print the page: the mark feed
constexpr LONG Stamp = 75;                      // fire the stamp (ESC o)
constexpr LONG Cut = 76;
constexpr LONG MaintenanceCounterRequest = 77;
constexpr LONG MaintenanceCounterReset = 78;
constexpr LONG PrintQuality = 79;
constexpr LONG Recover = 80;                    // recover, clearing the buffers (DLE ENQ 2)
constexpr LONG UpsideDown = 81;
constexpr LONG PrinterIdRequest = 82;
constexpr LONG ProcessIdResponse = 83;
constexpr LONG RealtimeStatus = 84;             // real-time status request
constexpr LONG CharacterSet = 85;
constexpr LONG InternationalSet = 86;
constexpr LONG GsM = 87;                        // GS M
constexpr LONG Tab = 88;                        // horizontal tab (HT)
constexpr LONG PanelButtons = 89;
constexpr LONG ClearOnErrorJ = 90;              // GS ( J
constexpr LONG ClearOnErrorH = 91;              // GS ( H
constexpr LONG ClearBuffers = 92;
constexpr LONG LineStart = 93;
constexpr LONG RandomTag = 94;                  // ESC ( s
constexpr LONG DrawerKick = 95;
constexpr LONG PrintSpeed = 96;
constexpr LONG CustomValue7Request = 97;        // custom value request 7
constexpr LONG CustomValueRequest = 98;
constexpr LONG CustomValueSet = 99;
constexpr LONG PrinterInfoRequest = 100;
constexpr LONG Buzzer = 107;
constexpr LONG TestPrint = 108;                 // test print (GS ( A)
constexpr LONG CustomValue12Request = 111;      // custom value request 12
constexpr LONG AsbEnableAll = 112;              // ASB enable, all status bits
constexpr LONG ExtendedInfoRequest = 113;       // DLE DC4 function 18
constexpr LONG FeedAndCut = 114;
constexpr LONG AztecMode = 115;                 // aztec option
constexpr LONG DataMatrixType = 118;

// The ids the multi-font editions' family builders answer (this builder builds nothing for them).
constexpr LONG FontPriority = 120;
constexpr LONG CharacterEncoding = 121;

}   // namespace posprinter2::cmd
