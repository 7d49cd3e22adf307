// The slip printers as a person uses them: the production module registered with regsvr, the
// logical devices imported with reg, devsim's QV-Y8111II and QV-Y8111III models, and oposctl. The
// second generation claims (its memory switch 8 written with the restarts), prints a receipt line
// and releases; while oposctl holds the third generation claimed (waiting for a form), the printer's
// shared flags read in this process have bit 0x1, and after its release not.
#include "outside/IoCoreA/include/QVInfo.h"
#include "platform/testing/PlatformTesting.h"
#include "posprinter/tests/DevsimInstallation.h"

#include <algorithm>
#include <cstdlib>

namespace {

using posprinter::testing::kModule;

bool inked(const devsim::Bitmap& picture)
{
    return std::any_of(picture.dots.begin(), picture.dots.end(), [](auto d) { return d != 0; });
}

template <const char* Model> class Y8kProcess : public posprinter::testing::DevsimInstallation {
public:
    Y8kProcess() : DevsimInstallation(Model) {}

protected:
    std::string Log() const
    {
        std::string s;
        for (const std::string& line : printer->commandLog()) s += line + "\n";
        return s;
    }
};

constexpr char kY8k2[] = "QV-Y8111II";
constexpr char kY8k3[] = "QV-Y8111III";
using Y8k2Process = Y8kProcess<kY8k2>;
using Y8k3Process = Y8kProcess<kY8k3>;

TEST_F(Y8k2Process, AReceiptLine)
{
    Install(kModule, {{"Y8K2", "QV-Y8111II"}});
    std::vector<std::string> lines;
    ASSERT_TRUE(oposctl({"POSPrinter", "Y8K2", "claim", "1000", "enable", "call", "PrintNormal", "2",
                         "Receipt line 1\\n", "call", "CutPaper", "90", "release", "close"},
                        lines, OposctlExit::Success, 120000))
        << joined(lines) << Log();
    for (const char* call : {"claim", "call PrintNormal", "call CutPaper"})
        EXPECT_NE(joined(lines).find(std::string(call) + " rc=0"), std::string::npos) << call << "\n" << joined(lines);
    // The information part asks printer ID 33 after the common reads, and the family's set-up
    // string carries the extended status enable of the back head it reports.
    EXPECT_NE(Log().find("ESC = 01\nGS I 21\n"), std::string::npos) << Log();
    EXPECT_NE(Log().find("FS ( e 02 00 33 07\nGS ( B 05 00 61 46 37 45 38"), std::string::npos) << Log();
    const auto pages = printer->pages();
    ASSERT_FALSE(pages.empty()) << Log();
    EXPECT_TRUE(inked(pages.back().picture));
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(pages.back().picture, std::string(dir) + "/Y8K2-receipt.png");
}

TEST_F(Y8k3Process, TheSharedFlagWhileClaimed)
{
    Install(kModule, {{"Y8K3", "QV-Y8111III"}});
    CQVInfo* shared = CQVInfo::Instance(u"POSPrinter\\Y8K3");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->GetFlags() & 1, 0);
    // oposctl holds the claim while it waits for a form nobody brings.
    auto app = startOposctl({"POSPrinter", "Y8K3", "claim", "1000", "enable", "call", "BeginInsertion", "5000",
                             "release", "close"});
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(plat::testing::eventually([&] { return (shared->GetFlags() & 1) == 1; }, 60000))
        << "bit 0x1 while claimed\n" << Log();
    std::vector<std::string> lines;
    ASSERT_TRUE(finish(app, lines, OposctlExit::StepFailed)) << joined(lines) << Log();
    EXPECT_NE(joined(lines).find("claim rc=0"), std::string::npos) << joined(lines);
    EXPECT_NE(joined(lines).find("call BeginInsertion rc=112"), std::string::npos) << joined(lines);
    EXPECT_EQ(shared->GetFlags() & 1, 0) << "cleared by the release";
    CQVInfo::ReleaseInstance(u"POSPrinter\\Y8K3");
}

}   // namespace
