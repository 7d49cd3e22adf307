// The request runner against the main frame: the printer state, the global lock, the
// communication dialog and the worker's result.
#include "utility/frame/tests/FrameFixture.h"

#include "pagekit/EngineCommCtrl.h"
#include "pagekit/FormViewCtrl.h"
#include "utility/include/HostMessages.h"

#include "platform/base/Clock.h"
#include "platform/base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace frametest;

namespace {

plat::ui::DialogTemplate hostViewTemplate()
{
    plat::ui::DialogTemplate t;
    t.id = 120;
    t.cx = 100;
    t.cy = 50;
    t.style = WS_CHILD;
    return t;
}

class HostView : public CPageView {
public:
    HostView() : CPageView(hostViewTemplate()) {}
};

class HostCtrl : public CFormViewCtrl {
public:
    HostCtrl() : CFormViewCtrl(0x10001) {}
    void CreateViews() override { AddView(new HostView); }
};

// What the job saw while it ran.
struct Job {
    CEngineCommCtrl* runner = nullptr;
    CRITICAL_SECTION* lock = nullptr;
    HWND frame = nullptr;
    CUtilExpandMenuView* tree = nullptr;
    int result = 1;
    std::atomic<bool> ran{false};
    bool lockTaken = false;
    bool frameDisabled = false;
    bool treeBusy = false;
    bool stepSignalled = false;
    bool closeWhileRunning = false;   // the user closes the frame while the job runs
    bool frameStayed = false;
};

DWORD runJob(void* p)
{
    auto* j = static_cast<Job*>(p);
    j->ran = true;
    j->lockTaken = !TryEnterCriticalSection(j->lock);
    if (!j->lockTaken) LeaveCriticalSection(j->lock);
    // The worker is resumed before the frame is told to run its dialog, so the frame may disable
    // itself a moment after the job starts: look for a while (real time, bounded).
    suitetest::eventually([&] { return !IsWindowEnabled(j->frame) && j->tree->IsBusy(); });
    j->frameDisabled = !IsWindowEnabled(j->frame);
    j->treeBusy = j->tree->IsBusy();
    CEngineCommCtrl::OnCommStep(50, j->runner);
    j->stepSignalled = WaitForSingleObject(j->runner->m_hStepEvent, 0) == WAIT_OBJECT_0;
    if (j->closeWhileRunning) {
        SendMessageW(j->frame, WM_CLOSE, 0, 0);
        j->frameStayed = IsWindow(j->frame);
    }
    return static_cast<DWORD>(j->result);
}

// A worker that reports an unexpected suspend count, and one that cannot be made.
class OddResumeRunner : public CEngineCommCtrl {
protected:
    DWORD ResumeWorker(HANDLE thread) override
    {
        CEngineCommCtrl::ResumeWorker(thread);
        return 2;
    }
};
class NoWorkerRunner : public CEngineCommCtrl {
protected:
    HANDLE CreateWorker(LPTHREAD_START_ROUTINE, void*, DWORD*) override { return nullptr; }
};

bool lockFreeForOthers(CRITICAL_SECTION* lock)
{
    bool free = false;
    HANDLE t = plat::startThread([&]() -> DWORD {
        free = TryEnterCriticalSection(lock);
        if (free) LeaveCriticalSection(lock);
        return 0;
    });
    WaitForSingleObject(t, 5000);
    CloseHandle(t);
    return free;
}

class RunnerTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        writeMenu("MENUITEM.DAT", {{2, 1, 0, "SamplePageBatch.so", "MENU_6"}});
        m_frame = open();
        ASSERT_NE(m_frame, nullptr);
        ASSERT_EQ(m_ctrl.Initialize(m_frame, m_frame->PagePane(), &m_block), 0);
        m_view = m_ctrl.Views().front();
    }
    void TearDown() override
    {
        m_ctrl.Finalize();
        FrameFixture::TearDown();
    }
    int run(CEngineCommCtrl& runner, Job& job, int state)
    {
        m_frame->StatusPane()->m_nState = state;
        job.runner = &runner;
        job.lock = &m_lock;
        job.frame = m_frame->m_hWnd;
        job.tree = m_frame->MenuTree();
        runner.m_pThreadProc = &runJob;
        return runner.Execute(CommRequest{m_view, 0, reinterpret_cast<LPARAM>(&job), 1, {0, 0}});
    }

    plat::ScaledClock m_clock{10.0};
    plat::ScopedClock m_scoped{m_clock};
    CMainFrame* m_frame = nullptr;
    HostCtrl m_ctrl;
    CPageView* m_view = nullptr;
};

TEST_F(RunnerTest, RunsTheJobUnderTheLockWithTheDialog)
{
    struct Row {
        int state;
        int jobResult;
        int result;
        bool runs;
    };
    const Row rows[] = {
        /* 0 */ {0, 1, 1, true},
        /* 1 */ {0, -60, -60, true},   // the job's own code, unchanged
        /* 2 */ {17, 1, 1, true},
        /* 3 */ {100, 1, 1, true},
        /* 4 */ {16, 1, -64, false},   // the printer state forbids a request
        /* 5 */ {-1, 1, -64, false},
        /* 6 */ {1, 1, -64, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        CEngineCommCtrl runner;
        Job job;
        job.result = rows[i].jobResult;
        EXPECT_EQ(run(runner, job, rows[i].state), rows[i].result) << "row " << i;
        EXPECT_EQ(job.ran.load(), rows[i].runs) << "row " << i;
        if (rows[i].runs) {
            EXPECT_TRUE(job.lockTaken) << "row " << i;
            EXPECT_TRUE(job.frameDisabled) << "row " << i;   // the job parameter is no window: the frame
            EXPECT_TRUE(job.treeBusy) << "row " << i;
            EXPECT_TRUE(job.stepSignalled) << "row " << i;
        }
        EXPECT_TRUE(lockFreeForOthers(&m_lock)) << "row " << i;
        EXPECT_FALSE(m_frame->CommDialogActive()) << "row " << i;
        EXPECT_TRUE(m_frame->IsWindowEnabled()) << "row " << i;
        EXPECT_FALSE(m_frame->MenuTree()->IsBusy()) << "row " << i;
        EXPECT_EQ(runner.m_hThread, nullptr) << "row " << i;
        EXPECT_EQ(runner.m_hDialog, nullptr) << "row " << i;
    }
}

TEST_F(RunnerTest, FailurePathsLeaveTheLockAndTheDialogFree)
{
    // A dialog already in place: -25. (The parent given is no window object: the frame is used.)
    int notAWindow = 0;
    ASSERT_NE(m_frame->SendMessage(WM_COMM_BEGIN, reinterpret_cast<WPARAM>(&notAWindow)), 0);
    EXPECT_EQ(m_frame->SendMessage(WM_COMM_BEGIN), 0);
    {
        CEngineCommCtrl runner;
        Job job;
        EXPECT_EQ(run(runner, job, 0), -25);
        EXPECT_FALSE(job.ran.load());
        EXPECT_TRUE(lockFreeForOthers(&m_lock));
    }
    HANDLE none = nullptr;
    CommRunBlock empty{&none, nullptr, 1, 1};
    EXPECT_EQ(m_frame->SendMessage(WM_COMM_RUN, reinterpret_cast<WPARAM>(&empty)), 0);
    EXPECT_EQ(m_frame->SendMessage(WM_COMM_RUN, reinterpret_cast<WPARAM>(&empty)), -1);   // no dialog now

    // No worker: -25, and the prepared dialog does not stay behind to refuse the next request.
    {
        NoWorkerRunner runner;
        Job job;
        EXPECT_EQ(run(runner, job, 0), -25);
        EXPECT_FALSE(m_frame->CommDialogActive());
        EXPECT_TRUE(lockFreeForOthers(&m_lock));
    }
    // A worker that did not resume as expected runs to its end and the job gives -24.
    {
        OddResumeRunner runner;
        Job job;
        job.result = 1;
        EXPECT_EQ(run(runner, job, 0), -24);
        EXPECT_TRUE(job.ran.load());
        EXPECT_TRUE(job.lockTaken);
        EXPECT_TRUE(lockFreeForOthers(&m_lock));
    }
    // A view without a controller: no host window.
    {
        HostView* loose = new HostView;
        CEngineCommCtrl runner;
        Job job;
        runner.m_pThreadProc = &runJob;
        EXPECT_EQ(runner.Execute(CommRequest{loose, 0, reinterpret_cast<LPARAM>(&job), 1, {0, 0}}), -25);
        delete loose;
    }
    // And the next plain request runs.
    CEngineCommCtrl runner;
    Job job;
    EXPECT_EQ(run(runner, job, 0), 1);
}

// Closing the window while a request runs waits for the request: the frame and its dialog stay
// until the worker has ended, then the window goes.
TEST_F(RunnerTest, AClosingDuringARequestFollowsItsEnd)
{
    CEngineCommCtrl runner;
    Job job;
    job.closeWhileRunning = true;
    const HWND frame = m_frame->m_hWnd;
    EXPECT_EQ(run(runner, job, 0), 1);
    EXPECT_TRUE(job.frameStayed);
    ASSERT_TRUE(IsWindow(frame));
    EXPECT_FALSE(m_frame->CommDialogActive());
    EXPECT_TRUE(lockFreeForOthers(&m_lock));
    m_ctrl.Finalize();
    plat::win::pumpUntilIdle();
    EXPECT_FALSE(IsWindow(frame));
}

}   // namespace
