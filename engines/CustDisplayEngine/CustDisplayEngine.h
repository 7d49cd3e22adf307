// The customer-display engine: display commands framed by the device selection ESC = 2 ... ESC = 1.
#pragma once

#include "engines/common/EngineComm.h"

namespace engines {

// The host reaches these through the library's exports of the same names.
class ICustDisplayEngine : public IEngineBase {
public:
    virtual int InitializeKD() = 0;
    virtual int GetStatus(int* out) = 0;
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    virtual int SetMemorySwitch(const BYTE* records, int count) = 0;
    virtual int GetCommand(int type, int count, const BYTE* records, BYTE* output, DWORD* size) = 0;
    virtual int RunTest(int type, const char* text, int length) = 0;
};

// Display commands: 1 clear, 2 self test, 3 initialise, 4 the US ( E setting functions
// (sub 1 "IN", 2 "OUT", 3 memory-switch records).
class CKDCommand : public CBaseCommand {
public:
    int Create(BYTE type, BYTE sub, const Bytes* data) override;
};

class CESCCommand : public CBaseCommand {
public:
    virtual int CreateEsc(BYTE code, const Bytes* data);
};

class CCustDisplayEngine final : public CEngineOf<ICustDisplayEngine> {
public:
    using CEngineOf::CEngineOf;

    int InitializeKD() override;
    int GetStatus(int* out) override;
    int ModeIn() override;
    int ModeOut() override;
    int SetMemorySwitch(const BYTE* records, int count) override;
    int GetCommand(int type, int count, const BYTE* records, BYTE* output, DWORD* size) override;
    int RunTest(int type, const char* text, int length) override;

    static constexpr DWORD kCommandTimeoutMs = 1000;
    static constexpr DWORD kTypingTimeoutMs = 5000;
    static constexpr DWORD kTypingPauseMs = 250;
    static constexpr int kRecordSize = 9;

private:
    enum class Device { Printer, Display };
    int SelectDevice(Device device);
    int sendCommand(ICommander& command);
    int sendBytes(const Bytes& bytes, DWORD timeoutMs);
    int textTest(const char* text, int length);
};

}   // namespace engines
