// The main frame as the start-up sees it: the document template, the shell command that makes the
// frame with its panes and pages, and showing it.
#pragma once

#include "utility/include/IHostParts.h"
#include "utility/frame/FrameContext.h"

#include <memory>

class CMainFrame;
class CSingleDocTemplate;

class CMainFrameHost : public IMainFrameHost {
public:
    explicit CMainFrameHost(FrameContext context = {});
    ~CMainFrameHost() override;

    // The host's broker and shared block (set before the shell command runs).
    void Attach(IRequestApp* broker, SharedAppInfo* block, std::function<DWORD()> connectionResult);

    void RegisterTemplate() override;
    bool ProcessShellCommand() override;
    void ShowMainFrame() override;
    bool HasMainFrame() override;

    CMainFrame* Frame() const;
    FrameContext& Context() { return m_context; }

private:
    FrameContext m_context;
    std::unique_ptr<CSingleDocTemplate> m_template;
    HWND m_frame = nullptr;
};
