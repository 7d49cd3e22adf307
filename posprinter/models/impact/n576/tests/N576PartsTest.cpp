// The N576 command builders on a property double: the family's own ids (52, 57, 10001) and their
// guards, the setting mode's model byte of the two builders, the ids N576 leaves to the common
// table, and the N613 ids it keeps.
#include "posprinter/models/impact/n576/CPtrN576Parts.h"
#include "posprinter/models/impact/n576/CPtrN576Setting.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/bitmap/CPtrBmpBuffered.h"
#include "printerkit/bitmap/CPtrBmpLine.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/IoFixture.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>

namespace posprinter::testing {

using namespace printerkit::testing;
namespace {

struct Printer {
    LONG flags = 0x1 | 0x200;   // Bitmap flags of every station
    LONG resolution = 180;
    LONG modelId = 13;
};

enum class Builder { Plain, Ank };

TEST(N576RcmdTest, TheFamilysCommandsAndTheirGuards)
{
    struct Row {
        int line;
        Builder builder;
        LONG id, station, p1, p2, p3, p4;
        Printer setup;
        CStringEx expected;
        const char* source;
    };
    const Printer plain{}, fine{0x1, 360}, noImages{0x1}, noLines{0x200}, ank{0x1 | 0x200, 180, 156};
    const CStringEx image7 = bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x32, 0x1C, 0x70, 0x07, 0x00, 0x1D, 0x28,
                                    0x4B, 0x02, 0x00, 0x30, 0x30});
    const Row rows[] = {
        // 10001: the print-control mode.
        {__LINE__, Builder::Plain, 10001, 0, 1, -1, -1, -1, plain, bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x31}), "mode 1"},
        {__LINE__, Builder::Plain, 10001, 0, 2, -1, -1, -1, plain, bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x32}), "mode 2"},
        {__LINE__, Builder::Plain, 10001, 2, 3, -1, -1, -1, plain, bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x33}), "mode 3, journal"},
        {__LINE__, Builder::Plain, 10001, 0, 7, -1, -1, -1, plain, bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x30}), "mode 7 is 0"},
        {__LINE__, Builder::Plain, 10001, 0, 0, -1, -1, -1, plain, bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x30}), "mode 0"},
        {__LINE__, Builder::Ank, 10001, 0, 2, -1, -1, -1, ank, bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x32}), "Ank too"},
        {__LINE__, Builder::Plain, 10001, 3, 2, -1, -1, -1, plain, {}, "station 3"},
        // 52: ESC * 0x21 whatever the resolution.
        {__LINE__, Builder::Plain, 52, 0, 1, 400, -1, -1, plain, bytes({0x1B, 0x2A, 0x21, 0x90, 0x01}), "400 dots at 180 dpi"},
        {__LINE__, Builder::Plain, 52, 0, 1, 400, -1, -1, fine, bytes({0x1B, 0x2A, 0x21, 0x90, 0x01}), "360 dpi: still 0x21"},
        {__LINE__, Builder::Plain, 52, 0, 0, 1, -1, -1, fine, bytes({0x1B, 0x2A, 0x21, 0x01, 0x00}), "one dot, p1 0"},
        {__LINE__, Builder::Plain, 52, 0, 1, 65535, -1, -1, plain, bytes({0x1B, 0x2A, 0x21, 0xFF, 0xFF}), "65535 dots"},
        {__LINE__, Builder::Plain, 52, 0, 1, 65536, -1, -1, plain, {}, "65536 dots"},
        {__LINE__, Builder::Plain, 52, 0, 1, 0, -1, -1, plain, {}, "no dots"},
        {__LINE__, Builder::Plain, 52, 0, 1, 400, -1, -1, noLines, {}, "no Bitmap flag 0x1"},
        // 57: the registered image between the two print-control modes.
        {__LINE__, Builder::Plain, 57, 0, 7, -1, -1, -1, plain, image7, "image 7"},
        {__LINE__, Builder::Plain, 57, 0, 1, 3, -1, -1, plain,
         bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x32, 0x1C, 0x70, 0x01, 0x00, 0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x30}),
         "image 1: m is always 0"},
        {__LINE__, Builder::Plain, 57, 0, 255, -1, -1, -1, plain,
         bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x32, 0x1C, 0x70, 0xFF, 0x00, 0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x30}),
         "image 255"},
        {__LINE__, Builder::Plain, 57, 0, 256, -1, -1, -1, plain, {}, "image 256"},
        {__LINE__, Builder::Plain, 57, 0, 0, -1, -1, -1, plain, {}, "image 0"},
        {__LINE__, Builder::Plain, 57, 0, 7, -1, -1, -1, noImages, {}, "no Bitmap flag 0x200"},
        // 121 and 122: the model byte.
        {__LINE__, Builder::Plain, 121, 0, -1, -1, -1, -1, plain, bytes({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00}), "model id 13"},
        {__LINE__, Builder::Ank, 121, 0, -1, -1, -1, -1, ank, bytes({0x1C, 0x7C, 0x7F, 0x01, 0x01, 0xFE, 0x80, 0x00, 0x00}), "Ank: 0x01 over 156"},
        {__LINE__, Builder::Ank, 122, 0, -1, -1, -1, -1, ank, bytes({0x1C, 0x7C, 0x7F, 0x01, 0x02, 0xFD, 0x01, 0x00, 0x00}), "Ank leave"},
        {__LINE__, Builder::Ank, 82, 0, -1, -1, -1, -1, ank,
         bytes({0x1C, 0x7C, 0x7F, 0x01, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80,
                0x23, 0x34, 0x42, 0x1C, 0x7C, 0x7F, 0x01, 0x02, 0xFD, 0x01, 0x00, 0x00}),
         "Ank record write: 0x01 in both codes"},
        {__LINE__, Builder::Plain, 82, 0, -1, -1, -1, -1, plain,
         bytes({0x1C, 0x7C, 0x7F, 0x0D, 0x01, 0xFE, 0x80, 0x00, 0x00, 0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80,
                0x23, 0x34, 0x42, 0x1C, 0x7C, 0x7F, 0x0D, 0x02, 0xFD, 0x01, 0x00, 0x00}),
         "record write with model id 13"},
        // The N613 ids it keeps.
        {__LINE__, Builder::Plain, 80, 0, -1, -1, -1, -1, plain, bytes({0x1D, 0x49, 0x71}), "GS I q"},
        {__LINE__, Builder::Plain, 124, 0, 0x80, 0x23, 0x34, 0x42, plain,
         bytes({0x1D, 0x28, 0x43, 0x06, 0x00, 0x00, 0x01, 0x80, 0x23, 0x34, 0x42}), "record stored"},
        {__LINE__, Builder::Plain, 123, 0, 0x80, 0x23, 0x7F, -1, plain, {}, "record key byte 0x7F"},
        // No memory-switch-8 builders and no N613 paper-width write.
        {__LINE__, Builder::Plain, 119, 0, -1, -1, -1, -1, plain, {}, "switch 8 request"},
        {__LINE__, Builder::Plain, 120, 0, 1, -1, -1, -1, plain, {}, "switch 8 write"},
        {__LINE__, Builder::Plain, 81, 0, 0, -1, -1, -1, plain, {}, "no station reads its width"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* holder = &property;
        property.SetPropertyNumber(pid::ModelId, row.setup.modelId, -1, 1);
        property.SetPropertyNumber(pid::MemorySwitch, 1, -1, 1);
        for (LONG st = 0; st < 3; ++st) {
            property.SetPropertyNumber(stid::Bitmap, row.setup.flags, st, 1);
            property.SetPropertyNumber(stid::DpiY, row.setup.resolution, st, 1);
        }
        CPtrN576Rcmd plainBuilder(&holder);
        CPtrN576AnkRcmd ankBuilder(&holder);
        CPtrN576Rcmd& rcmd = row.builder == Builder::Ank ? ankBuilder : plainBuilder;
        EXPECT_EQ(rcmd.GetCommand(row.id, row.station, row.p1, row.p2, row.p3, row.p4), row.expected);
    }
}

// The printer's own barcode command offers Code 39 and Code 128 by the station's Barcode flags;
// an offered one is prepared as the common builder prepares it.
TEST(N576BarcodeTest, TheSymbologiesTheStationOffers)
{
    struct Row {
        int line;
        LONG flags, symbology;
        bool offered;
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 0x1, 108, true, "Code 39 with flag 0x1"},
        {__LINE__, 0x2, 108, false, "Code 39 without flag 0x1"},
        {__LINE__, 0x2, 110, true, "Code 128 with flag 0x2"},
        {__LINE__, 0x2, 123, true, "parsed Code 128 with flag 0x2"},
        {__LINE__, 0x1, 110, false, "Code 128 without flag 0x2"},
        {__LINE__, 0x3, 109, false, "Code 93: never on this command"},
        {__LINE__, 0x3, 101, false, "UPC-A: never on this command"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* propertyPtr = &property;
        property.SetPropertyNumber(stid::Barcode, row.flags, 0, 1);
        CPtrN576Rcmd rcmd(&propertyPtr);
        CPtrCommonRcmd* rcmdPtr = &rcmd;
        CPtrN576BBarcode barcode(&propertyPtr, &rcmdPtr, nullptr);
        CPtrBarcode common(&propertyPtr, &rcmdPtr, nullptr);
        CStringEx data = bytes({'1', '2', '3', '4'}), commonData = data;
        LONG ext = 0, commonExt = 0;
        const LONG rc = barcode.PrepareData(0, row.symbology, data, &ext);
        if (!row.offered) {
            EXPECT_EQ(rc, plat::opos::OPOS_E_ILLEGAL);
            EXPECT_EQ(ext, plat::opos::OPOS_EX_NOT_SUPPORTED);
            continue;
        }
        EXPECT_EQ(rc, common.PrepareData(0, row.symbology, commonData, &commonExt));
        EXPECT_EQ(ext, commonExt);
        EXPECT_EQ(data, commonData);
    }
}

TEST(N576BitmapTest, TheClassByTheStationsFlags)
{
    struct Row {
        int line;
        LONG flags, raster;
        const std::type_info* made;   // null: none
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 0x22, 0, &typeid(CPtrBmpRasterGraphics), "graphics and raster"},
        {__LINE__, 0x24, 0, &typeid(CPtrBmpColumnGraphics), "graphics and column"},
        {__LINE__, 0x21, 0, nullptr, "graphics alone"},
        {__LINE__, 0x81, 1, &typeid(CPtrBmpRasterNotPage), "line speed, OptionBmpRaster 1"},
        {__LINE__, 0x81, 0, &typeid(CPtrN576BmpLine), "line speed, OptionBmpRaster 0: the family's line class"},
        {__LINE__, 0x83, 0, &typeid(CPtrN576BmpLine), "line speed before raster"},
        {__LINE__, 0x03, 0, &typeid(CPtrBmpRaster), "raster"},
        {__LINE__, 0x05, 0, &typeid(CPtrBmpVariable), "column"},
        {__LINE__, 0x01, 1, &typeid(CPtrN576BmpLine), "line"},
        {__LINE__, 0x00, 0, nullptr, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* propertyPtr = &property;
        property.SetPropertyNumber(stid::Bitmap, row.flags, 0, 1);
        CPtrN576Rcmd rcmd(&propertyPtr);
        CPtrCommonRcmd* rcmdPtr = &rcmd;
        CPtrOptions options(u"POSPrinter\\Printer1", &propertyPtr);
        options.SetOption(12, row.raster, 0);
        CPtrN576BitmapCreator creator(&propertyPtr, &rcmdPtr, &options);
        std::unique_ptr<CPtrBaseBmp> made(creator.CreatePrintBitmap(0));
        if (!row.made) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        const CPtrBaseBmp& bitmap = *made;
        EXPECT_EQ(typeid(bitmap), *row.made);
    }
}

// A barcode escape at RecLetterQuality 0 puts letter quality on first and, once its parameters
// were read, off again after the barcode, also when the barcode fails; parameters that do not read
// leave it on alone. At 1 nothing is put around it. Code 39 goes to the family's builder (Barcode
// flag 0x1).
TEST(N576TextTest, BarcodeEscapesInLetterQuality)
{
    struct Row {
        int line;
        LONG letterQuality, barcodeFlags;
        const char* escape;
        bool on, off;   // ESC U 1 in front, ESC U 0 behind
        LONG rc;        // -1: whatever the common building gives
        const char* source;
    };
    const Row rows[] = {
        {__LINE__, 0, 0x0, "s108h50w2a-2t0d1234e", true, true, plat::opos::OPOS_E_ILLEGAL, "Code 39 not offered: on and off"},
        {__LINE__, 1, 0x0, "s108h50w2a-2t0d1234e", false, false, plat::opos::OPOS_E_ILLEGAL, "letter quality 1: nothing"},
        {__LINE__, 0, 0x0, "sAh50e", true, false, plat::opos::OPOS_E_ILLEGAL, "unreadable parameters: on alone"},
        {__LINE__, 0, 0x0, "s101h50w2e", true, false, plat::opos::OPOS_E_ILLEGAL, "no a, t and d fields: on alone"},
        {__LINE__, 1, 0x0, "s101h50w2e", false, false, plat::opos::OPOS_E_ILLEGAL, "unreadable at letter quality 1"},
        {__LINE__, 0, 0x1, "s108h50w2a-2t0d1234e", true, true, -1, "Code 39 offered"},
        {__LINE__, 1, 0x1, "s108h50w2a-2t0d1234e", false, false, -1, "Code 39 offered, letter quality 1"},
    };
    const CStringEx on = bytes({0x1B, 0x55, 0x01}), off = bytes({0x1B, 0x55, 0x00});
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        PropertyDouble property;
        CPtrBaseProperty* propertyPtr = &property;
        property.SetPropertyNumber(8516, 1, 0, 1);   // CapRecBarCode
        property.SetPropertyNumber(8015, row.letterQuality, 0, 1);
        property.SetPropertyNumber(stid::Head, 1, 0, 1);   // quality by ESC U
        property.SetPropertyNumber(stid::Barcode, row.barcodeFlags, 0, 1);
        CPtrN576Rcmd rcmd(&propertyPtr);
        CPtrCommonRcmd* rcmdPtr = &rcmd;
        CPtrN576Text text(&propertyPtr, &rcmdPtr, nullptr, nullptr);
        PTR_DATA_INFO info;
        info.Station = 0;
        const std::string escape = row.escape;
        CStringEx out;
        const LONG rc = text.PrintEscapeBarcode(out, info, ByteSpan(reinterpret_cast<const BYTE*>(escape.data()), escape.size()));
        if (row.rc >= 0) {
            EXPECT_EQ(rc, row.rc);
        }
        const bool startsOn = out.size() >= on.size() && std::equal(on.begin(), on.end(), out.begin());
        const bool endsOff = out.size() > off.size() && std::equal(off.begin(), off.end(), out.end() - 3);
        EXPECT_EQ(startsOn, row.on);
        EXPECT_EQ(endsOff, row.off);
        if (row.rc == plat::opos::OPOS_E_ILLEGAL) {
            CStringEx expected;
            if (row.on) expected = on;
            if (row.off) expected = cat({on, off});
            EXPECT_EQ(out, expected) << "nothing between";
        }
    }
}

// The port part's setting part is the family's: a full set ends with the print-control mode 0,
// which the family's builder makes.
TEST(N576IOTest, TheSettingPartEndsAFullSetWithThePrintControlMode)
{
    PropertyDouble property;
    CPtrBaseProperty* propertyPtr = &property;
    CPtrN576Rcmd rcmd(&propertyPtr);
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    CPtrN576IO io(&propertyPtr, nullptr, &rcmdPtr, nullptr, nullptr, nullptr);
    CPtrBaseSetting* setting = io.GetSetting();
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(typeid(*setting), typeid(CPtrN576Setting));
    const CStringEx all = static_cast<CPtrSetting*>(setting)->MakeAllSettings(0, 0, 0);
    const CStringEx mode = bytes({0x1D, 0x28, 0x4B, 0x02, 0x00, 0x30, 0x30});
    ASSERT_GE(all.size(), mode.size());
    EXPECT_TRUE(std::equal(mode.begin(), mode.end(), all.end() - static_cast<std::ptrdiff_t>(mode.size())));
}

}   // namespace
}   // namespace posprinter::testing
