// The screen presentation of the headless windows: Qt 6 Widgets show every window of the thread
// that attached, a person's actions come back as the same messages a test sends, and top-level
// windows can be saved as PNG pictures.
//
//   int main(int argc, char** argv) {
//       plat::uiqt::Attachment screen(argc, argv);   // first thing, on the thread of the windows
//       ...                                          // the program as it runs headless
//   }
//
// The mode follows the environment (chooseMode); in Headless mode nothing of Qt is started.
// POSSUITE_SCREENSHOT_DIR names a folder for pictures of each top-level window, taken at the first
// idle moment after it was shown and at each idle moment after a change, as
// "<caption>-<counter>.png"; POSSUITE_QUIT_AFTER_SHOT=1 then closes every shown window through its
// close box once the first pictures are saved. Where no person answers the message boxes (every
// mode but Screen, and Screen with POSSUITE_QUIT_AFTER_SHOT), each box the policy answers is
// reported on standard error, one line per box, and pictured as well when pictures are taken.
#pragma once

#include "platform/window/Messages.h"

#include <string>

class QWidget;

namespace plat::uiqt {

enum class Mode {
    Headless,    // no Qt; the windows stay in memory, message boxes answer by policy
    Offscreen,   // Qt's offscreen platform: widgets and pictures without a display
    Screen,      // real windows a person uses; message boxes and file dialogs ask the person
};
const char* modeName(Mode mode);

// What decides the mode, as read from the environment.
struct Environment {
    std::string display;          // DISPLAY
    std::string waylandDisplay;   // WAYLAND_DISPLAY
    std::string qpaPlatform;      // QT_QPA_PLATFORM
    std::string ui;               // POSSUITE_UI: "headless", "offscreen" or "screen" to insist
    std::string screenshotDir;    // POSSUITE_SCREENSHOT_DIR
};
Environment currentEnvironment();
// POSSUITE_UI first; then an explicit offscreen or minimal Qt platform; then a display; then
// pictures asked for (offscreen); else headless. Screen needs a display and falls back to Offscreen.
Mode chooseMode(const Environment& env);
// Offscreen without a folder for pictures: the windows are shown to nobody and nobody closes them,
// so a program that waits for its windows would wait for ever. Such a program says so and ends.
bool showsToNobody(const Environment& env);

// Starts the presentation for the calling thread's windows (once; later calls return the mode).
// argc must stay valid while attached.
Mode attach(int& argc, char** argv);
// Removes the presentation: widgets go, the windows stay.
void detach();
Mode mode();

// For tests and tools (the attached thread only).
// The widget that shows hwnd, or null.
QWidget* widgetOf(HWND hwnd);
// Brings every widget up to the model and carries out the person's actions that wait, as the
// message wait does before it sleeps.
void processPending();
// Pictures saved so far by this process.
int screenshotsSaved();

class Attachment {
public:
    Attachment(int& argc, char** argv) : m_mode(attach(argc, argv)) {}
    ~Attachment() { detach(); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    Mode mode() const { return m_mode; }

private:
    Mode m_mode;
};

}   // namespace plat::uiqt
