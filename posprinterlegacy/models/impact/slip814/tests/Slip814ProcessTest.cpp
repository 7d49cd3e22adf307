// The QV-814 as a person uses it: devsim's model on loopback, the logical device "814" of that
// name, oposctl driving it. The person lays a form in before the insertion and takes it away once
// it was fed out.
#include "posprinterlegacy/tests/SlipProcessTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using posprinterlegacy::tests::inked;

class Slip814Process : public posprinterlegacy::tests::SlipProcess {};

// The insertion lets the paper go first (ESC q); the removal feeds the form out and lets it go
// (FF, ESC q); the line is on the form's picture. The printer takes the form as it is laid in, so
// the station selection sends nothing.
TEST_F(Slip814Process, AFormInAndOut)
{
    ASSERT_NO_FATAL_FAILURE(Start("814", "QV-814"));
    RunWithForm({"POSPrinter", "814", "claim", "1000", "enable", "call", "BeginInsertion", "10000", "call", "EndInsertion",
                 "call", "PrintNormal", "4", "SLIP LINE\\n", "call", "BeginRemoval", "10000", "call", "EndRemoval",
                 "release", "close"});
    EXPECT_TRUE(InOrder({"ESC q", "TEXT \"SLIP LINE\"", "FF", "ESC q"}))
        << "ESC q before the insertion, FF ESC q at the removal";
    const auto slip = devsim::readPng(out + "/slip-0001.png");
    ASSERT_TRUE(slip) << Log();
    EXPECT_TRUE(inked(*slip)) << "the line in the 814's small cells";
}

}   // namespace
