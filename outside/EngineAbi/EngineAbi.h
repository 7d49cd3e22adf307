// The binary faces the engine stand-ins share with their host: the port object they are given,
// the JSON object the device-information engine hands out, and the engine objects of the
// object-style engines. Only the order of the virtual operations and their argument types are
// fixed; the host declares its own views of the same faces.
#pragma once

#include "platform/base/Types.h"

namespace engineabi {

// The port as the host hands it to Initialize. Results are the port library's: 0 success,
// 0x8000xxxx failures.
class IPortIo {
public:
    virtual ~IPortIo() = default;
    virtual DWORD Read(BYTE* buffer, DWORD length, DWORD* received, DWORD timeoutMs) = 0;
    virtual DWORD Write(const BYTE* buffer, DWORD length, DWORD* written, DWORD timeoutMs) = 0;
    virtual DWORD Purge() = 0;
    virtual DWORD SetFlowCtrlForced(DWORD on) = 0;
    virtual DWORD RecoverySending() = 0;
};

using ReceiveDataProc = BOOL (*)(const BYTE* data, DWORD length, void* registration, void* context);

// The extended face the engine manager passes to every engine's Initialize.
class IPortIoEx : public IPortIo {
public:
    virtual DWORD RegistReciveDataCallBack(const BYTE* prefix, DWORD prefixLength, ReceiveDataProc callback,
                                           void** registration, void* context) = 0;
    virtual DWORD UnregistReciveDataCallBack(void* registration) = 0;
    virtual bool GetPrinterDriverName(const char16_t* printerName, char16_t* buffer) = 0;
};

// Port results the engines look at.
constexpr DWORD kPortTimedOut = 0x80000003u;
constexpr DWORD kPortPartial = 0x80000007u;
constexpr DWORD kPortMoreComing = 0x8000000Du;

// The callback a holder registers; engines keep it.
using EngineCallback = int (*)(int code, void* context);

// Engine results.
constexpr int kOk = 1;
constexpr int kBadArgument = -5000;
constexpr int kNeedSize = -5001;
constexpr int kNoEngine = -5002;
constexpr int kNoSuchItem = -5003;
constexpr int kTimedOut = -64;
constexpr int kReconnect = -73;
constexpr int kBusy = -6001;

// The JSON object of the device-information engine. Keys are slash-separated UTF-8 paths given as
// pointer and length; a text read follows the size protocol (no buffer or a short one: -5001 and
// the size needed, terminator included).
class IJsonParser {
public:
    virtual ~IJsonParser() = default;
    virtual int Clear() = 0;                                            // 1
    virtual int LoadText(const char* text, DWORD length) = 0;           // 2: 1, -5000 not an object
    virtual int GetText(char* buffer, DWORD size, DWORD* needed) = 0;   // 3: the whole tree
    virtual int ReadKey(const char* key, DWORD keyLength, char* buffer, DWORD size, DWORD* needed) = 0;   // 4
    virtual int GetArrayCount(const char* name, DWORD nameLength, DWORD* count) = 0;                      // 5
    virtual int GetArrayMember(const char* name, DWORD nameLength, DWORD index, const char* member,
                               DWORD memberLength, char* buffer, DWORD size, DWORD* needed) = 0;        // 6
    virtual int WriteKey(const char* key, DWORD keyLength, const char* value, DWORD valueLength) = 0;   // 7
    virtual int AddKey(const char* key, DWORD keyLength, const char* value, DWORD valueLength) = 0;     // 8
    virtual int DeleteKey(const char* key, DWORD keyLength) = 0;                                        // 9
};

// Slots 0 to 2 of every engine object.
class IEngineObject {
public:
    virtual ~IEngineObject() = default;
    virtual int RegisterCallback(EngineCallback callback, void* context) = 0;
    virtual int UnregisterCallback() = 0;
};

// CutterEngine: slots 3 to 16 (README of the engine).
class ICutterObject : public IEngineObject {
public:
    virtual int SetCutMode(INT_PTR mode) = 0;              // 3
    virtual int SetFeedDots(INT_PTR dots) = 0;             // 4
    virtual int CutWith(INT_PTR mode, INT_PTR dots) = 0;   // 5
    virtual int GetCutMode(INT_PTR outMode) = 0;           // 6
    virtual int Cut() = 0;                                 // 7
    virtual int GetFeedDots(INT_PTR outDots) = 0;          // 8
    virtual int FullCut() = 0;                             // 9
    virtual int PartialCut() = 0;                          // 10
    virtual int ResetSettings() = 0;                       // 11
    virtual int CheckCutter() = 0;                         // 12
    virtual int GetCutCount(INT_PTR outCount) = 0;         // 13
    virtual int SetTimeout(INT_PTR ms) = 0;                // 14
    virtual int GetLastResult() = 0;                       // 15
    virtual void SetUserData(INT_PTR data) = 0;            // 16
};

// StatusPollEngine: slots 3 and 4.
class IStatusPollObject : public IEngineObject {
public:
    virtual int RealTimeStatus(INT_PTR n, INT_PTR outByte) = 0;   // 3: DLE EOT n
    virtual int TransmitStatus(INT_PTR n, INT_PTR outByte) = 0;   // 4: GS r n
};

// The host's device-information manager (engine type 1) as a library of the device maker meets
// it when the host hands it over (the backup library's option 7): the host's own manager object,
// whose first operations are these. Its parser is the engine's JSON object.
class IHostDeviceInfo {
public:
    virtual ~IHostDeviceInfo() = default;
    virtual int RegisterCallback(EngineCallback callback, void* context) = 0;
    virtual int UnregisterCallback() = 0;
    virtual int GetJOSNParser(int kind, IJsonParser** parser) = 0;
    virtual int Load() = 0;
    virtual void Unload() = 0;
    virtual bool IsLoad() = 0;
};

}   // namespace engineabi

// The entry points a stand-in exports by plain name.
#define ENGINE_EXPORT extern "C" __attribute__((visibility("default")))
