// PictureEngineLib.so against the simulated printer: stored graphics printed by key, the cut,
// progress through the registered callback, and the refused handles and arguments.
#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/PictureEngineLib/PictureEngineLib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Loads the built library by name and drives it as a caller would, through function pointers typed
// after the header's declarations, against a simulated printer. The fixture opens one handle over
// the simulator's port before each test and ends it afterwards. One test prints a stored graphic,
// cuts and looks at the resulting page; the other checks that bad handles and arguments are turned
// down.
class PictureEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lib.loaded()) << lib.error();
        ASSERT_TRUE(sim.ready()) << sim.error();
        // Resolves the ten names up front, so that a missing export fails here by name and not as
        // a call through a null pointer in a test.
        for (const char* n :
             {"Initialize", "Finalize", "RegisterCallback", "UnregisterCallback", "TestPrintNVG",
              "SendPartialCut", "TestPrintNVBI", "ExTestPrintNVG", "ExSendPartialCut", "ExSelectSheet"})
            ASSERT_TRUE(lib.raw(n)) << n;
        // The cast comes before the conversion to void*, which drops the type: the library must
        // receive the address of the write face itself.
        handle = init(static_cast<engineabi::IPortIo*>(sim.port()));
        ASSERT_NE(handle, nullptr);
    }
    void TearDown() override { fini(&handle); }
    // Waits for the printer to have logged a cut.
    bool cutLogged()
    {
        return sim.printer().waitForLog(
            [](const std::vector<std::string>& lines) {
                return std::any_of(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.rfind("GS V", 0) == 0; });
            },
            5000);
    }

    enginetest::Library lib{"PictureEngineLib"};
    enginetest::SimulatedPrinter sim;
    // Both pointers are looked up while the fixture is being built, so lib has to stay declared
    // above them.
    decltype(&::Initialize) init = lib.get<decltype(&::Initialize)>("Initialize");
    decltype(&::Finalize) fini = lib.get<decltype(&::Finalize)>("Finalize");
    void* handle = nullptr;
};

devsim::Bitmap square(int side)
{
    devsim::Bitmap b;
    b.width = side;
    b.height = side;
    b.dots.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 1);
    return b;
}

TEST_F(PictureEngine, PrintsStoredGraphicsByKeyAndCuts)
{
    ASSERT_TRUE(sim.printer().defineNvGraphic('A', '1', square(64)));
    auto print = lib.get<decltype(&::TestPrintNVG)>("TestPrintNVG");
    auto cut = lib.get<decltype(&::SendPartialCut)>("SendPartialCut");
    auto reg = lib.get<decltype(&::RegisterCallback)>("RegisterCallback");
    std::vector<int> steps;
    ASSERT_EQ(reg(
                  handle, [](int p, void* c) { static_cast<std::vector<int>*>(c)->push_back(p); }, &steps),
              1);
    const BYTE key[16] = {'A', '1'};
    EXPECT_EQ(print(handle, 0, key, 1, 0, 1, 0), 1);
    EXPECT_EQ(steps, (std::vector<int>{0, 100}));
    EXPECT_EQ(cut(handle), 1);
    // The page and the cut count are read only once the printer has logged the cut.
    ASSERT_TRUE(cutLogged());
    EXPECT_EQ(sim.printer().cuts(), 1u);
    const auto pages = sim.printer().pages();
    ASSERT_EQ(pages.size(), 1u);
    // The 64 by 64 square gives 4096 set dots, the least the page must show.
    EXPECT_GE(std::count(pages[0].picture.dots.begin(), pages[0].picture.dots.end(), 1), 64 * 64);
}

TEST_F(PictureEngine, RefusesBadHandlesAndArguments)
{
    auto print = lib.get<decltype(&::TestPrintNVG)>("TestPrintNVG");
    auto nvbi = lib.get<decltype(&::TestPrintNVBI)>("TestPrintNVBI");
    auto sheet = lib.get<decltype(&::ExSelectSheet)>("ExSelectSheet");
    const BYTE key[16] = {'A', '1'};
    int stranger = 0;
    EXPECT_EQ(init(nullptr), nullptr);
    EXPECT_EQ(print(&stranger, 0, key, 1, 0, 1, 0), PEL_BAD_ARGUMENT);
    EXPECT_EQ(print(handle, 0, nullptr, 1, 0, 1, 0), PEL_BAD_ARGUMENT);
    EXPECT_EQ(print(handle, 0, key, 3, 0, 1, 0), PEL_BAD_ARGUMENT);
    EXPECT_EQ(nvbi(handle, 0, 0), PEL_BAD_ARGUMENT);
    EXPECT_EQ(sheet(handle, 0), PEL_BAD_ARGUMENT);
    // A second handle on the same port is ended through its address, which clears the variable;
    // the next print therefore passes null.
    void* second = init(static_cast<engineabi::IPortIo*>(sim.port()));
    fini(&second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(print(second, 0, key, 1, 0, 1, 0), PEL_BAD_ARGUMENT);
}

}   // namespace
