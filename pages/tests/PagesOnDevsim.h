// The utility as a user starts it on a simulated RC-80T (or another model) on loopback, with the
// setting pages of the build: an installation of its own (the build's data files, engines and page
// modules), the printer behind a TCP server as port WVNPRT1 (a network port, or another kind), and its UDP agent on a loopback address of its
// own, linked to the printer's settings tree. The real start-up runs in this process; a page is
// chosen through the menu tree as a person chooses it. Waits run on a clock ten times faster than
// real time. The tests on the offscreen presentation picture the main frame.
#pragma once

#include "utility/app/QVUtilHost.h"
#include "utility/frame/BatchSaveView.h"
#include "utility/frame/ExpandMenuView.h"
#include "utility/frame/FrameHost.h"
#include "utility/frame/MainFrame.h"
#include "utility/frame/UtilBatchSaveView.h"
#include "utility/frame/UtilStatusView.h"
#include "utility/frame/tests/UtilityOnDevsim.h"
#include "utility/include/HostMessages.h"

#include "outside/devsim/NetAgent.h"
#include "outside/devsim/Printer.h"
#include "outside/devsim/TcpServer.h"

#include "pagekit/CertDialogs.h"
#include "pagekit/tests/Pictures.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/gdi/Image.h"
#include "platform/net/Net.h"
#include "platform/ui/Afx.h"
#include "platform/ui/MessageBox.h"
#include "platform/testing/PlatformTesting.h"
#include "platform/ui-qt/UiQt.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace pagestest {

using pvtest::keepPicture;

// One offscreen presentation for a test program, its pictures in a temporary folder of its own
// (copied to POSSUITE_KEEP_SHOTS=<folder> at the end). Register it once per program:
// `auto* g_presentation = pagestest::Presentation::add("wifipagesshots", "pages_WifiPagesOnDevsim");`
class Presentation : public ::testing::Environment {
public:
    Presentation(std::string shotsFolder, std::string programName)
        : m_shotsFolder(std::move(shotsFolder)), m_programName(std::move(programName))
    {}
    static Presentation* add(std::string shotsFolder, std::string programName)
    {
        return static_cast<Presentation*>(::testing::AddGlobalTestEnvironment(
            new Presentation(std::move(shotsFolder), std::move(programName))));
    }
    void SetUp() override
    {
        shots.emplace(m_shotsFolder);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::setenv("POSSUITE_UI", "offscreen", 1);
        ::setenv("POSSUITE_SCREENSHOT_DIR", shots->path().c_str(), 1);
        m_argv[0] = m_programName.data();
        attachment.emplace(m_argc, m_argv);
    }
    void TearDown() override
    {
        attachment.reset();
        if (const char* keep = std::getenv("POSSUITE_KEEP_SHOTS"))
            std::filesystem::copy(shots->path(), keep,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        shots.reset();
    }

    // The newest picture of the main frame, once the presentation had idle moments to take it.
    std::string latestFramePicture() const
    {
        const int before = plat::uiqt::screenshotsSaved();
        for (int i = 0; i < 200 && plat::uiqt::screenshotsSaved() == before; ++i) {
            plat::uiqt::processPending();
            plat::win::pumpingSleep(GetCurrentThreadId(), 50, 0, 0);
        }
        return pvtest::newestPictureIn(shots->path(), "RC-80T_Utility");
    }

    // The same, kept as keptAs in POSSUITE_KEEP_SHOTS=<folder> when that is set.
    std::string latestFramePicture(const std::string& keptAs) const
    {
        const std::string frame = latestFramePicture();
        if (!frame.empty()) keepPicture(frame, keptAs);
        return frame;
    }

    // The newest picture whose name begins with prefix, once the presentation had idle moments to
    // take it (five seconds at the most); empty when there is none.
    std::string latestPicture(const std::string& prefix) const
    {
        std::string newest;
        for (int i = 0; i < 100 && newest.empty(); ++i) {
            plat::uiqt::processPending();
            plat::win::pumpingSleep(GetCurrentThreadId(), 50, 0, 0);
            newest = pvtest::newestPictureIn(shots->path(), prefix);
        }
        return newest;
    }

    std::optional<plat::testing::TempFolder> shots;
    std::optional<plat::uiqt::Attachment> attachment;

private:
    std::string m_shotsFolder;
    std::string m_programName;
    int m_argc = 1;
    char* m_argv[2] = {nullptr, nullptr};
};

// Dark pixels (text) of a picture in the box from (left, top) to before (right, bottom); -1 when
// the picture cannot be read.
inline int darkPixels(const std::string& picture, int left, int top, int right, int bottom)
{
    auto pic = plat::gdi::loadPng(picture);
    return pic ? pvtest::darkPixels(*pic, left, top, right, bottom) : -1;
}

// The text of a cell of a report list.
inline std::u16string listText(HWND list, int row, int column)
{
    char16_t buffer[256] = {};
    LVITEMW it{};
    it.iSubItem = column;
    it.cchTextMax = 256;
    it.pszText = buffer;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&it));
    return buffer;
}

// The text of a combo box's chosen item; "<none>" while none is chosen.
inline std::u16string chosenText(HWND combo)
{
    const LRESULT at = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (at < 0) return u"<none>";
    char16_t buffer[128] = {};
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

// The trace lines of every thread from its making until stop() (or its end), tracing on meanwhile.
class TraceCapture {
public:
    TraceCapture()
    {
        plat::setTraceEnabled(true);
        plat::setTraceSink(
            [](std::string_view line, void* to) {
                auto* self = static_cast<TraceCapture*>(to);
                std::lock_guard hold(self->m_lock);
                self->m_lines.emplace_back(line);
            },
            this);
    }
    ~TraceCapture() { stop(); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;
    void stop()
    {
        if (!m_capturing) return;
        plat::setTraceSink(nullptr, nullptr);
        plat::setTraceEnabled(false);
        m_capturing = false;
    }
    std::vector<std::string> lines()
    {
        std::lock_guard hold(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
    bool m_capturing = true;
};

// File dialogs answered with these files in turn, then cancelled, until answerFileDialogsBy(nullptr).
inline void answerFileDialogsWith(const std::vector<std::string>& files)
{
    auto left = std::make_shared<std::deque<std::string>>(files.begin(), files.end());
    plat::ui::answerFileDialogsBy(
        [left](const plat::ui::FileDialogRequest&) -> std::optional<std::u16string> {
            if (left->empty()) return std::nullopt;
            const std::u16string next = plat::toUtf16(left->front());
            left->pop_front();
            return next;
        });
}

// The next modal dialog, the certificate import dialog, as a person imports PEM files: the kind
// PEM/DER, Browse for the certificate, the key and the first CA certificate (each answered by the
// file dialogs), then OK when it is enabled, else Cancel.
inline void importPemOnNextDialog()
{
    namespace user = plat::ui::user;
    namespace find = plat::ui::find;
    plat::ui::setModalHandler([](HWND d) {
        plat::ui::setModalHandler(nullptr);
        user::chooseItemText(find::control(d, certui::IDC_IMPORT_KIND), u"PEM/DER");
        for (int id :
             {certui::IDC_IMPORT_CERT_BROWSE, certui::IDC_IMPORT_KEY_BROWSE, certui::IDC_IMPORT_CA1_BROWSE})
            user::click(find::control(d, id));
        HWND ok = find::control(d, certui::IDC_IMPORT_OK);
        user::click(::IsWindowEnabled(ok) ? ok : find::control(d, IDCANCEL));
    });
}

class PagesOnDevsim : public frametest::UtilityInProcess {
protected:
    // The page modules the menu files name; those the build has are installed.
    static constexpr const char* kPages[] = {"IpAddressPage.so", "WifiPage.so", "WifiDirectPage.so"};

    void SetUp() override
    {
        m_install.emplace("pagesondevsim");
        for (const char* f :
             {"AppInfo.ini", "SETTING.INI", "LANG/0409.DAT", "MENUITEM.DAT", "MENUITEM_REMOTE.DAT",
              "ModelInfo_RC-80.json", "ModelInfo_RC-80T.json", "ModelInfo_RC-58M.json", "ModelInfo_RC-Series.json"})
            ASSERT_TRUE(m_install->copyFromBin(f));
        for (const char* f :
             {"PortCommLib.so", "DeviceSpecEngine.so", "TuningValueEngine.so", "PrinterInfoLib.so"})
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
        for (const char* f : kPages) {
            if (!plat::fileExists(plat::joinPath(POS_BIN_DIR, f))) continue;
            ASSERT_TRUE(m_install->copyFromBin(f, 0755));
        }

        m_printer = devsim::Printer::create(m_model);
        ASSERT_TRUE(m_printer);
        std::string error;
        m_server = devsim::TcpServer::start(*m_printer, "127.0.0.1", 0, &error);
        ASSERT_TRUE(m_server) << error;
        devsim::NetAgent::Options o;
        devsim::NetSettings net;
        net.serialNumber = m_printer->model().serialNumber;
        for (int i = 0; i < 5 && !m_agent; ++i) {
            o.address = freshLoopback(i);
            m_agent = devsim::NetAgent::start(net, o, &error);
        }
        ASSERT_TRUE(m_agent) << error;
        m_agentAddress = o.address;
        m_link.emplace(*m_printer, *m_agent);
        ASSERT_TRUE(suitetest::writePortList(
            "[WVNPRT1]\nKind=" + m_portKind + "\nTarget=tcp://127.0.0.1:" + std::to_string(m_server->port()) + "\n"));
        InitCommonControls();
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
    }
    void TearDown() override
    {
        endUtility();
        m_link.reset();
        m_agent.reset();
        m_server.reset();
        m_printer.reset();
        plat::ui::answerMessageBoxesByDefault();
        plat::ui::clearMessageBoxes();
        m_install.reset();
    }

    // A loopback address of this process's own (127.x.y.z).
    static std::string freshLoopback(int attempt)
    {
        const unsigned pid = static_cast<unsigned>(getpid());
        return "127." + std::to_string(40 + pid % 200) + "." + std::to_string((pid / 200) % 250) + "." +
            std::to_string(10 + attempt);
    }

    // The utility started on port WVNPRT1, its frame shown and the printer read.
    void start()
    {
        ASSERT_NO_FATAL_FAILURE(startUtility(m_install->program()));
        ASSERT_TRUE(waitForState(0));
    }

    // The names of the pages the menu tree lists, in its order.
    std::vector<std::u16string> listedPages() const
    {
        std::vector<std::u16string> names;
        for (const auto& item : m_frame->MenuTree()->ShownItems())
            if (!item->GetDllName().empty()) names.push_back(item->m_strName);
        return names;
    }

    // Chooses the page of a module in the menu tree as a person does; its view, or null.
    CWnd* selectPage(const std::u16string& dllName)
    {
        CUtilExpandMenuView* tree = m_frame->MenuTree();
        const auto& items = tree->ShownItems();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i]->GetDllName() != dllName) continue;
            EXPECT_TRUE(plat::ui::user::selectTreeItem(tree->m_hWnd, tree->TreeItemOf(static_cast<int>(i))));
            plat::win::pumpUntilIdle();
            if (tree->ShownIndex() != static_cast<int>(i)) return nullptr;
            return items[i]->m_proc.m_pGetActiveView ? items[i]->m_proc.m_pGetActiveView() : nullptr;
        }
        return nullptr;
    }

    // Presses the batch-save button as a user does; every box it raised, Yes/No questions answered
    // Yes and the others by their default button.
    std::vector<plat::ui::MessageBoxRecord> pressBatchSave()
    {
        std::vector<plat::ui::MessageBoxRecord> boxes;
        plat::ui::answerMessageBoxesBy([&](const plat::ui::MessageBoxRecord& box) {
            boxes.push_back(box);
            boxes.back().answer =
                (box.type & MB_TYPEMASK) == MB_YESNO ? IDYES : plat::ui::defaultAnswer(box.type);
            return boxes.back().answer;
        });
        HWND button = ::GetDlgItem(m_band->m_hWnd, static_cast<int>(IDC_BATCH_SAVE_BUTTON));
        EXPECT_TRUE(plat::ui::user::click(button));
        plat::win::pumpUntilIdle();
        plat::ui::answerMessageBoxesByDefault();
        return boxes;
    }

    // None of the secrets in a line of the trace nor in devsim's command log, which is not empty.
    void expectNoSecretIn(TraceCapture& trace, std::initializer_list<const char*> secrets)
    {
        std::vector<std::string> lines = trace.lines();
        const std::vector<std::string> devsimLog = m_printer->commandLog();
        EXPECT_FALSE(devsimLog.empty());
        lines.insert(lines.end(), devsimLog.begin(), devsimLog.end());
        for (const std::string& line : lines)
            for (const char* secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    std::uint32_t agentAddress() const
    {
        std::uint32_t a = 0;
        plat::net::parseIPv4(m_agentAddress, &a);
        return a;
    }

    // The printer's model and the kind of port WVNPRT1 (a fixture of another printer sets them
    // before SetUp).
    std::string m_model = "RC80T";
    std::string m_portKind = "NET";
    std::optional<suitetest::Installation> m_install;
    std::unique_ptr<devsim::Printer> m_printer;
    std::unique_ptr<devsim::TcpServer> m_server;
    std::unique_ptr<devsim::NetAgent> m_agent;
    std::optional<devsim::NetLink> m_link;
    std::string m_agentAddress;
};

}   // namespace pagestest
