// The utility's communication-state dialog behind the frame's face.
#include "utility/dialogs/BusyDialogs.h"
#include "utility/frame/FrameContext.h"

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
