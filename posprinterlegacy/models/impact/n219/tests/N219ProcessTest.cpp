// The QV-N219 as a person uses it: devsim's model on loopback, the logical device "N219" of that
// name, oposctl printing a line on a form the person lays in before the insertion and takes away
// once it was fed out, then a receipt line (last: devsim's page of the station printed on last is
// the one written when the test asks).
#include "posprinterlegacy/tests/SlipProcessTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using posprinterlegacy::tests::inked;
using posprinterlegacy::tests::kBin;

class N219Process : public posprinterlegacy::tests::SlipProcess {};

TEST_F(N219Process, AReceiptLineAndASlipLine)
{
    ASSERT_NO_FATAL_FAILURE(Start("N219", "QV-N219"));
    RunWithForm({"POSPrinter", "N219", "claim", "1000", "enable", "call", "BeginInsertion", "10000", "call", "EndInsertion",
                 "call", "PrintNormal", "4", "SLIP LINE\\n", "call", "BeginRemoval", "10000", "call", "EndRemoval", "call",
                 "PrintNormal", "2", "Receipt line\\n", "release", "close"});
    printer->flushPage();
    const auto receipt = devsim::readPng(out + "/page-0001.png");
    ASSERT_TRUE(receipt) << Log();
    EXPECT_TRUE(inked(*receipt));
    const auto slip = devsim::readPng(out + "/slip-0001.png");
    ASSERT_TRUE(slip) << Log();
    EXPECT_TRUE(inked(*slip));
}

// A logical device of one model on a printer of another: the claim refuses it with the models
// the printer and the device name, before it asks for or changes the printer's memory switches
// (GS ( E), whose restart wait a foreign printer would make it sit out. The model ids are
// devsim's answers to GS I 1 and the families' DeviceID.
TEST_F(N219Process, AnotherModelAtThePortFailsTheClaimAtOnce)
{
    const struct {
        const char* deviceName;
        const char* printer;
        const char* reason;
    } rows[] = {
        /* 0 */ {"QV-N219", "QV-C943M", "the printer reports model id 14; the logical device's model has 37"},
        /* 1 */ {"QV-C943M", "QV-N219", "the printer reports model id 37; the logical device's model has 14"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.deviceName);
        ASSERT_NO_FATAL_FAILURE(Start("Wrong", row.printer, row.deviceName));
        const size_t from = Log().size();   // the row's own lines
        const plat::testing::OposctlRun run =
            plat::testing::runOposctl(kBin, {"POSPrinter", "Wrong", "claim", "1000", "release", "close"}, 60000);
        EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::StepFailed)) << run.text();
        EXPECT_EQ(Line(run, "claim "),
                  std::string("claim rc=106 (OPOS_E_ILLEGAL) ext=10003 (OPOS_EX_WRONG_PRINTER) reason=\"") + row.reason +
                      "\"")
            << run.text();
        EXPECT_EQ(Log().find("GS ( E", from), std::string::npos) << Log();
        server.reset();
        printer.reset();
    }
}

}   // namespace
