// What PosUtility settles before its start-up: a request for its command line, and whether its
// windows have anywhere to go. Both are answered at once, before anything waits.
#pragma once

#include <string>
#include <vector>

namespace launch {

// "--help", "-h", "/h", "-?" or "/?" among the arguments.
bool asksForHelp(const std::vector<std::string>& args);
// The switches of the command line, one a line.
const char* usageText();

// No DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM, POSSUITE_SCREENSHOT_DIR or POSSUITE_UI (empty
// counts as none): nobody would see the windows, and the printer selection would wait for ever.
bool nobodyCanSee();
// Says so, naming the ways to run without a display.
const char* noDisplayText();

}   // namespace launch
