// The QV-814 as a person uses it: devsim's model on loopback, the logical device "814" of that
// name, oposctl driving it. The person lays a form in before the insertion and takes it away once
// it was fed out.
#include "posprinterlegacy/tests/SlipProcessTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using posprinterlegacy::tests::inked;
using posprinterlegacy::tests::kBin;

class Slip814Process : public posprinterlegacy::tests::SlipProcess {};

// The insertion lets the paper go first (ESC q); the removal feeds the form out and lets it go
// (FF, ESC q); the line is on the form's picture. The printer takes the form as it is laid in, so
// the station selection sends nothing.
TEST_F(Slip814Process, AFormInAndOut)
{
    ASSERT_NO_FATAL_FAILURE(Start("814", "QV-814"));
    ASSERT_TRUE(printer->insertSlip());
    plat::testing::OposctlProcess app(
        kBin, {"POSPrinter", "814", "claim", "1000", "enable", "call", "BeginInsertion", "10000", "call", "EndInsertion",
               "call", "PrintNormal", "4", "SLIP LINE\\n", "call", "BeginRemoval", "10000", "call", "EndRemoval",
               "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(Logged("-- slip written: slip-0001.png")) << Log();
    ASSERT_TRUE(printer->removeSlip()) << Log();
    const plat::testing::OposctlRun run = app.finish(120000);
    EXPECT_TRUE(plat::testing::endedWith(run, plat::testing::OposctlExit::Success)) << run.text() << Log();
    for (const std::string& l : run.lines) {
        if (l.starts_with("call ")) {
            EXPECT_NE(l.find(" rc=0 "), std::string::npos) << l;
        }
    }
    EXPECT_TRUE(InOrder({"ESC q", "TEXT \"SLIP LINE\"", "FF", "ESC q"}))
        << "ESC q before the insertion, FF ESC q at the removal";
    const auto slip = devsim::readPng(out + "/slip-0001.png");
    ASSERT_TRUE(slip) << Log();
    EXPECT_TRUE(inked(*slip)) << "the line in the 814's small cells";
}

}   // namespace
