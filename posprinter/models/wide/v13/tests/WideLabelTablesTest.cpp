// The wide label receipt station: its table, the paper width in millimetres and the line width in
// dots.
#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/CPtrV13StReceiptProperty.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/station/tests/TableExpect.h"

#include <functional>
#include <memory>
#include <ostream>

using namespace posprinter;
using namespace posprinter::testing;
using namespace posprinter::stid;
using namespace plat::opos;

namespace {

using V13 = CPtrV13StReceiptProperty;

// The reference table with the wide label values; 153 dots (6 lines) to the cutter, 1476 / 12 = 123
// sideways characters, no paper record.
TableExpect v13()
{
    // Starts from the reference table, so a value not set here is expected to equal the reference
    // one.
    TableExpect e = referenceTable();
    // HeadToCutter and RecLinesToPaperCut belong together: at 30 dots a line, 153 dots are 5.1
    // lines, which count as 6 because a started line is a whole one.
    e.set({{CapNearEndSensor, 1},
           {CapRecMarkFeed, 15},
           {Barcode, 14327},
           {PageMax, 1476},
           {Bitmap, 0x66A},
           {BmpDownloadY, 368},
           {BmpRasterX, 1024},
           {BmpRasterY, 4095},
           {RasterBandX, 1024},
           {RasterBandY, 831},
           {Cutter, 50},
           {HeadToCutter, 153},
           {Paper, 0x16},
           {PageAreaY, 738},
           {PaperLayoutSelectable, 1},
           {PeelerSelectable, 1},
           {v13id::PaperWidthMaxMm, 80},
           {v13id::PaperWidthMinMm, 38},
           {v13id::PaperWidthDefaultMm, 80},
           {v13id::PaperLayoutKind, 2},
           {RecLinesToPaperCut, 6},
           {SidewaysMaxChars, 123}});
    // The two literals join without a separator, so the space after "label" has to stay at the end
    // of the first one.
    e.paperLayouts =
        u"48:Receipt paper (without black mark),49:Receipt paper (with black mark),64:Die-cut label "
        u"paper (without black mark),65:Die-cut label paper (with black mark)";
    e.papers[0] = e.papers[1] = u"";
    return e;
}

// One class under test. Both the station and its expected table are held as functions, so they are
// built while the test runs and not during static initialisation.
struct Row {
    const char* name;
    std::function<std::unique_ptr<CPtrStCommonProperty>()> make;
    std::function<TableExpect()> expect;
    const char* source;
};

// Failures name the row.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

// A further station class is covered by adding a row; the test body takes everything it needs from
// there.
const Row kRows[] = {
    /* 0 */ {"V13", [] { return std::make_unique<V13>(0); }, v13, "the wide label table"},
};

class WideLabelTablesTest : public StationTest, public ::testing::WithParamInterface<Row> {};

TEST_P(WideLabelTablesTest, AgainstItsTable)
{
    const Row& row = GetParam();
    // Adds the row's source text to each failure reported below it.
    SCOPED_TRACE(row.source);
    auto st = row.make();
    EXPECT_EQ(st->InitValues(), 1);
    st->Initialise(kStationDevice);
    expectTable(*st, row.expect());
}

INSTANTIATE_TEST_SUITE_P(AllClasses, WideLabelTablesTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// Width in dots is (mm - 38) x 8 + 256, with mm raised to at least 38 and the result held to 576.
// The default of 80 mm would give 592 and so ends at 576, as does 79 mm with 584. The list holds
// the width divided by 12 and by 9, rounded down: 416 gives 34 and 46.
TEST_F(StationTest, WideLabelPaperWidths)
{
    const struct {
        LONG id, value, result, lineWidth;
        const char16_t* list;
        const char* source;
    } rows[] = {
        /* 0 */ {v13id::PaperWidthMm, 58, OPOS_SUCCESS, 416, u"34,46", "(58 - 38) x 8 + 256"},
        /* 1 */ {v13id::PaperWidthMm, 0, OPOS_SUCCESS, 576, u"48,64", "the default 80 mm"},
        /* 2 */ {v13id::PaperWidthMm, 20, OPOS_SUCCESS, 256, u"21,28", "raised to 38 mm"},
        /* 3 */ {v13id::PaperWidthMm, 79, OPOS_SUCCESS, 576, u"48,64", "at most 576"},
        /* 4 */ {v13id::LineWidthDots, 300, OPOS_SUCCESS, 300, u"25,33", "dots as given"},
        /* 5 */ {v13id::LineWidthDots, 600, OPOS_E_ILLEGAL, 576, u"48,64", "above 576"},
        /* 6 */ {v13id::LineWidthDots, -1, OPOS_E_ILLEGAL, 576, u"48,64", "negative, compared unsigned"},
        /* 7 */ {v13id::LineWidthDots, 0, OPOS_SUCCESS, 576, u"48,64", "the current width"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(::testing::Message() << "row " << i << ": " << rows[i].source);
        // A new station for each row keeps a width set by one row out of the next; the refused
        // rows 5 and 6 therefore show the initial 576.
        V13 st(0);
        st.Initialise(kStationDevice);
        // Starts at -1, a value no row expects, so the check below also proves that the call wrote
        // the extended code.
        LONG ext = -1;
        EXPECT_EQ(st.SetPropertyNumber(rows[i].id, rows[i].value, &ext, 1, 1), rows[i].result);
        EXPECT_EQ(ext, rows[i].result == OPOS_SUCCESS ? 0 : OPOS_EX_OUT_OF_RANGE);
        EXPECT_EQ(raw(st, LineWidth), rows[i].lineWidth);
        // The page area has to follow the line width, also when the value was refused.
        EXPECT_EQ(raw(st, PageAreaX), rows[i].lineWidth);
        EXPECT_EQ(text(st, RecLineCharsList), rows[i].list);
        EXPECT_EQ(raw(st, FontIndex), 0);
    }

    V13 st(0);
    st.Initialise(kStationDevice);
    LONG ext = -1;
    // The checks below build on the 416 dots set here, so a failure ends the test.
    ASSERT_EQ(st.SetPropertyNumber(v13id::PaperWidthMm, 58, &ext, 1, 1), OPOS_SUCCESS);
    EXPECT_EQ(raw(st, LineChars), 34);
    // 416 dots at 203 dpi in hundredths of a millimetre.
    LONG value = 0;
    // 416 x 2540 / 203 is 5205.1, and the expected 5206 shows that the conversion rounds up.
    EXPECT_EQ(st.GetPropertyNumber(LineWidth, &value, 0, 4), 1);
    EXPECT_EQ(value, 5206);
    // The millimetre values are the service's own.
    EXPECT_EQ(st.GetPropertyNumber(v13id::PaperWidthMaxMm, &value, 0, 1), 0);
    // With 0 as the fourth argument the id itself is refused, so the extended code is 0 and not
    // OPOS_EX_OUT_OF_RANGE, and the width stays as it was.
    EXPECT_EQ(st.SetPropertyNumber(v13id::PaperWidthMm, 40, &ext, 0, 1), OPOS_E_ILLEGAL);
    EXPECT_EQ(ext, 0);
    EXPECT_EQ(raw(st, LineWidth), 416);
    // A new distance to the cutter gives new lines to it: 200 / 30.
    EXPECT_EQ(st.SetPropertyNumber(HeadToCutter, 200, &ext, 1, 1), OPOS_SUCCESS);
    // 200 / 30 is 6.7, rounded up to 7 so that the last printed line clears the cutter.
    EXPECT_EQ(raw(st, RecLinesToPaperCut), 7);
}

}   // namespace
