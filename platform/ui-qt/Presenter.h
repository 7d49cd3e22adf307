// The presentation of one thread's windows: watches the model, keeps one binding per window,
// runs Qt's loop inside the message waits, and takes the pictures. Not part of the public face.
#pragma once

#include <QBasicTimer>
#include <QObject>

#include "platform/ui-qt/Bindings.h"
#include "platform/ui-qt/Screenshots.h"
#include "platform/ui-qt/UiQt.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

class QAbstractEventDispatcher;

namespace plat::uiqt::detail {

class Presenter final : public plat::win::WindowObserver, public plat::win::EventPump, public Host {
public:
    Presenter(DWORD thread, std::string screenshotDir, bool quitAfterShot);
    ~Presenter() override;

    void windowChanged(HWND hwnd, plat::win::Change what) override;
    void waitForEvents(DWORD maxMs) override;
    void wake() override;
    bool showOnly(DWORD maxMs) override;
    void later(std::function<void()> action) override;
    QImage surfaceImage(HWND hwnd) override;

    // Windows that existed before the presentation came.
    void adoptExisting();
    void processPending();
    QWidget* widgetOf(HWND hwnd) const;
    int screenshotsSaved() const { return m_shots.saved(); }
    bool takesPictures() const { return m_shots.enabled(); }
    // A picture of something that is no window of the model (a box answered by policy).
    std::string savePicture(const QImage& image, std::u16string_view caption)
    {
        return m_shots.save(image, caption);
    }
    DWORD thread() const { return m_thread; }
    // With quit-after-shot: before a pictured window is closed, a person opens the folded branches
    // of its tree controls' first level one at a time, the one opened before folded again, and
    // the window is pictured with each.
    void setOpensBranches(bool on) { m_opensBranches = on; }

private:
    struct TopState {
        bool changed = true;
    };
    Binding* ensure(HWND hwnd);
    // A top-level owner-drawn window of another thread: shown from the pictures its thread hands
    // over, its controls and window object never touched here.
    bool isForeignTop(HWND hwnd) const;
    void foreignChanged(HWND hwnd, plat::win::Change what);
    void applyForeign();
    void drop(HWND hwnd);
    void mark(HWND hwnd);
    void sync(Binding& b);
    void flush();
    void raiseFront();
    bool runActions();
    void takeShots();
    void quitIfDue();

    DWORD m_thread;
    std::unordered_map<HWND, std::unique_ptr<Binding>> m_bindings;
    std::vector<HWND> m_dirty;
    std::unordered_map<HWND, TopState> m_tops;
    HWND m_focus = nullptr;
    bool m_focusPending = false;
    HWND m_front = nullptr;   // the top-level window brought to the front, until it is raised
    bool m_frontPending = false;
    std::deque<std::function<void()>> m_actions;
    // Changes made on other threads to this thread's windows (ShowWindow, EnableWindow, ...).
    std::mutex m_foreignMutex;
    std::vector<HWND> m_foreign;
    // Changes to other threads' top-level windows, and the last picture each of them painted.
    std::vector<std::pair<HWND, plat::win::Change>> m_foreignTopChanges;
    std::unordered_map<HWND, QImage> m_foreignSurfaces;
    ScreenshotWriter m_shots;
    bool m_quitAfterShot;
    bool m_opensBranches = false;
    std::set<HWND> m_closeAsked;
    // The branch a window has open for its picture (tree, item); windows whose branches are done.
    std::unordered_map<HWND, std::pair<HWND, HTREEITEM>> m_branchOpen;
    // Where the search for the next folded branch goes on: after this item.
    std::unordered_map<HWND, std::pair<HWND, HTREEITEM>> m_branchAfter;
    // Its tree refused the last opening (busy with a job): tried again a moment later.
    std::set<HWND> m_branchRefused;
    std::set<HWND> m_branchesDone;
    std::set<HWND> m_branchPending;   // its next step asked for
    void openNextBranch(HWND top);
    bool m_shotSaved = false;
    QObject m_timerTarget;
    QBasicTimer m_timer;
    std::atomic<QAbstractEventDispatcher*> m_dispatcher{nullptr};
};

}   // namespace plat::uiqt::detail
