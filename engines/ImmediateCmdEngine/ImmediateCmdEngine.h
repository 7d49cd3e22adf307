// The real-time command engine: DLE DC4 requests and DLE EOT status queries.
#pragma once

#include "engines/common/EngineComm.h"

namespace engines {

// DLE DC4 n, the caller's data, and for n 6 and 8 the fixed tail those requests carry.
class CRealTimeCommand : public CBaseCommand {
public:
    int Create(BYTE n, BYTE m, const Bytes* data) override;
};

// Replies 37 <identifier of the type> text 00, possibly behind other bytes.
class CRealTimeParser : public CBaseParser {
public:
    int Parse(const Bytes& reply) override;
};

class CImmediateCmdEngine final : public CEngineOf<IImmediateCmdEngine> {
public:
    using CEngineOf::CEngineOf;

    int SendRealTimeRequest(int value) override;
    int RequestAndWait(int type, DWORD waitMs) override;
    int RequestStatus(DWORD timeoutMs) override;
    int QueryByKind(int kind, char* buffer, DWORD size) override;
    int GetRealTimeStatus(int kind, DWORD* out, DWORD timeoutMs) override;

    static constexpr DWORD kDefaultTimeoutMs = 5000;
    static constexpr DWORD kTryWhileWaitingMs = 500;
};

}   // namespace engines
