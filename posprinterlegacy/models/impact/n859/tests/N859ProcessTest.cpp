// The ZJ-N859 as a person uses it: devsim's model on loopback (no automatic status), the logical
// device "ZJ-N859" of that name, oposctl printing a journal line and a receipt line (the receipt
// last: devsim's page of the station printed on last is the one written when the test asks).
#include "posprinterlegacy/tests/SlipProcessTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using posprinterlegacy::tests::inked;
using posprinterlegacy::tests::kBin;

class N859Process : public posprinterlegacy::tests::SlipProcess {};

TEST_F(N859Process, AReceiptLineAndAJournalLine)
{
    ASSERT_NO_FATAL_FAILURE(Start("ZJ-N859", "ZJ-N859"));
    const plat::testing::OposctlRun run = plat::testing::runOposctl(
        kBin, {"POSPrinter", "ZJ-N859", "claim", "1000", "enable", "call", "PrintNormal", "1", "Journal line\\n", "call",
               "PrintNormal", "2", "Receipt line\\n", "release", "close"},
        120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    for (const std::string& l : run.lines) {
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
    }
    EXPECT_TRUE(InOrder({"ESC z 00"})) << "the initialisation's journal and receipt one after the other";
    printer->flushPage();
    server.reset();   // the connection ends: the journal's roll is written
    const auto receipt = devsim::readPng(out + "/page-0001.png");
    ASSERT_TRUE(receipt) << Log();
    EXPECT_TRUE(inked(*receipt));
    const auto journal = devsim::readPng(out + "/journal-0001.png");
    ASSERT_TRUE(journal) << Log();
    EXPECT_TRUE(inked(*journal));
}

}   // namespace
