// The label and liner-free command builders over a table store: the bytes of every family id and
// of the changed common ones with their guards, the clamped width write, the peeler's take-up
// feed, and the liner-free 280-dot mode that rounds lengths up.
#include "posprinter/models/wide/v13/CPtrV13Rcmd.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/parts/tests/CommandRows.h"
#include "printerkit/station/StationIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace posprinter;
using namespace printerkit::testing;

namespace {

namespace stid = printerkit::stid;
namespace pid = printerkit::pid;

// Chooses the builder class in runFamilyRows, so one table can show the same id answered
// differently by the two families.
enum class Family { V13, LinerFree };

struct Row {
    int line;
    Family family;
    // The command id and the station it is asked for.
    LONG id, s;
    Args p;
    // The store's whole content for this row, each entry an id, a station and a value. Guards are
    // tested by leaving an entry out.
    std::vector<Value> values;
    // Empty means that the builder must refuse and give no command at all.
    Bytes want;
    const char* why;
};

// Each row gets a new store and a new builder, so no row depends on the ones before it.
void runFamilyRows(const std::vector<Row>& rows)
{
    for (const Row& r : rows) {
        TableProperty store(r.values);
        // The builder is given the address of this pointer, not the store itself, so both locals
        // must live as long as rcmd. They are declared before it and thus destroyed after it.
        CPtrBaseProperty* holder = &store;
        std::unique_ptr<CPtrCommonRcmd> rcmd;
        if (r.family == Family::V13)
            rcmd = std::make_unique<CPtrV13Rcmd>(&holder);
        else
            rcmd = std::make_unique<CPtrV13LinerFreeRcmd>(&holder);
        const CStringEx got = rcmd->GetCommand(r.id, r.s, r.p.p1, r.p.p2, r.p.p3, r.p.p4, r.p.p5);
        // Compared as hex text, so a mismatch prints readable bytes instead of control characters.
        EXPECT_EQ(hex(got), hex(r.want)) << "row at line " << r.line << " (id " << r.id << "): " << r.why;
    }
}

// GS ( E function 1 with "IN" opens the user setting mode and function 2 with "OUT" closes it. The
// two bytes after 0x45 are the length, low byte first: 3 for 01 'I' 'N'. A customized value is
// written between the two.
const Bytes kEnter = {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E};
const Bytes kLeave = {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54};

// Receipt on label paper that feeds to its marks.
const std::vector<Value> kLabels = {{stid::Paper, 0, 0x2}, {stid::PaperMode, 0, 0x1}, {8554, 0, 15}};
// Takes the base by value, so the shared constant stays as it is. The entries added here have ids
// that the base does not contain, so the order of lookup does not matter.
std::vector<Value> with(std::vector<Value> base, std::initializer_list<Value> more)
{
    base.insert(base.end(), more);
    return base;
}
// The liner-free 280-dot mode: 203 dpi, motion units 180 per inch (a length in dots becomes fewer
// units, rounded up).
const std::vector<Value> k280 = {{stid::LineWidthMax, 0, 280}, {v13id::ColumnMode, 0, 3},
                                 {stid::DpiX, 0, 203}, {stid::DpiY, 0, 203},
                                 {stid::BasePitchX, 0, 180}, {stid::BasePitchY, 0, 180},
                                 {stid::FunctionFlags, 0, 0x1}};
// The same store outside the mode, for the rows that must fall back to the common rounding.
std::vector<Value> notMode3()
{
    std::vector<Value> v = k280;
    // Entry 1 of k280 is the column mode. The replacement goes by position, so reordering k280
    // would overwrite another setting.
    v[1] = {v13id::ColumnMode, 0, 5};
    return v;
}

// A mark feed needs three things at once: paper bit 0x2, paper mode bit 0x1 and the kinds in 8554.
// Three rows take away one each and expect nothing. The take-up feed ends in '0' instead of '1'
// only with the peeler model, the type information and layout kind 2 together; without the layout
// kind it is '1' again.
TEST(V13RcmdTest, TheFamilyCommandsAndTheirGuards)
{
    // Short names keep the rows narrow. Where both families appear for one id, the rows show a
    // difference or the same bytes for both.
    const Family V = Family::V13, L = Family::LinerFree;
    // Width writes are clamped, not refused: with limits 38 and 80, a request for 20 writes 38 and
    // one for 120 writes 80. The cut behaves the other way: only 100 and 50 are accepted, while 0
    // and 101 give nothing. The bit that allows reading the width differs by family: 0x4 for the
    // label printer, 0x1 for liner-free. Two read rows, ids 79 and 116, put the bit on another
    // station than the one asked, and the request must still come out.
    const std::vector<Row> rows = {
        // Mark feed and its status request.
        {__LINE__, V, 86, 0, {1}, kLabels, {0x1C, 0x28, 0x4C, 0x02, 0x00, 'A', '1'}, "to the take-up"},
        {__LINE__, V, 86, 0, {2}, kLabels, {0x1C, 0x28, 0x4C, 0x02, 0x00, 'B', '1'}, "to the cutter"},
        {__LINE__, V, 86, 0, {4}, kLabels, {0x1C, 0x28, 0x4C, 0x02, 0x00, 'C', '2'}, "current top of form"},
        {__LINE__, V, 86, 0, {8}, kLabels, {0x1C, 0x28, 0x4C, 0x02, 0x00, 'C', '1'}, "next top of form"},
        {__LINE__, V, 86, 0, {1}, with(kLabels, {{v13id::PeelerModel, -1, 1}, {v13id::TypeInformation, -1, 1},
                                                 {v13id::PaperLayoutKind, 0, 2}}),
         {0x1C, 0x28, 0x4C, 0x02, 0x00, 'A', '0'}, "the peeler peels the label"},
        {__LINE__, V, 86, 0, {1}, with(kLabels, {{v13id::PeelerModel, -1, 1},
                                                 {v13id::TypeInformation, -1, 1}}),
         {0x1C, 0x28, 0x4C, 0x02, 0x00, 'A', '1'}, "peeler without the label layout: A1"},
        {__LINE__, V, 86, 0, {1}, {{stid::PaperMode, 0, 0x1}, {8554, 0, 15}}, {}, "no mark-feed setting bit"},
        {__LINE__, V, 86, 0, {1}, {{stid::Paper, 0, 0x2}, {8554, 0, 15}}, {}, "continuous paper"},
        {__LINE__, V, 86, 0, {1}, {{stid::Paper, 0, 0x2}, {stid::PaperMode, 0, 0x1}},
         {}, "no mark-feed kinds"},
        {__LINE__, V, 86, 0, {3}, kLabels, {}, "type 3"},
        {__LINE__, L, 86, 0, {1}, kLabels, {}, "liner-free: never"},
        {__LINE__, V, 10003, 0, {}, kLabels, {0x1C, 0x28, 0x4C, 0x02, 0x00, 0x30, 0x30}, "mark position"},
        {__LINE__, L, 10003, 0, {}, {{stid::PaperMode, 0, 0x1}, {8554, 0, 15}}, {}, "mark position guarded"},
        // Setting requests.
        {__LINE__, V, 10004, 0, {1}, {}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x32, 0x50}, "layout, argument 1"},
        {__LINE__, L, 10004, 0, {0}, {}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x32, 0x40}, "layout, argument 0"},
        {__LINE__, V, 10006, 0, {}, {{8516, 0, 1}}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08}, "switch 8"},
        {__LINE__, V, 10006, 0, {}, {}, {}, "switch 8 without barcodes"},
        {__LINE__, L, 10009, 0, {}, {}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x06}, "switch 6"},
        {__LINE__, V, 10009, 0, {}, {}, {}, "V13 has no switch 6 request"},
        {__LINE__, L, 10010, 0, {}, {}, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x62, 0x01}, "extended setting"},
        {__LINE__, L, 10011, 0, {}, {}, {0x1D, 0x49, 0x21, 0x1D, 0x49, 0x01}, "type information"},
        // The positioned cut.
        {__LINE__, V, 10007, 0, {100}, {{stid::Cutter, 0, 0x2}}, {0x1D, 0x56, 0x67, 0x00}, "full cut"},
        {__LINE__, V, 10007, 0, {50}, {{stid::Cutter, 0, 0x2}}, {0x1D, 0x56, 0x68, 0x00}, "partial cut"},
        {__LINE__, V, 10007, 0, {0}, {{stid::Cutter, 0, 0x2}}, {}, "0"},
        {__LINE__, V, 10007, 0, {101}, {{stid::Cutter, 0, 0x2}}, {}, "101"},
        {__LINE__, V, 10007, 0, {100}, {{stid::Cutter, 0, 0x1}}, {}, "cutter without the bit"},
        // Customized values 117 (paper width) and 116 (two-colour paper).
        {__LINE__, V, 79, 0, {}, {{stid::Paper, 2, 0x4}},
         {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x75}, "journal bit 4"},
        {__LINE__, V, 79, 0, {}, {{stid::Paper, 0, 0x1}}, {}, "V13 reads the width by bit 4"},
        {__LINE__, L, 79, 0, {}, {{stid::Paper, 0, 0x1}},
         {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x75}, "liner-free bit 1"},
        {__LINE__, V, 81, 0, {58}, {{stid::Paper, 0, 0x4}, {v13id::PaperWidthMaxMm, 0, 80},
                                    {v13id::PaperWidthMinMm, 0, 38}},
         cat({kEnter, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x75, 58, 0x00}, kLeave}), "58 mm"},
        {__LINE__, V, 81, 0, {20}, {{stid::Paper, 0, 0x4}, {v13id::PaperWidthMaxMm, 0, 80},
                                    {v13id::PaperWidthMinMm, 0, 38}},
         cat({kEnter, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x75, 38, 0x00}, kLeave}), "raised to the least"},
        {__LINE__, V, 81, 0, {120}, {{stid::Paper, 0, 0x4}, {v13id::PaperWidthMaxMm, 0, 80},
                                     {v13id::PaperWidthMinMm, 0, 38}},
         cat({kEnter, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x75, 80, 0x00}, kLeave}), "lowered to the most"},
        {__LINE__, V, 81, 0, {58}, {}, {}, "no width setting"},
        {__LINE__, V, 116, 0, {}, {{stid::Paper, 1, 0x200}},
         {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x74}, "paper type"},
        {__LINE__, V, 117, 0, {1}, {{stid::Paper, 0, 0x200}},
         cat({kEnter, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, 0x01}, kLeave}), "two-colour paper"},
        {__LINE__, L, 117, 0, {2}, {{stid::Paper, 0, 0x200}}, {}, "value 2"},
        // Status, font and colour.
        {__LINE__, V, 100, 0, {8}, {}, {0x10, 0x04, 0x08, 0x03}, "taken sensor"},
        {__LINE__, L, 100, 0, {0}, {{pid::StatusRequests, -1, 1}}, {0x10, 0x04, 0x01}, "the common status"},
        {__LINE__, V, 35, 0, {1}, {}, {0x1B, 0x21, 0x01}, "ESC ! 1"},
        {__LINE__, V, 35, 0, {2}, {}, {}, "font 2 needs 0x10006 2"},
        {__LINE__, L, 35, 0, {2}, {{pid::MultiByteCommands, -1, 2}},
         {0x1B, 0x4D, 2, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, 2}, "font 2"},
        {__LINE__, L, 35, 0, {3}, {{pid::MultiByteCommands, -1, 2}}, {}, "font 3"},
        {__LINE__, V, 39, 0, {1}, {{8505, 0, 1}}, {0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, 0x32}, "second colour"},
        {__LINE__, V, 39, 0, {1}, {}, {}, "single-colour station"},
    };
    // The rows are data only; the builders are made and compared here, one row after another, and
    // a failing row does not stop the rest.
    runFamilyRows(rows);
}

// A length in dots becomes dots * 180 / 203 units. 10 dots are 8.87 units: the mode gives 9 and
// the common code 8. 1 dot is 0.89: the mode gives 1, while the common code gives 0 and so no
// feed.
TEST(V13RcmdTest, TheLinerFree280DotModeRoundsUp)
{
    const Family L = Family::LinerFree;
    // ESC J carries its length in one byte, and the builder puts at most 254 (0xFE) in each
    // command. 509 is therefore 254 + 254 + 1, and 255 already takes two commands although it
    // would fit in a byte.
    Bytes twoPieces = {0x1B, 0x4A, 0xFE, 0x1B, 0x4A, 0xFE, 0x1B, 0x4A, 0x01};
    // 509 units: 509 dots at one unit per dot.
    std::vector<Value> unit = k280;
    // Entries 4 and 5 of k280 are the two motion units. At 203 units for 203 dpi a dot is one
    // unit, so the numbers in the rows are unit counts and no rounding hides the splitting. The
    // positions must follow any change to k280.
    unit[4] = {stid::BasePitchX, 0, 203};
    unit[5] = {stid::BasePitchY, 0, 203};
    // Only the feed is split. Line spacing has a single byte and no second command to carry the
    // rest, so 300 dots, 267 units after rounding up, give no command. A negative feed gives none
    // either.
    const std::vector<Row> rows = {
        {__LINE__, L, 30, 0, {1, 1}, k280, {0x1B, 0x4A, 0x01}, "below one unit: ESC J 1, not 0"},
        {__LINE__, L, 30, 0, {1, 1}, notMode3(), {0x1B, 0x4A, 0x00}, "outside the mode the common rounding"},
        {__LINE__, L, 30, 0, {509, 1}, unit, twoPieces, "509: 254, 254, 1"},
        {__LINE__, L, 30, 0, {254, 1}, unit, {0x1B, 0x4A, 0xFE}, "254 in one"},
        {__LINE__, L, 30, 0, {255, 1}, unit, {0x1B, 0x4A, 0xFE, 0x1B, 0x4A, 0x01}, "255 in two"},
        {__LINE__, L, 30, 0, {-1, 1}, k280, {}, "negative"},
        {__LINE__, L, 32, 0, {10, 1}, k280, {0x1B, 0x33, 9}, "10 dots: 8.87 units, 9"},
        {__LINE__, L, 32, 0, {10, 1}, notMode3(), {0x1B, 0x33, 8}, "the common spacing"},
        {__LINE__, L, 32, 0, {300, 1}, k280, {}, "above 255 units"},
        {__LINE__, L, 25, 0, {10}, k280, {0x1D, 0x4C, 9, 0}, "left margin rounded up"},
        {__LINE__, L, 25, 0, {10}, notMode3(), {0x1D, 0x4C, 8, 0}, "the common margin"},
        {__LINE__, L, 26, 0, {0, 0, 1, 10}, k280, {0x1B, 0x24, 12, 0}, "absolute position, rounded up"},
    };
    // Each row carries its own store, so mode and non-mode rows can stand side by side in one
    // table.
    runFamilyRows(rows);
}

}   // namespace
