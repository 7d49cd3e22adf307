#include "utility/app/LaunchChecks.h"

#include <cstdlib>
#include <string_view>

namespace launch {

bool asksForHelp(const std::vector<std::string>& args)
{
    static constexpr std::string_view kForms[] = {"--help", "-h", "/h", "-?", "/?"};
    for (const std::string& a : args)
        for (std::string_view form : kForms)
            if (a == form) return true;
    return false;
}

const char* usageText()
{
    return "usage: PosUtility [/mMODE] [/pPORT] [/qQUEUE] [/rPORT] [/dSOURCE] [/bM] [/nMMODEL]\n"
           "A switch begins with / or -; its value follows the letter without a blank.\n"
           "  /mMODE     run mode: L, S, R (the port of /r), FFILE, FCERTFILE (file mode, no printer),\n"
           "             CFILE (printer description from FILE), ZRW5, ZRW5_LOGO; none: printer selection\n"
           "  /pPORT     open the port PORT of the port list (WVNPRT...) instead of asking\n"
           "  /qQUEUE    the printer queue\n"
           "  /rPORT     the remote port that run mode R opens directly\n"
           "  /dSOURCE   launch source: ZRW, OPOS, DuziruVirovi or DiziRudovov\n"
           "  /bM        skip the single-instance check\n"
           "  /nMMODEL   the model of file mode (FCERT) instead of the model database's\n"
           "  --help     this text (also -h, /?)\n"
           "Without a display: QT_QPA_PLATFORM=offscreen with POSSUITE_SCREENSHOT_DIR=FOLDER saves\n"
           "pictures of the windows; POSSUITE_QUIT_AFTER_SHOT=1 ends the run after the first ones.\n";
}

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}   // namespace

bool nobodyCanSee()
{
    static constexpr const char* kWays[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                            "POSSUITE_SCREENSHOT_DIR", "POSSUITE_UI"};
    for (const char* way : kWays)
        if (isSet(way)) return false;
    return true;
}

const char* noDisplayText()
{
    return "PosUtility: no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so nobody could see\n"
           "its windows. Run it offscreen with QT_QPA_PLATFORM=offscreen and\n"
           "POSSUITE_SCREENSHOT_DIR=FOLDER for pictures of the windows; POSSUITE_QUIT_AFTER_SHOT=1 ends\n"
           "the run after the first pictures.\n";
}

}   // namespace launch
