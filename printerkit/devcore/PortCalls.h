// The calls every port face shares with the port behind it, passed as they are: a binding derives
// from PortCallsTo<Self, Face>, holds the port it forwards to as m_port and makes this class its
// friend. Face is the kit's CSoPort or another service's port face with the same calls.
#pragma once

#include "platform/base/Types.h"

namespace printerkit {

template <class Self, class Face> class PortCallsTo : public Face {
public:
    void ExitPort() override { port().ExitPort(); }
    LONG Claim(LONG timeoutMs) override { return port().Claim(timeoutMs); }
    LONG Enable(LONG mask) override { return port().Enable(mask); }
    LONG Release() override { return port().Release(); }
    LONG Output(const BYTE* data, LONG length, LONG outputId, LONG mode) override
    {
        return port().Output(data, length, outputId, mode);
    }
    LONG Remove(LONG kind, LONG outputId) override { return port().Remove(kind, outputId); }
    LONG GetProperty(LONG id, LONG* value) override { return port().GetProperty(id, value); }

private:
    auto& port() { return static_cast<Self*>(this)->m_port; }
};

}   // namespace printerkit
