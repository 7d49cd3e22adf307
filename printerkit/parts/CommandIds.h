// Command ids by meaning, one table per service: the shared parts ask the command builder by the
// meaning and take the id from the table of the service they run in, since the two services
// number their builders differently. A meaning a service's printers lack has id kNoCommand, which
// builds nothing in either builder. The property ids a shared part reads where the two services'
// stores keep the same value under different ids are here as well.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/parts/PtrCommandIds.h"

namespace printerkit {

constexpr LONG kNoCommand = -1;

struct CommandIds {
    // Commands of the setting part.
    LONG printStation;       // select the print station
    LONG settingStation;     // select the station the next settings are for
    LONG justification;
    LONG leftMargin;
    LONG upsideDown;
    LONG characterSet;       // character code table
    LONG font;
    LONG sidewaysSlipFont;   // the slip's font for sideways printing
    LONG halfHeight;         // GS M
    LONG letterQuality;      // print quality
    LONG lineSpacing;
    LONG colour;
    LONG slipPaperType;
    LONG lineStart;
    LONG slipFace;
    // Property ids: the station's letter quality and line spacing as the setting part reads them.
    LONG letterQualityProperty;
    LONG lineSpacingProperty;
};

// The first service's builder (posprinter/).
constexpr CommandIds kServiceACommandIds = {
    cmd::SelectPrintStation, cmd::SelectSettingStation, cmd::Justification, cmd::LeftMargin,
    cmd::UpsideDown, cmd::CharacterSet, cmd::Font, cmd::RotatedFont, cmd::GsM, cmd::PrintQuality,
    cmd::LineSpacing, cmd::Colour, cmd::GsE, cmd::LineStart, cmd::SlipSide, 8007, 8010,
};

// The second service's builder (posprinter2/): receipt only, so no station or slip commands.
constexpr CommandIds kServiceBCommandIds = {
    kNoCommand, kNoCommand, 25, 26, 81, 85, 36, kNoCommand, 87, 79, 33, 40, kNoCommand, 93, kNoCommand,
    8015, 8018,
};

// Commands of the port part and of the parts that ask the printer through it.
struct PortCommandIds {
    LONG selectPrinter;       // in front of the station settings and of every request
    LONG twoStations;         // after the settings of a second station
    LONG feedLines;           // the line start before data that begins a line
    LONG completionRequest;   // asks the printer's completion reply for an output id
    LONG clearBuffers;        // drops what the printer holds, sent after an error while offline
    LONG realtimeStatus;      // DLE EOT n
    LONG printerIdRequest;    // GS I n by its index in the builder's list
    LONG extendedInfoRequest; // the keyed information texts
};

constexpr PortCommandIds kServiceAPortCommandIds = {
    cmd::SelectPrinter, cmd::SelectPrintStation, cmd::PrintFeed, cmd::ProcessIdResponse,
    cmd::ClearBuffers, cmd::RealtimeStatus, cmd::PrinterIdRequest, cmd::ExtendedInfoRequest,
};
constexpr PortCommandIds kServiceBPortCommandIds = {50, kNoCommand, 28, 83, 92, 84, 82, 113};

// Commands of the barcode builders.
struct BarcodeCommandIds {
    LONG type;              // the linear symbol command with its data
    LONG code128Auto;       // Code 128 that the printer encodes itself
    LONG height;            // bar height
    LONG moduleWidth;       // linear module width
    LONG hri;               // HRI position
    LONG store;             // store two-dimensional symbol data
    LONG print;             // print the stored symbol
    LONG errorCorrection;
    LONG moduleSize;        // two-dimensional module size
    LONG columns;           // PDF417 data columns
    LONG model;             // symbol model or mode
    LONG compositeHri;      // HRI of a composite symbol
    LONG dataBarStore;
    LONG dataBarPrint;
    LONG compositeStore;
    LONG compositePrint;
    LONG justification;
    LONG leftMargin;
    LONG printPosition;     // the print position inside a sideways frame
    LONG feedDots;
    LONG rotatedBegin;      // sideways page frame begin
    LONG rotatedEnd;        // sideways page end
    LONG pageHorizontal;    // page mode: absolute horizontal position
    LONG pageVertical;      // page mode: absolute vertical position
    LONG selectStation;     // the station the settings after a symbol are for
    LONG aztecMode;
    LONG matrixType;        // Data Matrix shape, rows and columns
};

constexpr BarcodeCommandIds kServiceABarcodeIds = {
    cmd::BarcodeType, kNoCommand, cmd::BarcodeHeight, cmd::BarcodeWidth, cmd::HriPosition,
    cmd::SymbolStore, cmd::SymbolPrint, cmd::SymbolErrorCorrection, cmd::SymbolModuleSize,
    cmd::Pdf417Columns, cmd::SymbolModel, cmd::SymbolTypeH, cmd::DataBarStore, cmd::DataBarPrint,
    cmd::CompositeStore, cmd::CompositePrint, cmd::Justification, cmd::LeftMargin, cmd::PrintPosition,
    cmd::FeedDots, cmd::RotatedPageBegin, cmd::PrintPage, cmd::PageHorizontal, cmd::PageVertical,
    cmd::SelectSettingStation, cmd::AztecMode, cmd::DataMatrixType,
};

// The second service: receipt only, so no station selection; Code 128 encoded by the printer.
constexpr BarcodeCommandIds kServiceBBarcodeIds = {
    5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 19, 20, 21, 22, 23, 24, 25, 26, 27, 31, 42, 43, 46, 47, kNoCommand, 115, 118,
};

// Commands of the printable bitmaps.
struct BitmapCommandIds {
    LONG justification;
    LONG leftMargin;
    LONG feedDots;         // feed by dots (dots, the page's axis flag)
    LONG pageHorizontal;   // page mode: absolute horizontal position
    LONG selectStation;    // the station the bitmap's bytes are for, in front of them
    LONG bitImage;         // ESC * band header (letter quality, width)
    LONG defineBitImage;   // define a downloaded bit image (width, height)
    LONG printBitImage;    // print the downloaded bit image (letter quality)
    LONG rasterImage;      // raster bit image (quality, width, lines)
    LONG variableImage;    // variable bit image (quality, width, column bytes)
    LONG storeGraphics;    // graphics into the print buffer (plane, width, lines)
    LONG printGraphics;    // print the buffered graphics
    LONG defineDownload;   // define download graphics (key, planes, width, height)
    LONG printDownload;    // print download graphics (key)
    LONG deleteDownload;   // delete download graphics (key)
    LONG defineNv;         // define NV graphics (key, planes, width, height)
    LONG deleteNv;         // delete NV graphics (key)
    LONG printNv;          // print NV graphics by its key characters (key)
    LONG printSpeed;
};

constexpr BitmapCommandIds kServiceABitmapIds = {
    cmd::Justification, cmd::LeftMargin, cmd::FeedDots, cmd::PageHorizontal, cmd::SelectSettingStation,
    cmd::BitImage, cmd::DefineBitImage, cmd::PrintBitImage, cmd::RasterBitImage, cmd::VariableBitImage,
    cmd::StoreGraphics, cmd::PrintGraphics, cmd::DefineDownloadGraphics, cmd::PrintDownloadGraphics,
    cmd::DeleteDownloadGraphics, cmd::DefineNvGraphics, cmd::DeleteNvGraphics, cmd::PrintNvGraphicsByKey,
    cmd::PrintSpeed,
};

// The second service: receipt only, so no station selection in front of a bitmap.
constexpr BitmapCommandIds kServiceBBitmapIds = {
    25, 26, 31, 46, kNoCommand, 51, 52, 53, 54, 55, 57, 58, 59, 60, 61, 64, 65, 66, 96,
};

}   // namespace printerkit
