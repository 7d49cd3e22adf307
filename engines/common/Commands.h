// Command builders and reply parsers of the engines, and the two status requests they share.
#pragma once

#include "platform/base/Types.h"

#include <vector>

namespace engines {

using Bytes = std::vector<BYTE>;

// Engine results shared by the engines.
namespace result {
constexpr int Ok = 1;
constexpr int AckWanted = 2;
constexpr int NotImplemented = -9999;
constexpr int NoObject = -9998;
constexpr int Unsupported = -9995;
constexpr int NotAccepted = -9991;
constexpr int EmptyData = -6000;
constexpr int PrinterFailure = -6001;
constexpr int InvalidArgument = -5000;
constexpr int BufferTooSmall = -5001;
constexpr int NoEngine = -5002;
constexpr int DuplicateDevice = -5004;
constexpr int TimedOut = -64;
}   // namespace result

class ICommander {
public:
    virtual ~ICommander() = default;
    virtual int Create(BYTE function, BYTE parameter, const Bytes* data) = 0;
    virtual int GetCommand(Bytes& out) const = 0;
};

class CBaseCommand : public ICommander {
public:
    int Create(BYTE function, BYTE parameter, const Bytes* data) override;
    int GetCommand(Bytes& out) const override;
    // header, pL, pH, fn, data with pL + 256 * pH = 1 + data length. Runs on an empty builder.
    int MakeFunctionCommand(const Bytes& header, BYTE function, const Bytes& data);

protected:
    Bytes m_command;
};

class IParser {
public:
    virtual ~IParser() = default;
    virtual BYTE GetType() const = 0;
    virtual void SetType(BYTE type) = 0;
    // 1 when the reply answers the request, 2 when it does and the printer waits for an
    // acknowledgement before sending more, anything else when it does not.
    virtual int Parse(const Bytes& reply) = 0;
    virtual int GetData(Bytes& out) const = 0;
};

class CBaseParser : public IParser {
public:
    BYTE GetType() const override { return m_type; }
    void SetType(BYTE type) override { m_type = type; }
    int Parse(const Bytes& reply) override;
    int GetData(Bytes& out) const override;
    // Keeps the bytes from `offset` up to the first zero at or after it; -9991 without a zero.
    int ExtractToNul(const Bytes& reply, size_t offset);

protected:
    BYTE m_type = 0;
    Bytes m_data;
};

// GS r n, n 1 or 81.
class CTransmitStatusCommand : public CBaseCommand {
public:
    int Create(BYTE n, BYTE parameter, const Bytes* data) override;
};

class CTransmitStatusParser : public CBaseParser {
public:
    int Parse(const Bytes& reply) override;
};

// DLE EOT n and its parameter bytes.
class CRealTimeStatusCommand : public CBaseCommand {
public:
    virtual int CreateRealTime(BYTE n, const Bytes& data);
};

class CRealTimeStatusParser : public CBaseParser {
public:
    int Parse(const Bytes& reply) override;
};

// Two hexadecimal digits per byte; a character that is no digit counts as 0. An odd-length text
// decodes to nothing.
Bytes HexDecode(const Bytes& text);

}   // namespace engines
