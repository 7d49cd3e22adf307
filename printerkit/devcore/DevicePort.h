// The device core's port and reply classifier as the port part drives them, and the device core a
// program runs the kit on. The port opens the logical device's port, claims it, sends on its own
// writer and reports everything to the CPortEvents it was opened with, on the core's threads and
// with no core lock held. A service binds its core's classes to these faces (PortBinding.h) and
// hands the kit the binding once (BindDeviceCore) before a port part opens.
#pragma once

#include "platform/base/Types.h"
#include "printerkit/KitExport.h"
#include "printerkit/devcore/CPtrBaseState.h"

#include <memory>
#include <vector>

namespace printerkit {

class PRINTERKIT_EXPORT CPortEvents {
public:
    virtual ~CPortEvents();
    virtual void DataEvent(const BYTE* data, LONG length);
    // 201 notification mode on, 202 off, 203 power notice; data/length carry what came with it.
    virtual void NotifyEvent(LONG code, const BYTE* data, LONG length);
    virtual void PortEvent(LONG code);
    // 0 online, 1 offline, 2 off, 3 off and offline.
    virtual void PowerEvent(LONG state);
    // kind 0 sent, 1 failed, 2 removed before it went, 100 accepted but not yet confirmed.
    virtual void SendEvent(LONG kind, LONG value1, LONG outputId, LONG value2);
};

class PRINTERKIT_EXPORT CSoPort {
public:
    // Property ids of GetProperty / SetProperty, the codes of the printer's named value store
    // (IOCtl), and the output modes (4 a reply is expected, +1 ahead of queued output).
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
    enum : DWORD {
        IoSetNumber = 0x6007000E,
        IoSetText = 0x6007000F,
        IoGetNumber = 0x4007000A,
        IoGetText = 0x4007000B,
        // Bytes with their length, whatever the core's text unit.
        IoSetBytes = 0x6007000D,
        IoGetBytes = 0x40070009
    };
    enum : LONG { ModeImmediate = 1, ModeReply = 4 };

    virtual ~CSoPort();
    // kind 1: a printer. 0, or OPOS_E_ILLEGAL with *extended.
    virtual LONG InitPort(const char16_t* deviceName, LONG kind, CPortEvents* events, LONG* extended) = 0;
    virtual void ExitPort() = 0;
    virtual LONG Claim(LONG timeoutMs) = 0;
    virtual LONG Enable(LONG mask) = 0;
    virtual LONG Release() = 0;
    // 0 when accepted; the outcome follows with SendEvent(..., outputId, ...).
    virtual LONG Output(const BYTE* data, LONG length, LONG outputId, LONG mode) = 0;
    virtual LONG Remove(LONG kind, LONG outputId) = 0;
    virtual LONG Exclusive(LONG on, LONG reserved) = 0;
    virtual LONG GetProperty(LONG id, LONG* value) = 0;
    virtual LONG SetProperty(LONG id, LONG value) = 0;
    virtual LONG IOCtl(DWORD code, const char16_t* name, DWORD nameSize, void* value, DWORD valueSize,
                       DWORD* returned) = 0;
};

// Cuts received bytes into reply pieces, each beginning with its kind byte (kinds: the core's).
class PRINTERKIT_EXPORT CPtrInputData {
public:
    virtual ~CPtrInputData();
    virtual void ClassifyData(const BYTE* data, LONG length, std::vector<CoreBytes>& pieces) = 0;
};

// What the kit's parts make of the device core.
class PRINTERKIT_EXPORT CDeviceCore {
public:
    virtual ~CDeviceCore();
    virtual std::unique_ptr<CSoPort> MakePort() = 0;
    // The core's own classifier.
    virtual std::unique_ptr<CPtrInputData> MakeInputData() = 0;
};

// The program's device core; the binding outlives every port part. A port part that opens before
// any binding is a program fault: DeviceCore() says so on stderr and aborts.
void BindDeviceCore(CDeviceCore* core);
CDeviceCore& DeviceCore();

}   // namespace printerkit
