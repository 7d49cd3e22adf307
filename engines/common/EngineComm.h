// What every engine of this folder shares: the printer-exchange face its own code uses, and the
// base that runs the exchanges over the host's port wrapper.
#pragma once

#include "engines/common/Commands.h"
#include "platform/base/Sync.h"
#include "utility/include/EngineObjects.h"
#include "utility/include/IQVComm.h"

#include <vector>

namespace engines {

class IEngineComm {
public:
    virtual ~IEngineComm() = default;
    virtual int Send(const Bytes& data, DWORD timeoutMs) = 0;
    virtual int Receive(Bytes& out, DWORD timeoutMs) = 0;
    virtual int SendAndParse(ICommander* command, IParser* parser, DWORD timeoutMs, int* detail) = 0;
    virtual int SendAndParseProbed(ICommander* command, IParser* parser) = 0;
    virtual IQVCommEx* GetContext() = 0;
};

// Turns the result of a port-wrapper call into an engine result.
int MapPortResult(DWORD portResult);

// The exchange algorithm and the callback pair. Every wait runs on the platform clock. The engine
// takes no lock around an exchange: the host runs one printer exchange at a time.
class CEngineBase : public IEngineComm {
public:
    explicit CEngineBase(IQVCommEx* context);
    ~CEngineBase() override;
    CEngineBase(const CEngineBase&) = delete;
    CEngineBase& operator=(const CEngineBase&) = delete;

    int Send(const Bytes& data, DWORD timeoutMs) override;
    int Receive(Bytes& out, DWORD timeoutMs) override;
    int SendAndParse(ICommander* command, IParser* parser, DWORD timeoutMs, int* detail) override;
    int SendAndParseProbed(ICommander* command, IParser* parser) override;
    IQVCommEx* GetContext() override { return m_context; }

    int WriteAll(Bytes data, DWORD* written, DWORD timeoutMs);
    int ReadReply(DWORD timeoutMs);
    int SendAck();
    int Exchange(const std::vector<ICommander*>& commands, const std::vector<IParser*>& parsers,
                 DWORD timeoutMs, int* detail);

    int StoreCallback(EngineCallback callback, void* context);
    int ClearCallback();
    EngineCallback callback() const { return m_callback; }
    void* callbackContext() const { return m_callbackContext; }
    const Bytes& received() const { return m_received; }

    static constexpr DWORD kPortCallMs = 100;
    static constexpr DWORD kRetryPauseMs = 100;
    static constexpr DWORD kReadPauseMs = 50;
    static constexpr DWORD kAckTimeoutMs = 5000;
    // A probed exchange waits this long for the printer's answer.
    static constexpr DWORD kProbeTimeoutMs = 1000;
    static constexpr DWORD kWriteChunk = 4u * 1024u * 1024u;
    static constexpr DWORD kReadBuffer = 65791;
    // Bounds on the blocks a printer may chain with acknowledgements, and on the reads that drain
    // pending input around a probed exchange.
    static constexpr int kMaxAckedBlocks = 1024;
    static constexpr int kMaxDrainReads = 64;

private:
    void sleepOutRemainder(std::uint64_t startMs, DWORD timeoutMs) const;

    IQVCommEx* m_context;
    Bytes m_received;
    plat::CriticalSection m_lock;
    EngineCallback m_callback = nullptr;
    void* m_callbackContext = nullptr;
};

// An engine class: its host face first, the shared base second, so that the pointer Initialize
// returns is the face.
template <class Face> class CEngineOf : public Face, public CEngineBase {
public:
    explicit CEngineOf(IQVCommEx* context) : CEngineBase(context) {}
    int RegisterCallback(EngineCallback function, void* context) override
    {
        return StoreCallback(function, context);
    }
    int UnregisterCallback() override { return ClearCallback(); }
};

}   // namespace engines
