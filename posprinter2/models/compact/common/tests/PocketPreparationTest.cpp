// The compact families' device preparation on device core B's double with a ManualClock, over the
// parts of a built mobile leaf (its store answers the narrow font set, 0x11000, as the compact
// stores do): the paper width of the printer's value 112 in form A (Pocket2, Pocket3, the
// multi-font family) and B (Pocket1) stored in the receipt, Pocket98 (Mlt and multi-font) asking
// nothing, no battery request before the images, and the multilingual check of the Mlt classes
// against Pocket98's common one.
#include "posprinter2/models/compact/common/CPtrPocketPreparationParts.h"
#include "posprinter2/models/shared/tests/CompactPreparationFixture.h"
#include "posprinter2/models/compact/pocket1/CPtrPocket1PreparationParts.h"
#include "posprinter2/models/compact/pocket2/CPtrPocket2PreparationParts.h"
#include "posprinter2/models/compact/pocket3/CPtrPocket3PreparationParts.h"
#include "posprinter2/models/compact/pocketmultifont/CPtrPocketMultiFontPreparationParts.h"
#include "printerkit/station/StationIds.h"

namespace stid = printerkit::stid;

namespace posprinter2::testing {

namespace {

using namespace plat::opos;

const std::string kBatteryRequest("\x10\x14\x07\x05", 4);

using PocketPreparationTest = CompactPreparationFixture;
using T = CompactPreparationFixture;

// Pocket2 and Pocket3: the narrow set (1) plus 2 for a '1'; Pocket1: 1 for a '1' whatever the set
// says; both hand the digit on. Pocket98 (either edition) asks nothing and keeps the receipt's
// index.
TEST_F(PocketPreparationTest, PaperWidthFromValue112)
{
    struct Row {
        const char* what;
        T::Prepare prepare;
        DWORD startIndex;   // "OptionPaperIndex": 1 and 3 are narrow records, whose font set is installed
        std::string reply;
        LONG index;   // -1: the receipt's index as it was
        bool asked;
        const char16_t* stored;   // empty: nothing handed on
    };
    // The device core's value store belongs to the machine root: the row that hands nothing on
    // comes first.
    const Row rows[] = {
        /* 0 */ {"Pocket98: none", &T::plain<CPtrPocket98MltDevicePreparationParts>, 1, std::string("_1\0", 3), -1,
                 false, u""},
        /* 1 */ {"Pocket98 multi-font: none", &T::plain<CPtrPocket98MultiFontDevicePreparationParts>, 3,
                 std::string("_1\0", 3), -1, false, u""},
        /* 2 */ {"Pocket2, '1'", &T::plain<CPtrPocket2DevicePreparationParts>, 1, std::string("_1\0", 3), 3, true,
                 u"1"},
        /* 3 */ {"Pocket2, '0'", &T::plain<CPtrPocket2DevicePreparationParts>, 3, std::string("_0\0", 3), 1, true,
                 u"0"},
        /* 4 */ {"Pocket3 Mlt, '1'", &T::plain<CPtrPocket3MltDevicePreparationParts>, 1, std::string("_1\0", 3), 3,
                 true, u"1"},
        /* 5 */ {"Pocket1, '1'", &T::plain<CPtrPocket1DevicePreparationParts>, 3, std::string("_1\0", 3), 1, true,
                 u"1"},
        /* 6 */ {"multi-font, '0'", &T::plain<CPtrPocketMultiFontDevicePreparationParts>, 3, std::string("_0\0", 3),
                 1, true, u"0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setDword(kDeviceKey, u"OptionPaperIndex", row.startIndex);
        auto& parts = (this->*row.prepare)();
        leaf->ApplyDefaultOptions();
        ASSERT_NE(property(stid::NarrowFontSet, 0), 0);
        const PaperRead read = ReadPaperSettings(parts, 17, row.reply);
        if (row.index != -1) {
            EXPECT_NE(read.after, read.before) << "another record than the one it started with";
        }
        ExpectIndex(read, row.index);
        EXPECT_EQ(read.asked, row.asked);
        EXPECT_EQ(stored(u"QV.PrinterID.112", 34), row.stored);
        next();
    }
}

// No battery is asked before the images (the mobile families' is).
TEST_F(PocketPreparationTest, NoBatteryRequestBeforeTheImages)
{
    auto& parts = plain<CPtrPocket2DevicePreparationParts>();
    LONG ext = -1;
    EXPECT_EQ(run([&] { return parts.RestoreImages(&ext); }), OPOS_SUCCESS);
    EXPECT_EQ(allWrites().find(kBatteryRequest), std::string::npos);
}

// The Mlt classes choose the code page by the printer's font as the mobile leaves do; Pocket98
// keeps the service's check, which knows no GB18030.
TEST_F(PocketPreparationTest, MultilingualCheckByThePrintersFont)
{
    const FontRow rows[] = {
        /* 0 */ {"Pocket3 Mlt", &T::multilingual<CPtrPocket3MltDevicePreparationParts>, "THAI 1 PASS", kStoreChooses,
                 kAsItWas, 1},
        /* 1 */ {"Pocket3 Mlt", &T::multilingual<CPtrPocket3MltDevicePreparationParts>, "CHINA GB18030", 936, 1, 0},
        /* 2 */ {"Pocket2 Mlt", &T::multilingual<CPtrPocket2MltDevicePreparationParts>, "CHINA GB18030", 936, 1, 0},
        /* 3 */ {"Pocket1 Mlt", &T::multilingual<CPtrPocket1MltDevicePreparationParts>, "TAIWAN BIG-5", 950, kAsItWas, 0},
        /* 4 */ {"Pocket98 Mlt", &T::multilingual<CPtrPocket98MltDevicePreparationParts>, "CHINA GB18030", 932,
                 kAsItWas, kAsItWas},
    };
    for (const FontRow& row : rows) ExpectFontCheck(row);
}

}   // namespace

}   // namespace posprinter2::testing
