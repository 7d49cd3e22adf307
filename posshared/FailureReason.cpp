#include "posshared/FailureReason.h"

#include "platform/base/Strings.h"
#include "platform/base/Trace.h"
#include "platform/opos/OposConstants.h"

namespace posshared {

namespace {

using namespace plat::opos;

struct Meaning {
    LONG extended;
    const char* text;
};

// What the codes a person most often meets first say, in words: the device cannot be reached,
// is another one, does not answer, or is held by another program. The other codes' names say it.
constexpr Meaning kMeanings[] = {
    {OPOS_EX_PRINTER_OFF, "the device is off, or its port cannot be reached or opened"},
    {OPOS_EX_WRONG_PRINTER, "the device at the port is not the one the logical device names, or its set-up is wrong"},
    {OPOS_EX_NO_REPLY, "the device gave no usable reply in time"},
    {OPOS_EX_PORT_CLAIM_REFUSED, "another program holds the device's port"},
};

}   // namespace

void beginCallReason() { plat::clearFailureReason(); }

void explainFailure(LONG code, LONG extended)
{
    if (code == OPOS_SUCCESS || !plat::failureReason().empty()) return;
    if (extended > OPOS_EX_BAD_ARGUMENT && extended < badArgument(100)) {
        plat::setFailureReason(
            plat::format("argument %ld of the call is not allowed here (a wrong value or form)",
                         static_cast<long>(extended - OPOS_EX_BAD_ARGUMENT)));
        return;
    }
    for (const Meaning& m : kMeanings)
        if (m.extended == extended) {
            plat::setFailureReason(m.text);
            return;
        }
    // A device that went away after it was enabled: no extended code tells more.
    if (code == OPOS_E_NOHARDWARE)
        plat::setFailureReason("the device no longer answers at its port: it is off, or its connection was lost");
}

}   // namespace posshared
