// The reason a failed call of a service object gives, for whoever made the call (oposctl prints it
// beside the codes). A service traces a reason of its own where it knows more (the model the
// printer reported, the port that did not open); a failure it gave none for is explained from its
// extended code where the code's name alone leaves a person guessing (bad argument N, printer off,
// wrong printer, no reply, port held elsewhere), or from its result code (a device that no longer
// answers).
#pragma once

#include "platform/base/Types.h"

namespace posshared {

// Starts a call: a reason traced before it belongs to another call.
void beginCallReason();
// Ends a call that answered code with extended: when it failed and nothing on this thread traced
// why since beginCallReason, keeps what the extended code means as the thread's failure reason
// (not traced again: the trace has the codes).
void explainFailure(LONG code, LONG extended);

}   // namespace posshared
