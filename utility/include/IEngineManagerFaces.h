// The typed faces of the engine managers, one per engine type. Every operation forwards to its
// engine unchanged and returns the engine's result, or its "no engine" value (-5002 unless noted)
// when no engine is loaded. Slots 0 to 2 of each face are those of IManagerBase.
#pragma once

#include "utility/include/EngineObjects.h"
#include "utility/include/IEngineManager.h"

// The JSON object the device-information engine hands out for its settings data. Only slots 4, 7
// and 8 are used; keys and values are UTF-8 given as pointer and length.
class IDeviceJsonParser {
public:
    virtual ~IDeviceJsonParser() = default;
    virtual int Reserved1() = 0;
    virtual int Reserved2() = 0;
    virtual int Reserved3() = 0;
    // 1 and a terminated text; -5001 and the needed size when buffer is null or too small.
    virtual int ReadKey(const char* key, DWORD keyLength, char* buffer, DWORD size, DWORD* needed) = 0;
    virtual int Reserved5() = 0;
    virtual int Reserved6() = 0;
    // 1 when the key exists and was set.
    virtual int WriteKey(const char* key, DWORD keyLength, const char* value, DWORD valueLength) = 0;
    virtual int AddKey(const char* key, DWORD keyLength, const char* value, DWORD valueLength) = 0;
};

// Type 1: the printer's settings data (outside engine).
class IDeviceInfoManager : public IManagerBase {
public:
    // Parser kinds: 0 the printer's settings as read, 1 the request being built.
    virtual int GetJOSNParser(int kind, IDeviceJsonParser** parser) = 0;
    virtual int Load() = 0;   // reads the printer's settings with the load flag
    virtual void Unload() = 0;
    virtual bool IsLoad() = 0;   // false without an engine
    // Command bytes of a command id; -5001 with the needed size in *size. 0 without an engine.
    virtual int GetCommand(int command, int option, const void* input, DWORD inputSize, BYTE* output,
                           DWORD* size) = 0;
    virtual int ModeIn() = 0;                   // 0 without an engine
    virtual int ModeOut() = 0;                  // 0 without an engine
    virtual int SetDeviceInfo(int value) = 0;   // 0 without an engine
    virtual int GetValueLength(const char* key, DWORD* length) = 0;
    // -5000 for a null out; 1 and 0 for a value of length 0.
    virtual int GetValueAsInt(const char* key, int* out) = 0;
    // Clears the buffer first; -5000 for a null buffer or size 0.
    virtual int GetValue(const char* key, char* buffer, DWORD size) = 0;
    virtual int SetBlockData(const char* name, const char* key, const BYTE* data, DWORD length, int flag) = 0;
    // The stored load flag goes to the engine in place of the last argument.
    virtual int GetBlockData(const char* name, const char* key, BYTE* buffer, DWORD size, DWORD* needed,
                             int ignored) = 0;
    virtual int DeleteBlockData(const char* name, const char* key) = 0;
    virtual int GetBlockDataInfo(IDeviceJsonParser** parser) = 0;
    virtual void SetLoadFlag(BYTE flag) = 0;
    virtual int SetValue(const char* key, const char* value, int option) = 0;
};

// Type 2: the customer display (suite engine, bound by its exports).
class IKDManager : public IManagerBase {
public:
    virtual int InitializeKD() = 0;
    virtual int GetStatus(int* out) = 0;
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    // Records of nine bytes: the switch number and its eight setting bytes.
    virtual int SetMemorySwitch(const BYTE* records, int count) = 0;
    virtual int GetCommand(int type, int count, const BYTE* records, BYTE* output, DWORD* size) = 0;
    virtual int RunTest(int type, const char* text, int length) = 0;
};

// Type 3: customize values (outside engine).
class ICustomizeValueManager : public IManagerBase {
public:
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    // Items of 4 bytes: {id (8 bits), 0, value (16 bits)}.
    virtual int Set(const void* items, int count) = 0;
    virtual int SetSP(const void* items, int count) = 0;
    virtual int Get(int number, int* value) = 0;
    virtual int GetSP(int number, int* value) = 0;
    virtual int IsSupport(int number) = 0;   // 1 means supported
    virtual int IsSupportSP(int number) = 0;
    virtual int GetCommand(int type, int number, int value, BYTE* output, DWORD* size) = 0;
};

// Type 4: memory switches (outside engine); GetCommand is optional in the library.
class IMemorySwitchManager : public IManagerBase {
public:
    virtual int ModeIn() = 0;
    virtual int ModeOut() = 0;
    // Records of 9 bytes: the switch number, then positions 1 to 8, each 0 off, 1 on or 2 keep.
    virtual int Set(const void* records, int count) = 0;
    // Eight bytes, each 0 or 1 for bits 0 to 7.
    virtual int Get(int number, BYTE* bits) = 0;
    virtual int GetCommand(int type, const void* records, int count, BYTE* output, DWORD* size) = 0;
};

// Type 6: the cutter (outside engine object): the engine object's own slots (EngineObjects.h).
// Without an engine SetUserData does nothing.
class ICutPaperCtrlManager : public CutterOperations<IManagerBase> {};

// Type 7: real-time commands (suite engine object).
class IRealTimeCmdManager : public IManagerBase {
public:
    virtual int SendRealTimeRequest(int value) = 0;
    virtual int RequestStatus(DWORD timeoutMs) = 0;
    virtual int GetRealTimeStatus(int kind, DWORD* out, DWORD timeoutMs) = 0;
    virtual int QueryByKind(int kind, char* buffer, DWORD size) = 0;
    virtual int RequestAndWait(int type, DWORD waitMs) = 0;
};

// Type 8: status polling (outside engine object): the engine object's own slots.
class IPrinterStatusManager : public StatusPollOperations<IManagerBase> {};

// Type 9: receipt enhancement (suite engine object). Records of five bytes, pairs of two.
class IReceiptEnhanceManager : public IManagerBase {
public:
    virtual int ClearSetting(int kind) = 0;
    virtual int GetSetting(BYTE* record) = 0;
    virtual int SetSetting(const BYTE* record) = 0;
    virtual int GetExtendedSettings(BYTE* pairs, int count) = 0;
    virtual int SetExtendedSettings(const BYTE* pairs, int count) = 0;
    virtual int GetCommand(int type, const BYTE* input, int count, BYTE* output, DWORD* size) = 0;
};

// Type 10: test printing (suite engine object). Its face does not begin with IManagerBase; its
// callbacks go through the manager's binding. Operations without a result do nothing, and the
// others give -5002, without an engine.
class IPrinterTestManager {
public:
    virtual ~IPrinterTestManager() = default;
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
    virtual int KickDrawer(int pin) = 0;
    virtual int SoundBuzzer(int a, int b) = 0;
    virtual int ResetStep(int phase) = 0;
};

// Type 11: peripheral equipment (suite engine object).
class IPeripheralEquipmentManager : public IManagerBase {
public:
    virtual int CreateEquipment(int device, void** equipment) = 0;
    virtual int DeleteEquipment(int device) = 0;
    virtual int SendControl(int value) = 0;
    virtual int DeviceRequest(int index, int binary, const char* text, BYTE* output, DWORD size,
                              DWORD* received) = 0;
};
