// The package program's progress window (dialog 201): a message, a bar and a Cancel button. The
// windows live on the program's main thread, which runs their message loop; the work runs on a
// second thread and drives the windows through posted messages. The two meet only through those
// messages and the window's "ended" event.
#pragma once

#include "platform/base/Types.h"
#include "platform/window/Messages.h"

#include <functional>

namespace packagestub {

constexpr UINT kProgressDialog = 201;
constexpr UINT kTextUnpacking = 104;
constexpr UINT kTextCleaningUp = 105;
constexpr UINT kTextSilentPackage = 106;
constexpr int kMessageBox = 1000;
constexpr int kProgressBar = 1001;

// Program-wide: whether progress windows are shown at all.
void setShowWindow(bool show);
bool showWindow();

class ProgressWindow {
public:
    enum class Mode { Determinate, Marquee };

    // Registers dialog 201 and the texts 104 to 106 in the user's language (1041, 2052, else 1033),
    // attaches the presentation, runs work on a second thread while this thread serves the windows,
    // and returns work's result.
    static DWORD runProgram(int& argc, char** argv, const std::function<DWORD()>& work);

    // Shows the window when the program shows windows; otherwise only the "ended" event, signalled.
    ProgressWindow(UINT textId, Mode mode);
    // A window still shown is closed and waited for.
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // Determinate only; 100 also closes the window.
    void setPosition(int position);
    // The person closed the window (Cancel) while the program shows windows.
    bool cancelled() const;
    // Until the window has ended.
    void wait() const;

private:
    HANDLE m_ended = nullptr;
    HWND m_window = nullptr;
    Mode m_mode;
};

}   // namespace packagestub
