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

// CutterEngine (outside): slots 3 to 16.
class ICutterEngineObject : public IEngineBase {
public:
    virtual int Op3(INT_PTR a) = 0;
    virtual int Op4(INT_PTR a) = 0;
    virtual int Op5(INT_PTR a, INT_PTR b) = 0;
    virtual int Op6(INT_PTR a) = 0;
    virtual int Op7() = 0;
    virtual int Op8(INT_PTR a) = 0;
    virtual int Op9() = 0;
    virtual int Op10() = 0;
    virtual int Op11() = 0;
    virtual int Op12() = 0;
    virtual int Op13(INT_PTR a) = 0;
    virtual int Op14(INT_PTR a) = 0;
    virtual int Op15() = 0;
    virtual void Op16(INT_PTR a) = 0;
};

class IImmediateCmdEngine : public IEngineBase {
public:
    virtual int SendRealTimeRequest(int value) = 0;
    virtual int RequestAndWait(int type, DWORD waitMs) = 0;
    virtual int RequestStatus(DWORD timeoutMs) = 0;
    virtual int QueryByKind(int kind, char* buffer, DWORD size) = 0;
    virtual int GetRealTimeStatus(int kind, DWORD* out, DWORD timeoutMs) = 0;
};

// StatusPollEngine (outside): slots 3 and 4.
class IStatusPollEngineObject : public IEngineBase {
public:
    virtual int Op3(INT_PTR a, INT_PTR b) = 0;
    virtual int Op4(INT_PTR a, INT_PTR b) = 0;
};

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
