// The utility's communication-state dialog behind the frame's face. Kept in a file of its own: the
// dialog's header brings its own copies of the dialog messages and the run block.
#include "utility/dialogs/BusyDialogs.h"
#include "utility/frame/FrameContext.h"

#include <cstddef>

// The runner fills the same four words (pagekit/EngineCommCtrl.h).
static_assert(sizeof(CommRunBlock) == 24 && offsetof(CommRunBlock, nMode) == 16 &&
              offsetof(CommRunBlock, dwShowDelay) == 20);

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

} // namespace

std::unique_ptr<IFrameCommDialog> makeStateCommDialog() { return std::make_unique<StateDialog>(); }
