// Device core B's port beside the legacy base in one test process. It lives in a unit of its own:
// both bring a CSoPort to global scope.
#pragma once

#include "platform/base/Types.h"

#include <memory>
#include <string>

namespace sobltest {

class CoreBPort {
public:
    // A cash drawer's device key (its port is core B's port text).
    explicit CoreBPort(const std::u16string& deviceKey);
    ~CoreBPort();
    CoreBPort(const CoreBPort&) = delete;
    CoreBPort& operator=(const CoreBPort&) = delete;
    LONG initResult() const;
    LONG claim(LONG timeoutMs);
    LONG enable();
    void release();

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}   // namespace sobltest
