// What the main frame and its panes are given by the start-up: the host's broker and shared block,
// the program folder, and the parts that other pieces of the utility fill in.
#pragma once

#include "platform/ui/Wnd.h"

#include <functional>
#include <memory>
#include <string>

class IRequestApp;
struct SharedAppInfo;

// The communication dialog the frame runs while a printer request's worker works.
class IFrameCommDialog {
public:
    virtual ~IFrameCommDialog() = default;
    // Hidden, as a child of parent, with its caption; the dialog window or null.
    virtual HWND Create(CWnd* parent, const std::u16string& caption) = 0;
    // Until the worker named by the runner's block (the wParam of WM_COMM_RUN) has ended.
    virtual void Run(LPARAM runBlock) = 0;
};

struct FrameContext {
    IRequestApp* broker = nullptr;
    SharedAppInfo* block = nullptr;
    std::string programFolder;
    // The start-up's connection result: 0 when the printer answered.
    std::function<DWORD()> connectionResult;
    // Makes the communication dialog; null: the communication-state dialog.
    std::function<std::unique_ptr<IFrameCommDialog>()> makeCommDialog;
    // The settings-file run modes' save (run modes 4, 6, 7); null: nothing is saved.
    std::function<void(CWnd* frame)> saveSettingsFile;
    // Logical pixels per inch of the display; 0: the display's own.
    int logPixels = 0;
};

// The context the frame created by the document template reads.
void setFrameContext(const FrameContext& ctx);
FrameContext& frameContext();

// The utility's communication-state dialog (the frame's default).
std::unique_ptr<IFrameCommDialog> makeStateCommDialog();
// A plain one: a hidden window that pumps messages until the worker ends.
std::unique_ptr<IFrameCommDialog> makePlainCommDialog();
