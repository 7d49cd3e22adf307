// oposctl's exit status, for the program and for the tests that run it.
#pragma once

namespace plat::opos {

enum class OposctlExit : int {
    Success = 0,        // every step ran and answered 0
    NotOpened = 1,      // the device did not open; no step ran
    BadArguments = 2,   // the command line is wrong; nothing ran
    CallNotMade = 3,    // a call could not be made (unknown method, wrong arguments)
    StepFailed = 4,     // a step answered a result code other than 0
};

}   // namespace plat::opos
