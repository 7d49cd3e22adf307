// The status pane against a simulated printer behind the real port library: the printer's states
// as the pane shows them, the detailed causes of an unrecoverable error, the error box, the port
// texts and the indicator.
#include "utility/frame/FrameContext.h"
#include "utility/frame/PrinterSettingView.h"
#include "utility/frame/UtilStatusView.h"
#include "utility/include/HostMessages.h"
#include "utility/include/SharedAppInfo.h"
#include "utility/include/IModelInfo.h"
#include "utility/include/IRequestApp.h"
#include "utility/include/PageContract.h"
#include "utility/plugindata/PluginDataMgr.h"
#include "utility/portwrap/QVC.h"

#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"

#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/gdi/Image.h"
#include "testing/SuiteTesting.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

namespace {

// The model database of a model whose settings may change with a restart.
class RebootCheckModel : public IModelInfoManager {
public:
    bool GetByPathA(const char*, char*, DWORD, char*, DWORD) override { return false; }
    bool GetInt(DWORD, int*, char*, DWORD) override { return false; }
    bool GetStringW(DWORD key, char16_t* value, DWORD size, char16_t*, DWORD) override
    {
        // The size is counted in characters: six for the name and one for the terminator. A
        // smaller buffer gets false and stays untouched.
        if (key != modelkey::ModelName || size < 7) return false;
        std::memcpy(value, u"RC-80T", 7 * sizeof(char16_t));
        return true;
    }
    bool GetStringA(DWORD, char*, DWORD, char*, DWORD) override { return false; }
    bool IsSupported(DWORD) override { return false; }
    // The one path that exists marks the model as one to be checked for a restart. The other
    // lookups answer false, so the name and this path are all a caller learns.
    bool Exists(const char* path) override { return std::string_view(path) == "Support/RebootCheck"; }
    bool Load(const std::u16string&) override { return true; }
    bool IsModelAvailable(const char16_t*) override { return true; }
    bool GetByPath(const std::string&, std::string&, std::string*) override { return false; }
    bool GetById(DWORD, std::string&, std::string*) override { return false; }
    void SetFolder(const std::u16string&) override {}
    bool LoadFile(const std::string&) override { return true; }
    bool GetModelList(std::vector<std::string>&) override { return false; }
};

// Gives its own model out under both model ids. The pointer belongs to the broker, so the broker
// has to live as long as it is used.
class ModelBroker : public IRequestApp {
public:
    int GetInterface(unsigned type, void** out) override
    {
        if (out && (type == reqif::ModelInfo || type == reqif::ModelInfoAlias))
            *out = static_cast<IModelInfoManager*>(&model);
        // The result is 0 for unknown types too, and *out is then left as it was, so a caller has
        // to set it to null beforehand and test it.
        return 0;
    }
    RebootCheckModel model;
};

// Clears the whole field, then copies at most N - 1 characters, so the result is terminated and no
// rest of a longer earlier text remains. With N = 4, "COM1" becomes "COM".
template <size_t N> void copyText(char16_t (&to)[N], std::u16string_view from)
{
    std::memset(to, 0, sizeof to);
    std::memcpy(to, from.data(), std::min(from.size(), N - 1) * sizeof(char16_t));
}

// Chains a simulated printer, a TCP server, the port library, the shared block and the frame
// context, in that order, because each part needs the one before it. The tests change the printer
// at one end and look at the pane at the other. TearDown takes the chain apart from the pane
// backwards.
class StatusPaneOnDevsim : public plat::testing::MachineRootTest {
protected:
    void SetUp() override
    {
        MachineRootTest::SetUp();
        InitCommonControls();
        m_printer = makePrinter();
        ASSERT_TRUE(m_printer);
        std::string error;
        // Port 0 lets the system choose a free port, so test runs side by side don't collide. The
        // number is known only once the server runs, which is why ports.ini is written after this.
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0, &error);
        ASSERT_TRUE(m_server) << error;
        const std::string folder =
            plat::joinPath(plat::knownFolder(plat::KnownFolder::CommonAppData), "PortCommLib");
        ASSERT_TRUE(plat::createDirectories(folder, 0700));
        // The section name must equal the szPortName set in the block below; that name is what
        // leads the library to the simulator's address.
        std::ofstream(plat::joinPath(folder, "ports.ini"))
            << "[WVNPRT1]\nKind=NET\nTarget=tcp://127.0.0.1:" << m_server->port() << "\n";

        m_port = std::make_unique<CQVCEx>(std::string(POS_BIN_DIR));
        ASSERT_TRUE(m_port->IsLoaded());
        m_block = std::make_unique<SharedAppInfo>();
        // Fields not set below stay zero, among them the run mode, which PortTexts later changes
        // row by row.
        std::memset(m_block.get(), 0, sizeof *m_block);
        m_block->nLangId = 1033;
        copyText(m_block->szLangFolder, plat::toUtf16(plat::joinPath(POS_BIN_DIR, "LANG")));
        m_block->nInterfaceType = iftype::Net;
        copyText(m_block->portEntry.szInterface, u"NET");
        copyText(m_block->portEntry.szPortName, u"WVNPRT1");
        m_block->pPortLibrary = m_port.get();
        m_block->pPluginDataMgr = &m_store;
        copyText(m_block->szProgramFolder, plat::toUtf16(POS_BIN_DIR));
        // The library is told the port, then opens it, then is initialised. Each step is asserted,
        // since a pane on a dead port would only make the later waits time out.
        ASSERT_EQ(m_port->Call(&QVCEntryPoints::SetPort, static_cast<const PortEntry*>(&m_block->portEntry)),
                  0u);
        ASSERT_EQ(m_port->Open(1), 0u);
        ASSERT_EQ(m_port->Call(&QVCEntryPoints::Initialize), 0u);
        FrameContext ctx;
        // A pane gets no block through its constructor, so the context has to be in place before
        // makePane is called. The broker stays null here; tests that need a model name set a
        // context of their own.
        ctx.block = m_block.get();
        setFrameContext(ctx);

        plat::ui::clearMessageBoxes();
        plat::ui::answerMessageBoxesByDefault();
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, u"frame", WS_OVERLAPPED, RECT{0, 0, 700, 120}, nullptr, 0));
    }
    void TearDown() override
    {
        // Destroying the window also frees the pane, so there is no delete. It goes first, while
        // its parent, the port and the block it works with still exist.
        if (m_pane && m_pane->m_hWnd) m_pane->DestroyWindow();   // a view deletes itself
        m_parent.DestroyWindow();
        if (m_port) m_port->Close();
        m_port.reset();
        // The server was started on a reference to *m_printer, so it has to end before the printer
        // does.
        m_server.reset();
        m_printer.reset();
        setFrameContext(FrameContext{});
        MachineRootTest::TearDown();
    }

    // Called from SetUp and not from a constructor, so an override in a derived fixture takes
    // effect. A null result fails SetUp.
    virtual std::unique_ptr<devsim::Printer> makePrinter() { return devsim::Printer::create("RC80T"); }

    // Leaves the pane in m_pane, where waitForState and TearDown find it. Meant to be called once
    // per test, as a second call would replace the pointer to the first pane. The initial update
    // is called by hand because no frame window does it here.
    CUtilStatusView* makePane()
    {
        m_pane = new CUtilStatusView;
        EXPECT_TRUE(m_pane->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, RECT{0, 0, 700, 80}, &m_parent, 1,
                                   nullptr));
        m_pane->OnInitialUpdate();
        return m_pane;
    }

    // Pumps until the pane's state is the one wanted (bounded in real time).
    bool waitForState(int state, std::chrono::milliseconds within = std::chrono::seconds(5))
    {
        // Reads m_pane, so makePane must have run before.
        return waitFor([&] { return m_pane->m_nState == state; }, within);
    }
    // Handles the waiting window messages, tests the condition and sleeps 2 ms, over and over
    // until the time is up. Pumping comes first because reports change the pane only when its
    // window handles them. The time limit is looked at between rounds, so a slow message handler
    // can stretch the wait.
    template <class P> bool waitFor(P done, std::chrono::milliseconds within = std::chrono::seconds(5))
    {
        const auto limit = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < limit) {
            plat::win::pumpUntilIdle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    std::unique_ptr<CQVCEx> m_port;
    std::unique_ptr<SharedAppInfo> m_block;
    CPluginDataMgr m_store;
    CWnd m_parent;
    CUtilStatusView* m_pane = nullptr;
};

// The progress callback is a plain function pointer and can capture nothing, so the positions are
// collected in a global. A test has to clear it before use.
std::vector<int> g_steps;
void recordStep(int position, CEngineCommCtrl*) { g_steps.push_back(position); }

TEST_F(StatusPaneOnDevsim, ReadsThePrinterInformation)
{
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    // The pane registered the printer-information block with its defaults.
    PrinterInfoBlock info{};
    // A negative result means that the block couldn't be read, so the test stops before looking at
    // its fields.
    ASSERT_GE(m_store.GetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&info), sizeof info), 0);
    EXPECT_EQ(info.paperWidth, 80);
    EXPECT_EQ(info.resolution, 180);
    EXPECT_EQ(info.informationRead, 0);

    CPrinterSettingView* view = pane->PrinterInfoController()->View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->InfoLibBound());
    // No page bound: steps 1, 5, 50, 100. Without a connection manager to name the printer's type
    // the user is warned, and the information is read all the same, from PrinterInfoLib.
    plat::ui::clearMessageBoxes();
    g_steps.clear();
    EXPECT_EQ(view->ReadAllPrinterSettings(&recordStep), 1);
    // The last position is reported twice, so five entries are expected for the four steps.
    EXPECT_EQ(g_steps, (std::vector<int>{1, 5, 50, 100, 100}));
    ASSERT_GE(m_store.GetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&info), sizeof info), 0);
    EXPECT_EQ(info.informationRead, 1);
    EXPECT_EQ(std::u16string(info.modelName).empty(), false);
    // Zero means that the name begins with the model; further characters may follow.
    EXPECT_EQ(std::u16string(info.productName).find(u"RC-80T"), 0u);
    // The main frame passes the view's WM_STATUS_RELOAD on to the pane; here the test does.
    EXPECT_EQ(pane->OnStatusReload(), 0);
    EXPECT_EQ(pane->PrinterLine().find(u"Printer Name: RC-80T"), 0u);
}

TEST_F(StatusPaneOnDevsim, TheLogoIsDrawnAndHidden)
{
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    CWnd* logo = pane->GetDlgItem(static_cast<int>(IDC_STATUS_LOGO));
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->GetStyle() & WS_VISIBLE);
    // The control still holds the bitmap whose handle it returns, so the test does not delete it.
    auto picture = reinterpret_cast<HBITMAP>(logo->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(picture, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObject(picture, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 48);
    EXPECT_EQ(info.bmHeight, 32);
    // A printer body in the pane's line colour with a receipt above it, on white.
    const std::string file = at("logo.png");
    // Saving and loading again turns the bitmap into a picture whose pixels can be read one by
    // one.
    ASSERT_TRUE(plat::gdi::savePng(picture, file));
    auto pic = plat::gdi::loadPng(file);
    ASSERT_TRUE(pic);
    // One sample for each part: the corner for the white ground, (8, 20) for the body and (15, 3)
    // for the receipt.
    EXPECT_EQ(pic->pixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(pic->pixel(8, 20), 0x8B2110u);
    EXPECT_EQ(pic->pixel(15, 3), 0xE6E6E6u);
}

// A printer whose name fills more than a text field of the printer-information block.
class LongNamedPrinter : public StatusPaneOnDevsim {
protected:
    // "RC-80T " has 7 characters and the 83 letters make 90, just one more than the text field
    // keeps.
    static std::string longName() { return "RC-80T " + std::string(83, 'N'); }   // 90 characters
    std::unique_ptr<devsim::Printer> makePrinter() override
    {
        // Takes the usual model file and replaces only the name, so a difference in the result can
        // come only from its length.
        auto model =
            devsim::loadModelFile(plat::joinPath(devsim::Printer::defaultModelsFolder(), "RC80T.json"));
        if (!model) return nullptr;
        model->modelName = longName();
        return devsim::Printer::create(*model);
    }
};

TEST_F(LongNamedPrinter, ANameOfNinetyCharactersIsCutToEightyNine)
{
    ASSERT_EQ(longName().size(), 90u);
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    CPrinterSettingView* view = pane->PrinterInfoController()->View();
    ASSERT_NE(view, nullptr);
    // No progress callback is given here, so this also covers a read that reports to nobody.
    EXPECT_EQ(view->ReadAllPrinterSettings(nullptr), 1);
    PrinterInfoBlock info{};
    ASSERT_GE(m_store.GetData(kPrinterInfoBlockId, reinterpret_cast<BYTE*>(&info), sizeof info), 0);
    // The expected text is cut from the same source, so it holds the 7 leading characters and 82
    // of the 83 letters.
    const std::u16string cut = plat::toUtf16(longName().substr(0, 89));
    EXPECT_EQ(std::u16string(info.productName), cut);
    EXPECT_EQ(std::u16string(info.modelName), cut);
    EXPECT_EQ(pane->OnStatusReload(), 0);
    // The line on the pane is built from the cut name and must not shorten it a second time.
    EXPECT_EQ(pane->PrinterLine(), u"Printer Name: " + cut);
}

using Setup = void (*)(devsim::Printer&);

// One printer condition and what the pane must make of it. source tells which status bits lead to
// the state and is printed when a row fails.
struct StateRow {
    int line;
    Setup setup;
    int state;
    const char16_t* text;
    const char16_t* boxCode;   // null: no box
    const char* source;
};

// Changes nothing, because the loop has already put the printer back in order before it calls the
// row's setup.
void online(devsim::Printer&) {}
void coverOpen(devsim::Printer& p) { p.setCoverOpen(true); }
void paperEnd(devsim::Printer& p) { p.setPaper(devsim::Paper::Empty); }
void nearEnd(devsim::Printer& p) { p.setPaper(devsim::Paper::NearEnd); }
void cutter(devsim::Printer& p) { p.setError(devsim::PrinterError::AutoCutter); }
void fatal(devsim::Printer& p) { p.setError(devsim::PrinterError::Unrecoverable); }

TEST_F(StatusPaneOnDevsim, PrinterStates)
{
    const StateRow rows[] = {
        {0, online, 0, u"Online", nullptr, "no listed bit: state 0, text 1001"},
        {1, coverOpen, 6, u"The cover is open", nullptr, "b0 0x20"},
        {2, paperEnd, 7, u"Paper end", nullptr,
         "b2 0x08 (b0 0x08 offline as well: the paper end row comes first)"},
        {3, nearEnd, 18, u"Paper near end", nullptr, "b2 0x02"},
        {4, cutter, 9, u"Autocutter error on the ", u"3CA22", "b1 0x08 with b0 0x08 gives 9, not 16"},
        {5, fatal, 3, u"Unrecoverable error", u"A9999", "b1 0x20 and no detailed cause"},
    };
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    // Forces the next report to be evaluated and asks the printer for its status, so row 0 gets a
    // report although nothing on the printer changes.
    pane->ResumeStatusReports();
    for (const StateRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.source);
        // Each row starts from a closed cover, paper present and no error, so that conditions
        // don't add up from row to row.
        m_printer->setCoverOpen(false);
        m_printer->setPaper(devsim::Paper::Present);
        m_printer->setError(devsim::PrinterError::None);
        // Waits until the pane has seen the printer in order, or the state of the row before could
        // still be showing. Row 0 needs no wait here, since its own check below waits for 0.
        ASSERT_TRUE(row.line == 0 || waitForState(0));
        // Cleared only after the return to state 0, so that a box of the previous row isn't
        // counted for this one.
        plat::ui::clearMessageBoxes();
        row.setup(*m_printer);
        ASSERT_TRUE(waitForState(row.state)) << "state " << pane->m_nState;
        // The cutter's text ends in "on the " because the model name that should follow is empty.
        // BackAfterARestartReadsAllSettingsAgain covers the same text with a name.
        EXPECT_EQ(pane->StateText(), row.text);   // no model database here: an empty model name
        const auto boxes = plat::ui::messageBoxes();
        if (row.boxCode) {
            ASSERT_EQ(boxes.size(), 1u);
            // Only the code is looked for, so the rest of the box's wording may change without
            // breaking the row.
            EXPECT_NE(boxes[0].text.find(row.boxCode), std::u16string::npos);
            EXPECT_EQ(boxes[0].type & MB_ICONERROR, MB_ICONERROR);
            EXPECT_EQ(boxes[0].owner, pane->m_hWnd);
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
    // The log covers the whole test, so this shows that the status request went out at least once,
    // not once per row.
    EXPECT_NE(m_printer->commandLog().end(),
              std::find(m_printer->commandLog().begin(), m_printer->commandLog().end(), "DLE DC4 07 01"));
}

// detail[0] is byte 2 of the reply and detail[4] is byte 6. Row 4, with 0x02 at index 1, therefore
// sets a bit in byte 3.
struct DetailRow {
    int line;
    std::array<std::uint8_t, 5> detail;   // reply bytes 2 to 6
    int state;
    const char* source;
};

TEST_F(StatusPaneOnDevsim, UnrecoverableErrorInDetail)
{
    // Row 8 sets 0x01 in byte 6, which alone gives 32, and 0x01 in byte 2, which alone gives 37.
    // The result 37 shows that byte 2 is looked at after byte 6 and wins.
    const DetailRow rows[] = {
        {0, {0, 0, 0, 0, 0x01}, 32, "byte 6 bit 0x01"},
        {1, {0, 0, 0, 0, 0x02}, 30, "byte 6 bit 0x02"},
        {2, {0, 0, 0, 0, 0x04}, 29, "byte 6 bit 0x04"},
        {3, {0, 0, 0, 0, 0x10}, 31, "byte 6 bit 0x10"},
        {4, {0, 0x02, 0, 0, 0}, 28, "byte 3 bit 0x02"},
        {5, {0, 0x01, 0, 0, 0}, 27, "byte 3 bit 0x01"},
        {6, {0x02, 0, 0, 0, 0}, 38, "byte 2 bit 0x02"},
        {7, {0x01, 0, 0, 0, 0}, 37, "byte 2 bit 0x01"},
        {8, {0x01, 0, 0, 0, 0x01}, 37, "a later hit replaces an earlier one"},
    };
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    pane->ResumeStatusReports();
    // These errors bring up boxes, and an answer must be ready or the wait would hang on the
    // first. SetUp puts the default answers back for the next test.
    plat::ui::answerMessageBoxesWith(IDOK);
    for (const DetailRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.source);
        m_printer->setError(devsim::PrinterError::None);
        // Going through state 0 makes the next error a change again. Without it, the state left by
        // the row before could be taken for the new result.
        ASSERT_TRUE(waitForState(0));
        // The detail is set before the error, so that a request for it, once the error is
        // reported, cannot find the bytes of the previous row. All five bytes are replaced each
        // time.
        m_printer->setOfflineDetail(row.detail);
        m_printer->setError(devsim::PrinterError::Unrecoverable);
        ASSERT_TRUE(waitForState(row.state)) << "state " << pane->m_nState;
        EXPECT_TRUE(pane->IsUnavailable());
    }
}

TEST_F(StatusPaneOnDevsim, RestartAndEqualReports)
{
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    pane->ResumeStatusReports();
    ASSERT_TRUE(waitForState(0));
    EXPECT_FALSE(pane->IsUnavailable());

    // The printer goes away: 16 ("Offline") and unavailable; back: 0 again.
    m_printer->requestRestart(300);
    ASSERT_TRUE(waitForState(16));
    EXPECT_EQ(pane->StateText(), u"Offline");
    EXPECT_TRUE(pane->IsUnavailable());
    // The start values differ from the expected 16 and false, so a message that fills in nothing
    // fails the test. Below, the values left from the first query serve the same purpose.
    int state = -1;
    bool usable = true;
    // The message carries the addresses of two locals for the pane to fill. That works only
    // because SendMessage returns after the handler has run; a posted message could write to them
    // too late.
    pane->SendMessage(WM_STATUS_READY, reinterpret_cast<WPARAM>(&state), reinterpret_cast<LPARAM>(&usable));
    EXPECT_EQ(state, 16);
    EXPECT_FALSE(usable);
    ASSERT_TRUE(waitForState(0));
    EXPECT_FALSE(pane->IsUnavailable());
    pane->SendMessage(WM_STATUS_READY, reinterpret_cast<WPARAM>(&state), reinterpret_cast<LPARAM>(&usable));
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(usable);

    // A report equal to the one before changes nothing unless forced.
    pane->m_nState = 55;   // seen again only through the forced report
    pane->ResumeStatusReports();
    ASSERT_TRUE(waitForState(0));
    // 77 is put in by hand and matches no report of this printer, so it disappears only if a
    // report is evaluated.
    pane->m_nState = 77;
    // The same request that PrinterStates finds in the command log as DLE DC4 07 01.
    const BYTE request[] = {0x10, 0x14, 0x07, 0x01};
    DWORD written = 0;
    // Written straight to the port, past the pane, so the printer answers but the force flag stays
    // off. Both answers equal the last report.
    for (int i = 0; i < 2; ++i) ASSERT_EQ(m_port->Write(request, sizeof request, &written, 1000), 0u);
    // Success here means that the full 300 ms pass without a change, so the test takes at least
    // that long.
    EXPECT_FALSE(waitForState(0, std::chrono::milliseconds(300)));
    EXPECT_EQ(pane->m_nState, 77);
    pane->ResumeStatusReports();   // sets the force flag and asks for the status
    ASSERT_TRUE(waitForState(0));
}

TEST_F(StatusPaneOnDevsim, TwoReportsBeforeTheWindowGetsToTheFirst)
{
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    pane->ResumeStatusReports();
    ASSERT_TRUE(waitForState(0));
    // The printer's own reports are taken off first (the answer to the status request can still be
    // on its way and would replace the two below with the online state it reports).
    pane->StopStatusReports();
    // An automatic report of the cutter's error and the answer to a status request, both in
    // before the window handles the first: the change is shown, not taken for an equal report.
    BYTE cutter[4] = {0x18, 0x08, 0x00, 0x00};
    // Calls the callback directly, as the port library would, with the pane as its context. No
    // messages are pumped between the two calls, so the window has handled neither when the second
    // arrives. Offline (0x08 in the first byte) with the cutter bit (0x08 in the second) gives
    // state 9, as in PrinterStates.
    CUtilStatusView::StatusCallback(QVC_STATUS_AUTOMATIC, cutter, pane);
    CUtilStatusView::StatusCallback(QVC_STATUS_AUTOMATIC, cutter, pane);
    EXPECT_TRUE(waitForState(9));
}

TEST_F(StatusPaneOnDevsim, BackAfterARestartReadsAllSettingsAgain)
{
    ModelBroker broker;
    FrameContext ctx;
    ctx.block = m_block.get();
    // The broker supplies a model with a restart check and a name. The fixture's own context has
    // neither, so this one is set before the pane is made.
    ctx.broker = &broker;
    setFrameContext(ctx);
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    MenuItemList items;
    // The pane is given the address of a local list, which is gone before TearDown destroys the
    // pane. That is why the test ends with SetItems(nullptr).
    pane->SetItems(&items);
    int reads = 0;
    // The comma expression counts the call and then answers 1, the value for a successful read.
    pane->SetReadAll([&](const MenuItemList*) { return ++reads, 1; });
    pane->ResumeStatusReports();
    ASSERT_TRUE(waitForState(0));
    EXPECT_EQ(reads, 1);   // the first good report after the start
    m_printer->requestRestart(300);
    // The restart's own state (16) may be over before the window is looked at on a busy machine:
    // what shows the printer went away and came back is every setting read again, the state 0.
    ASSERT_TRUE(waitFor([&] { return reads == 2 && m_pane->m_nState == 0; })) << reads << " reads";
    // With the model's name the cutter's text names the printer. (The port library turned the
    // automatic status on again when the printer came back; the state is asked for as well.)
    m_printer->setError(devsim::PrinterError::AutoCutter);
    // Asks for the state directly, so the check doesn't depend on whether the automatic status is
    // on again yet.
    pane->ResumeStatusReports();
    ASSERT_TRUE(waitForState(9));
    EXPECT_EQ(pane->StateText(), u"Autocutter error on the RC-80T");
    pane->SetItems(nullptr);
}

// The printer goes away and its first report after coming back is in before the window looked at
// the first: the absence still counts, and every setting is read again.
TEST_F(StatusPaneOnDevsim, AnAbsenceOverBeforeTheWindowLooksStillReadsAgain)
{
    ModelBroker broker;
    FrameContext ctx;
    ctx.block = m_block.get();
    ctx.broker = &broker;
    setFrameContext(ctx);
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    MenuItemList items;
    pane->SetItems(&items);
    int reads = 0;
    pane->SetReadAll([&](const MenuItemList*) { return ++reads, 1; });
    pane->ResumeStatusReports();
    ASSERT_TRUE(waitForState(0));
    // Exactly one read has to be on record here, or the second one expected below would prove
    // nothing.
    ASSERT_EQ(reads, 1);
    // A report without any of the listed error bits, which gives state 0.
    BYTE ready[4] = {0x10, 0x00, 0x00, 0x00};
    // The simulated printer stays connected; only the callback says that it is gone. The ready
    // report follows without pumping, so state 16 need not show at any time.
    CUtilStatusView::StatusCallback(QVC_STATUS_GONE, nullptr, pane);
    CUtilStatusView::StatusCallback(QVC_STATUS_AUTOMATIC, ready, pane);
    // Waits for the count and not the state, because the state is 0 already and would end the wait
    // at once.
    EXPECT_TRUE(waitFor([&] { return reads == 2; })) << reads << " reads";
    EXPECT_EQ(pane->m_nState, 0);
    pane->SetItems(nullptr);
}

TEST_F(StatusPaneOnDevsim, OneErrorBoxAtATime)
{
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    pane->ResumeStatusReports();
    ASSERT_TRUE(waitForState(0));
    // open is true while a box is being answered. If the answer function is entered again in that
    // time, a second box has come up over the first, and reentered keeps that fact.
    bool open = false, reentered = false;
    int boxes = 0;
    plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord&) {
        if (open) reentered = true;
        open = true;
        // A second error report while the box is open (forced, so that it is evaluated): no box.
        if (++boxes == 1) {
            pane->ResumeStatusReports();
            // SendMessage runs the handler at once, inside the open box, so the second report is
            // evaluated before the box is answered. This happens only for the first box; otherwise
            // each new box could cause another.
            pane->SendMessage(WM_STATUS_CHANGED, static_cast<WPARAM>(-1));
            // The state is already 9 while the box is still open, so the pane sets it before
            // asking the user.
            EXPECT_EQ(pane->m_nState, 9);
        }
        open = false;
        return IDOK;
    });
    m_printer->setError(devsim::PrinterError::AutoCutter);
    ASSERT_TRUE(waitForState(9));
    // The forced report may bring a further box after the first has closed. The count is therefore
    // open upwards, and only an overlap is an error.
    EXPECT_GE(boxes, 1);
    EXPECT_FALSE(reentered);
    // The answer function refers to locals of this test, so it has to be replaced before they go
    // out of scope.
    plat::ui::answerMessageBoxesByDefault();
}

// One set of port values in the shared block and the text expected after "Port: ". line and source
// only identify a failing row.
struct PortRow {
    int line;
    int interfaceType;
    int runMode;
    const char16_t* portName;
    const char16_t* portPath;
    const char16_t* expected;
    const char* source;
};

TEST_F(StatusPaneOnDevsim, PortTexts)
{
    // A logical device set up on port 3 of the remote path.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE,
                              u"SOFTWARE\\OLEforRetail\\ServiceOPOS\\POSPrinter\\FrontDesk", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              0);
    // The digit ties the device to the path: "pos/3" in row 4 finds FrontDesk through QVPORT3,
    // while "pos/5" in row 5 finds nothing and shows the number alone.
    const std::u16string value = u"QVPORT3";
    // The size is given in bytes and includes the terminator: (7 + 1) * 2 = 16.
    RegSetValueExW(key, u"Port", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);

    // Row 2 splits "//shop-host/RC80T" into host and printer for the front part, and shows the
    // path without its first slash in brackets. Row 3 has the same interface type, but run mode 0
    // makes it "Unknown".
    const PortRow rows[] = {
        {0, iftype::Usb, 0, u"RC80T_1", u"", u"USB-RC80T_1", "USB-%s"},
        {1, iftype::Net, 0, u"WVNPRT1", u"", u"WVNPRT1", "the port name"},
        {2, iftype::Remote, 3, u"x", u"//shop-host/RC80T", u"RC80T@shop-host (/shop-host/RC80T)",
         "%s@%s in run mode 3, then the path rest"},
        {3, iftype::Remote, 0, u"x", u"", u"Unknown", "type 6 outside run mode 3: string 28"},
        {4, iftype::Com, 0, u"COM1", u"pos/3", u"COM1 (3/FrontDesk)", "%s (%s) with the logical device"},
        {5, iftype::Com, 0, u"COM1", u"pos/5", u"COM1 (5)", "no device on port 5"},
    };
    CUtilStatusView* pane = makePane();
    ASSERT_NE(pane, nullptr);
    for (const PortRow& row : rows) {
        SCOPED_TRACE(testing::Message() << "row " << row.line << ": " << row.source);
        // The block is changed under the living pane, which picks up the new values at the next
        // OnStatusReload. copyText clears each field, so nothing of a longer name or path carries
        // over to the next row.
        m_block->nInterfaceType = row.interfaceType;
        m_block->nRunMode = row.runMode;
        copyText(m_block->portEntry.szPortName, row.portName);
        copyText(m_block->portEntry.szPortPath, row.portPath);
        EXPECT_EQ(pane->OnStatusReload(), 0);
        EXPECT_EQ(pane->PortLine(), u"Port: " + std::u16string(row.expected));
    }
}

TEST(StatusPaneTables, IndicatorBitmaps)
{
    // Each row is an indicator code, the set in use and the bitmap number expected. The code is
    // two characters: in 0x3231 the high byte is '2' and the low byte '1'. Row 0 shows that a low
    // byte of '0' decides by itself, as 0x3030 gives 166 while 0x3031 gives 164. Row 9 loses its
    // top bit and is read as 0x3131, which gives 164 in the first set and, in row 4, 163 in the
    // second.
    struct Row {
        unsigned code;
        bool second;
        UINT bitmap;
        const char* source;
    } rows[] = {
        {/* 0 */ 0x3030, false, 166, "low byte '0'"},
        {/* 1 */ 0x2F31, false, 165, "below 0x3000"},
        {/* 2 */ 0x3731, false, 165, "above 0x36FF"},
        {/* 3 */ 0x3031, false, 164, "'0'"},
        {/* 4 */ 0x3131, true, 163, "'1' second set"},
        {/* 5 */ 0x3231, false, 163, "'2'"},
        {/* 6 */ 0x3331, true, 161, "'3' second set"},
        {/* 7 */ 0x3431, false, 161, "'4'"},
        {/* 8 */ 0x3531, false, 160, "other high byte"},
        {/* 9 */ 0x13131, false, 164, "only the low 16 bits"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every wrong row with its
    // source text.
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(statuspane::IndicatorBitmap(rows[i].code, rows[i].second), rows[i].bitmap)
            << "row " << i << ": " << rows[i].source;
}

}   // namespace
