// A real-time status checker whose requests are answered by a script instead of the port: the
// status byte each DLE EOT request gets, by its argument byte (the byte after ESC = 1 and DLE EOT);
// a request missing from the script fails as unanswered (106 with 10007).
#pragma once

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonStateRealtime.h"

#include <map>
#include <vector>

namespace printerkit::testing {

template <class Base> class Scripted : public Base {
public:
    using Base::Base;
    LONG Request(const CStringEx& command, BYTE* status, LONG* ext) override
    {
        // ESC = 1, then DLE EOT n (and 3 after 8).
        const BYTE n = command.size() >= 6 ? command[5] : 0;
        asked.push_back(n);
        auto it = replies.find(n);
        if (it == replies.end()) {
            *ext = 10007;
            return plat::opos::OPOS_E_ILLEGAL;
        }
        *status = it->second;
        *ext = 0;
        return plat::opos::OPOS_SUCCESS;
    }
    std::map<BYTE, BYTE> replies;
    std::vector<BYTE> asked;
};

}   // namespace printerkit::testing
