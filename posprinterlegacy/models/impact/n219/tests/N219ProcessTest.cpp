// The QV-N219 as a person uses it: devsim's model on loopback, the logical device "N219" of that
// name, oposctl printing a line on a form the person lays in before the insertion and takes away
// once it was fed out, then a receipt line (last: devsim's page of the station printed on last is
// the one written when the test asks).
#include "posprinterlegacy/tests/SlipProcessTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using posprinterlegacy::tests::inked;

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

}   // namespace
