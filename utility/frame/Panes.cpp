#include "utility/frame/Panes.h"

#include "utility/frame/FrameContext.h"
#include "utility/include/HostMessages.h"

#include "pagekit/EngineCommCtrl.h"

#include "platform/base/Clock.h"
#include "platform/window/Window.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CUtilDummyView, CView)
IMPLEMENT_DYNCREATE(CUtilBatchSaveView, CView)

namespace {
void fillClient(CWnd* w, CDC* dc, COLORREF color)
{
    RECT rc;
    w->GetClientRect(&rc);
    dc->FillSolidRect(&rc, color);
}
}   // namespace

void CUtilDummyView::OnDraw(CDC* dc) { fillClient(this, dc, RGB(255, 255, 255)); }

CUtilBatchSaveView::CUtilBatchSaveView()
{
    on(WM_BATCH_SET_MODIFIED, [this](WPARAM, LPARAM l) -> LRESULT {
        m_modified |= l ? l : 1;
        return 0;
    });
    on(WM_BATCH_CLEAR_MODIFIED, [this](WPARAM, LPARAM) -> LRESULT {
        m_modified = 0;
        return 0;
    });
    on(WM_BATCH_GET_MODIFIED, [this](WPARAM, LPARAM) -> LRESULT { return m_modified ? 1 : 0; });
    on(WM_BATCH_ENABLE, [this](WPARAM w, LPARAM) -> LRESULT {
        m_bEnabled = w != 0;
        return 1;
    });
}

void CUtilBatchSaveView::OnDraw(CDC* dc) { fillClient(this, dc, RGB(240, 240, 240)); }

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
