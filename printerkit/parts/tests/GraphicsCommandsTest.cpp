// Bar codes, two-dimensional symbols, bit images and graphics: the headers the builders make.
#include "printerkit/parts/tests/CommandRows.h"

#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

using namespace printerkit;
using namespace printerkit::testing;

namespace {

const Value kCounted = {stid::Barcode, 0, 0x2};
const Value kTerminated = {stid::Barcode, 0, 0x1};
const Value kAll2D = {stid::Barcode, 0, 0x10 | 0x20 | 0x40 | 0x80 | 0x100 | 0x800 | 0x1000 | 0x2000};

TEST(GraphicsCommands, LinearBarCodes)
{
    runRows({
        /* 0 */ {5, 0, {101, 12}, {kCounted}, {0x1D, 0x6B, 0x41, 0x0C}, "UPC-A counted"},
        /* 1 */ {5, 0, {101, 13}, {{stid::Barcode, 0, 0x3}}, {}, "wrong length: no fallback"},
        /* 2 */ {5, 0, {103, 8}, {{stid::Barcode, 0, 0x201}}, {}, "EAN-8 terminated needs exactly bit 1"},
        /* 3 */ {5, 0, {103, 8}, {kTerminated}, {0x1D, 0x6B, 0x03}, "EAN-8 terminated"},
        /* 4 */ {5, 0, {106, 7}, {kCounted}, {}, "ITF odd length"},
        /* 5 */ {5, 0, {106, 8}, {kCounted}, {0x1D, 0x6B, 0x46, 0x08}, "ITF"},
        /* 6 */ {5, 0, {102, 7}, {{stid::Barcode, 0, 0x202}}, {0x1D, 0x6B, 0x42, 0x07}, "short UPC-E"},
        /* 7 */ {5, 0, {110, 5}, {kTerminated}, {}, "Code 128 only counted"},
        /* 8 */ {5, 0, {999, 5}, {kCounted}, {}, "unknown symbology"},
        /* 9 */ {6, 0, {162}, {kCounted}, {0x1D, 0x68, 0xA2}, "height"},
        /*10 */ {6, 0, {256}, {kCounted}, {}, "height range"},
        /*11 */ {7, 0, {258}, {kCounted}, {0x1D, 0x77, 0x02}, "width, low byte"},
        /*12 */ {8, 0, {-13}, {kCounted}, {0x1D, 0x48, 0x02}, "text below"},
        /*13 */ {8, 0, {-10}, {kCounted}, {}, "not a text position"},
        /*14 */ {6, 0, {100}, {}, {}, "no bar codes"},
        /*15 */ {5, 0, {102, 7}, {kCounted}, {}, "short UPC-E needs bit 0x200"},
        /*16 */ {5, 0, {109, 5}, {kTerminated}, {}, "Code 93 only counted"},
        /*17 */ {5, 0, {131, 13}, {kCounted}, {0x1D, 0x6B, 0x4B, 0x0D}, "DataBar omnidirectional: 13 digits"},
        /*18 */ {5, 0, {131, 12}, {kCounted}, {}, "DataBar omnidirectional: exactly 13"},
        /*19 */ {5, 0, {507, 13}, {kCounted}, {0x1D, 0x6B, 0x4D, 0x0D}, "DataBar limited"},
        /*20 */ {5, 0, {106, 256}, {kCounted}, {}, "ITF above 254"},
        /*21 */ {5, 0, {104, 13}, {kTerminated}, {0x1D, 0x6B, 0x02}, "EAN-13 terminated"},
        /*22 */ {8, 0, {-11}, {kCounted}, {0x1D, 0x48, 0x00}, "no text"},
        /*23 */ {8, 0, {-12}, {kCounted}, {0x1D, 0x48, 0x01}, "text above"},
        /*24 */ {7, 0, {3}, {}, {}, "width without bar codes"},
    });
}

TEST(GraphicsCommands, TwoDimensionalSymbols)
{
    runRows(
        {
            /* 0 */ {9, 0, {201, 100}, {}, {0x1D, 0x28, 0x6B, 0x67, 0x00, 0x30, 0x50, 0x30}, "PDF417 store"},
            /* 1 */ {9, 0, {201, 65533}, {}, {}, "too long"},
            /* 2 */ {9, 0, {204, 10}, {}, {}, "no such symbol"},
            /* 3 */
            {10,
             0,
             {203},
             {{stid::Barcode, 0, 0}},
             {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x36, 0x51, 0x30},
             "Data Matrix print needs no bit"},
            /* 4 */ {11, 0, {504}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x52, 0x30}, "QR size"},
            /* 5 */
            {12,
             0,
             {201, 0x31, 40},
             {},
             {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x30, 0x45, 0x31, 0x28},
             "PDF417 ratio"},
            /* 6 */ {12, 0, {206, -1, 96}, {}, {}, "Aztec range"},
            /* 7 */
            {13,
             0,
             {510, 3, 50},
             {},
             {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x33, 0x43, 0x03, 0x1D, 0x28, 0x6B, 0x04, 0x00, 0x33, 0x47, 0x6A,
              0x00},
             "expanded stacked width raised"},
            /* 8 */ {16, 0, {201, 2}, {}, {}, "two rows"},
            /* 9 */ {16, 0, {201, 0}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, 0x42, 0x00}, "automatic rows"},
            /*10 */
            {18, 0, {205, 0x33}, {}, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x33, 0x00}, "micro QR"},
            /*11 */ {19, 0, {509, 1}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x33, 0x48, 0x32}, "stacked HRI"},
            /*12 */
            {20, 0, {510, 10}, {}, {0x1D, 0x28, 0x6B, 0x0E, 0x00, 0x33, 0x50, 0x30, 0x4C}, "DataBar store"},
            /*13 */ {21, 0, {}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x33, 0x51, 0x30}, "DataBar print"},
            /*14 */
            {22, 0, {102, 6}, {}, {0x1D, 0x28, 0x6B, 0x0B, 0x00, 0x34, 0x50, 0x30, 0x30, 0x44}, "composite"},
            /*15 */ {22, 0, {102, 7}, {}, {}, "UPC-E composite length"},
            /*16 */ {23, 0, {}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x34, 0x51, 0x30}, "composite print"},
            /*17 */
            {136,
             0,
             {1, 33},
             {},
             {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x35, 0x42, 0x31, 0x00},
             "Aztec layers range"},
            /*18 */
            {139,
             0,
             {0, 11, 11},
             {},
             {0x1D, 0x28, 0x6B, 0x05, 0x00, 0x36, 0x42, 0x00, 0x00, 0x00},
             "square 11: still built"},
            /*19 */
            {139,
             0,
             {1, 12, 26},
             {},
             {0x1D, 0x28, 0x6B, 0x05, 0x00, 0x36, 0x42, 0x01, 0x0C, 0x1A},
             "rectangle"},
            /*20 */
            {10,
             0,
             {206},
             {{stid::Barcode, 0, 0}},
             {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x35, 0x51, 0x30},
             "Aztec print needs no bit"},
            /*21 */ {9, 0, {201, 100}, {{stid::Barcode, 0, 0}}, {}, "PDF417 store needs its bit"},
            /*22 */ {9, 0, {202, 139}, {}, {}, "MaxiCode above 138"},
            /*23 */ {12, 0, {201, 0x30, 0x39}, {}, {}, "PDF417 level range"},
            /*24 */
            {12,
             0,
             {201, 0x30, 0x38},
             {},
             {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x30, 0x45, 0x30, 0x38},
             "PDF417 level 8"},
            /*25 */
            {12, 0, {505, -1, 0x33}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x31, 0x45, 0x33}, "QR level H"},
            /*26 */
            {12, 0, {206, -1, 5}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x35, 0x45, 0x05}, "Aztec lowest"},
            /*27 */
            {13, 0, {203, 4}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x36, 0x43, 0x04}, "Data Matrix module"},
            /*28 */
            {13, 0, {101, 2}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x34, 0x43, 0x02}, "composite module"},
            /*29 */ {13, 0, {201, 0}, {}, {}, "module size 0"},
            /*30 */ {14, 0, {201, 0}, {}, {}, "PDF417 module height 0"},
            /*31 */ {15, 0, {201, 31}, {}, {}, "PDF417 columns range"},
            /*32 */ {15, 0, {201, 30}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x30, 0x41, 0x1E}, "30 columns"},
            /*33 */ {17, 0, {201, 2}, {}, {}, "PDF417 options range"},
            /*34 */ {16, 0, {202, 0}, {}, {}, "rows only for PDF417"},
            /*35 */ {18, 0, {205, 0x32}, {}, {}, "micro QR: model only 0x33"},
            /*36 */
            {18, 0, {504, 0x31}, {}, {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x31, 0x41, 0x31, 0x00}, "QR model 1"},
            /*37 */
            {18, 0, {501, 0x36}, {}, {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x32, 0x41, 0x36}, "MaxiCode mode 6"},
            /*38 */
            {19,
             0,
             {101, 7},
             {},
             {0x1D, 0x28, 0x6B, 0x03, 0x00, 0x34, 0x48, 0x30},
             "composite HRI, other value"},
            /*39 */
            {20,
             0,
             {131, 10},
             {},
             {0x1D, 0x28, 0x6B, 0x0E, 0x00, 0x33, 0x50, 0x30, 0x48},
             "DataBar store, other type"},
            /*40 */
            {22,
             0,
             {201, 3},
             {},
             {0x1D, 0x28, 0x6B, 0x08, 0x00, 0x34, 0x50, 0x30, 0x31, 0x41},
             "composite over PDF417"},
            /*41 */
            {136,
             0,
             {2, -1},
             {{stid::Barcode, 0, 0}},
             {0x1D, 0x28, 0x6B, 0x04, 0x00, 0x35, 0x42, 0x00, 0x00},
             "Aztec option always built, -1 taken unsigned"},
            /*42 */
            {139,
             0,
             {1, 8, 20},
             {},
             {0x1D, 0x28, 0x6B, 0x05, 0x00, 0x36, 0x42, 0x00, 0x00, 0x00},
             "rectangle 8 x 20"},
        },
        {kAll2D});
}

TEST(GraphicsCommands, ImagesAndGraphics)
{
    const Value raster = {stid::Bitmap, 0, 0x2 | 0x8 | 0x10 | 0x20 | 0x100 | 0x200 | 0x400};
    runRows(
        {
            /* 0 */ {52,
                     0,
                     {1, 300},
                     {{stid::Bitmap, 0, 0x1}, {stid::DpiY, 0, 180}},
                     {0x1B, 0x2A, 0x21, 0x2C, 0x01},
                     "ESC * double density"},
            /* 1 */
            {53,
             0,
             {20, 17},
             {{stid::BmpDownloadX, 0, 8}, {stid::BmpDownloadY, 0, 8}, {stid::BmpDownloadXY, 0, 64}},
             {0x1D, 0x2A, 0x03, 0x03},
             "download sizes rounded up"},
            /* 2 */
            {53,
             0,
             {80, 17},
             {{stid::BmpDownloadX, 0, 8}, {stid::BmpDownloadY, 0, 8}, {stid::BmpDownloadXY, 0, 64}},
             {},
             "too wide"},
            /* 3 */ {54, 0, {0}, {}, {0x1D, 0x2F, 0x03}, "quadruple"},
            /* 4 */
            {55,
             0,
             {1, 9, 1},
             {{stid::BmpRasterX, 0, 576}, {stid::BmpRasterY, 0, 2000}},
             {0x1D, 0x76, 0x30, 0x00, 0x02, 0x00, 0x01, 0x00},
             "raster width in bytes"},
            /* 5 */ {57, 0, {3, 0}, {}, {0x1C, 0x70, 0x03, 0x00}, "NV image, densities equal"},
            /* 6 */
            {58,
             0,
             {1, 16, 2},
             {},
             {0x1D, 0x38, 0x4C, 0x0E, 0x00, 0x00, 0x00, 0x30, 0x70, 0x30, 0x02, 0x02, 0x31, 0x10, 0x00, 0x02,
              0x00},
             "graphics into the buffer"},
            /* 7 */
            {59, 0, {}, {}, {0x1D, 0x38, 0x4C, 0x02, 0x00, 0x00, 0x00, 0x30, 0x02}, "print the buffer"},
            /* 8 */
            {60,
             0,
             {1, 1, 8, 1},
             {},
             {0x1D, 0x38, 0x4C, 0x0C, 0x00, 0x00, 0x00, 0x30, 0x53, 0x30, 0x30, 0x31, 0x01, 0x08, 0x00, 0x01,
              0x00},
             "download graphics definition"},
            /* 9 */ {62, 0, {0}, {}, {}, "no key 0"},
            /*10 */
            {62,
             0,
             {-1},
             {},
             {0x1D, 0x38, 0x4C, 0x05, 0x00, 0x00, 0x00, 0x30, 0x51, 0x43, 0x4C, 0x52},
             "delete all"},
            /*11 */
            {63, 0, {1}, {}, {0x1D, 0x38, 0x4C, 0x04, 0x00, 0x00, 0x00, 0x30, 0x01, 0x33, 0x33}, "density"},
            /*12 */
            {64,
             0,
             {0x210021, 1},
             {},
             {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 0x21, 0x21, 0x01, 0x01},
             "by key characters"},
            /*13 */
            {65,
             0,
             {95, 1, 8, 1},
             {},
             {0x1D, 0x38, 0x4C, 0x0C, 0x00, 0x00, 0x00, 0x30, 0x43, 0x30, 0x21, 0x21, 0x01, 0x08, 0x00, 0x01,
              0x00},
             "key 95"},
            /*14 */
            {66,
             0,
             {8836},
             {},
             {0x1D, 0x38, 0x4C, 0x04, 0x00, 0x00, 0x00, 0x30, 0x42, 0x7E, 0x20},
             "key 8836"},
            /*15 */ {66, 0, {8837}, {}, {}, "key range"},
            /*16 */
            {67,
             0,
             {95},
             {},
             {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 0x21, 0x21, 0x02, 0x02},
             "by key number"},
            /*17 */
            {83,
             0,
             {},
             {{pid::NvGraphics, -1, 1}},
             {0x1D, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x33},
             "NV capacity"},
            /*18 */ {83, 0, {}, {}, {}, "no NV graphics memory"},
            /*19 */ {84, 0, {}, {}, {0x1D, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x34}, "download capacity"},
            /*20 */
            {85,
             0,
             {},
             {{pid::NvGraphics, -1, 1}},
             {0x1D, 0x28, 0x4C, 0x04, 0x00, 0x30, 0x40, 0x4B, 0x43},
             "key list"},
            /*21 */ {58, 0, {1, 16, 2}, {{stid::Bitmap, 0, 0x20}}, {}, "neither raster nor column"},
            /*22 */
            {52,
             0,
             {1, 300},
             {{stid::Bitmap, 0, 0x1}, {stid::DpiY, 0, 360}},
             {0x1B, 0x2A, 0x51, 0x2C, 0x01},
             "ESC * at 360 dpi"},
            /*23 */ {52, 0, {0, 0}, {{stid::Bitmap, 0, 0x1}}, {}, "no columns"},
            /*24 */
            {52, 0, {0, 8}, {{stid::Bitmap, 0, 0x1}}, {0x1B, 0x2A, 0x00, 0x08, 0x00}, "single density"},
            /*25 */ {54, 0, {0}, {{stid::Head, 0, 2}}, {0x1D, 0x2F, 0x01}, "quality method 2: double"},
            /*26 */ {54, 0, {1}, {}, {0x1D, 0x2F, 0x00}, "normal size asked"},
            /*27 */
            {55,
             0,
             {0, 8, 3},
             {{stid::BmpRasterX, 0, 576}, {stid::BmpRasterY, 0, 2000}},
             {0x1D, 0x76, 0x30, 0x03, 0x01, 0x00, 0x03, 0x00},
             "quadruple raster"},
            /*28 */
            {55,
             0,
             {1, 584, 1},
             {{stid::BmpRasterX, 0, 576}, {stid::BmpRasterY, 0, 2000}},
             {},
             "wider than the largest raster"},
            /*29 */
            {56,
             0,
             {0, 10, 20},
             {{stid::Bitmap, 0, 0x4}, {stid::BmpVariableX, 0, 576}, {stid::BmpVariableY, 0, 2000}},
             {0x1D, 0x51, 0x30, 0x03, 0x0A, 0x00, 0x14, 0x00},
             "variable bit image in dots"},
            /*30 */
            {56,
             0,
             {0, 10, 20},
             {{stid::Bitmap, 0, 0x4},
              {stid::BmpVariableX, 0, 576},
              {stid::BmpVariableY, 0, 2000},
              {stid::Head, 0, 1}},
             {0x1D, 0x51, 0x30, 0x00, 0x0A, 0x00, 0x14, 0x00},
             "variable bit image, quality method 1"},
            /*31 */ {57, 0, {0, 0}, {}, {}, "no NV image 0"},
            /*32 */
            {57,
             0,
             {3, 0},
             {{stid::BmpQualityDpiX, 0, 180}, {stid::BmpSpeedDpiX, 0, 203}},
             {0x1C, 0x70, 0x03, 0x03},
             "densities differ"},
            /*33 */
            {57,
             0,
             {3, 1},
             {{stid::BmpQualityDpiX, 0, 180}, {stid::BmpSpeedDpiX, 0, 203}},
             {0x1C, 0x70, 0x03, 0x00},
             "densities differ, normal size asked"},
            /*34 */
            {58,
             0,
             {2, 10, 3},
             {{stid::Bitmap, 0, 0x20 | 0x4}},
             {0x1D, 0x38, 0x4C, 0x14, 0x00, 0x00, 0x00, 0x30, 0x71, 0x30, 0x02, 0x02, 0x32, 0x0A, 0x00, 0x03,
              0x00},
             "column graphics: size by columns"},
            /*35 */ {58, 0, {3, 16, 2}, {}, {}, "colour 3"},
            /*36 */
            {61,
             0,
             {2},
             {},
             {0x1D, 0x38, 0x4C, 0x06, 0x00, 0x00, 0x00, 0x30, 0x55, 0x30, 0x32, 0x02, 0x02},
             "print download graphics, doubled"},
            /*37 */
            {61,
             0,
             {2},
             {{8015, 0, 1}},
             {0x1D, 0x38, 0x4C, 0x06, 0x00, 0x00, 0x00, 0x30, 0x55, 0x30, 0x32, 0x01, 0x01},
             "letter quality: normal scale"},
            /*38 */
            {62,
             0,
             {2},
             {},
             {0x1D, 0x38, 0x4C, 0x04, 0x00, 0x00, 0x00, 0x30, 0x52, 0x30, 0x32},
             "delete download key 2"},
            /*39 */ {63, 0, {2}, {}, {}, "density range"},
            /*40 */ {64, 0, {0x1F0021, 1}, {}, {}, "key character range"},
            /*41 */
            {64,
             0,
             {0x210021, 0},
             {{stid::BmpQualityDpiX, 0, 180}, {stid::BmpSpeedDpiX, 0, 203}},
             {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 0x21, 0x21, 0x02, 0x02},
             "densities differ: doubled"},
            /*42 */
            {64,
             0,
             {0x210021, 0},
             {{stid::Head, 0, 1}},
             {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 0x21, 0x21, 0x02, 0x01},
             "quality method 1: doubled across"},
            /*43 */
            {67,
             0,
             {95},
             {{8015, 0, 1}},
             {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 0x21, 0x21, 0x01, 0x01},
             "letter quality: normal"},
            /*44 */
            {67,
             0,
             {95},
             {{stid::Head, 0, 1}},
             {0x1D, 0x28, 0x4C, 0x06, 0x00, 0x30, 0x45, 0x21, 0x21, 0x02, 0x01},
             "quality method 1: doubled across"},
            /*45 */ {65, 0, {-1, 1, 8, 1}, {}, {}, "key taken unsigned"},
            /*46 */
            {60,
             0,
             {1, 1, 8, 1},
             {{stid::Bitmap, 0, 0x20 | 0x2}},
             {},
             "download graphics need the download bit"},
        },
        {raster});
}

}   // namespace
