// The receipt-and-journal and impact models: the journal station and its roll per connection, the
// models' text cells, the parallel-printing and two-byte underline commands taken.
#include "outside/devsim/Printer.h"
#include "outside/testing/OutsideTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using outtest::Bytes;
using plat::testing::operator+;

constexpr auto& bytes = outtest::textBytes<Bytes>;

devsim::Options options(const std::string& out = "")
{
    devsim::Options o;
    o.modelsFolder = POS_BIN_DIR "/devsim-models";
    o.outFolder = out;
    return o;
}

// The inked rows and the rightmost inked column of a picture (-1: none).
struct Ink {
    int rows = 0, right = -1;
};
Ink inkOf(const devsim::Bitmap& b)
{
    Ink ink;
    for (int y = 0; y < b.height; ++y) {
        bool any = false;
        for (int x = 0; x < b.width; ++x)
            if (b.at(x, y)) {
                any = true;
                ink.right = std::max(ink.right, x);
            }
        ink.rows += any;
    }
    return ink;
}

const Bytes kToJournal = {0x1B, 'c', '0', 0x01}, kToReceipt = {0x1B, 'c', '0', 0x02}, kCut = {0x1D, 'V', 0x00};

TEST(DevsimImpactStations, TheJournalTakesItsLinesAndIsWrittenWhenTheConnectionEnds)
{
    outtest::TempFolder folder("devsim-journal");
    const std::string out = folder.path();
    auto p = devsim::Printer::create("QV-C943M", options(out));
    ASSERT_TRUE(p);
    const Bytes first = bytes("RECEIPT\n") + kToJournal + bytes("JOURNAL ONE\n") + kToReceipt + bytes("RECEIPT\n") + kCut;
    p->receive(first.data(), first.size());
    ASSERT_EQ(p->pages().size(), 1u);
    const Ink receipt = inkOf(p->pages()[0].picture);
    EXPECT_FALSE(std::filesystem::exists(out + "/journal-0001.png")) << "the roll waits for the connection's end";
    p->endConnection();
    auto roll = devsim::readPng(out + "/journal-0001.png");
    ASSERT_TRUE(roll);
    const Ink journal = inkOf(*roll);
    EXPECT_GT(journal.rows, 0);
    EXPECT_LT(journal.rows, receipt.rows) << "one line on the journal, two on the receipt";

    // ESC c '1' chooses it too; a connection that printed nothing on it writes no roll.
    const Bytes second = Bytes{0x1B, 'c', '1', 0x01} + bytes("JOURNAL TWO\n");
    p->receive(second.data(), second.size());
    p->endConnection();
    EXPECT_TRUE(std::filesystem::exists(out + "/journal-0002.png"));
    const Bytes third = bytes("RECEIPT ONLY\n") + kCut;
    p->receive(third.data(), third.size());
    p->endConnection();
    EXPECT_FALSE(std::filesystem::exists(out + "/journal-0003.png"));
    EXPECT_EQ(p->unknownCommands(), 0u);
}

// The three stations of one printer: each line on its own picture.
TEST(DevsimImpactStations, ReceiptSlipAndJournalOfOnePrinter)
{
    outtest::TempFolder folder("devsim-three");
    const std::string out = folder.path();
    auto p = devsim::Printer::create("QV-N184", options(out));
    ASSERT_TRUE(p);
    const Bytes wait = {0x1D, '(', 'G', 2, 0, 0x50, 0x04}, eject = {0x1D, '(', 'G', 2, 0, 0x55, 0x30};
    Bytes in = kToJournal + bytes("JOURNAL\n") + kToReceipt + bytes("RECEIPT\n") + kCut + wait;
    p->receive(in.data(), in.size());
    ASSERT_TRUE(p->insertSlip());
    in = Bytes{0x1B, 'c', '0', 0x04} + bytes("SLIP\n") + eject;
    p->receive(in.data(), in.size());
    p->endConnection();
    EXPECT_EQ(p->pages().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(out + "/slip-0001.png"));
    auto roll = devsim::readPng(out + "/journal-0001.png");
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->width, 180);
    EXPECT_GT(inkOf(*roll).rows, 0);
}

// A model without a journal keeps printing on the receipt.
TEST(DevsimImpactStations, WithoutAJournalItsBitPrintsOnTheReceipt)
{
    outtest::TempFolder folder("devsim-nojournal");
    auto p = devsim::Printer::create("RC80T", options(folder.path()));
    ASSERT_TRUE(p);
    const Bytes in = kToJournal + bytes("LINE\n") + kCut;
    p->receive(in.data(), in.size());
    p->endConnection();
    EXPECT_EQ(p->pages().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/journal-0001.png"));
}

struct CellRow {
    const char* model;
    Bytes font;   // command bytes before the text
    int width, height;
};

// Four characters fill four cells of the model's font; the glyphs stay inside the cell's rows.
TEST(DevsimImpactStations, TextInTheModelsCells)
{
    const CellRow rows[] = {
        /* 0 */ {"QV-N124", {}, 6, 9},
        /* 1 */ {"QV-N124", {0x1B, 'M', 0x01}, 10, 9},
        /* 2 */ {"QV-N184", {}, 12, 9},
        /* 3 */ {"QV-N184", {0x1B, 'M', 0x01}, 9, 9},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const CellRow& r = rows[i];
        auto p = devsim::Printer::create(r.model, options());
        ASSERT_TRUE(p) << i;
        const Bytes in = r.font + bytes("MMMM") + Bytes{0x1B, 'J', 0};
        p->receive(in.data(), in.size());
        const Ink ink = inkOf(p->currentPage());
        EXPECT_GE(ink.right, 3 * r.width) << "row " << i << ": the fourth cell inked";
        EXPECT_LT(ink.right, 4 * r.width) << "row " << i;
        EXPECT_GT(ink.rows, 3) << "row " << i;
        EXPECT_LE(ink.rows, r.height) << "row " << i;
    }
}

// ESC z n (parallel printing) and FS - n (two-byte underline) are taken and logged.
TEST(DevsimImpactStations, ParallelPrintingAndTwoByteUnderlineLogged)
{
    auto p = devsim::Printer::create("QV-C943M", options());
    ASSERT_TRUE(p);
    const Bytes in = Bytes{0x1B, 'z', 0x01, 0x1C, '-', 0x01, 0x1C, '!', 0x0C} + bytes("X\n");
    p->receive(in.data(), in.size());
    const std::vector<std::string> log = p->commandLog();
    for (const char* line : {"ESC z 01", "FS - 01", "FS ! 0C"})
        EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
    EXPECT_EQ(p->unknownCommands(), 0u);
}

}   // namespace
