// The command ids of the kit's command builder (CPtrCommonRcmd, 0 to 139), which is the first
// service's builder: one name per id, by what the command builds. A family builder may build an id
// its own way; the ids it adds are named by that builder. The other two services number their
// builders apart (their own output/PtrCommandIds.h); the kit's parts take a service's ids through
// the tables of CommandIds.h, PtrTextRecords.h, PtrPageModeIds.h and PtrRotateIds.h.
#pragma once

#include "platform/base/Types.h"

namespace printerkit::cmd {

constexpr LONG Initialise = 0;                  // initialise (ESC @)
constexpr LONG PaperSensorsStop = 1;            // paper sensors that stop printing (ESC c 4)
constexpr LONG PaperSensorsEnd = 2;             // paper sensors that signal paper end (ESC c 3)
constexpr LONG AsbEnable = 3;
constexpr LONG GsParenB = 4;                    // GS ( B
constexpr LONG BarcodeType = 5;
constexpr LONG BarcodeHeight = 6;
constexpr LONG BarcodeWidth = 7;
constexpr LONG HriPosition = 8;
constexpr LONG SymbolStore = 9;
constexpr LONG SymbolPrint = 10;
constexpr LONG SymbolSizeRequest = 11;
constexpr LONG SymbolErrorCorrection = 12;
constexpr LONG SymbolModuleSize = 13;
constexpr LONG Pdf417ModuleHeight = 14;
constexpr LONG Pdf417Columns = 15;
constexpr LONG Pdf417Rows = 16;
constexpr LONG Pdf417Options = 17;
constexpr LONG SymbolModel = 18;
constexpr LONG SymbolTypeH = 19;
constexpr LONG DataBarStore = 20;
constexpr LONG DataBarPrint = 21;
constexpr LONG CompositeStore = 22;
constexpr LONG CompositePrint = 23;
constexpr LONG Justification = 24;              // justification (ESC a)
constexpr LONG LeftMargin = 25;                 // left margin (GS L)
constexpr LONG PrintPosition = 26;
constexpr LONG PrintFeed = 27;                  // print and feed lines (ESC d)
constexpr LONG LineFeed = 28;                   // line feed (LF)
constexpr LONG CarriageReturn = 29;             // carriage return (CR)
constexpr LONG FeedDots = 30;
constexpr LONG ReverseFeedLines = 31;
constexpr LONG LineSpacing = 32;
constexpr LONG ReverseFeedDots = 33;
constexpr LONG Bold = 34;                       // emphasised
constexpr LONG Font = 35;
constexpr LONG Underline = 36;
constexpr LONG CharacterSize = 37;
constexpr LONG ReverseVideo = 38;               // reverse video (GS B)
constexpr LONG Colour = 39;                     // print colour
constexpr LONG FullColour = 40;                 // full colour (builds no bytes)
constexpr LONG RotatedPageBegin = 41;
constexpr LONG PrintPage = 42;                  // print page (FF)
constexpr LONG SelectPageMode = 43;
constexpr LONG PageArea = 44;
constexpr LONG PageHorizontal = 45;             // absolute horizontal
constexpr LONG PageVertical = 46;               // absolute vertical
constexpr LONG PageDirection = 47;
constexpr LONG CancelPage = 48;                 // cancel page data (CAN)
constexpr LONG SelectPrinter = 49;              // select the printer (ESC =)
constexpr LONG SelectPrintStation = 50;
constexpr LONG SelectSettingStation = 51;
constexpr LONG BitImage = 52;
constexpr LONG DefineBitImage = 53;             // define downloaded bit image
constexpr LONG PrintBitImage = 54;              // print downloaded bit image
constexpr LONG RasterBitImage = 55;
constexpr LONG VariableBitImage = 56;
constexpr LONG PrintNvBitImage = 57;
constexpr LONG StoreGraphics = 58;
constexpr LONG PrintGraphics = 59;              // print buffered graphics
constexpr LONG DefineDownloadGraphics = 60;
constexpr LONG PrintDownloadGraphics = 61;
constexpr LONG DeleteDownloadGraphics = 62;
constexpr LONG GraphicsDensity = 63;
constexpr LONG PrintNvGraphics = 64;
constexpr LONG DefineNvGraphics = 65;
constexpr LONG DeleteNvGraphics = 66;
constexpr LONG PrintNvGraphicsByKey = 67;       // print NV graphics key
constexpr LONG FormFeed = 68;
constexpr LONG ReleaseSlip = 69;                // release the slip (ESC q)
constexpr LONG SlipSide = 70;
constexpr LONG GsParenG = 71;                   // GS ( G
constexpr LONG SlipInsertionWait = 72;          // slip insertion wait (ESC f)
constexpr LONG SlipRemovalLength = 73;          // ESC C
constexpr LONG SlipReverseRemoval = 74;         // ESC F
constexpr LONG GsS = 75;                        // GS s
constexpr LONG SlipRealtimeRequest = 76;        // slip real-time request (DLE ENQ 3)
constexpr LONG GsRP = 77;                       // GS r P
constexpr LONG FeedLinesOnStation = 78;
constexpr LONG UserSettingRequest = 79;         // user setting command
constexpr LONG MemorySwitchRequest = 80;
constexpr LONG MemorySwitchSet = 81;
constexpr LONG MemorySwitchSet2 = 82;
constexpr LONG NvGraphicsFreeRequest = 83;
constexpr LONG DownloadGraphicsFreeRequest = 84;
constexpr LONG NvGraphicsKeyListRequest = 85;
constexpr LONG MarkFeed = 86;                   // print the page: the mark feed
constexpr LONG CounterPrintMode = 87;
constexpr LONG CounterModeB = 88;
constexpr LONG CounterPrint = 89;               // counter print (GS c)
constexpr LONG CounterSet = 90;                 // counter value (GS C 2)
constexpr LONG Stamp = 91;                      // fire the stamp (ESC o)
constexpr LONG Cut = 92;
constexpr LONG MaintenanceCounterRequest = 93;
constexpr LONG MaintenanceCounterReset = 94;
constexpr LONG PrintQuality = 95;
constexpr LONG Recover = 96;                    // recover, clearing the buffers (DLE ENQ 2)
constexpr LONG UpsideDown = 97;
constexpr LONG PrinterIdRequest = 98;
constexpr LONG ProcessIdResponse = 99;
constexpr LONG RealtimeStatus = 100;            // real-time status request
constexpr LONG ConcurrentPrinting = 101;        // concurrent journal and receipt (ESC z)
constexpr LONG CharacterSet = 102;
constexpr LONG InternationalSet = 103;
constexpr LONG GsM = 104;                       // GS M
constexpr LONG Tab = 105;                       // horizontal tab (HT)
constexpr LONG PanelButtons = 106;
constexpr LONG ClearOnErrorJ = 107;             // GS ( J
constexpr LONG ClearOnErrorH = 108;             // GS ( H
constexpr LONG ClearBuffers = 109;
constexpr LONG LineStart = 110;
constexpr LONG RandomTag = 111;                 // ESC ( s
constexpr LONG GsParenHAt = 112;                // GS ( H, second form
constexpr LONG DrawerKick = 113;
constexpr LONG PrintSpeed = 114;
constexpr LONG CustomValue7Request = 115;       // custom value request 7
constexpr LONG CustomValueRequest = 116;
constexpr LONG CustomValueSet = 117;
constexpr LONG PrinterInfoRequest = 118;
constexpr LONG Buzzer = 125;
constexpr LONG TestPrint = 126;
constexpr LONG RotatedFont = 128;               // print mode: the slip's sideways font, else the font
constexpr LONG GsParenZ = 129;                  // GS ( z
constexpr LONG CustomValue12Request = 131;      // custom value request 12
constexpr LONG AsbEnableAll = 132;              // ASB enable extended
constexpr LONG ExtendedInfoRequest = 133;       // DLE DC4 function 18
constexpr LONG GsE = 134;                       // GS E
constexpr LONG FeedAndCut = 135;                // feed and cut, form A
constexpr LONG AztecMode = 136;                 // aztec option
constexpr LONG DataMatrixType = 139;

}   // namespace printerkit::cmd
