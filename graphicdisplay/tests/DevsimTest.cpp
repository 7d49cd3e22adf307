// The display core on device core B against the devsim program with its graphic display, over
// loopback TCP: the windows' blocks reach the display behind the printer, each answered by its
// process id, and the screen devsim shows is the window's text.
#include "graphicdisplay/CDispWindow.h"
#include "graphicdisplay/tests/ReceiverService.h"
#include "platform/base/Path.h"
#include "platform/base/Process.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/testing/PlatformTesting.h"

#include "outside/devsim/Printer.h"

#include <csignal>
#include <cstdlib>
#include <set>

namespace {

using namespace disptest;

const std::string kBin = POS_BIN_DIR;

// devsim until the test ends, stopped as a person stops it.
struct Devsim {
    HANDLE process = nullptr;
    int port = 0;
    std::string out;
    ~Devsim() { stop(); }
    bool start(const std::string& folder)
    {
        out = folder;
        plat::ProcessOptions o;
        o.captureOutput = true;
        process = plat::startProcess(
            kBin + "/devsim",
            {"--model", "RC80T", "--listen", "127.0.0.1:0", "--out", folder, "--display", "graphic"}, o);
        if (!process) return false;
        const std::string marker = "listening on 127.0.0.1:";
        return plat::testing::eventually([&] {
            const std::string text = plat::processOutput(process);
            const size_t at = text.find(marker);
            if (at == std::string::npos || text.find('\n', at) == std::string::npos) return false;
            port = std::atoi(text.c_str() + at + marker.size());
            return true;
        });
    }
    void stop()
    {
        if (!process) return;
        kill(static_cast<pid_t>(plat::processId(process)), SIGTERM);
        if (WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) TerminateProcess(process, 9);
        CloseHandle(process);
        process = nullptr;
    }
    bool logged(const std::string& line) const
    {
        return plat::testing::eventually([&] {
            const std::string log = plat::readFile(out + "/commands.log").value_or("");
            return log.find(line + "\n") != std::string::npos;
        });
    }
};

class DisplayOnDevsim : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        plat::resetRegistry();
        ASSERT_TRUE(m_devsim.start(at("out")));
        writeDisplayKey(u"LD1", plat::toUtf16("TCP:127.0.0.1:" + std::to_string(m_devsim.port)));
        m_service = new ReceiverService();
        // The device's process-id manager of the real core: the display's ids are kept there as text.
        m_ids = m_idFactory.CreateInstance(u"LineDisplay\\LD1");
        ASSERT_NE(m_ids, nullptr);
        m_output = std::make_unique<COutputDisp>(m_ids);
        m_service->m_output = m_output.get();
        m_service->m_processIds = m_ids;
        LONG ext = 0;
        ASSERT_EQ(m_output->InitPort(u"LineDisplay\\LD1", CSoPort::ModeDisplay,
                                     static_cast<CSoBase*>(m_service), &ext),
                  OPOS_SUCCESS);
        ASSERT_EQ(m_output->Claim(5000), OPOS_SUCCESS);
        ASSERT_EQ(m_output->Enable(31), OPOS_SUCCESS);
        // Shared with the printer: every window block waits for its process id.
        m_output->SetPrinterState(&m_state, true);
    }
    void TearDown() override
    {
        m_window.reset();
        m_output->Release();
        m_output->ExitPort();
        m_service->m_output = nullptr;
        m_output.reset();
        m_service->Release();
        if (m_ids) m_idFactory.ReleaseInstance(u"LineDisplay\\LD1");
        plat::resetRegistry();
        MachineRootTest::TearDown();
    }
    void openWindow(LONG layoutNumber, LONG cs)
    {
        m_layout.SetLayout(layoutNumber);
        CStringEx select;
        m_layout.MakeSelectCommand(select);
        LONG ext = 0;
        ASSERT_EQ(m_output->SendToDisplay(select, COutputDisp::kDeviceSlot, ext), OPOS_SUCCESS) << ext;
        ASSERT_EQ(m_output->SetCharacterSet(cs, "437,932,997"), OPOS_SUCCESS);
        m_fonts = std::make_unique<CDispFont>(cs);
        m_window = std::make_unique<CDispWindow>();
        ASSERT_EQ(m_window->Create(0, 0, m_layout.GetRows(), m_layout.GetColumns(), m_layout.GetRows(),
                                   m_layout.GetColumns(), &m_properties, m_output.get(), m_fonts.get(),
                                   &m_layout),
                  OPOS_SUCCESS);
        ASSERT_EQ(m_window->Open(0), OPOS_SUCCESS);
    }
    LONG show(const std::string& text)
    {
        return m_window->DisplayText(reinterpret_cast<const BYTE*>(text.data()),
                                     static_cast<LONG>(text.size()), 0);
    }

    // The cells of a fixed layout's band (rows x columns, 800 / columns dots wide and twice as
    // high, in the middle of the 480 dots) with a lit dot in display.png as it is now.
    std::set<std::pair<int, int>> litCellsOfDisplayPng(int rows, int columns) const
    {
        std::set<std::pair<int, int>> out;
        const auto png = devsim::readPng(m_devsim.out + "/display.png");
        if (!png) return out;
        const int cw = png->width / columns, ch = 2 * cw, top = (png->height - rows * ch) / 2;
        for (int y = 0; y < png->height; ++y)
            for (int x = 0; x < png->width; ++x)
                if (!png->at(x, y)) out.insert({y < top ? -1 : (y - top) / ch, x / cw});   // light: lit
        return out;
    }

    CDeviceProcessIDManagerFactory m_idFactory;
    CDeviceProcessIDManager* m_ids = nullptr;
    Devsim m_devsim;
    ReceiverService* m_service = nullptr;
    std::unique_ptr<COutputDisp> m_output;
    CPtrCommonState m_state{0};
    CCommonProperty m_properties;
    CDispLayout m_layout;
    std::unique_ptr<CDispFont> m_fonts;
    std::unique_ptr<CDispWindow> m_window;
};

TEST_F(DisplayOnDevsim, FixedLayoutWindowShowsItsText)
{
    openWindow(3, 437);
    ASSERT_EQ(show("TOTAL       12.34\nTHANK YOU"), OPOS_SUCCESS) << m_properties.GetNumber(7);
    EXPECT_TRUE(m_devsim.logged("DISPLAY layout 3 (2 x 20)"));
    EXPECT_TRUE(m_devsim.logged("DISPLAY 0 \"TOTAL       12.34\""));
    EXPECT_TRUE(m_devsim.logged("DISPLAY 1 \"THANK YOU\""));
    // devsim draws the glass before it answers the block's process id, so it is there now: lit
    // exactly where the characters are.
    std::set<std::pair<int, int>> written;
    for (int column : {0, 1, 2, 3, 4, 12, 13, 14, 15, 16}) written.insert({0, column});
    for (int column : {0, 1, 2, 3, 4, 6, 7, 8}) written.insert({1, column});
    EXPECT_EQ(litCellsOfDisplayPng(2, 20), written);
    // Its ids were kept as text by the core's manager and released once answered.
    EXPECT_FALSE(m_service->completed().empty());
    for (const std::u16string& id : m_service->completed()) EXPECT_EQ(id.substr(0, 2), u"KD");
    EXPECT_EQ(m_ids->Registered(), 0u);
    // A third line scrolls the window: the display shows the last two.
    ASSERT_EQ(show("\nCHANGE       0.66"), OPOS_SUCCESS);
    EXPECT_TRUE(m_devsim.logged("DISPLAY 0 \"THANK YOU\""));
    EXPECT_TRUE(m_devsim.logged("DISPLAY 1 \"CHANGE       0.66\""));
    ASSERT_EQ(m_window->ClearText(), OPOS_SUCCESS);
    EXPECT_TRUE(plat::fileExists(at("out/display.png")));
}

TEST_F(DisplayOnDevsim, TheDisplayScrollsItsWindowAsTheCellsDo)
{
    // Two scrolls in one text: the second is the display's own (US 2, LF, US 1) in window 1 of
    // the lower row's block; its screen must match the cells.
    openWindow(13, 437);
    ASSERT_EQ(show("ONE\nTWO\nTHREE\nFOUR"), OPOS_SUCCESS) << m_properties.GetNumber(7);
    EXPECT_TRUE(m_devsim.logged("DISPLAY 0 \"THREE\""));
    EXPECT_TRUE(m_devsim.logged("DISPLAY 1 \"FOUR\""));
}

TEST_F(DisplayOnDevsim, StandardLayoutWindowOfItsOwn)
{
    // Window 1 of the service: rows 2 and 3, columns 10 to 19 of layout 20, defined on the display.
    openWindow(20, 437);
    CDispWindow w;
    ASSERT_EQ(w.Create(2, 10, 2, 10, 2, 10, &m_properties, m_output.get(), m_fonts.get(), &m_layout),
              OPOS_SUCCESS);
    ASSERT_EQ(w.Open(1), OPOS_SUCCESS);
    EXPECT_TRUE(m_devsim.logged("DISPLAY window 1 at 10,2 size 10 x 2"));
    const std::string text = "PRICE 1.99 EACH";
    ASSERT_EQ(w.DisplayText(reinterpret_cast<const BYTE*>(text.data()), static_cast<LONG>(text.size()), 0),
              OPOS_SUCCESS)
        << m_properties.GetNumber(7);
    EXPECT_TRUE(m_devsim.logged("DISPLAY 2 \"          PRICE 1.99\""));
    EXPECT_TRUE(m_devsim.logged("DISPLAY 3 \"           EACH\""));
    // Window 0 is the whole screen still.
    ASSERT_EQ(show("TOP"), OPOS_SUCCESS);
    EXPECT_TRUE(m_devsim.logged("DISPLAY 0 \"TOP\""));
    ASSERT_EQ(w.Close(), OPOS_SUCCESS);
    EXPECT_TRUE(m_devsim.logged("DISPLAY window 1 deleted"));
}

TEST_F(DisplayOnDevsim, StandardLayoutUtf8Text)
{
    openWindow(21, 997);
    ASSERT_EQ(show("\xE3\x81\x82\xE3\x82\x8A\xE3\x81\x8C\xE3\x81\xA8\xE3\x81\x86 Caf\xC3\xA9"), OPOS_SUCCESS)
        << m_properties.GetNumber(7);
    EXPECT_TRUE(m_devsim.logged("DISPLAY layout 21 (16 x 20)"));
    EXPECT_TRUE(m_devsim.logged(
        "DISPLAY 0 \"\xE3\x81\x82\xE3\x82\x8A\xE3\x81\x8C\xE3\x81\xA8\xE3\x81\x86 Caf\xC3\xA9\""));
}

}   // namespace
