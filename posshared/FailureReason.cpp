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

// What the service objects' own extended codes say, in words.
constexpr Meaning kMeanings[] = {
    {OPOS_EX_PRINTER_OFF, "the device is off, or its port cannot be reached or opened"},
    {OPOS_EX_WRONG_PRINTER,
     "the device at the port is not the one the logical device names, or its set-up is wrong"},
    {OPOS_EX_NO_REPLY, "the device gave no usable reply in time"},
    {OPOS_EX_OUT_OF_RANGE, "a value is out of its range"},
    {OPOS_EX_NOT_SUPPORTED, "the device or this service does not support it"},
    {OPOS_EX_NO_CAPABILITY, "the device lacks the capability"},
    {OPOS_EX_WRONG_MODE, "not possible in the present state or mode"},
    {OPOS_EX_PORT_CLAIM_REFUSED, "another program holds the device's port"},
    {OPOS_EX_NOT_READY, "the device is not ready, or the output could not be sent"},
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
}

}   // namespace posshared
