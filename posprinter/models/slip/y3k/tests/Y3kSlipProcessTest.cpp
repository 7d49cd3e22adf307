// The hybrid slip printer with its stamp as a person uses it: the production module registered with
// regsvr, the logical device imported with reg, devsim's QV-Y3111 and oposctl. A receipt line, a
// form laid in, stamped on its face (DirectIO 1800), endorsed on its back, fed out and taken; the
// printer's shared flags read in this process while oposctl holds the claim; then a second claim
// that finds memory switch 1 set and a stamp asked for without a form.
#include "outside/IoCoreA/include/QVInfo.h"
#include "posprinter/models/slip/common/tests/SlipProcessFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using posprinter::testing::kModule;
using namespace posprinter::testing::slip;

constexpr char kY3k[] = "QV-Y3111";
using Y3kProcess = Y8kProcess<kY3k>;

// The framed block devsim stamps: a dark frame round a dark middle, paper between them. Whether
// the picture holds one (its frame's corner at the first inked dot).
bool holdsStamp(const devsim::Bitmap& picture)
{
    constexpr int kWidth = 160, kRows = 64, kFrame = 4, kGap = 8;
    for (int y = 0; y + kRows <= picture.height; ++y)
        for (int x = 0; x + kWidth <= picture.width; ++x) {
            if (picture.at(x, y) == 0) continue;
            const auto dark = [&](int dx, int dy) { return picture.at(x + dx, y + dy) != 0; };
            return dark(kWidth - 1, 0) && dark(0, kRows - 1) && dark(kWidth - 1, kRows - 1) &&
                !dark(kFrame + kGap / 2, kRows / 2) && dark(kWidth / 2, kRows / 2) &&
                !dark(kWidth - kFrame - kGap / 2, kRows / 2);
        }
    return false;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(Y3kProcess, TheFormStampedAndEndorsed)
{
    Install(kModule, {{"Y3K", "QV-Y3111"}});
    CQVInfo* shared = CQVInfo::Instance(u"POSPrinter\\Y3K");
    ASSERT_NE(shared, nullptr);
    auto app = startOposctl({"POSPrinter", "Y3K", "claim", "1000", "enable", "call", "PrintNormal", "2",
                             "Receipt line 1\\n", "call", "BeginInsertion", "10000", "call", "EndInsertion", "call",
                             "DirectIO", "1800", "@0", "@s:", "call", "PrintNormal", "4", "ENDORSED\\n", "call",
                             "BeginRemoval", "10000", "call", "EndRemoval", "release", "close"});
    ASSERT_TRUE(app.started());
    const std::string receipt = app.waitForLine("call PrintNormal");
    ASSERT_TRUE(receipt.starts_with("call PrintNormal rc=0")) << receipt << Log();
    EXPECT_EQ(shared->GetFlags() & 1, 1) << "bit 0x1 while claimed";
    EXPECT_TRUE(printer->insertSlip("120")) << Log();
    ASSERT_TRUE(WaitLogged("FF: slip fed out")) << Log();
    EXPECT_TRUE(printer->removeSlip()) << Log();
    std::vector<std::string> lines;
    ASSERT_TRUE(finish(app, lines)) << joined(lines) << Log();
    const std::string said = joined(lines);
    for (const char* call : {"claim", "call PrintNormal", "call BeginInsertion", "call EndInsertion",
                             "call DirectIO", "call BeginRemoval", "call EndRemoval", "release", "close"})
        EXPECT_NE(said.find(std::string(call) + " rc=0"), std::string::npos) << call << "\n" << said;
    EXPECT_EQ(shared->GetFlags() & 1, 0) << "cleared by the release";
    // The stamp on the face, the back chosen, and before the endorsement the form carried to it.
    const std::string commands = plat::readFile(out + "/commands.log").value_or("");
    const size_t stamp = commands.find("GS ( G 02 00 30 04\nESC o\n");
    ASSERT_NE(stamp, std::string::npos) << commands;
    const size_t back = commands.find("GS ( G 02 00 30 44\n", stamp);
    ASSERT_NE(back, std::string::npos) << commands;
    const size_t carried = commands.find("ESC = 01\nGS ( G 02 00 54 01\n", back);
    ASSERT_NE(carried, std::string::npos) << commands;
    EXPECT_NE(commands.find("ENDORSED", carried), std::string::npos) << commands;
    // The first claim wrote memory switch 1 and waited for the restart.
    EXPECT_EQ(count(commands, "GS ( E 0A 00 03 01"), 1u) << commands;
    devsim::Bitmap front, backFace;
    ASSERT_TRUE(Picture("slip-0001-1.png", &front)) << Log();
    ASSERT_TRUE(Picture("slip-0001-2.png", &backFace)) << Log();
    EXPECT_TRUE(holdsStamp(front)) << "the stamp's mark on the face";
    EXPECT_TRUE(holdsText(backFace, "ENDORSED"));

    // Again: the switch is set now; a stamp without a form answers the slip's condition and sends
    // nothing.
    const size_t before = commands.size();
    lines.clear();
    EXPECT_TRUE(oposctl({"POSPrinter", "Y3K", "claim", "1000", "enable", "call", "DirectIO", "1800", "@0", "@s:",
                         "release", "close"},
                        lines, OposctlExit::StepFailed, 120000))
        << joined(lines) << Log();
    const std::string again = plat::readFile(out + "/commands.log").value_or("").substr(before);
    EXPECT_NE(joined(lines).find("claim rc=0"), std::string::npos) << joined(lines);
    EXPECT_EQ(joined(lines).find("call DirectIO rc=0"), std::string::npos) << joined(lines);
    // The state's slip condition without a form at the top: 106/10010.
    EXPECT_NE(joined(lines).find("call DirectIO rc=106 (OPOS_E_ILLEGAL) ext=10010"), std::string::npos)
        << joined(lines);
    EXPECT_EQ(again.find("GS ( E 0A 00 03 01"), std::string::npos) << again;
    EXPECT_EQ(again.find("ESC o"), std::string::npos) << again;
    CQVInfo::ReleaseInstance(u"POSPrinter\\Y3K");
}

// A receipt line between the form's insertion and its removal: the feed-out is sent for the slip,
// not with the settings in force (the receipt's), so the form is fed out and the removal ends.
TEST_F(Y3kProcess, AReceiptLineBetweenInsertionAndRemoval)
{
    Install(kModule, {{"Y3K", "QV-Y3111"}});
    ExpectReceiptLineBetweenInsertionAndRemoval("Y3K");
}

}   // namespace
