// The receipt-and-journal and impact families as a person uses them: devsim's model on loopback,
// one logical device of the model's name, oposctl driving it. The person lays a form in before the
// insertion and takes it away once it was fed out. A journal's roll is written when the
// connection ends.
#include "posprinterlegacy/tests/SlipProcessTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using posprinterlegacy::tests::holds;
using posprinterlegacy::tests::inked;
using posprinterlegacy::tests::kBin;

class StationsProcess : public posprinterlegacy::tests::SlipProcess {
protected:
    // Every call of the run answered 0, and the run ended well.
    static ::testing::AssertionResult AllCallsDone(const plat::testing::OposctlRun& run)
    {
        if (!plat::testing::endedWith(run, plat::testing::OposctlExit::Success))
            return ::testing::AssertionFailure() << run.text();
        for (const std::string& l : run.lines)
            if (l.starts_with("call ") && l.find(" rc=0 ") == std::string::npos)
                return ::testing::AssertionFailure() << l << "\n" << run.text();
        return ::testing::AssertionSuccess();
    }
    void KeepPictures(const std::string& prefix, std::initializer_list<const char*> files)
    {
        if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
            for (const char* file : files)
                std::filesystem::copy_file(out + "/" + file, std::string(dir) + "/" + prefix + "-" + file,
                                           std::filesystem::copy_options::overwrite_existing);
    }
};

// PrintNormal on the journal: the line on the journal's roll, nothing on the receipt.
TEST_F(StationsProcess, AJournalLineOnTheC943M)
{
    ASSERT_NO_FATAL_FAILURE(Start("C943M", "QV-C943M"));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "C943M", "claim", "1000", "enable", "call", "PrintNormal", "1", "JOURNAL LINE\\n", "release",
               "close"},
        60000);
    EXPECT_TRUE(AllCallsDone(run)) << Log();
    ASSERT_TRUE(Logged("-- journal written: journal-0001.png")) << Log();
    const auto roll = devsim::readPng(out + "/journal-0001.png");
    ASSERT_TRUE(roll) << Log();
    EXPECT_TRUE(holds(*roll, "JOURNAL LINE"));
    printer->flushPage();
    EXPECT_FALSE(plat::fileExists(out + "/page-0001.png")) << "nothing on the receipt";
    KeepPictures("C943M", {"journal-0001.png"});
}

// The C943's double-byte code page from the printer's language: 936 after an enable on a printer
// that reports "CHINA GB2312", in the list in place of 932.
TEST_F(StationsProcess, TheC943MTakesTheCodePageOfItsLanguage)
{
    ASSERT_NO_FATAL_FAILURE(Start("C943M", "QV-C943M"));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "C943M", "claim", "1000", "enable", "get", "CharacterSet", "get", "CharacterSetList",
               "release", "close"},
        60000);
    std::vector<std::string> values;
    for (const std::string& l : run.lines)
        if (l.starts_with("get ")) values.push_back(l);
    EXPECT_EQ(values, (std::vector<std::string>{"get CharacterSet value=936",
                                                "get CharacterSetList value=\"437,850,860,863,865,936,998\""}))
        << run.text() << Log();
}

// A line on each of the three stations: the receipt's page, the journal's roll and the form.
TEST_F(StationsProcess, ALineOnEachStationOfTheN184)
{
    ASSERT_NO_FATAL_FAILURE(Start("N184", "QV-N184"));
    ASSERT_TRUE(printer->insertSlip());
    plat::testing::OposctlProcess app(
        kBin, {"POSPrinter", "N184", "claim", "1000", "enable", "call", "PrintNormal", "1", "JOURNAL LINE\\n", "call",
               "BeginInsertion", "10000", "call", "EndInsertion", "call", "PrintNormal", "4", "SLIP LINE\\n", "call",
               "BeginRemoval", "10000", "call", "EndRemoval", "call", "PrintNormal", "2", "RECEIPT LINE\\n", "release",
               "close"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(Logged("-- slip written: slip-0001.png")) << Log();
    ASSERT_TRUE(printer->removeSlip()) << Log();
    const plat::testing::OposctlRun run = app.finish(120000);
    EXPECT_TRUE(AllCallsDone(run)) << Log();
    ASSERT_TRUE(Logged("-- journal written: journal-0001.png")) << Log();
    printer->flushPage();
    for (const char* file : {"page-0001.png", "journal-0001.png", "slip-0001.png"}) {
        const auto picture = devsim::readPng(out + "/" + file);
        ASSERT_TRUE(picture) << file << "\n" << Log();
        EXPECT_TRUE(inked(*picture)) << file;
    }
    EXPECT_TRUE(InOrder({"ESC c 0 01", "TEXT \"JOURNAL LINE\"", "ESC c 0 04", "TEXT \"SLIP LINE\"", "ESC c 0 02",
                         "TEXT \"RECEIPT LINE\""}));
    KeepPictures("N184", {"page-0001.png", "journal-0001.png", "slip-0001.png"});
}

// The multi-language QV-N124 and the QV-N748: a receipt line each.
TEST_F(StationsProcess, AReceiptLineOnTheN124MAndTheN748)
{
    struct Row {
        const char* name;
        const char* model;
        const char* deviceName;
    };
    for (const Row& r : {Row{"N124M", "QV-N124", "QV-N124M"}, Row{"N748", "QV-N748", "QV-N748"}}) {
        SCOPED_TRACE(r.name);
        ASSERT_NO_FATAL_FAILURE(Start(r.name, r.model, r.deviceName));
        const plat::testing::OposctlRun run = plat::testing::runOposctl(
            kBin, {"POSPrinter", r.name, "claim", "1000", "enable", "call", "PrintNormal", "2", "RECEIPT LINE\\n",
                   "release", "close"},
            60000);
        EXPECT_TRUE(AllCallsDone(run)) << Log();
        printer->flushPage();
        const auto page = devsim::readPng(out + "/page-0001.png");
        ASSERT_TRUE(page) << Log();
        EXPECT_TRUE(inked(*page));
        KeepPictures(r.name, {"page-0001.png"});
        server.reset();
        printer.reset();
        std::filesystem::remove_all(out);
    }
}

}   // namespace
