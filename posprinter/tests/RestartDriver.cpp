// An application for the printer-restart tests: it opens, claims and enables the POSPrinter
// logical device argv[1], then prints one receipt each time the named event argv[2] is signalled,
// until the named event argv[3] is. One line per step:
//   ready rc=R ext=E
//   printed N rc=R ext=E tries=T
// Receipt N is three lines, "RESTART NN first line", "... second line", "... last line", and with
// a fourth argument "cut" a CutPaper(90) after them. A call the service refuses (the printer away,
// or being set up again after it came back) is tried again at the service's next event or 100 ms
// later, for at most 30 s on the platform clock, as an application that waits for its printer does.
#include "platform/base/Clock.h"
#include "platform/base/Strings.h"
#include "platform/base/Sync.h"
#include "platform/com/Runtime.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposControl.h"
#include "testing/DriverProgram.h"

#include <cstdio>
#include <span>
#include <string>

namespace {

using suitetest::say;

constexpr DWORD kPrintAgainMs = 100;
constexpr DWORD kBackWithinMs = 30000;
constexpr DWORD kIdleMs = 600000;   // without a request the driver ends

int drive(const char* device, const char* printName, const char* stopName, bool cut)
{
    using namespace plat::opos;
    ControlObject control;
    if (!suitetest::readyPrinter(control, device)) return 1;
    LONG rc = OPOS_SUCCESS;
    plat::UniqueHandle print(CreateEventW(nullptr, FALSE, FALSE, plat::toUtf16(printName).c_str()));
    plat::UniqueHandle stop(CreateEventW(nullptr, TRUE, FALSE, plat::toUtf16(stopName).c_str()));
    if (!print || !stop) return 1;
    for (int n = 0;; ++n) {
        HANDLE waits[] = {stop.get(), print.get()};
        if (WaitForMultipleObjects(2, waits, FALSE, kIdleMs) != WAIT_OBJECT_0 + 1) break;
        const std::u16string text = plat::toUtf16(plat::format(
            "RESTART %02d first line\nRESTART %02d second line\nRESTART %02d last line\n", n, n, n));
        const plat::com::CallArg args[] = {LONG{2}, std::u16string_view(text)};
        const plat::com::CallArg percentage[] = {LONG{90}};
        const std::uint64_t deadline = plat::deadlineAfter(kBackWithinMs);
        int tries = 0;
        LONG ext = 0;
        const auto callAgain = [&](const char16_t* method, std::span<const plat::com::CallArg> arguments) {
            for (;;) {
                ++tries;
                const size_t seen = control.eventCount();
                plat::com::Variant result;
                rc = SUCCEEDED(control.call(method, arguments, &result)) ? result.asLong() : OPOS_E_FAILURE;
                ext = control.resultCodeExtended();
                if (rc == OPOS_SUCCESS || plat::clock().nowMs() >= deadline) return;
                control.waitForEvents(seen + 1, kPrintAgainMs);
            }
        };
        callAgain(u"PrintNormal", args);
        if (rc == OPOS_SUCCESS && cut) callAgain(u"CutPaper", percentage);
        say(plat::format("printed %d rc=%d ext=%d tries=%d", n, rc, ext, tries));
    }
    suitetest::givePrinterBack(control);
    return 0;
}

}   // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "cut")) return 2;
    return suitetest::runDriver([&] { return drive(argv[1], argv[2], argv[3], argc == 5); });
}
