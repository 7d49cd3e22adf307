// The compact receipt stations: the values their tables derive, and the 42-column stations' font
// swap when the paper width changes.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/compact/c472/CPtrC472StReceiptProperty.h"
#include "posprinter/models/compact/c47/CPtrC47StReceiptProperty.h"
#include "posprinter/models/compact/kx362/CPtrKX362StReceiptProperty.h"
#include "printerkit/station/tests/StationFixture.h"

#include <functional>
#include <memory>

using namespace posprinter;
using namespace posprinter::testing;
using namespace plat::opos;

namespace {

using Make = std::function<std::unique_ptr<CPtrStCommonProperty>()>;

// Binds a station class to a table row as a callable, so rows of different types fit one array
// while each call still builds a fresh station.
template <class T> Make make()
{
    // The unique_ptr to T converts to one for the base class, so the station is later deleted
    // through CPtrStCommonProperty.
    return [] { return std::make_unique<T>(0); };
}

// Every test gets its station here, so Initialise has already run before the first property is
// read or set.
std::unique_ptr<CPtrStCommonProperty> initialised(const Make& m)
{
    auto st = m();
    st->Initialise(kStationDevice);
    return st;
}

// Hands back the result code for the caller to assert; the extended code is dropped.
LONG setLineChars(CPtrStCommonProperty& st, LONG value)
{
    LONG ext = 0;
    return st.SetPropertyNumber(stid::LineChars, value, &ext, 0, 1);
}

TEST_F(StationTest, DerivedValuesOfTheTables)
{
    const struct {
        Make make;
        // The sideways line counts follow the formula spelled out in NormalPaperSwitch. 48
        // characters of 12 give a width of 576, and (576 - 21) / 30 + 1 = 19; 42 of 13 give 546,
        // and (546 - 21) / 30 + 1 = 18. The sideways characters differ only by cell width: 138 x
        // 12 = 1656 and 127 x 13 = 1651 fill nearly the same length.
        LONG lineChars, lineHeight, linesToCut, sidewaysLines, sidewaysChars;
        const char* source;
    } rows[] = {
        /* 0 */ {make<CPtrC47StReceiptProperty>(), 48, 24, 4, 19, 138, "the C47 table"},
        /* 1 */ {make<CPtrC47Mode42CStReceiptProperty>(), 42, 24, 4, 18, 127, "the 42-column table"},
        /* 2 */ {make<CPtrKX362Mode42CStReceiptProperty>(), 42, 24, 4, 18, 127, "KX362 42 columns"},
        /* 3 */ {make<CPtrC472Mode42CStReceiptProperty>(), 42, 24, 4, 18, 127, "C472 42 columns"},
        /* 4 */ {make<CPtrC472StReceiptProperty>(), 48, 24, 4, 19, 138, "the reference table"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        auto st = initialised(rows[i].make);
        EXPECT_EQ(raw(*st, stid::LineChars), rows[i].lineChars) << "row " << i << ": " << rows[i].source;
        EXPECT_EQ(raw(*st, stid::LineHeight), rows[i].lineHeight) << "row " << i;
        EXPECT_EQ(raw(*st, stid::RecLinesToPaperCut), rows[i].linesToCut) << "row " << i;
        EXPECT_EQ(raw(*st, stid::SidewaysMaxLines), rows[i].sidewaysLines) << "row " << i;
        EXPECT_EQ(raw(*st, stid::SidewaysMaxChars), rows[i].sidewaysChars) << "row " << i;
    }
}

// Every 42-column station swaps its cells with the paper; the wide double-byte record (26) is
// built only on record 0 by the C53, C532 and C533 stations.
TEST_F(StationTest, FortyTwoColumnPaperSwitch)
{
    const struct {
        Make make;
        // Width of the double-byte cell on 80 mm only; on 58 mm every station is expected at 24.
        LONG dualWidth;
        const char* source;
    } stations[] = {
        /* 0 */ {make<CPtrC47Mode42CStReceiptProperty>(), 24, "the 42-column table"},
        /* 1 */ {make<CPtrKX362Mode42CStReceiptProperty>(), 24, "the 42-column table"},
        /* 2 */ {make<CPtrC472Mode42CStReceiptProperty>(), 24, "the 42-column table"},
        /* 3 */ {make<CPtrC473Mode42CStReceiptProperty>(), 24, "the 42-column table"},
        /* 4 */ {make<CPtrC532Mode42CAnkStReceiptProperty>(), 26, "C532 record B 26"},
        /* 5 */ {make<CPtrC532Mode42CMltStReceiptProperty>(), 26, "the 42-column table"},
        /* 6 */ {make<CPtrC533Mode42CAnkStReceiptProperty>(), 26, "inherited from C532"},
        /* 7 */ {make<CPtrC533Mode42CMltStReceiptProperty>(), 26, "the 42-column table"},
        /* 8 */ {make<CPtrC53Mode42CMltStReceiptProperty>(), 26, "the 42-column table"},
    };
    for (size_t i = 0; i < std::size(stations); ++i) {
        SCOPED_TRACE(::testing::Message() << "station " << i << ": " << stations[i].source);
        const std::string w = std::to_string(stations[i].dualWidth);
        // The k digits trade places between the two strings: the 9x17 cell is k1 on 80 mm and k0
        // on 58 mm.
        const std::string wide = "13x24/" + w + "x24 k0 9x17/" + w + "x24 k1";
        const std::string narrow = "12x24/24x24 k1 9x17/24x24 k0";

        // 42 characters on 80 mm keep 42 on 58 mm with the 9 x 17 cell.
        auto st = initialised(stations[i].make);
        EXPECT_EQ(cells(*st), wide);
        // 42 is the 13-dot cell's count on 80 mm: 546 / 13 = 42.
        ASSERT_EQ(setLineChars(*st, 42), OPOS_SUCCESS);
        EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 1), OPOS_SUCCESS);
        EXPECT_EQ(raw(*st, stid::LineWidth), 378);
        // Whole cells that fit in 378: 378 / 12 = 31 and 378 / 9 = 42.
        EXPECT_EQ(text(*st, stid::RecLineCharsList), u"31,42");
        EXPECT_EQ(cells(*st), narrow) << "24 x 24 records B on 58 mm";
        // The index moves from 0 to 1 so that the column count can stay at 42; height and default
        // width then follow the 9x17 cell.
        EXPECT_EQ(raw(*st, stid::FontIndex), 1);
        EXPECT_EQ(raw(*st, stid::LineChars), 42);
        EXPECT_EQ(raw(*st, stid::LineHeight), 17);
        EXPECT_EQ(raw(*st, stid::DefaultFontWidth), 9);
        EXPECT_EQ(raw(*st, stid::PageAreaX), 378);
        // Selecting the same paper again must succeed without swapping a second time, which would
        // bring the 80 mm cells back.
        EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 1), OPOS_SUCCESS) << "the paper in use";
        EXPECT_EQ(cells(*st), narrow);

        // back on 80 mm the kind in use keeps its column count.
        EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 0), OPOS_SUCCESS);
        EXPECT_EQ(cells(*st), wide) << "record B back to its 80 mm width";
        EXPECT_EQ(raw(*st, stid::FontIndex), 0);
        EXPECT_EQ(raw(*st, stid::LineChars), 42);
        EXPECT_EQ(raw(*st, stid::LineWidth), 546);

        // 60 characters fall back to 31 with the 12 x 24 cell.
        auto sixty = initialised(stations[i].make);
        // 60 is the 9-dot cell's count on 80 mm (546 / 9). No 58 mm entry has 60, so the index
        // goes to 0 and the line gets shorter.
        ASSERT_EQ(setLineChars(*sixty, 60), OPOS_SUCCESS);
        EXPECT_EQ(setRaw(*sixty, stid::LineWidthMax, 1), OPOS_SUCCESS);
        EXPECT_EQ(raw(*sixty, stid::FontIndex), 0);
        EXPECT_EQ(raw(*sixty, stid::LineChars), 31);
        EXPECT_EQ(raw(*sixty, stid::LineHeight), 24);
        // A refused width must leave the 58 mm cells as they were, which the next check confirms.
        EXPECT_EQ(setRaw(*sixty, stid::LineWidthMax, 3), OPOS_E_ILLEGAL) << "an empty record";
        EXPECT_EQ(cells(*sixty), narrow);
    }
}

// The normal tables switch paper without touching the cells.
TEST_F(StationTest, NormalPaperSwitch)
{
    auto st = initialised(make<CPtrC47StReceiptProperty>());
    // 64 characters of 9 fill 576, so the second font is in use before the switch.
    ASSERT_EQ(setLineChars(*st, 64), OPOS_SUCCESS);
    EXPECT_EQ(setRaw(*st, stid::LineWidthMax, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(*st, stid::LineWidth), 420);
    EXPECT_EQ(text(*st, stid::RecLineCharsList), u"35,46");
    EXPECT_EQ(cells(*st), "12x24/24x24 k0 9x17/24x24 k1") << "cells unchanged";
    // 420 / 9 = 46, the second list entry; unlike the 42-column stations, the font stays and the
    // count changes.
    EXPECT_EQ(raw(*st, stid::LineChars), 46) << "the new list at the same FontIndex";
    // Integer division: 399 / 30 = 13, plus the first line makes 14.
    EXPECT_EQ(raw(*st, stid::SidewaysMaxLines), (420 - 21) / 30 + 1);
}

}   // namespace
