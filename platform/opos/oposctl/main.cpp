// oposctl: drives one logical device through the control object stand-in.
//
//   oposctl CATEGORY LOGICALNAME ACTION...
//
// Actions, run in order after the device is opened; every action runs, whether or not one before it
// failed, so that the "release close" of a script still runs after a failed print:
//   claim TIMEOUT          enable          disable          release          close
//   call METHOD ARG...     get PROPERTY    set PROPERTY VALUE
//   wait-events MS [N]     waits MS milliseconds, or until N events have arrived since the open
//                          (+N: N more than have arrived so far)
//   wait-status MS [since-open] S...   waits at most MS milliseconds until a status update with
//                          one of the values S arrives after the wait begins (with since-open: one
//                          that has arrived since the open counts too, whenever it came)
//   wait-event MS KIND [N...]   waits at most MS milliseconds until an event of KIND (error, directio,
//                          data, output, status) has arrived since the open, whenever it came; with N
//                          only one whose first value (result code, DirectIO number, status, output
//                          id) is one of them
//   wait-signal MS         waits at most MS milliseconds until the program is sent SIGUSR1 (one sent
//                          before the wait is kept for it), so that whoever started the program ends
//                          the wait once what it watches has happened
//   error-response N       the response SOError hands back from now on (11 retry, 12 clear, 13 continue)
//   dialogs ok|pages|cancel  how a modal dialog nobody sees is answered from now on: ok presses OK (a
//                          property sheet's OK, a dialog's IDOK; a dialog whose default button is
//                          another, such as a check's Start, has that pressed first), pages turns a
//                          property sheet to each of its pages in turn first (as a person looking
//                          through them; a page never shown writes nothing at OK) and then presses
//                          OK, cancel (the default) presses Cancel
// A call argument is a long ("5", "-1", "0x1B"), a string ("s:TEXT", or any text that is no number),
// "@N" a long by reference, "@s:TEXT" a string by reference, "null" a null object. Strings take the
// escapes \\ \n \r \t \e \xNN (\xNN above 7F the code point U+00NN). A string goes to the service
// as Unicode, as an application's does; the service narrows it through the system's ANSI code page,
// here POSSUITE_ACP (65001 by default), so text for a printer of code page 932 or 936 is given in
// UTF-8 with oposctl run under POSSUITE_ACP=932 or 936, as on a Japanese or Chinese system.
// PROPERTY is a property name (common ones, and the printer's for the POSPrinter category) or its
// index; indexes from 1000000 on are text properties. oposctl without arguments prints all of this
// with examples (on standard error, ending with 2); oposctl --help (-h) prints it on standard output
// and ends with 0.
//
// Output, one line each, in this form:
//   open rc=0 ext=0 openresult=0
//   open rc=109 (OPOS_E_NOEXIST) ext=0 openresult=302 (OPOS_OR_REGBADNAME)    (an open that failed)
//   claim rc=0 ext=0                         (enable, disable, release, close, set NAME alike)
//   claim rc=106 (OPOS_E_ILLEGAL) ext=10003 (OPOS_EX_WRONG_PRINTER) reason="..."
//                                            (a failed step: the codes' names, and the reason the
//                                             service gave for the failure when it gave one)
//   call METHOD rc=0 ext=0 arg2=6 arg3="x"   (by-reference values after the call)
//   call METHOD result="text" rc=0 ext=0     (a method that returns a string)
//   call METHOD hresult=0x80020006 (DISP_E_UNKNOWNNAME)
//   get NAME value=1                         (or value="text")
//   wait-events events=1                     (events received since the open)
//   wait-status status=N                     (the first awaited status; status=none when none came)
//   wait-event event SOError rc=N ...        (the first such event's own line; wait-event none when none came)
//   wait-signal signalled                    (wait-signal none when the time passed without it)
//   event SOData status=N
//   event SODirectIO number=N data=N string="text"
//   event SOError rc=N ext=N locus=N response=N
//   event SOOutputComplete id=N
//   event SOStatusUpdate status=N
//   dialog "CAPTION" cancelled               (headless: a service object's modal dialog, cancelled once shown)
//   dialog "CAPTION" ok                      (headless after "dialogs ok": OK pressed; a dialog that
//                                             stays open after OK is then cancelled and said so)
// Strings are printed in UTF-8 between quotes, with \" \\ and \xNN for control characters.
// Dialogs a service object shows appear on a display, or in pictures with POSSUITE_SCREENSHOT_DIR
// (each closed through its close box once pictured), as PosUtility's do; without either each is
// cancelled as soon as it is shown, so a script never waits for a person.
// Exit status (ExitStatus.h): 0 every action ran and answered 0, 1 the device did not open, 2 bad
// arguments (nothing ran), 3 a call could not be made (unknown method, wrong arguments), 4 an action
// answered a result code other than 0 (get and the waits answer none). 3 wins over 4; the actions
// after either still ran.
#ifdef POS_WITH_UI_QT
#include "platform/ui-qt/UiQt.h"
#endif

#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/com/Runtime.h"
#include "platform/opos/CodeNames.h"
#include "platform/opos/OposControl.h"
#include "platform/opos/oposctl/ExitStatus.h"
#include "platform/opos/PropertyNames.h"
#include "platform/ui/CommCtrl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <pthread.h>
#include <signal.h>
#include <time.h>

using plat::com::CallArg;
using plat::com::Variant;
using namespace plat::opos;

namespace {

std::mutex g_out;
// What a dialog nobody sees is answered with ("dialogs ok|pages|cancel").
std::atomic<bool> g_pressOk{false}, g_showPages{false};

void say(const std::string& line)
{
    std::lock_guard lock(g_out);
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool parseLong(const std::string& s, LONG& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 0);
    if (*end != 0 || v < -2147483648LL || v > 4294967295LL) return false;
    out = static_cast<LONG>(static_cast<std::int64_t>(v));
    return true;
}

// Backslash escapes, so that a person can give control bytes in print data.
std::u16string unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'e': out += '\x1B'; break;
        case '\\': out += '\\'; break;
        case 'x':
            if (i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
                break;
            }
            [[fallthrough]];
        default: out += '\\'; out += c;
        }
    }
    // \xNN above 0x7F stands for that code point, not for a UTF-8 byte.
    std::u16string wide;
    for (size_t i = 0; i < out.size();) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x80) {
            wide += static_cast<char16_t>(c);
            ++i;
            continue;
        }
        size_t len = (c >= 0xF0) ? 4 : (c >= 0xE0) ? 3 : (c >= 0xC0) ? 2 : 1;
        std::u16string part = len > 1 && i + len <= out.size() ? plat::toUtf16(out.substr(i, len)) : u"";
        if (part.empty() || part.find(u'\uFFFD') != std::u16string::npos) {
            wide += static_cast<char16_t>(c);
            ++i;
        } else {
            wide += part;
            i += len;
        }
    }
    return wide;
}

// One argument of "call": its value, and where a by-reference value lives.
struct CallValue {
    enum class Kind { Long, String, Null, LongRef, StringRef } kind = Kind::Long;
    LONG number = 0;
    std::u16string text;
    BSTR bstr = nullptr;
};

CallValue parseArg(const std::string& a)
{
    CallValue v;
    if (a == "null") {
        v.kind = CallValue::Kind::Null;
    } else if (a.rfind("@s:", 0) == 0) {
        v.kind = CallValue::Kind::StringRef;
        v.text = unescape(a.substr(3));
    } else if (a.size() > 1 && a[0] == '@' && parseLong(a.substr(1), v.number)) {
        v.kind = CallValue::Kind::LongRef;
    } else if (a.rfind("s:", 0) == 0) {
        v.kind = CallValue::Kind::String;
        v.text = unescape(a.substr(2));
    } else if (parseLong(a, v.number)) {
        v.kind = CallValue::Kind::Long;
    } else {
        v.kind = CallValue::Kind::String;
        v.text = unescape(a);
    }
    return v;
}

// The event kind a wait-event names.
std::optional<OposEvent::Kind> eventKind(const std::string& name)
{
    if (name == "error") return OposEvent::Kind::Error;
    if (name == "directio") return OposEvent::Kind::DirectIO;
    if (name == "data") return OposEvent::Kind::Data;
    if (name == "output") return OposEvent::Kind::OutputComplete;
    if (name == "status") return OposEvent::Kind::StatusUpdate;
    return std::nullopt;
}

// SIGUSR1, kept for wait-signal from the start: blocked before any thread runs (each thread takes
// the mask of the one that starts it), so that one sent early waits pending instead of ending the
// program. Only a run with a wait-signal blocks it.
sigset_t usr1Set()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    return set;
}

void keepSignalForWait(const std::vector<std::string>& args)
{
    if (std::find(args.begin(), args.end(), "wait-signal") == args.end()) return;
    const sigset_t set = usr1Set();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// Whether SIGUSR1 came (or was pending) within ms of real time.
bool waitForSignal(LONG ms)
{
    const sigset_t set = usr1Set();
    timespec limit{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    for (;;) {
        if (sigtimedwait(&set, nullptr, &limit) == SIGUSR1) return true;
        if (errno != EINTR) return false;
    }
}

// wait-status's option: a status that came before the wait counts too.
constexpr char kSinceOpen[] = "since-open";

bool isAction(const std::string& a)
{
    static const char* const kActions[] = {
        "claim", "enable",      "disable",     "release",    "close",          "call",   "get",
        "set",   "wait-events", "wait-status", "wait-event", "error-response", "dialogs", "wait-signal"};
    for (const char* k : kActions)
        if (a == k) return true;
    return false;
}

constexpr char kSynopsis[] =
    "usage: oposctl CATEGORY LOGICALNAME ACTION...\n"
    "  actions: claim TIMEOUT | enable | disable | release | close | call METHOD ARG... |\n"
    "           get PROPERTY | set PROPERTY VALUE | wait-events MS [N] | wait-status MS [since-open] S... |\n"
    "           wait-event MS KIND [N...] | wait-signal MS | error-response N | dialogs ok|pages|cancel\n";

constexpr char kHelp[] =
    "Opens the logical device and runs the actions in order, one output line each. Every action\n"
    "runs, whether or not one before it failed, so a script's \"release close\" still runs after a\n"
    "failed print.\n"
    "\n"
    "Arguments of call:\n"
    "  5  -1  0x1B      a number\n"
    "  s:TEXT           a text; an argument that is no number is a text too (s:12 is the text 12)\n"
    "  @N  @s:TEXT      a number or a text by reference: its value after the call is printed\n"
    "  null             a null object\n"
    "  Texts take the escapes \\\\ \\n (line feed) \\r \\t \\e (ESC) and \\xNN; quote them for the shell.\n"
    "  A text goes to the service as Unicode; the service narrows it through the ANSI code page,\n"
    "  POSSUITE_ACP (65001 by default): for a printer of code page 932 or 936 run oposctl with\n"
    "  POSSUITE_ACP=932 or 936, as an application on a Japanese or Chinese system runs.\n"
    "PROPERTY is a name (DeviceName, RecLineChars, ...) or an index.\n"
    "wait-status waits for a status update that comes after the wait begins; with since-open one\n"
    "that came before it (since the open) counts too, such as the status an enable fires.\n"
    "\n"
    "Examples:\n"
    "  oposctl POSPrinter Receipt claim 1000 enable call PrintNormal 2 's:\\e|cATOTAL 12.34\\n' \\\n"
    "      call CutPaper 90 release close\n"
    "  oposctl POSPrinter Receipt claim 1000 enable \\\n"
    "      call PrintBarCode 2 s:4901234567894 104 80 300 -2 -13 release close\n"
    "      (station 2 the receipt, symbology 104 EAN-13, height 80, width 300, -2 centred,\n"
    "      -13 its text below)\n"
    "  oposctl POSPrinter Receipt claim 1000 enable \\\n"
    "      call PrintBitmap 2 s:/home/me/logo.bmp -11 -2 release close\n"
    "      (-11 the bitmap's own width, -2 centred)\n"
    "  oposctl POSPrinter Receipt claim 1000 enable call DirectIO 1001 @1000 @s: release close\n"
    "\n"
    "Output: one line per action, \"claim rc=0 ext=0\"; a failed action's line names its codes and\n"
    "gives the reason the service traced for the failure, when it traced one:\n"
    "  claim rc=106 (OPOS_E_ILLEGAL) ext=10003 (OPOS_EX_WRONG_PRINTER) reason=\"...\"\n"
    "\n"
    "Exit status:\n"
    "  0  every action ran and answered 0\n"
    "  1  the device did not open (no action ran)\n"
    "  2  bad arguments (nothing ran)\n"
    "  3  a call could not be made (unknown method, wrong arguments)\n"
    "  4  an action answered a result code other than 0 (get and the waits answer none)\n"
    "  (3 wins over 4; the actions after either still ran)\n";

bool asksForHelp(const std::vector<std::string>& args)
{
    return args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
}

int usage(const char* why)
{
    if (why)
        std::fprintf(stderr, "oposctl: %s\n%s", why, kSynopsis);
    else
        std::fprintf(stderr, "%s\n%s", kSynopsis, kHelp);
    return static_cast<int>(OposctlExit::BadArguments);
}

std::string unknownProperty(const std::string& category, const std::string& name)
{
    return "unknown property \"" + name + "\" for the category " + category;
}

// What went wrong in the actions run so far, on a device of this category.
struct Outcome {
    std::string category;
    bool callNotMade = false;
    bool stepFailed = false;

    int exitStatus() const
    {
        const OposctlExit e = callNotMade ? OposctlExit::CallNotMade
            : stepFailed                  ? OposctlExit::StepFailed
                                          : OposctlExit::Success;
        return static_cast<int>(e);
    }
};

std::string named(const std::string& name) { return name.empty() ? "" : " (" + name + ")"; }

// The reason the service gave on this thread for the call just made, as a line's ending.
std::string reason()
{
    const std::string& why = plat::failureReason();
    return why.empty() ? "" : " reason=" + quoteText(plat::toUtf16(why));
}

// "rc=N ext=N" of an action; a failed one's names the codes, adds the service's reason and counts.
std::string codes(ControlObject& c, LONG rc, Outcome& outcome)
{
    const LONG ext = c.resultCodeExtended();
    if (rc == OPOS_SUCCESS) return plat::format("rc=%d ext=%d", rc, ext);
    outcome.stepFailed = true;
    return plat::format("rc=%d", rc) + named(resultCodeName(rc)) + plat::format(" ext=%d", ext) +
        named(extendedCodeName(outcome.category, rc, ext)) + reason();
}

// Checks the whole action list before anything runs: 0, or the usage error's exit code.
int checkActions(const std::string& category, const std::vector<std::string>& args)
{
    for (size_t i = 2; i < args.size();) {
        const std::string& a = args[i];
        if (!isAction(a)) return usage(("unknown action \"" + a + "\"").c_str());
        LONG n;
        if (a == "claim" || a == "error-response") {
            if (i + 1 >= args.size() || !parseLong(args[i + 1], n))
                return usage((a + " needs a number").c_str());
            i += 2;
        } else if (a == "dialogs") {
            if (i + 1 >= args.size() || (args[i + 1] != "ok" && args[i + 1] != "pages" && args[i + 1] != "cancel"))
                return usage("dialogs needs ok, pages or cancel");
            i += 2;
        } else if (a == "get") {
            if (i + 1 >= args.size()) return usage("get needs a property name or index");
            if (!propertyIndex(category, args[i + 1]))
                return usage(unknownProperty(category, args[i + 1]).c_str());
            i += 2;
        } else if (a == "set") {
            if (i + 1 < args.size() && !propertyIndex(category, args[i + 1]))
                return usage(unknownProperty(category, args[i + 1]).c_str());
            if (i + 2 >= args.size()) return usage("set needs a property name or index and a value");
            i += 3;
        } else if (a == "wait-events") {
            if (i + 1 >= args.size() || !parseLong(args[i + 1], n) || n < 0)
                return usage("wait-events needs a time in milliseconds");
            i += 2;
            if (i < args.size() && parseLong(args[i], n)) ++i;
        } else if (a == "wait-signal") {
            if (i + 1 >= args.size() || !parseLong(args[i + 1], n) || n < 0)
                return usage("wait-signal needs a time in milliseconds");
            i += 2;
        } else if (a == "wait-event") {
            if (i + 1 >= args.size() || !parseLong(args[i + 1], n) || n < 0)
                return usage("wait-event needs a time in milliseconds");
            if (i + 2 >= args.size() || !eventKind(args[i + 2]))
                return usage("wait-event needs a kind: error, directio, data, output or status");
            i += 3;
            while (i < args.size() && parseLong(args[i], n)) ++i;
        } else if (a == "wait-status") {
            if (i + 1 >= args.size() || !parseLong(args[i + 1], n) || n < 0)
                return usage("wait-status needs a time in milliseconds");
            i += 2;
            if (i < args.size() && args[i] == kSinceOpen) ++i;
            const size_t first = i;
            while (i < args.size() && parseLong(args[i], n)) ++i;
            if (i == first) return usage("wait-status needs at least one status value");
        } else if (a == "call") {
            if (i + 1 >= args.size()) return usage("call needs a method name");
            i += 2;
            while (i < args.size() && !isAction(args[i])) ++i;
        } else {
            ++i;
        }
    }
    return 0;
}

// "set PROPERTY VALUE" at args[i]; a number property that gets no number is a call not made.
void runSet(ControlObject& control, const std::string& category, const std::vector<std::string>& args,
            size_t& i, Outcome& outcome)
{
    LONG index = *propertyIndex(category, args[i + 1]);
    const std::string value = args[i + 2];
    i += 3;
    if (isStringProperty(index)) {
        control.setPropertyString(index, unescape(value));
    } else {
        LONG number = 0;
        if (!parseLong(value, number)) {
            std::fprintf(stderr, "oposctl: %s is a number property\n", propertyName(category, index).c_str());
            outcome.callNotMade = true;
            return;
        }
        control.setPropertyNumber(index, number);
    }
    say("set " + propertyName(category, index) + " " + codes(control, control.resultCode(), outcome));
}

// "call METHOD ARG..." at args[i].
void runCall(ControlObject& control, const std::vector<std::string>& args, size_t& i, Outcome& outcome)
{
    const std::string method = args[i + 1];
    i += 2;
    std::vector<std::unique_ptr<CallValue>> values;
    while (i < args.size() && !isAction(args[i]))
        values.push_back(std::make_unique<CallValue>(parseArg(args[i++])));
    std::vector<CallArg> callArgs;
    for (auto& v : values) {
        switch (v->kind) {
        case CallValue::Kind::Long: callArgs.emplace_back(v->number); break;
        case CallValue::Kind::String: callArgs.emplace_back(std::u16string_view(v->text)); break;
        case CallValue::Kind::Null: callArgs.emplace_back(static_cast<IDispatch*>(nullptr)); break;
        case CallValue::Kind::LongRef: callArgs.emplace_back(&v->number); break;
        case CallValue::Kind::StringRef:
            v->bstr = plat::com::allocBstr(v->text);
            callArgs.emplace_back(&v->bstr);
            break;
        }
    }
    Variant result;
    UINT argErr = 0;
    HRESULT hr = control.call(plat::toUtf16(method), callArgs, &result, &argErr);
    std::string line = "call " + method;
    if (FAILED(hr)) {
        line += " hresult=" + plat::com::describeHresult(hr);
        if (hr == DISP_E_TYPEMISMATCH) line += plat::format(" arg=%u", argErr + 1);
        outcome.callNotMade = true;
    } else if (result.vt == VT_BSTR) {
        line += " result=" + quoteText(plat::com::bstrView(result.bstrVal)) + " " +
            codes(control, control.resultCode(), outcome);
    } else if (result.vt == VT_EMPTY) {
        line += " " + codes(control, control.resultCode(), outcome);
    } else {
        line += " " + codes(control, result.asLong(), outcome);
    }
    if (SUCCEEDED(hr)) {
        for (size_t k = 0; k < values.size(); ++k) {
            if (values[k]->kind == CallValue::Kind::LongRef)
                line += plat::format(" arg%zu=%d", k + 1, values[k]->number);
            else if (values[k]->kind == CallValue::Kind::StringRef)
                line += plat::format(" arg%zu=", k + 1) + quoteText(plat::com::bstrView(values[k]->bstr));
        }
    }
    for (auto& v : values) SysFreeString(v->bstr);
    say(line);
}

// "wait-status MS [since-open] S..." at args[i]: the first status update with one of the values
// that arrives after the wait begins (with since-open, since the open). An earlier status tells
// nothing of the device now: the "cover OK" of the enable stays true no longer than the cover.
void runWaitStatus(ControlObject& control, const std::vector<std::string>& args, size_t& i)
{
    // Taken first, so that no status that comes while the arguments are read is missed.
    size_t seen = control.eventCount();
    LONG ms = 0;
    parseLong(args[i + 1], ms);
    i += 2;
    if (i < args.size() && args[i] == kSinceOpen) {
        seen = 0;
        ++i;
    }
    std::vector<LONG> wanted;
    for (LONG v = 0; i < args.size() && parseLong(args[i], v); ++i) wanted.push_back(v);
    const std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(ms));
    for (;;) {
        const std::vector<OposEvent> events = control.events();
        for (; seen < events.size(); ++seen) {
            const OposEvent& e = events[seen];
            if (e.kind != OposEvent::Kind::StatusUpdate) continue;
            for (LONG w : wanted)
                if (e.values[0] == w) {
                    say(plat::format("wait-status status=%d", w));
                    return;
                }
        }
        const std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) break;
        control.waitForEvents(seen + 1, static_cast<DWORD>(deadline - now));
    }
    say("wait-status status=none");
}

// "wait-event MS KIND [N...]" at args[i]: the first event of that kind since the open (with one of
// the first values N, when given), whenever it came.
void runWaitEvent(ControlObject& control, const std::vector<std::string>& args, size_t& i)
{
    LONG ms = 0;
    parseLong(args[i + 1], ms);
    const OposEvent::Kind kind = *eventKind(args[i + 2]);
    i += 3;
    std::vector<LONG> wanted;
    for (LONG v = 0; i < args.size() && parseLong(args[i], v); ++i) wanted.push_back(v);
    const std::uint64_t deadline = plat::deadlineAfter(static_cast<DWORD>(ms));
    size_t seen = 0;
    for (;;) {
        const std::vector<OposEvent> events = control.events();
        for (; seen < events.size(); ++seen) {
            const OposEvent& e = events[seen];
            if (e.kind != kind) continue;
            if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), e.values[0]) == wanted.end())
                continue;
            say("wait-event " + e.describe());
            return;
        }
        const std::uint64_t now = plat::clock().nowMs();
        if (now >= deadline) break;
        control.waitForEvents(seen + 1, static_cast<DWORD>(deadline - now));
    }
    say("wait-event none");
}

// Runs the actions from args[2] on in order, each whatever the ones before it answered.
void runActions(ControlObject& control, const std::string& category, const std::vector<std::string>& args,
                Outcome& outcome)
{
    for (size_t i = 2; i < args.size();) {
        const std::string a = args[i];
        LONG n = 0;
        // A reason the service gives belongs to the action that is made now.
        plat::clearFailureReason();
        if (a == "claim") {
            parseLong(args[i + 1], n);
            say("claim " + codes(control, control.claim(n), outcome));
            i += 2;
        } else if (a == "enable" || a == "disable") {
            say(a + " " + codes(control, control.setDeviceEnabled(a == "enable"), outcome));
            ++i;
        } else if (a == "release") {
            say("release " + codes(control, control.release(), outcome));
            ++i;
        } else if (a == "close") {
            // Closed, the control has no extended code to read: ext is 0.
            say("close " + codes(control, control.close(), outcome));
            ++i;
        } else if (a == "error-response") {
            parseLong(args[i + 1], n);
            control.setErrorResponse(n);
            i += 2;
        } else if (a == "dialogs") {
            g_pressOk = args[i + 1] != "cancel";
            g_showPages = args[i + 1] == "pages";
            i += 2;
        } else if (a == "get") {
            LONG index = *propertyIndex(category, args[i + 1]);
            std::string label = "get " + propertyName(category, index);
            if (isStringProperty(index))
                say(label + " value=" + quoteText(control.getPropertyString(index)));
            else
                say(label + plat::format(" value=%d", control.getPropertyNumber(index)));
            i += 2;
        } else if (a == "set") {
            runSet(control, category, args, i, outcome);
        } else if (a == "wait-events") {
            parseLong(args[i + 1], n);
            i += 2;
            LONG more = -1;
            bool relative = false;
            if (i < args.size() && parseLong(args[i], more)) {
                relative = args[i].starts_with('+');
                ++i;
            }
            size_t want = more >= 0 ? static_cast<size_t>(more) : static_cast<size_t>(-1);
            if (relative) want += control.eventCount();
            say(plat::format("wait-events events=%zu", control.waitForEvents(want, static_cast<DWORD>(n))));
        } else if (a == "wait-status") {
            runWaitStatus(control, args, i);
        } else if (a == "wait-event") {
            runWaitEvent(control, args, i);
        } else if (a == "wait-signal") {
            parseLong(args[i + 1], n);
            i += 2;
            say(waitForSignal(n) ? "wait-signal signalled" : "wait-signal none");
        } else if (a == "call") {
            runCall(control, args, i, outcome);
        }
    }
}

}   // namespace

// Nobody sees a dialog: it is answered as a person would (Cancel, or OK after "dialogs ok"), and
// said. A dialog that answers OK with a message box stays open: it is then cancelled, so that
// nothing waits for a person.
void answerDialog(HWND dialog)
{
    const std::string caption = quoteText(plat::win::windowText(dialog));
    if (g_pressOk) {
        say("dialog " + caption + " ok");
        if (auto* sheet = g_showPages ? dynamic_cast<CPropertySheet*>(CWnd::FromHandle(dialog)) : nullptr)
            for (int page = 0; page < sheet->GetPageCount(); ++page) sheet->SetActivePage(page);
        const size_t boxes = plat::ui::messageBoxes().size();
        // A person answers with Enter: the default button. Where that is not OK (a check's Start),
        // the dialog stays open after it and is closed with OK.
        const auto defaultId = static_cast<WORD>(LOWORD(static_cast<DWORD_PTR>(SendMessageW(dialog, DM_GETDEFID, 0, 0))));
        if (defaultId != 0 && defaultId != IDOK && defaultId != IDCANCEL) {
            SendMessageW(dialog, WM_COMMAND, defaultId, 0);
            if (!IsWindow(dialog)) return;
        }
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        if (!IsWindow(dialog) || plat::ui::messageBoxes().size() == boxes) return;
    }
    say("dialog " + caption + " cancelled");
    SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
}

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (asksForHelp(args)) {
        std::printf("%s\n%s", kSynopsis, kHelp);
        return static_cast<int>(OposctlExit::Success);
    }
    if (args.size() < 2) return usage(nullptr);
    const std::string category = args[0], name = args[1];

    if (int bad = checkActions(category, args)) return bad;
    keepSignalForWait(args);

#ifdef POS_WITH_UI_QT
    // Pictures without a display: nobody can answer a dialog there, so each is closed once pictured
    // (a run that asks for pictures never waits for a person).
    if (plat::uiqt::chooseMode(plat::uiqt::currentEnvironment()) == plat::uiqt::Mode::Offscreen &&
        !std::getenv("POSSUITE_QUIT_AFTER_SHOT"))
        setenv("POSSUITE_QUIT_AFTER_SHOT", "1", 1);
    plat::uiqt::Attachment screen(argc, argv);
    const bool nobodySees = screen.mode() == plat::uiqt::Mode::Headless;
#else
    const bool nobodySees = true;
#endif
    if (nobodySees) {
        plat::ui::setModalHandler(answerDialog);
        plat::ui::reportMessageBoxesTo(plat::ui::reportMessageBoxToStandardError);
    }

    if (FAILED(CoInitialize(nullptr))) {
        std::fprintf(stderr, "oposctl: the component runtime did not start\n");
        return static_cast<int>(OposctlExit::NotOpened);
    }
    int exitCode = 0;
    {
        ControlObject control;
        control.setEventHandler([](const OposEvent& e) { say(e.describe()); });
        plat::clearFailureReason();
        LONG rc = control.open(plat::toUtf16(category), plat::toUtf16(name));
        const LONG ext = control.resultCodeExtended();
        if (rc == OPOS_SUCCESS) {
            say(plat::format("open rc=%d ext=%d openresult=%d", rc, ext, control.openResult()));
            Outcome outcome{category};
            runActions(control, category, args, outcome);
            exitCode = outcome.exitStatus();
        } else {
            say(plat::format("open rc=%d", rc) + named(resultCodeName(rc)) + plat::format(" ext=%d", ext) +
                named(extendedCodeName(category, rc, ext)) +
                plat::format(" openresult=%d", control.openResult()) +
                named(openResultName(control.openResult())) + reason());
            if (!control.openError().empty())
                std::fprintf(stderr, "oposctl: %s\n", control.openError().c_str());
            exitCode = static_cast<int>(OposctlExit::NotOpened);
        }
        // The control closes the device if the actions did not.
        control.setEventHandler(nullptr);
    }
    CoFreeUnusedLibraries();
    CoUninitialize();
    if (nobodySees) plat::ui::setModalHandler(nullptr);
    return exitCode;
}
