// The engine manager as its holders see it (interface type 4 of the application's broker): one
// manager per engine type, loaded on first request and counted; and the callback face every
// manager (but the printer-test manager's own face) begins with.
#pragma once

#include "platform/base/Types.h"

// The port wrapper's extended face, handed to every engine's Initialize unchanged.
class IQVCommEx;

// The callback an engine keeps for its holder; engines store it and never call it on their own.
using EngineCallback = int (*)(int code, void* context);

namespace enginetype {
constexpr int DeviceInfo = 1;             // IDeviceInfoManager
constexpr int CustomerDisplay = 2;        // IKDManager
constexpr int CustomizeValue = 3;         // ICustomizeValueManager
constexpr int MemorySwitch = 4;           // IMemorySwitchManager
constexpr int CutPaper = 6;               // ICutPaperCtrlManager
constexpr int RealTimeCommand = 7;        // IRealTimeCmdManager
constexpr int PrinterStatus = 8;          // IPrinterStatusManager
constexpr int ReceiptEnhance = 9;         // IReceiptEnhanceManager
constexpr int PrinterTest = 10;           // IPrinterTestManager
constexpr int PeripheralEquipment = 11;   // IPeripheralEquipmentManager
}   // namespace enginetype

// Results shared by the managers.
constexpr int kEngineBadArgument = -5000;
constexpr int kEngineNone = -5002;
constexpr int kEngineNeedSize = -5001;

class IEngineManager {
public:
    virtual ~IEngineManager() = default;
    // 0 and the manager's face of that type in out; -1 for a null out; -2 for a type without a
    // manager; 0x7FFFFFFF when the engine failed to load or start. Each success adds a reference.
    virtual int GetManager(int type, void** out) = 0;
    // 0, or -2 when the type is not loaded; the last reference unloads the engine.
    virtual int ReleaseManager(int type) = 0;
};

class IManagerBase {
public:
    virtual ~IManagerBase() = default;
    // The engine's result; -5002 without an engine.
    virtual int RegisterCallback(EngineCallback callback, void* context) = 0;
    virtual int UnregisterCallback() = 0;
};
