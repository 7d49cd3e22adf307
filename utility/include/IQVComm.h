// The port as engines and pages see it: the two faces of the port-library wrapper. Results are the
// port library's own (0 success, 0x8000xxxx failures, passed through unchanged); 0x80000000 when
// the library or the entry point is missing.
#pragma once

#include "platform/base/Types.h"

constexpr DWORD QVC_NOT_BOUND = 0x80000000u;
constexpr DWORD QVC_NULL_CALLBACK = 0x8000000Cu;

class IQVComm {
public:
    virtual ~IQVComm() = default;
    virtual DWORD Read(BYTE* buffer, DWORD length, DWORD* received, DWORD timeoutMs) = 0;
    virtual DWORD Write(const BYTE* buffer, DWORD length, DWORD* written, DWORD timeoutMs) = 0;
    virtual DWORD Purge() = 0;
    virtual DWORD SetFlowCtrlForced(DWORD on) = 0;
    virtual DWORD RecoverySending() = 0;
};

// Received data that begins with the prefix goes to the callback (true: taken).
using QVC_RECEIVEDATA_PROC = BOOL (*)(const BYTE* data, DWORD length, void* registration, void* context);

class IQVCommEx : public IQVComm {
public:
    virtual DWORD RegistReciveDataCallBack(const BYTE* prefix, DWORD prefixLength,
                                           QVC_RECEIVEDATA_PROC callback, void** registration,
                                           void* context) = 0;
    virtual DWORD UnregistReciveDataCallBack(void* registration) = 0;
    // The driver of a spooler printer; buffer of 260 characters.
    virtual bool GetPrinterDriverName(const char16_t* printerName, char16_t* buffer) = 0;
};
