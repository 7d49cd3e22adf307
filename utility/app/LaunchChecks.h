// What PosUtility settles before its start-up: a request for its command line, a command line it
// would not follow, and whether its windows have anywhere to go. Each is answered at once, before
// anything waits.
#pragma once

#include <string>
#include <vector>

namespace launch {

// "--help", "-h", "/h", "-?" or "/?" among the arguments.
bool asksForHelp(const std::vector<std::string>& args);
// The switches of the command line, one a line.
const char* usageText();

// What the start-up would pass over in silence, in words: a switch it does not know, a run mode
// it does not know, run mode F without its settings file or with one that could not be written
// (a folder, or in a folder that does not exist). Empty when the arguments are fine.
std::string commandLineProblem(const std::vector<std::string>& args);

// No DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM, POSSUITE_SCREENSHOT_DIR or POSSUITE_UI (empty
// counts as none): nobody would see the windows, and the printer selection would wait for ever.
bool nobodyCanSee();
// Says so, naming the ways to run without a display.
const char* noDisplayText();
// The offscreen presentation without POSSUITE_SCREENSHOT_DIR shows its windows to nobody: says so,
// naming the folder to give.
const char* offscreenWithoutPicturesText();

}   // namespace launch
