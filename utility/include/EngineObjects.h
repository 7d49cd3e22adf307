// The engine objects that an engine library's Initialize returns, as the host calls them: by
// slot, with the arguments passed through unchanged. The suite's engines derive their engine
// classes from these faces; the outside engines keep the same slot order on their own.
#pragma once

#include "utility/include/IEngineManager.h"

class IEngineBase {
public:
    virtual ~IEngineBase() = default;
    virtual int RegisterCallback(EngineCallback callback, void* context) = 0;
    virtual int UnregisterCallback() = 0;
};

// The cutter's operations (CutterEngine, outside: slots 3 to 16) after the slots 0 to 2 of Base:
// the engine object has them, and the host's cutter manager (ICutPaperCtrlManager) shows the same
// slots to pages. Results: 1, -5000 bad argument, -5002 without a port (or, in the manager,
// without an engine), -64 when the port does not take the bytes. Pointers pass as INT_PTR.
template <class Base> class CutterOperations : public Base {
public:
    virtual int SetCutMode(INT_PTR mode) = 0;              // 3: 0 full, 1 partial
    virtual int SetFeedDots(INT_PTR dots) = 0;             // 4: feed before the cut, 0 to 255
    virtual int CutWith(INT_PTR mode, INT_PTR dots) = 0;   // 5: GS V 65/66 n
    virtual int GetCutMode(INT_PTR outMode) = 0;           // 6: int*
    virtual int Cut() = 0;                                 // 7: with the kept mode and feed
    virtual int GetFeedDots(INT_PTR outDots) = 0;          // 8: int*
    virtual int FullCut() = 0;                             // 9
    virtual int PartialCut() = 0;                          // 10
    virtual int ResetSettings() = 0;                       // 11
    virtual int CheckCutter() = 0;                         // 12: 1 without an autocutter error
    virtual int GetCutCount(INT_PTR outCount) = 0;         // 13: int*
    virtual int SetTimeout(INT_PTR ms) = 0;                // 14: 1 to 60000
    virtual int GetLastResult() = 0;                       // 15
    virtual void SetUserData(INT_PTR data) = 0;            // 16: kept; no result
};
using ICutterEngineObject = CutterOperations<IEngineBase>;

class IImmediateCmdEngine : public IEngineBase {
public:
    virtual int SendRealTimeRequest(int value) = 0;
    virtual int RequestAndWait(int type, DWORD waitMs) = 0;
    virtual int RequestStatus(DWORD timeoutMs) = 0;
    virtual int QueryByKind(int kind, char* buffer, DWORD size) = 0;
    virtual int GetRealTimeStatus(int kind, DWORD* out, DWORD timeoutMs) = 0;
};

// The status poll's operations (StatusPollEngine, outside: slots 3 and 4), one status byte each
// into a BYTE*, after the slots 0 to 2 of Base, as for the cutter.
template <class Base> class StatusPollOperations : public Base {
public:
    virtual int RealTimeStatus(INT_PTR n, INT_PTR outByte) = 0;   // 3: DLE EOT n, n 1 to 4
    virtual int TransmitStatus(INT_PTR n, INT_PTR outByte) = 0;   // 4: GS r n, n 1, 2 or 4
};
using IStatusPollEngineObject = StatusPollOperations<IEngineBase>;

class IReceiptTuneEngine : public IEngineBase {
public:
    virtual int ClearSetting(int kind) = 0;
    virtual int GetSetting(BYTE* record) = 0;
    virtual int SetSetting(const BYTE* record) = 0;
    virtual int GetExtendedSettings(BYTE* pairs, int count) = 0;
    virtual int SetExtendedSettings(const BYTE* pairs, int count) = 0;
    virtual int GetCommand(int type, const BYTE* input, int count, BYTE* output, DWORD* size) = 0;
};

class ISelfTestEngine : public IEngineBase {
public:
    virtual void ClearBuffer() = 0;
    virtual int PrintBuffer(int trailer) = 0;
    virtual void AppendBytes(const BYTE* data, DWORD length) = 0;
    virtual void AddDateTime(int date, int time) = 0;
    virtual void AddRollingPattern(int type, int width, int lines) = 0;
    virtual void AddCharacterTable(int font) = 0;
    virtual void AddGraphicPattern(int width, int height) = 0;
    virtual void AddBarcodeSample() = 0;
    virtual void AddSwitchCommand(int on) = 0;
    virtual int SendTestPrint(int n, int m) = 0;
    virtual int PrintCharacterTest(int fontA, int fontB) = 0;
    virtual int SoundBuzzer(int a, int b) = 0;
    virtual int ResetStep(int phase) = 0;
    virtual int KickDrawer(int pin) = 0;
};

class IPeripheralEngine : public IEngineBase {
public:
    virtual int CreateEquipment(int device, void** equipment) = 0;
    virtual int DeleteEquipment(int device) = 0;
    virtual int SendControl(int value) = 0;
    virtual int DeviceRequest(int index, int binary, const char* text, BYTE* output, DWORD size,
                              DWORD* received) = 0;
};

// A device behind the printer's peripheral-device port, as PeripheralEngine's CreateEquipment
// hands it out (the engine owns it). The callback receives the count byte of a received notice.
using EquipmentCallback = void (*)(int value, void* userData);
class IPeripheralEquipment {
public:
    virtual ~IPeripheralEquipment() = default;
    virtual int StartReceive(EquipmentCallback callback, void* userData) = 0;
    virtual int StopReceive() = 0;
    virtual int SetNotification(int on) = 0;
    virtual int CheckReady() = 0;
    virtual int ReadData(BYTE* output, DWORD size, DWORD* received, int discard) = 0;
    virtual int QueryInfo(int kind, BYTE* output, DWORD size, DWORD* received) = 0;
    virtual bool TestBits41(BYTE value) = 0;
    virtual bool TestBits42(BYTE value) = 0;
};
