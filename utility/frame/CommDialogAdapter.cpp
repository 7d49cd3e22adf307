// The communication dialogs behind the frame's face: the utility's communication-state dialog and
// a plain one.
#include "utility/dialogs/BusyDialogs.h"
#include "utility/frame/FrameContext.h"

#include "pagekit/EngineCommCtrl.h"

#include "platform/base/Clock.h"
#include "platform/window/Window.h"

#include <memory>

namespace {

class StateDialog final : public IFrameCommDialog {
public:
    ~StateDialog() override
    {
        if (m_dialog.m_hWnd) m_dialog.DestroyWindow();
    }
    HWND Create(CWnd* parent, const std::u16string& caption) override
    {
        return m_dialog.CreateHidden(parent, caption.c_str()) ? m_dialog.m_hWnd : nullptr;
    }
    void Run(LPARAM runBlock) override
    {
        const auto* block = reinterpret_cast<const CommRunBlock*>(runBlock);
        // Without a worker there is nothing to show: the dialog only goes again.
        if (!block || !block->phThread || !*block->phThread) return;
        m_dialog.RunRequest(*block);
    }

private:
    CCommStateDlg m_dialog;
};

}   // namespace

std::unique_ptr<IFrameCommDialog> makeStateCommDialog() { return std::make_unique<StateDialog>(); }

// ---------------------------------------------------------------- the plain communication dialog

namespace {

class PlainCommDialog final : public IFrameCommDialog {
public:
    ~PlainCommDialog() override
    {
        if (m_wnd.m_hWnd) m_wnd.DestroyWindow();
    }
    HWND Create(CWnd* parent, const std::u16string& caption) override
    {
        RECT rc{0, 0, 320, 120};
        if (!m_wnd.CreateEx(0, nullptr, caption.c_str(), WS_POPUP | WS_CAPTION, rc, parent, 0))
            return nullptr;
        m_wnd.ShowWindow(SW_HIDE);
        return m_wnd.m_hWnd;
    }
    void Run(LPARAM runBlock) override
    {
        const auto* block = reinterpret_cast<const CommRunBlock*>(runBlock);
        HANDLE thread = block && block->phThread ? *block->phThread : nullptr;
        if (!thread) return;
        m_wnd.CenterWindow();
        m_wnd.ShowWindow(SW_SHOW);
        // The worker ends the dialog; meanwhile what it sends this thread is answered.
        while (WaitForSingleObject(thread, 0) != WAIT_OBJECT_0) {
            MsgWaitForMultipleObjects(1, &thread, FALSE, 1000, QS_ALLINPUT);
            plat::win::pumpUntilIdle();
        }
        m_wnd.ShowWindow(SW_HIDE);
    }

private:
    CWnd m_wnd;
};

}   // namespace

std::unique_ptr<IFrameCommDialog> makePlainCommDialog() { return std::make_unique<PlainCommDialog>(); }
