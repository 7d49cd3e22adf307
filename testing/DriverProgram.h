// What the application programs of the printer services' process tests share (the restart and
// journal-copy drivers): a line on standard output at once, the device opened, claimed and
// enabled with its "ready rc=R ext=E" line, given back at the end, and main's frame around the
// drive (named objects and the component runtime).
#pragma once

#include "platform/base/Strings.h"
#include "platform/com/Runtime.h"
#include "platform/ipc/NamedObjects.h"
#include "platform/opos/OposConstants.h"
#include "platform/opos/OposControl.h"

#include <cstdio>
#include <string>

namespace suitetest {

// One line on standard output, flushed so that the test reads it at once.
inline void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The POSPrinter logical device opened, claimed and enabled, and the "ready" line said: whether
// it is ready.
inline bool readyPrinter(plat::opos::ControlObject& control, const std::string& device)
{
    using namespace plat::opos;
    LONG rc = control.open(u"POSPrinter", plat::toUtf16(device));
    if (rc == OPOS_SUCCESS) rc = control.claim(5000);
    if (rc == OPOS_SUCCESS) rc = control.setDeviceEnabled(true);
    say(plat::format("ready rc=%d ext=%d", rc, control.isOpen() ? control.resultCodeExtended() : 0));
    return rc == OPOS_SUCCESS;
}

// The device disabled, released and closed.
inline void givePrinterBack(plat::opos::ControlObject& control)
{
    control.setDeviceEnabled(false);
    control.release();
    control.close();
}

// main's frame: named objects installed, drive() run inside the component runtime; its exit code.
template <typename Drive> int runDriver(Drive drive)
{
    plat::ipc::install();
    if (FAILED(CoInitialize(nullptr))) return 1;
    const int code = drive();
    CoFreeUnusedLibraries();
    CoUninitialize();
    return code;
}

}   // namespace suitetest
