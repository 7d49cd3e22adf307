// The five engine libraries loaded the way the utility loads them (its engine manager with the
// typed faces, its port wrapper bound to PortCommLib.so) against the simulated printer on loopback.
#include "outside/EngineKit/tests/EngineTestSupport.h"
#include "outside/devsim/EngineDevices.h"

#include "utility/engines/TypedManagerFactory.h"
#include "utility/enginemgr/EngineManager.h"
#include "utility/include/EngineObjects.h"
#include "utility/include/IEngineManagerFaces.h"
#include "utility/portwrap/QVC.h"

#include "platform/base/Strings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using enginetest::Library;

// Waits in short real steps for a condition the printer reaches on its own thread.
bool eventually(const std::function<bool()>& done, int realMs = 5000)
{
    // With the default of 5000 ms this makes 1000 tries, 5 ms apart.
    for (int i = 0; i < realMs / 5; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more look after the last sleep, so a condition met during that sleep still counts. With
    // less than 5 ms allowed, this is the only check.
    return done();
}

class EngineScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on without the
        // printer or the port library.
        ASSERT_TRUE(sim.ready()) << sim.error();
        ASSERT_TRUE(wrapper.IsLoaded());
        // The factory, folder and context are all set before any test asks for a manager through
        // take.
        engines.SetManagerFactory(&makeTypedManager);
        engines.SetEngineFolder(plat::toUtf16(POS_BIN_DIR));
        engines.SetEngineContext(wrapper.Ex());
    }
    template <typename Face> Face* take(int type)
    {
        void* out = nullptr;
        // This can't be an ASSERT, which needs a function returning void. Callers therefore check
        // the returned pointer for null themselves. The cast below trusts that Face belongs to the
        // type asked for, as nothing is left of the type in a void pointer.
        EXPECT_EQ(engines.GetManager(type, &out), 0) << "type " << type;
        return static_cast<Face*>(out);
    }

    // Members are destroyed in reverse order: the engine manager goes first, then the wrapper
    // whose context it was given, and last the printer they talk to.
    enginetest::SimulatedPrinter sim;
    CQVCEx wrapper{POS_BIN_DIR};
    CEngineManager engines;
};

// Rows of a page with a 0x88 raster row (a dot every four) and rows with many bar edges.
struct PageMarks {
    int patternRows = 0;
    int barcodeRows = 0;
};
PageMarks marksOf(const devsim::Bitmap& page)
{
    PageMarks m;
    for (int y = 0; y < page.height; ++y) {
        int edges = 0;
        for (int x = 1; x < page.width; ++x) edges += page.at(x, y) != page.at(x - 1, y);
        for (int x = 0; x + 16 <= page.width; ++x) {
            bool pattern = true;
            // 0x88 twice is 1000 1000 1000 1000, so dots 0, 4, 8 and 12 of the window must be set
            // and the other twelve blank.
            for (int k = 0; k < 16 && pattern; ++k) pattern = page.at(x + k, y) == (k % 4 == 0 ? 1 : 0);
            // The window also needs a blank dot, or the edge of the page, on either side.
            if (pattern && (x == 0 || page.at(x - 1, y) == 0) &&
                (x + 16 == page.width || page.at(x + 16, y) == 0)) {
                ++m.patternRows;
                // Stops at the first match, so a row counts once however many windows in it would
                // fit.
                break;
            }
        }
        // Each bar between blanks has two edges, so 60 edges are 30 bars. A lone pattern row has
        // at most 8 and can't pass for a barcode.
        if (edges >= 60) ++m.barcodeRows;
    }
    return m;
}

TEST_F(EngineScenario, SelfTestPrintsAndDrivesTheDevices)
{
    auto* test = take<IPrinterTestManager>(enginetype::PrinterTest);
    ASSERT_NE(test, nullptr);
    // The Add calls only collect items, and PrintBuffer sends them as one page. Clearing first
    // makes sure that the page holds just what is added here.
    test->ClearBuffer();
    test->AddDateTime(1, 1);
    test->AddRollingPattern(0, 20, 2);
    test->AddCharacterTable(0);
    test->AddGraphicPattern(16, 8);
    test->AddBarcodeSample();
    ASSERT_EQ(test->PrintBuffer(1), 1);
    // The printer works on its own thread, so a successful PrintBuffer doesn't mean that the page
    // is finished.
    ASSERT_TRUE(eventually([&] { return sim.printer().pages().size() == 1; }));
    const devsim::Page page = sim.printer().pages().back();
    const PageMarks marks = marksOf(page.picture);
    // The pattern was added 8 rows high.
    EXPECT_EQ(marks.patternRows, 8);   // every row of the pattern has a dot every four
    EXPECT_GE(marks.barcodeRows, 150);
    EXPECT_FALSE(sim.logged("TEXT \"Date            : ").empty());
    // The picture is written only when the variable is set and has no part in the result.
    if (const char* dir = std::getenv("POSSUITE_SCREENSHOT_DIR"))
        devsim::writePng(page.picture, std::string(dir) + "/selftest-buffer.png");

    ASSERT_EQ(test->PrintCharacterTest(1, 1), 1);
    ASSERT_TRUE(eventually([&] { return sim.printer().pages().size() == 2; }));
    EXPECT_EQ(sim.logged("ESC M").size(), 4u);   // two in the buffer, one per font of the test

    // Both counts are taken before the commands go out, so the checks below look for exactly one
    // more pulse of each.
    const unsigned buzzer = sim.printer().buzzerPulses(), drawer = sim.printer().drawerPulses();
    EXPECT_EQ(test->SoundBuzzer(0, 0), 1);
    EXPECT_EQ(test->KickDrawer(0), 1);
    EXPECT_TRUE(eventually([&] { return sim.printer().buzzerPulses() == buzzer + 1; }));
    EXPECT_TRUE(eventually([&] { return sim.printer().drawerPulses() == drawer + 1; }));

    const unsigned restarts = sim.printer().restarts();
    EXPECT_EQ(test->ResetStep(0), 1);
    EXPECT_TRUE(eventually([&] { return sim.printer().restarts() == restarts + 1; }));
    // The printer is away while it restarts. The next reset has to wait until it is back, and so
    // does the release of the manager after the second one.
    ASSERT_TRUE(sim.waitUntilBack());
    EXPECT_EQ(test->ResetStep(1), 1);
    EXPECT_TRUE(eventually([&] { return sim.printer().restarts() == restarts + 2; }));
    ASSERT_TRUE(sim.waitUntilBack());
    EXPECT_EQ(engines.ReleaseManager(enginetype::PrinterTest), 0);
}

TEST_F(EngineScenario, RealTimeCommands)
{
    auto* rt = take<IRealTimeCmdManager>(enginetype::RealTimeCommand);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->RequestAndWait(2, 3000), 1);
    EXPECT_EQ(rt->RequestStatus(0), 1);
    char name[64] = {};
    // One byte less than the array is offered. As the array starts out zeroed, the name stays
    // terminated even if it fills all 63 bytes.
    ASSERT_EQ(rt->QueryByKind(0x66, name, sizeof name - 1), 1);
    EXPECT_STREQ(name, "RC-80T Thermal Receipt");
    DWORD status = 0;
    ASSERT_EQ(rt->GetRealTimeStatus(3, &status, 0), 1);
    // Bit 0x04 of this status follows the cover: clear while it is closed, set once the simulated
    // cover opens.
    EXPECT_EQ(status & 0x04, 0u);
    sim.printer().setCoverOpen(true);
    ASSERT_EQ(rt->GetRealTimeStatus(3, &status, 0), 1);
    EXPECT_EQ(status & 0x04, 0x04u);
    // From here on the printer answers with a different ready digit, which RequestAndWait reports
    // as -6001 and not as a time-out or success.
    devsim::setReadyDigit(sim.printer(), '2');
    EXPECT_EQ(rt->RequestAndWait(1, 0), -6001);
    EXPECT_FALSE(sim.logged("DLE DC4 12 00 03").empty());
    EXPECT_EQ(engines.ReleaseManager(enginetype::RealTimeCommand), 0);
}

TEST_F(EngineScenario, ScannerInTheHostsOrder)
{
    auto* manager = take<IPeripheralEquipmentManager>(enginetype::PeripheralEquipment);
    ASSERT_NE(manager, nullptr);
    void* object = nullptr;
    ASSERT_EQ(manager->CreateEquipment(1, &object), 1);
    auto* scanner = static_cast<IPeripheralEquipment*>(object);
    EXPECT_EQ(scanner->CheckReady(), 1);
    // The reader's status bytes as the callback delivers them.
    static std::mutex lock;
    // Static because the callback is a plain function pointer: a lambda that captures can't become
    // one. Static data outlives the test, so it is cleared before receiving starts, while no other
    // thread can touch it yet.
    static std::vector<int> statuses;
    statuses.clear();
    auto onNotice = +[](int value, void*) {
        std::lock_guard hold(lock);
        statuses.push_back(value);
    };
    const auto noticed = [](std::vector<int> want) {
        return eventually([&] {
            std::lock_guard hold(lock);
            // Compares the whole history and not just the latest value, so a missing, doubled or
            // misplaced notice makes the wait fail.
            return statuses == want;
        });
    };
    // Its address is the callback's context, so it has to stay alive until StopReceive.
    int user = 0;
    // Receiving starts before notification is switched on, so that the first status, 0x42, finds
    // the callback in place.
    ASSERT_EQ(scanner->StartReceive(onNotice, &user), 1);
    ASSERT_EQ(scanner->SetNotification(1), 1);
    ASSERT_TRUE(noticed({0x42}));   // connected, nothing waiting

    const std::string code = "4901234567894";
    devsim::scanPeripheral(sim.printer(), std::vector<std::uint8_t>(code.begin(), code.end()));
    ASSERT_TRUE(noticed({0x42, 0x43}));   // data ready
    BYTE small[4];
    DWORD got = 0;
    // Four bytes can't hold the 13 digits. The call fails with -5001 but reports the length
    // needed, and the data stays for the second, larger read. The engine has already taken it from
    // the reader, which is why the notice goes back to 0x42 although the host has not got the code
    // yet.
    EXPECT_EQ(scanner->ReadData(small, sizeof small, &got, 0), -5001);
    EXPECT_EQ(got, code.size());
    ASSERT_TRUE(noticed({0x42, 0x43, 0x42}));   // read: nothing waits
    std::vector<BYTE> buffer(4096);
    ASSERT_EQ(scanner->ReadData(buffer.data(), DWORD(buffer.size()), &got, 0), 1);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + got), code);

    // A long scan comes in several blocks, each after an acknowledgement; the notice follows the last.
    const std::string longCode(100, '7');
    devsim::scanPeripheral(sim.printer(), std::vector<std::uint8_t>(longCode.begin(), longCode.end()));
    ASSERT_TRUE(noticed({0x42, 0x43, 0x42, 0x43}));
    ASSERT_EQ(scanner->ReadData(buffer.data(), DWORD(buffer.size()), &got, 0), 1);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + got), longCode);
    // The count runs from the start of the test, so it includes the acknowledgements of the short
    // scan.
    EXPECT_EQ(sim.logged("ACK").size(), 3u);
    ASSERT_TRUE(noticed({0x42, 0x43, 0x42, 0x43, 0x42}));

    // Taken down in reverse: the callback goes first, then the notification, the equipment and at
    // last its manager.
    EXPECT_EQ(scanner->StopReceive(), 1);
    EXPECT_EQ(scanner->SetNotification(0), 1);
    EXPECT_EQ(manager->DeleteEquipment(1), 1);
    EXPECT_EQ(engines.ReleaseManager(enginetype::PeripheralEquipment), 0);
}

TEST_F(EngineScenario, CustomerDisplay)
{
    auto* kd = take<IKDManager>(enginetype::CustomerDisplay);
    ASSERT_NE(kd, nullptr);
    EXPECT_EQ(kd->InitializeKD(), 1);
    // The display is idle until something keeps it busy.
    int busy = -1;
    ASSERT_EQ(kd->GetStatus(&busy), 1);
    EXPECT_EQ(busy, 0);
    devsim::setCustomerDisplayBusy(sim.printer(), true);
    ASSERT_EQ(kd->GetStatus(&busy), 1);
    EXPECT_EQ(busy, 1);
    devsim::setCustomerDisplayBusy(sim.printer(), false);

    ASSERT_EQ(kd->ModeIn(), 1);
    // The printer changes mode on its own thread. The switch is written only after the setting
    // mode is seen to be on.
    EXPECT_TRUE(eventually([&] { return devsim::customerDisplaySettingMode(sim.printer()); }));
    // The first byte is the number of the switch, 3, and the other eight are its bits as the
    // characters '1' and '0'. The printer is later expected to hold those eight characters without
    // the number.
    const BYTE record[9] = {3, '1', '0', '1', '0', '1', '0', '1', '0'};
    EXPECT_EQ(kd->SetMemorySwitch(record, 1), 1);
    EXPECT_EQ(kd->ModeOut(), 1);
    EXPECT_TRUE(eventually([&] { return !devsim::customerDisplaySettingMode(sim.printer()); }));
    EXPECT_EQ(devsim::customerDisplaySwitch(sim.printer(), 3),
              std::vector<std::uint8_t>(record + 1, record + 9));

    ASSERT_EQ(kd->RunTest(1, "ABC", 3), 1);
    // RunTest can return before the display has shown everything, so the log is read only after
    // the fourth cleared display.
    EXPECT_TRUE(
        eventually([&] { return !sim.logged("ESC = 1").empty() && sim.logged("DISPLAY FF").size() >= 4; }));
    const auto shown = sim.logged("DISPLAY \"");
    auto seen = [&shown](const std::string& first) {
        // Pads the text to the 20 columns of a row, so "BC" is followed by 18 blanks and the
        // closing quote. Without the padding, "C" would also match a row that starts with "CD".
        // The text must not be longer than 20, or the unsigned subtraction wraps.
        const std::string line = "DISPLAY \"" + first + std::string(20 - first.size(), ' ') + "\"";
        return std::any_of(shown.begin(), shown.end(),
                           [&](const std::string& l) { return l.rfind(line, 0) == 0; });
    };
    // The text leaves the display one character at a time from the left, ABC, BC, C, until the
    // first row is blank.
    EXPECT_TRUE(seen("ABC"));
    EXPECT_TRUE(seen("BC"));
    EXPECT_TRUE(seen("C"));
    EXPECT_EQ(devsim::customerDisplayText(sim.printer())[0], std::string(20, ' '));
    // Nothing of the display's bytes reached the paper.
    EXPECT_TRUE(sim.logged("TEXT").empty());
    EXPECT_EQ(engines.ReleaseManager(enginetype::CustomerDisplay), 0);
}

TEST_F(EngineScenario, ReceiptEnhancementRoundTrips)
{
    auto* re = take<IReceiptEnhanceManager>(enginetype::ReceiptEnhance);
    ASSERT_NE(re, nullptr);
    const BYTE first[5] = {1, 0x41, 0x42, 2, 3};
    ASSERT_EQ(re->SetSetting(first), 1);
    // Byte 0 goes in as the number of the setting to read and comes back as 0, with the four
    // values behind it.
    BYTE record[5] = {1};
    ASSERT_EQ(re->GetSetting(record), 1);
    EXPECT_EQ(std::vector<BYTE>(record, record + 5), (std::vector<BYTE>{0, 0x41, 0x42, 2, 3}));
    const BYTE second[5] = {2, 0x43, 0x44, 1, 0};
    ASSERT_EQ(re->SetSetting(second), 1);
    BYTE other[5] = {2};
    ASSERT_EQ(re->GetSetting(other), 1);
    EXPECT_EQ(std::vector<BYTE>(other, other + 5), (std::vector<BYTE>{0, 0x43, 0x44, 1, 0}));
    ASSERT_EQ(re->ClearSetting(1), 1);
    // The number has to be put back, since the earlier read overwrote it with 0.
    record[0] = 1;
    ASSERT_EQ(re->GetSetting(record), 1);
    // A cleared setting is not all zeros: its fourth byte reads 0xFF.
    EXPECT_EQ(std::vector<BYTE>(record, record + 5), (std::vector<BYTE>{0, 0, 0, 0xFF, 0}));

    const BYTE pairs[4] = {2, 1, 5, 1};
    // The count is in pairs, not bytes: item 2 is set to 1 and item 5 to 1.
    ASSERT_EQ(re->SetExtendedSettings(pairs, 2), 1);
    BYTE items[10];
    // Five items fill all ten bytes, each as its number and value. Items that were never set are
    // listed too, with the value 0.
    ASSERT_EQ(re->GetExtendedSettings(items, 5), 1);
    EXPECT_EQ(std::vector<BYTE>(items, items + 10), (std::vector<BYTE>{1, 0, 2, 1, 3, 0, 4, 0, 5, 1}));
    ASSERT_EQ(re->ClearSetting(3), 1);
    ASSERT_EQ(re->GetExtendedSettings(items, 5), 1);
    // Item 2 is the second pair, so its value is at index 3. It was 1 before ClearSetting(3).
    EXPECT_EQ(items[3], 0);
    EXPECT_EQ(engines.ReleaseManager(enginetype::ReceiptEnhance), 0);
}

TEST(EngineExports, EveryLibraryHasThePlainNamedEntryPoints)
{
    const char* names[] = {"SelfTestEngine", "PeripheralEngine", "ImmediateCmdEngine", "CustDisplayEngine",
                           "ReceiptTuneEngine"};
    for (const char* name : names) {
        Library lib(name);
        ASSERT_TRUE(lib.loaded()) << name << ": " << lib.error();
        // The symbols carry no types, so these pointer types have to match the signatures in
        // ENGINES_COMMON_EXPORTS exactly. A mismatch would still compile.
        auto init = lib.get<void* (*)(IQVCommEx*)>("Initialize");
        auto fini = lib.get<void (*)(void**)>("Finalize");
        auto reg = lib.get<int (*)(void*, EngineCallback, void*)>("RegisterCallback");
        auto unreg = lib.get<int (*)(void*)>("UnregisterCallback");
        ASSERT_TRUE(init && fini && reg && unreg) << name;
        // Finalize has to accept both a null argument and a pointer to a null engine.
        fini(nullptr);
        void* none = nullptr;
        fini(&none);
        EXPECT_EQ(reg(nullptr, nullptr, nullptr), -9998) << name;
        EXPECT_EQ(unreg(nullptr), -9998) << name;
        // A null context still gives an engine, because the context is only stored at this point.
        void* engine = init(nullptr);
        ASSERT_NE(engine, nullptr) << name;
        // Nothing was registered, yet unregistering succeeds.
        EXPECT_EQ(unreg(engine), 1) << name;
        // Takes the address so that Finalize can clear the caller's pointer after deleting the
        // engine.
        fini(&engine);
        EXPECT_EQ(engine, nullptr) << name;
    }
    Library display("CustDisplayEngine");
    // This library also exports its own operations by name. Only their presence is checked here,
    // and ModeIn alone is called, to show that a null engine is refused.
    for (const char* entry :
         {"InitializeKD", "GetStatus", "ModeIn", "ModeOut", "SetMemorySwitch", "GetCommand", "RunTest"})
        EXPECT_NE(display.raw(entry), nullptr) << entry;
    auto modeIn = display.get<int (*)(void*)>("ModeIn");
    EXPECT_EQ(modeIn(nullptr), -9998);
}

}   // namespace
