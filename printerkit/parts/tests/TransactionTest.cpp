// Transactions, and the examples of the output parts' abstract bases: the statistics sum, the
// rotation flags, the worker's thread entry.
#include "printerkit/parts/tests/IoFixture.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrBaseAsync.h"
#include "printerkit/text/CPtrPageMode.h"
#include "printerkit/text/CPtrRotate.h"
#include "printerkit/parts/CPtrTransaction.h"

namespace printerkit::testing {
namespace {

using namespace plat::opos;

// Supplies TagSetting objects as the settings, so the expected bytes show which sequence was asked
// for: 0xE2 starts the full settings, 0xE1 the differences.
class TaggedTransaction : public CPtrTransaction {
public:
    using CPtrTransaction::CPtrTransaction;
    CPtrBaseSetting* CreateSetting() override { return new TagSetting; }
};

// The parts take addresses of pointers, not of objects. Members are initialised in declaration
// order, so each pointer must stay above the part that receives its address.
class TransactionTest : public ::testing::Test {
protected:
    PropertyDouble property;
    CPtrBaseProperty* propertyPtr = &property;
    CPtrCommonRcmd rcmd{&propertyPtr};
    CPtrCommonRcmd* rcmdPtr = &rcmd;
    TaggedTransaction receipt{0, &propertyPtr, &rcmdPtr};
};

const CStringEx kFeedOne = bytes({0x1B, 0x64, 0x01});   // command 27 with count 1

TEST_F(TransactionTest, CollectsPiecesBehindTheFullSettings)
{
    // The control tells what a piece does to the line: 0x20 marks a setting-only piece, 0x02 one
    // that ended its line, 0x04 one that leaves it open.
    struct Piece {
        const char* data;
        LONG control;
    };
    struct Row {
        int line;
        std::vector<Piece> pieces;
        CStringEx expected;
        const char* source;
    };
    // Row 2 traced: "a" comes first and gets the full settings E2 00, "b" gets only the
    // differences E1 00 01, and since "b" leaves its line open the collection closes with 1B 64
    // 01.
    const Row rows[] = {
        {/* 0 */ __LINE__, {{"a", 0x20}, {"b", 0x20}}, CStringEx(), "setting-only pieces: empty bytes"},
        {/* 1 */ __LINE__,
         {{"a", 0x02}},
         cat({bytes({0xE2, 0}), text("a")}),
         "the first piece brings the full setting sequence; it ended a line: no feed"},
        {/* 2 */ __LINE__,
         {{"a", 0x02}, {"b", 0x04}},
         cat({bytes({0xE2, 0}), text("a"), bytes({0xE1, 0, 1}), text("b"), kFeedOne}),
         "later pieces add only differences; an open last line gets command 27"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // The return to kNormal at the end of each row matters: asking for kTransaction while
        // already in one keeps the collection, so the next row would inherit these pieces.
        receipt.SetControl(CPtrBaseTransaction::kTransaction);
        for (const Piece& p : row.pieces)
            EXPECT_EQ(receipt.AddData(text(p.data), {0, -2, 1, p.control, -1, 0, 0, 0}), OPOS_SUCCESS);
        // Old content shows that GetData replaces the buffer. Row 0 expects it empty, not still
        // holding "old".
        CStringEx out = text("old");
        EXPECT_EQ(receipt.GetData(out), OPOS_SUCCESS);
        EXPECT_EQ(out, row.expected);
        receipt.SetControl(CPtrBaseTransaction::kNormal);
    }
}

// A flushed rotation's bytes: inside an open transaction they join it and its whole collection is
// sent; otherwise they go alone.
TEST_F(TransactionTest, AFlushedRotationGoesThroughAnOpenTransaction)
{
    struct Row {
        int line;
        bool withTransaction, open;
        const char* earlier;   // a piece collected before the flush; null: none
        const char* rotated;
        CStringEx expected;
        const char* source;
    };
    // Rows 0 and 1 reach the same bytes by different ways: row 0 passes no transaction at all, row
    // 1 passes one that is in the normal state.
    const Row rows[] = {
        {/* 0 */ __LINE__, false, false, nullptr, "r", text("r"), "no transaction part: the block alone"},
        {/* 1 */ __LINE__, true, false, nullptr, "r", text("r"), "no open transaction: the block alone"},
        {/* 2 */ __LINE__, true, true, nullptr, "r", cat({bytes({0xE2, 0}), text("r")}),
         "an open transaction collects the block behind the full settings"},
        {/* 3 */ __LINE__, true, true, "a", "", cat({bytes({0xE2, 0}), text("a")}),
         "an empty block adds nothing: the collection alone"},
    };
    // The record ends its line, so no closing feed follows the collected bytes in rows 2 and 3.
    const PTR_DATA_INFO record = OutputRecord(0, PtrControl::EndsLine, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        receipt.SetControl(row.open ? CPtrBaseTransaction::kTransaction : CPtrBaseTransaction::kNormal);
        if (row.earlier) {
            ASSERT_EQ(receipt.AddData(text(row.earlier), record), OPOS_SUCCESS);
        }
        // The call takes the collected bytes out through the transaction, so the earlier "a" of
        // row 3 is sent although the rotated block is empty.
        EXPECT_EQ(PendingStationOutput(text(row.rotated), row.withTransaction ? &receipt : nullptr, record),
                  row.expected);
        receipt.SetControl(CPtrBaseTransaction::kNormal);
    }
}

TEST_F(TransactionTest, ControlChangesAndTheNormalState)
{
    // Outside a transaction both adding and reading are refused, and the refused read still
    // empties the caller's buffer.
    CStringEx out = text("old");
    EXPECT_EQ(receipt.AddData(text("a"), {0, -2, 1, 2, -1, 0, 0, 0}), OPOS_E_ILLEGAL);
    EXPECT_EQ(receipt.GetData(out), OPOS_E_ILLEGAL);
    EXPECT_TRUE(out.empty());
    receipt.SetControl(CPtrBaseTransaction::kNormal);   // harmless
    EXPECT_EQ(receipt.IsInTransaction(), 0);

    receipt.SetControl(CPtrBaseTransaction::kTransaction);
    // Control 0 does not end the line, which is why IsLinePending answers 1 below.
    receipt.AddData(text("a"), {0, -2, 1, 0, -1, 0, 0, 0});
    receipt.AddStatistics({1, 1, 1, 1, 1, 5, 7});
    // The maximum only grows within a transaction: 40 followed by 30 stays 40.
    receipt.SetMax(40);
    receipt.SetMax(30);
    receipt.SetControl(CPtrBaseTransaction::kTransaction);   // the same again keeps everything
    receipt.SetControl(13);                                  // not a control
    EXPECT_EQ(receipt.IsEmpty(), 0);
    EXPECT_EQ(receipt.IsLinePending(), 1);
    EXPECT_EQ(receipt.GetMax(), 40);

    receipt.SetControl(CPtrBaseTransaction::kNormal);
    // The sums, the data and the maximum set above must all be gone. The reset needs the change
    // through kNormal, as the repeated kTransaction above shows.
    receipt.SetControl(CPtrBaseTransaction::kTransaction);   // entering again starts afresh
    PTR_STATS_INFO sums;
    receipt.GetStatistics(sums);
    EXPECT_EQ(sums, PTR_STATS_INFO{});
    EXPECT_EQ(receipt.IsEmpty(), 1);
    EXPECT_EQ(receipt.GetMax(), 0);
}

TEST(OutputBases, StatisticsSumRotationFlagsAndThreadEntry)
{
    struct Row {
        int line;
        std::vector<PTR_STATS_INFO> added;
        PTR_STATS_INFO total;
        std::vector<LONG> results;
        const char* source;
    };
    // The first five fields and the seventh are summed; the sixth keeps its first non-zero value,
    // so 5 then 9 stays 5. AddStatistics returns the seventh field of the record just added, not
    // the running total: 7 then 3, while the total becomes 10.
    const Row rows[] = {
        {/* 0 */ __LINE__,
         {{1, 1, 1, 1, 1, 5, 7}, {1, 1, 1, 1, 1, 9, 3}},
         {2, 2, 2, 2, 2, 5, 10},
         {7, 3},
         "the abstract bases' example: the first non-zero content flag stays"},
        {/* 1 */ __LINE__,
         {{1, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 4, 1}},
         {1, 0, 0, 0, 0, 4, 1},
         {0, 1},
         "a content flag after zeros is taken"},
    };
    PropertyDouble property;
    CPtrBaseProperty* propertyPtr = &property;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        // New parts for each row, so sums start at zero. The three kinds get the same records and
        // must reach the same totals.
        CPtrTransaction transaction(0, &propertyPtr, nullptr);
        CPtrRotate rotate(0, &propertyPtr, nullptr, nullptr);
        CPtrPageMode page(0, &propertyPtr, nullptr, nullptr);
        std::vector<LONG> results;
        for (const auto& r : row.added) {
            results.push_back(transaction.AddStatistics(r));
            rotate.AddStatistics(r);
            page.AddStatistics(r);
        }
        EXPECT_EQ(results, row.results);
        PTR_STATS_INFO t, r, p;
        transaction.GetStatistics(t);
        rotate.GetStatistics(r);
        page.GetStatistics(p);
        EXPECT_EQ(t, row.total);
        EXPECT_EQ(r, row.total);
        EXPECT_EQ(p, row.total);
    }

    struct RotationRow {
        int line;
        LONG value;
        LONG rotation, sideways, bitmap, barcode;
        const char* source;
    };
    // The value is a rotation plus an optional flag: 0x2000 marks a bitmap, 0x1000 a barcode.
    // GetRotation gives the rotation without the flag, so 0x2000 + 257 reads back as 257.
    const RotationRow rotations[] = {
        {/* 0 */ __LINE__, 0x2000 + 257, 257, 1, 1, 0, "bitmap flag held, right 90 taken"},
        {/* 1 */ __LINE__, 0x1000 + 259, 259, 0, 0, 1, "barcode flag held, upside down stored"},
        {/* 2 */ __LINE__, 1, 1, 0, 0, 0, "normal"},
    };
    // One part serves all rows, so the rows also show that SetRotation drops an earlier flag: row
    // 0 sets the bitmap flag and row 1 expects it at 0.
    CPtrRotate rotate(0, &propertyPtr, nullptr, nullptr);
    for (const RotationRow& row : rotations) {
        SCOPED_TRACE(::testing::Message() << "row at line " << row.line << ": " << row.source);
        rotate.SetRotation(row.value);
        EXPECT_EQ(rotate.GetRotation(), row.rotation);
        EXPECT_EQ(rotate.IsSideways(), row.sideways);
        EXPECT_EQ(rotate.IsBitmapRotation(), row.bitmap);
        EXPECT_EQ(rotate.IsBarcodeRotation(), row.barcode);
        // Only a sideways rotation collects print data; the upside-down and normal rows must
        // refuse it.
        if (!row.sideways) {
            EXPECT_EQ(rotate.AddPrintData(text("x")), OPOS_E_ILLEGAL) << "not sideways";
        }
    }
    // A page without a print area takes data and adds nothing.
    CPtrPageMode page(0, &propertyPtr, nullptr, nullptr);
    // The order counts here: the same call is refused before PageModePrint(1) and accepted after
    // it.
    EXPECT_EQ(page.AddPrintData(text("x")), OPOS_E_ILLEGAL) << "not in page mode";
    EXPECT_EQ(page.PageModePrint(1), OPOS_SUCCESS);
    EXPECT_EQ(page.IsPageMode(), 1);
    EXPECT_EQ(page.AddPrintData(text("x")), OPOS_SUCCESS);
    EXPECT_TRUE(page.PageBuffer().empty());

    // The entry must return 1 for a null worker instead of using the pointer.
    EXPECT_EQ(AsyncThreadEntry(nullptr), 1u) << "a null worker";
}

}   // namespace
}   // namespace printerkit::testing
