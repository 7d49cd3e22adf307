/*
 * Checks the command line and the environment and puts the answer into words: whether help is
 * asked for, whether the switches can be followed, and whether a window would have anywhere to
 * show. commandLineProblem takes the switches in order and hands the value of /m to
 * runModeProblem, which looks at the file system for run mode F. The other texts are fixed strings
 * for the caller to print. Nothing is kept between calls.
 */
#include "utility/app/LaunchChecks.h"

#include "platform/base/Path.h"

#include <cstdlib>
#include <string_view>

namespace launch {

// A form must be the whole argument: "-h" counts, "-help" does not. commandLineProblem does not
// know these forms and would call "-h" an unknown switch, so the caller has to ask for help first.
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

// The run modes of /m: a whole word, or a word the rest of the value follows.
struct RunMode {
    std::string_view word;
    // True: the value must equal the word, so "ZRW5X" is no run mode. False: anything may follow
    // the word.
    bool whole;
};
// The first match decides, so FCERT must stand before F: otherwise "FCERTout.ini" would be checked
// as mode F with the file "CERTout.ini".
constexpr RunMode kRunModes[] = {{"ZRW5_LOGO", true}, {"ZRW5", true}, {"FCERT", false}, {"L", false},
                                 {"S", false},        {"R", false},   {"F", false},     {"C", false}};
constexpr std::string_view kSwitchLetters = "mpqrdbn";

// Empty means the value can be followed.
std::string runModeProblem(const std::string& value)
{
    for (const RunMode& m : kRunModes) {
        if (m.whole ? value != m.word : !value.starts_with(m.word)) continue;
        if (m.word != "F") return {};
        // The settings file is written when the utility closes: a new one is fine, one in a
        // folder that does not exist could never be written.
        const std::string file = value.substr(1);
        if (file.empty()) return "run mode F needs its settings file: /mFFILE";
        if (plat::directoryExists(file)) return "the settings file \"" + file + "\" of /mF is a folder";
        const std::string folder = plat::parentPath(file);
        // With an empty parent there is no folder to look for, and the file passes.
        if (!folder.empty() && !plat::directoryExists(folder))
            return "the folder \"" + folder + "\" of the settings file \"" + file + "\" (/mF) does not exist";
        return {};
    }
    // A bare /m ends here too, since the empty value matches no word.
    return "unknown run mode \"" + value + "\" in /m" + value +
        " (L, S, R, FFILE, FCERTFILE, CFILE, ZRW5 or ZRW5_LOGO)";
}

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

}   // namespace

// The first problem found is the one returned. Arguments without a leading / or - are passed over,
// and only the value of /m is looked into: "/p" alone passes.
std::string commandLineProblem(const std::vector<std::string>& args)
{
    for (const std::string& a : args) {
        if (a.empty() || (a[0] != '/' && a[0] != '-')) continue;
        // The length is tested before the letter, so a lone "/" is an unknown switch. Case counts:
        // "/M" is unknown.
        if (a.size() < 2 || kSwitchLetters.find(a[1]) == std::string_view::npos)
            return "unknown switch \"" + a + "\"";
        if (a[1] == 'm')
            if (std::string problem = runModeProblem(a.substr(2)); !problem.empty()) return problem;
    }
    return {};
}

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

const char* offscreenWithoutPicturesText()
{
    return "PosUtility: the offscreen presentation shows its windows to nobody, and the printer selection\n"
           "would wait for ever. Give POSSUITE_SCREENSHOT_DIR=FOLDER for pictures of the windows\n"
           "(POSSUITE_QUIT_AFTER_SHOT=1 ends the run after the first ones), or run it on a display.\n";
}

}   // namespace launch
