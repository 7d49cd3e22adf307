// The busy dialogs: how long the communication dialog stays, its steps, the progress dialog in its
// owner's hands, and the wait dialog that ends with its tool.
#include "utility/dialogs/BusyDialogs.h"

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/base/Thread.h"
#include "testing/SuiteTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace user = plat::ui::user;

namespace {

class BusyDialogs : public ::testing::Test {
protected:
    void TearDown() override { plat::ui::setModalHandler(nullptr); }
};

TEST_F(BusyDialogs, CommunicationDialogStaysAboutASecondWhenTheWorkerEndsAtOnce)
{
    plat::ScaledClock fast(20);
    plat::ScopedClock scoped(fast);
    HANDLE step = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE worker = plat::startThread([] { return DWORD{0}; });

    CCommStateDlg dialog;
    ASSERT_TRUE(dialog.CreateHidden(nullptr, u"Communicating with the printer"));
    HWND h = dialog.m_hWnd;
    EXPECT_FALSE(IsWindowVisible(h));
    EXPECT_EQ(plat::win::windowText(h), u"Communicating with the printer");
    dialog.RunRequest(CommRunBlock{&worker, &step, 0, 1});

    EXPECT_FALSE(IsWindow(h));
    ASSERT_NE(dialog.m_ullShownAtMs, 0u);
    ASSERT_GE(dialog.m_ullCloseAtMs, dialog.m_ullShownAtMs);
    EXPECT_GE(dialog.m_ullCloseAtMs - dialog.m_ullShownAtMs, 1000u);
    EXPECT_EQ(dialog.m_nAnimationId, 148u);
    CloseHandle(worker);
    CloseHandle(step);
}

TEST_F(BusyDialogs, CommunicationDialogNoticesTheWorkersEndAtTheFirstPollWhileItsLastStepWaits)
{
    plat::ScaledClock fast(5);
    plat::ScopedClock scoped(fast);
    HANDLE step = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE worker = plat::startThread([step] {
        SetEvent(step);   // the last step, not yet shown
        return DWORD{0};
    });
    ASSERT_EQ(WaitForSingleObject(worker, 5000), WAIT_OBJECT_0);

    CCommStateDlg dialog;
    ASSERT_TRUE(dialog.CreateHidden(nullptr, u"busy"));
    dialog.RunRequest(CommRunBlock{&worker, &step, 0, 1});
    // The first poll (500 ms) sees the end and the dialog stays its second more; a poll spent on the
    // step first would close it only after 2000 ms.
    ASSERT_NE(dialog.m_ullShownAtMs, 0u);
    ASSERT_GE(dialog.m_ullCloseAtMs, dialog.m_ullShownAtMs);
    EXPECT_GE(dialog.m_ullCloseAtMs - dialog.m_ullShownAtMs, 1000u);
    EXPECT_LT(dialog.m_ullCloseAtMs - dialog.m_ullShownAtMs, 1900u);
    CloseHandle(worker);
    CloseHandle(step);
}

TEST_F(BusyDialogs, CommunicationDialogRefusesALowerStep)
{
    plat::ScaledClock fast(20);
    plat::ScopedClock scoped(fast);
    HANDLE step = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    CCommStateDlg dialog;
    ASSERT_TRUE(dialog.CreateHidden(nullptr, u"busy"));
    HWND h = dialog.m_hWnd;

    LRESULT answers[3] = {};
    LRESULT bar = -1;
    BOOL visible = FALSE;
    HANDLE worker = plat::startThread([&]() -> DWORD {
        const int positions[] = {40, 20, 40};
        for (int i = 0; i < 3; ++i) {
            answers[i] = SendMessageW(h, WM_COMMDLG_STEP, static_cast<WPARAM>(positions[i]), 0);
            SetEvent(step);
        }
        plat::sleepMs(1600);   // long enough for the polls to show the position
        bar = SendMessageW(GetDlgItem(h, utildlg::IDC_COMM_PROGRESS), PBM_GETPOS, 0, 0);
        visible = IsWindowVisible(h);
        return 0;
    });
    dialog.RunRequest(CommRunBlock{&worker, &step, 2, 1});

    EXPECT_EQ(answers[0], 0);
    EXPECT_EQ(answers[1], -1);
    EXPECT_EQ(answers[2], 0);   // the same position again is no step back
    EXPECT_EQ(dialog.m_nPos, 40);
    EXPECT_EQ(bar, 40);
    EXPECT_TRUE(visible);
    EXPECT_EQ(dialog.m_nAnimationId, 149u);
    EXPECT_FALSE(IsWindow(h));
    CloseHandle(worker);
    CloseHandle(step);
}

// A window elsewhere on the screen that takes the focus from the busy dialog.
HWND otherWindow()
{
    return CreateWindowExW(0, WC_EDITW, u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 20, nullptr, nullptr, nullptr,
                           nullptr);
}

// One busy dialog at a time, as the utility shows them (two would take the focus from each other).
void expectFocusKeptAndKeysIgnored(CDialog& d, const char* which)
{
    HWND other = otherWindow();
    d.SetFocus();
    SetFocus(other);
    plat::win::pumpUntilIdle();
    EXPECT_EQ(GetFocus(), d.m_hWnd) << which;
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        user::pressKey(d.m_hWnd, key, static_cast<char16_t>(key));
        EXPECT_TRUE(IsWindowVisible(d.m_hWnd)) << which << " key " << key;
    }
    DestroyWindow(other);
}

TEST_F(BusyDialogs, BusyDialogsTakeTheFocusBackAndIgnoreEnterAndEscape)
{
    {
        CCommStateDlg comm;
        ASSERT_TRUE(comm.CreateHidden(nullptr, u"busy"));
        comm.ShowWindow(SW_SHOW);
        expectFocusKeptAndKeysIgnored(comm, "communication");
        comm.DestroyWindow();
    }
    CProgressDlg progress;
    ASSERT_TRUE(progress.Open(nullptr, u"Loading..."));
    expectFocusKeptAndKeysIgnored(progress, "progress");
    progress.Close();
}

TEST_F(BusyDialogs, ProgressDialogShowsItsOwnersPositionUntilClosed)
{
    CProgressDlg progress;
    ASSERT_TRUE(progress.Open(nullptr, u"Loading..."));
    HWND h = progress.m_hWnd;
    HWND bar = GetDlgItem(h, utildlg::IDC_COMM_PROGRESS);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(plat::win::windowText(h), u"Loading...");
    EXPECT_EQ(plat::ui::rangeState(bar)->high, 100);
    // The owner's job: positions while it runs, then the close when it ends.
    for (int pos : {3, 6, 100}) {
        progress.SetPos(pos);
        EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), pos);
    }
    progress.Close();
    EXPECT_FALSE(IsWindow(h));
}

// Ends a modal dialog that failed to end by itself, so that a fault fails the test instead of
// hanging it.
class Watchdog {
public:
    explicit Watchdog(HWND dialog)
        : m_thread([this, dialog] {
              std::unique_lock lock(m_mutex);
              if (!m_cv.wait_for(lock, std::chrono::seconds(20), [this] { return m_stop; })) {
                  m_fired = true;
                  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
              }
          })
    {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    bool fired() const { return m_fired; }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    std::atomic<bool> m_fired{false};
    std::thread m_thread;
};

TEST_F(BusyDialogs, WaitDialogClosesWhenItsToolEnds)
{
    struct Row {
        const char16_t* program;
        bool failed;
    };
    const Row rows[] = {
        /* 0 */ {u"/bin/true", false},
        /* 1 */ {u"/nonexistent/tool", true},   // cannot start: the dialog still closes
        /* 2 */ {u"true", true},                // a bare name is never looked up
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CWaiteDlg dialog;
        dialog.SetProgramPath(rows[i].program);
        dialog.m_strCaption = u"Network Configuration";
        dialog.m_strMessage = u"Waiting for the tool to end.";
        std::unique_ptr<Watchdog> watchdog;
        plat::ui::setModalHandler([&](HWND h) {
            EXPECT_EQ(plat::win::windowText(h), u"Network Configuration") << "row " << i;
            EXPECT_EQ(plat::win::windowText(GetDlgItem(h, utildlg::IDC_WAITE_TEXT)),
                      u"Waiting for the tool to end.")
                << "row " << i;
            watchdog = std::make_unique<Watchdog>(h);
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << "row " << i;
        ASSERT_TRUE(watchdog) << "row " << i;
        EXPECT_FALSE(watchdog->fired()) << "row " << i;
        EXPECT_EQ(dialog.m_bToolFailed, rows[i].failed) << "row " << i;
        watchdog.reset();
    }
}

TEST_F(BusyDialogs, WaitDialogWaitsForTheToolsEnd)
{
    suitetest::TempFolder temp("waitedlg");
    const std::string folder = temp.path();
    const std::string tool = folder + "/tool.sh";
    const std::string marker = folder + "/ended";
    std::ofstream(tool) << "#!/bin/sh\nsleep 0.3\n: > '" << marker << "'\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);

    CWaiteDlg dialog;
    dialog.SetProgramPath(plat::toUtf16(tool).c_str());
    std::unique_ptr<Watchdog> watchdog;
    plat::ui::setModalHandler([&](HWND h) { watchdog = std::make_unique<Watchdog>(h); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_FALSE(watchdog->fired());
    EXPECT_TRUE(std::filesystem::exists(marker));   // closed only after the tool's last step
    EXPECT_FALSE(dialog.m_bToolFailed);
    watchdog.reset();
}

TEST_F(BusyDialogs, WaitDialogWithoutProgramClosesOnlyThroughItsCloseBox)
{
    CWaiteDlg dialog;
    dialog.m_strMessage = u"Please wait.";
    bool stayed = false;
    plat::ui::setModalHandler([&](HWND h) {
        HWND text = GetDlgItem(h, utildlg::IDC_WAITE_TEXT);
        for (UINT key : {VK_RETURN, VK_ESCAPE}) user::pressKey(text, key, static_cast<char16_t>(key));
        plat::win::pumpUntilIdle();
        stayed = IsWindow(h) && IsWindowVisible(h);
        user::closeWindow(h);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayed);
}

}   // namespace
