// The Y8k5 and Y8k4 slip printers as a person uses them: the production module registered with
// regsvr, the logical devices imported with reg, devsim's QV-Y8111V and QV-Y8111IV, and oposctl.
// QV-Y8111V: a receipt line; a form whose value refuses the turn-over to its back (the printer is
// asked, nothing turns) fed out and taken; then a form printed on its face, turned over and
// endorsed, fed out and taken. QV-Y8111IV: a receipt line, then a validation form.
#include "outside/IoCoreCommon/ValueStore.h"
#include "posprinter/models/slip/common/tests/SlipProcessFixture.h"

#include <filesystem>
#include <optional>
#include <string>

namespace {

using posprinter::testing::kModule;
using namespace posprinter::testing::slip;

constexpr char kY8k5[] = "QV-Y8111V";
constexpr char kY8k4[] = "QV-Y8111IV";
using Y8k5Process = Y8kProcess<kY8k5>;
using Y8k4Process = Y8kProcess<kY8k4>;

TEST_F(Y8k5Process, ARefusedTurnOverThenTheFormFacedAndEndorsed)
{
    Install(kModule, {{"Y8K5", "QV-Y8111V"}});
    auto app = startOposctl({"POSPrinter", "Y8K5", "claim", "1000", "enable", "call", "PrintNormal", "2",
                             "Receipt line 1\\n", "get", "SlpEmpty", "call", "BeginInsertion", "10000", "call",
                             "EndInsertion", "call", "ChangePrintSide", "2", "call", "BeginRemoval", "10000", "call",
                             "EndRemoval", "get", "SlpPrintSide", "call", "BeginInsertion", "10000", "call",
                             "EndInsertion", "call", "PrintNormal", "4", "FACE LINE\\n", "call", "ChangePrintSide", "2",
                             "call", "PrintNormal", "4", "ENDORSED\\n", "call", "BeginRemoval", "10000", "call",
                             "EndRemoval", "release", "close"});
    ASSERT_TRUE(app.started());
    ASSERT_EQ(app.waitForLine("get SlpEmpty"), "get SlpEmpty value=1") << Log();
    EXPECT_TRUE(printer->insertSlip("68")) << Log();
    if (!WaitLogged("FF: slip fed out")) {
        std::vector<std::string> lines;
        (void)finish(app, lines, OposctlExit::StepFailed);
        FAIL() << "the first form not fed out\n" << joined(lines) << Log();
    }
    const size_t second = printer->commandLog().size();
    EXPECT_TRUE(printer->removeSlip()) << Log();
    ASSERT_FALSE(app.waitForLine("get SlpPrintSide").empty()) << Log();
    EXPECT_TRUE(printer->insertSlip("69")) << Log();
    ASSERT_TRUE(WaitLogged("FF: slip fed out", second)) << Log();
    EXPECT_TRUE(printer->removeSlip()) << Log();
    std::vector<std::string> lines;
    ASSERT_TRUE(finish(app, lines, OposctlExit::StepFailed)) << joined(lines) << Log();
    const std::string said = joined(lines);
    // The first form's value (68) refuses the back: 106/10010, and no turn-over was sent for it.
    const size_t refused = said.find("call ChangePrintSide rc=106");
    ASSERT_NE(refused, std::string::npos) << said;
    EXPECT_NE(said.find("ext=10010", refused), std::string::npos) << said;
    EXPECT_NE(said.find("call ChangePrintSide rc=0", refused), std::string::npos) << said;
    for (const char* call : {"claim", "call PrintNormal", "call BeginInsertion", "call EndInsertion",
                             "call BeginRemoval", "call EndRemoval", "release", "close"}) {
        EXPECT_NE(said.find(std::string(call) + " rc=0"), std::string::npos) << call << "\n" << said;
    }
    EXPECT_EQ(said.find("call PrintNormal rc=1"), std::string::npos) << said;
    const std::string commands = plat::readFile(out + "/commands.log").value_or("");
    const size_t asked = commands.find("ESC = 01\nGS r P");
    ASSERT_NE(asked, std::string::npos) << commands;
    const size_t turned = commands.find("GS ( G 02 00 54 01");
    ASSERT_NE(turned, std::string::npos) << commands;
    EXPECT_LT(commands.find("GS r P", asked + 1), turned) << "the second form asked before its turn-over\n"
                                                          << commands;
    EXPECT_NE(commands.find("TEXT \"Receipt line 1\""), std::string::npos) << commands;
    // The refused form had nothing printed: the printed one is the first picture.
    devsim::Bitmap front, back;
    ASSERT_TRUE(Picture("slip-0001-1.png", &front)) << Log();
    ASSERT_TRUE(Picture("slip-0001-2.png", &back)) << Log();
    EXPECT_TRUE(holdsText(front, "FACE LINE"));
    EXPECT_TRUE(holdsText(back, "ENDORSED"));
}

// With the set-up on the preparation road (ClaimSetup 0) the first logical device leaves the user
// setting and printer ID 33 in the printer's value store, where the printer's other service
// objects read them; a second logical device of the printer then enables on the narrow receipt
// with validation paper allowed.
TEST_F(Y8k5Process, TheStoredSettingsForASecondDevice)
{
    Install(kModule, {{"Y8K5", "QV-Y8111V"}, {"Y8K5B", "QV-Y8111VB"}}, 0);
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "Y8K5", "claim", "1000", "enable", "release", "close"}, lines,
                        OposctlExit::Success, 120000))
        << joined(lines) << Log();
    const iocore::ValueStore store("tcp:127.0.0.1:" + std::to_string(server->port()));
    EXPECT_EQ(store.number(u"qv.customvalue.3"), std::optional<DWORD>(0x32));
    const std::optional<std::string> id33 = store.bytes(u"qv.printerid.33");
    ASSERT_TRUE(id33.has_value());
    ASSERT_GT(id33->size(), 1u);
    EXPECT_NE((*id33)[1] & 0x20, 0) << "the validation bit in the byte the second device reads";
    const std::string first = plat::readFile(out + "/commands.log").value_or("");
    EXPECT_NE(first.find("DLE DC4 12 12 00"), std::string::npos) << "the first device read the width\n" << first;
    ASSERT_TRUE(oposctl({"POSPrinter", "Y8K5B", "claim", "1000", "enable", "get", "RecLineWidth", "call", "DirectIO",
                         "120", "@1", "@s:", "release", "close"},
                        lines, OposctlExit::Success, 120000))
        << joined(lines) << Log();
    // The printer's width reads 512 (the wide receipt): the narrow one is the stored setting's,
    // and the second device asked the printer for no width of its own.
    EXPECT_NE(joined(lines).find("get RecLineWidth value=360"), std::string::npos) << joined(lines);
    const std::string again = plat::readFile(out + "/commands.log").value_or("").substr(first.size());
    EXPECT_EQ(again.find("DLE DC4 12 12 00"), std::string::npos) << again;
}

// The Y8k4 line: a receipt line, then the station switched to validation paper and a validation
// form printed once the printer waits for it.
TEST_F(Y8k4Process, AReceiptLineThenAValidation)
{
    Install(kModule, {{"Y8K4", "QV-Y8111IV"}});
    auto app = startOposctl({"POSPrinter", "Y8K4", "claim", "1000", "enable", "call", "PrintNormal", "2",
                             "Receipt line 1\\n", "call", "DirectIO", "120", "@1", "@s:", "call", "BeginInsertion",
                             "10000", "call", "EndInsertion", "call", "PrintNormal", "4", "VALIDATED 12.34\\n",
                             "call", "BeginRemoval", "10000", "call", "EndRemoval", "release", "close"});
    ASSERT_TRUE(app.started());
    const std::string switched = app.waitForLine("call DirectIO");
    if (!switched.starts_with("call DirectIO rc=0")) {
        std::vector<std::string> lines;
        (void)finish(app, lines, OposctlExit::StepFailed);
        FAIL() << switched << "\n" << joined(lines) << Log();
    }
    ASSERT_TRUE(WaitLogged("the station waits for a form")) << Log();
    EXPECT_TRUE(printer->insertSlip()) << Log();
    ASSERT_TRUE(WaitLogged("FF: slip fed out")) << Log();
    EXPECT_TRUE(printer->removeSlip()) << Log();
    std::vector<std::string> lines;
    ASSERT_TRUE(finish(app, lines)) << joined(lines) << Log();
    const std::string said = joined(lines);
    for (const char* call : {"claim", "call PrintNormal", "call BeginInsertion", "call EndInsertion",
                             "call BeginRemoval", "call EndRemoval", "release", "close"}) {
        EXPECT_NE(said.find(std::string(call) + " rc=0"), std::string::npos) << call << "\n" << said;
    }
    EXPECT_NE(Log().find("TEXT \"Receipt line 1\""), std::string::npos) << Log();
    devsim::Bitmap validated;
    ASSERT_TRUE(Picture("slip-0001-1.png", &validated)) << Log();
    EXPECT_TRUE(holdsText(validated, "VALIDATED 12.34"));
}

}   // namespace
