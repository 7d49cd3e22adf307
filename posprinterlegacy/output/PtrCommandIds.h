// The command ids of this service's builder (output/CPtrCommonRcmd, 0 to 115): one name per id, by
// what the command builds. A family builder may build an id its own way (the inkjet family's slip
// rows); the ids it adds and the ones it builds apart are named by that builder.
#pragma once

#include "platform/base/Types.h"

namespace posprinterlegacy::cmd {

constexpr LONG Initialise = 0;                  // initialise (ESC @)
constexpr LONG PaperSensorsStop = 1;            // paper sensors that stop printing (ESC c 4)
constexpr LONG PaperSensorsEnd = 2;             // paper sensors that signal paper end (ESC c 3)
constexpr LONG AsbEnable = 3;                   // automatic status back
constexpr LONG GsParenB = 4;                    // GS ( B
constexpr LONG BarcodeType = 5;                 // barcode symbology (GS k)
constexpr LONG BarcodeHeight = 6;
constexpr LONG BarcodeWidth = 7;
constexpr LONG HriPosition = 8;
constexpr LONG SymbolStore = 9;                 // store symbol data
constexpr LONG SymbolPrint = 10;                // print the stored symbol
constexpr LONG SymbolSizeRequest = 11;
constexpr LONG SymbolErrorCorrection = 12;
constexpr LONG SymbolModuleSize = 13;
constexpr LONG Pdf417ModuleHeight = 14;
constexpr LONG Pdf417Columns = 15;
constexpr LONG Pdf417Rows = 16;
constexpr LONG Pdf417Options = 17;
constexpr LONG SymbolModel = 18;
constexpr LONG QrCodeFunction42 = 19;
constexpr LONG SymbolTypeH = 20;                // symbol type
constexpr LONG DataBarStore = 21;               // GS1 DataBar store
constexpr LONG DataBarPrint = 22;               // GS1 DataBar print
constexpr LONG CompositeStore = 23;
constexpr LONG CompositePrint = 24;
constexpr LONG Justification = 25;              // justification (ESC a)
constexpr LONG LeftMargin = 26;                 // left margin (GS L)
constexpr LONG PrintPosition = 27;
constexpr LONG PrintFeed = 28;                  // print and feed lines (ESC d)
constexpr LONG LineFeed = 29;                   // line feed (LF)
constexpr LONG CarriageReturn = 30;             // carriage return (CR)
constexpr LONG FeedDots = 31;                   // feed by dots
constexpr LONG ReverseFeedLines = 32;
constexpr LONG LineSpacing = 33;
constexpr LONG ReverseFeedDots = 34;            // reverse feed by dots
constexpr LONG Bold = 35;                       // emphasized
constexpr LONG Font = 36;                       // font (ESC !)
constexpr LONG Underline = 37;
constexpr LONG CharacterSize = 38;              // character size (GS !)
constexpr LONG ReverseVideo = 39;               // reverse video (GS B)
constexpr LONG Colour = 40;                     // print colour
constexpr LONG FullColour = 41;                 // full colour (builds no bytes)
constexpr LONG RotatedPageBegin = 42;           // sideways page frame
constexpr LONG PrintPage = 43;                  // print the page (FF)
constexpr LONG SelectPageMode = 44;
constexpr LONG PageArea = 45;
constexpr LONG PageHorizontal = 46;             // absolute horizontal position in page mode
constexpr LONG PageVertical = 47;               // absolute vertical position in page mode
constexpr LONG PageDirection = 48;
constexpr LONG CancelPage = 49;                 // cancel (CAN)
constexpr LONG SelectPrinter = 50;              // select the printer (ESC =)
constexpr LONG SelectPrintStation = 51;
constexpr LONG SelectSettingStation = 52;       // select the station for settings
constexpr LONG BitImage = 53;
constexpr LONG DefineBitImage = 54;             // define downloaded bit image
constexpr LONG PrintBitImage = 55;              // print downloaded bit image (GS /)
constexpr LONG RasterBitImage = 56;
constexpr LONG VariableBitImage = 57;
constexpr LONG PrintNvBitImage = 58;
constexpr LONG StoreGraphics = 59;              // graphics into the print buffer
constexpr LONG PrintGraphics = 60;              // print buffered graphics
constexpr LONG DefineDownloadGraphics = 61;
constexpr LONG PrintDownloadGraphics = 62;
constexpr LONG DeleteDownloadGraphics = 63;
constexpr LONG GraphicsDensity = 64;
constexpr LONG PrintNvGraphics = 65;
constexpr LONG DefineNvGraphics = 66;
constexpr LONG DeleteNvGraphics = 67;
constexpr LONG PrintNvGraphicsByKey = 68;       // print NV graphics by key number
constexpr LONG FormFeed = 69;                   // form feed of a slip
constexpr LONG ReleaseSlip = 70;                // eject (ESC q)
constexpr LONG SlipSide = 71;
constexpr LONG GsParenG = 72;                   // GS ( G T
constexpr LONG SlipInsertionWait = 73;          // slip wait (ESC f)
constexpr LONG SlipRemovalLength = 74;          // ESC C
constexpr LONG SlipReverseRemoval = 75;         // ESC F
constexpr LONG GsS = 76;                        // GS s
constexpr LONG SlipRealtimeRequest = 77;        // slip status (DLE ENQ 3)
constexpr LONG GsRP = 78;                       // GS r P
constexpr LONG FeedLinesOnStation = 79;         // feed lines on the slip
constexpr LONG UserSettingRequest = 80;         // user setting mode
constexpr LONG MemorySwitchRequest = 81;
constexpr LONG MemorySwitchSet2 = 82;           // memory switch 8
constexpr LONG MemorySwitchSet = 83;            // memory switch 1
constexpr LONG NvGraphicsFreeRequest = 84;      // NV graphics free space request
constexpr LONG DownloadGraphicsFreeRequest = 85;// download graphics free space request
constexpr LONG NvGraphicsKeyListRequest = 86;
constexpr LONG MarkFeed = 87;                   // print the page: the mark feed
constexpr LONG CounterPrintMode = 88;
constexpr LONG CounterModeB = 89;
constexpr LONG CounterPrint = 90;               // print counter (GS c)
constexpr LONG CounterSet = 91;                 // set counter (GS C 2)
constexpr LONG Stamp = 92;                      // stamp (ESC o)
constexpr LONG Cut = 93;
constexpr LONG MaintenanceCounterRequest = 94;
constexpr LONG MaintenanceCounterReset = 95;
constexpr LONG PrintQuality = 96;
constexpr LONG Recover = 97;                    // printer status (DLE ENQ 2)
constexpr LONG UpsideDown = 98;
constexpr LONG PrinterIdRequest = 99;           // printer id request (GS I)
constexpr LONG ProcessIdResponse = 100;
constexpr LONG RealtimeStatus = 101;            // real-time status request
constexpr LONG ConcurrentPrinting = 102;        // concurrent journal and receipt (ESC z)
constexpr LONG CharacterSet = 103;              // code table for a code page
constexpr LONG InternationalSet = 104;          // international character set (ESC R)
constexpr LONG GsM = 105;                       // GS M
constexpr LONG Tab = 106;                       // tab (HT)
constexpr LONG PanelButtons = 107;
constexpr LONG ClearOnErrorJ = 108;             // GS ( J
constexpr LONG ClearOnErrorH = 109;             // GS ( H 1
constexpr LONG ClearBuffers = 110;
constexpr LONG LineStart = 111;
constexpr LONG RandomTag = 112;                 // ESC ( s
constexpr LONG GsParenHAt = 113;                // GS ( H @
constexpr LONG DrawerKick = 114;
constexpr LONG PrintSpeed = 115;

}   // namespace posprinterlegacy::cmd
