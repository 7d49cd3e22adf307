// An object that runs on a CThread: Run is the thread's body and its result the exit code.
#pragma once

#include "platform/base/Types.h"

namespace portmonitor {

class CThreadUser {
public:
    virtual DWORD Run() = 0;
    virtual ~CThreadUser() = default;
};

}   // namespace portmonitor
