// The device core's port: opens the logical device's port from the registry, claims it exclusively
// across processes, queues output on its own writer thread, reads on its own reader thread, and
// reports everything to the CPortEvents receiver it was opened with.
#pragma once

#include "outside/IoCoreA/include/IoCoreExport.h"

#include <memory>
#include <string>

// The receiver of port callbacks. They arrive on the core's threads; DataEvent may call
// CSoPort::Output again.
class IOCORE_EXPORT CPortEvents {
public:
    virtual ~CPortEvents();
    virtual void DataEvent(const BYTE* data, LONG length);
    // 201 notification mode on, 202 off, 203 power notice; data/length carry what came with it.
    virtual void NotifyEvent(LONG code, const BYTE* data, LONG length);
    virtual void PortEvent(LONG code);
    // 0 online, 1 offline, 2 off, 3 off-offline.
    virtual void PowerEvent(LONG state);
    // kind 0 sent, 2 ignored, 100 accepted (still travelling), any other failed.
    virtual void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2);
};

class IOCORE_EXPORT CSoPortEvent : public CPortEvents {
public:
    ~CSoPortEvent() override;
};

class IOCORE_EXPORT CSoPort {
public:
    // Property ids of GetProperty / SetProperty.
    enum : LONG {
        PropPowerState = 2,
        PropPortKind = 3,
        PropClaimState = 6,
        PropImmediateVariant = 7,
        PropDrawerPulse = 8,
        PropFirmwareMode = 9,
        PropOutputBlocked = 10,
        PropNetworkReconnect = 1000,
    };
    // Output modes: 4 a reply is expected, +1 immediate (ahead of queued output).
    enum : LONG { ModeImmediate = 1, ModeReply = 4 };
    // IOCtl codes of the named value store.
    enum : DWORD {
        IoSetNumber = 0x6007000E,
        IoSetText = 0x6007000F,
        IoGetNumber = 0x4007000A,
        IoGetText = 0x4007000B
    };

    CSoPort();
    virtual ~CSoPort();
    CSoPort(const CSoPort&) = delete;
    CSoPort& operator=(const CSoPort&) = delete;

    // deviceName: the logical device name (or "POSPrinter\<name>"). kind 1: a printer. 0, or OPOS_E_ILLEGAL
    // with *extended (OPOS_EX_PRINTER_OFF the port cannot be opened, OPOS_EX_OUT_OF_RANGE no usable
    // port in the registry).
    virtual LONG InitPort(const char16_t* deviceName, LONG kind, CPortEvents* events, LONG* extended);
    virtual void ExitPort();
    // 0; OPOS_E_ILLEGAL when the port is not open; OPOS_E_FAILURE after timeoutMs when another object
    // holds it.
    virtual LONG Claim(LONG timeoutMs);
    // Starts the reader and writer (31: every callback kind).
    virtual LONG Enable(LONG mask);
    virtual LONG Release();
    // 0 when accepted; the outcome follows with SendEvent(…, outputId, …). OPOS_EX_WRONG_MODE when the
    // port is not claimed and enabled or output is blocked.
    virtual LONG Output(const BYTE* data, LONG length, LONG outputId, LONG mode);
    // kind 1 or 3 with id -1: drop every queued output; with another id only that output.
    virtual LONG Remove(LONG kind, LONG outputId);
    // While on, only this object's requests go out (others' wait).
    virtual LONG Exclusive(LONG on, LONG reserved);
    virtual LONG GetProperty(LONG id, LONG* value);
    virtual LONG SetProperty(LONG id, LONG value);
    // The named value store of the printer, shared by every service object of the same device.
    // name: UTF-16 with terminator, nameSize its size in bytes. Returns 0, or an error code
    // (ERROR_FILE_NOT_FOUND for an unknown name, ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER).
    virtual LONG IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
                       DWORD* returned);

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
