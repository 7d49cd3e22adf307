// One manager class per engine type: its face's operations forward to the engine bound by the
// CManagerBase part.
#pragma once

#include "utility/engines/ManagerBase.h"
#include "utility/include/EngineObjects.h"

#include <memory>

// A face and the binding beside it; the callbacks of the face are the binding's.
template <class Face> class CManagerOf : public Face, public CManagerBase {
public:
    int RegisterCallback(EngineCallback callback, void* context) override
    {
        return CManagerBase::RegisterCallback(callback, context);
    }
    int UnregisterCallback() override { return CManagerBase::UnregisterCallback(); }
};

// The C-style exports each such manager calls, found when its engine is bound.
namespace managerexports {

struct DeviceInfo {
    engineexport::GetJOSNParser getJOSNParser = nullptr;
    engineexport::Load load = nullptr;
    engineexport::Unload unload = nullptr;
    engineexport::IsLoad isLoad = nullptr;
    engineexport::GetValueLength getValueLength = nullptr;
    engineexport::GetValue getValue = nullptr;
    engineexport::SetValue setValue = nullptr;
    engineexport::SetDeviceInfo setDeviceInfo = nullptr;
    engineexport::Mode modeIn = nullptr;
    engineexport::Mode modeOut = nullptr;
    engineexport::DeviceGetCommand getCommand = nullptr;
    engineexport::SetBlockData setBlockData = nullptr;
    engineexport::GetBlockData getBlockData = nullptr;
    engineexport::DeleteBlockData deleteBlockData = nullptr;
    engineexport::GetBlockDataInfo getBlockDataInfo = nullptr;
};

struct KD {
    engineexport::Mode initializeKD = nullptr;
    engineexport::GetStatus getStatus = nullptr;
    engineexport::RunTest runTest = nullptr;
    engineexport::Mode modeIn = nullptr;
    engineexport::Mode modeOut = nullptr;
    engineexport::SetMemorySwitch setMemorySwitch = nullptr;
    engineexport::DisplayGetCommand getCommand = nullptr;
};

struct CustomizeValue {
    engineexport::Mode modeIn = nullptr;
    engineexport::Mode modeOut = nullptr;
    engineexport::SetItems set = nullptr;
    engineexport::SetItems setSP = nullptr;
    engineexport::GetNumber get = nullptr;
    engineexport::GetNumber getSP = nullptr;
    engineexport::IsSupport isSupport = nullptr;
    engineexport::IsSupport isSupportSP = nullptr;
    engineexport::ValueGetCommand getCommand = nullptr;
};

struct MemorySwitch {
    engineexport::Mode modeIn = nullptr;
    engineexport::Mode modeOut = nullptr;
    engineexport::SetItems set = nullptr;
    engineexport::GetSwitch get = nullptr;
    engineexport::SwitchGetCommand getCommand = nullptr;   // optional
};

}   // namespace managerexports

// A manager that reaches its engine through a table of C-style exports; the table goes with the
// engine.
template <class Face, class Exports> class CExportManagerOf : public CManagerOf<Face> {
protected:
    void ClearExports() override { m_x = {}; }

    Exports m_x;
};

// The face's Load and Unload reach the engine's settings data; the binding's own Load and Unload
// keep their meaning.
class CDeviceInfoFace : public IDeviceInfoManager {
public:
    int Load() final { return LoadData(); }
    void Unload() final { UnloadData(); }

protected:
    virtual int LoadData() = 0;
    virtual void UnloadData() = 0;
};

class CDeviceInfoManager final : public CExportManagerOf<CDeviceInfoFace, managerexports::DeviceInfo> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    // Called on the manager itself, Unload is the binding's; the face's Unload reaches the data.
    using CManagerBase::Unload;

    int GetJOSNParser(int kind, IDeviceJsonParser** parser) override;
    bool IsLoad() override;
    int GetCommand(int command, int option, const void* input, DWORD inputSize, BYTE* output,
                   DWORD* size) override;
    int ModeIn() override;
    int ModeOut() override;
    int SetDeviceInfo(int value) override;
    int GetValueLength(const char* key, DWORD* length) override;
    int GetValueAsInt(const char* key, int* out) override;
    int GetValue(const char* key, char* buffer, DWORD size) override;
    int SetBlockData(const char* name, const char* key, const BYTE* data, DWORD length, int flag) override;
    int GetBlockData(const char* name, const char* key, BYTE* buffer, DWORD size, DWORD* needed,
                     int ignored) override;
    int DeleteBlockData(const char* name, const char* key) override;
    int GetBlockDataInfo(IDeviceJsonParser** parser) override;
    void SetLoadFlag(BYTE flag) override { m_loadFlag = flag; }
    int SetValue(const char* key, const char* value, int option) override;

    BYTE LoadFlag() const { return m_loadFlag; }

protected:
    int LoadData() override;
    void UnloadData() override;
    bool BindExports(const ExportLookup& lookup) override;

private:
    // The face's Load() is reached through the face only; on the manager, Load takes the port.
    using CDeviceInfoFace::Load;

    BYTE m_loadFlag = 0;
};

class CKDManager final : public CExportManagerOf<IKDManager, managerexports::KD> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    int InitializeKD() override;
    int GetStatus(int* out) override;
    int ModeIn() override;
    int ModeOut() override;
    int SetMemorySwitch(const BYTE* records, int count) override;
    int GetCommand(int type, int count, const BYTE* records, BYTE* output, DWORD* size) override;
    int RunTest(int type, const char* text, int length) override;

protected:
    bool BindExports(const ExportLookup& lookup) override;
};

class CCustomizeValueManager final
    : public CExportManagerOf<ICustomizeValueManager, managerexports::CustomizeValue> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    int ModeIn() override;
    int ModeOut() override;
    int Set(const void* items, int count) override;
    int SetSP(const void* items, int count) override;
    int Get(int number, int* value) override;
    int GetSP(int number, int* value) override;
    int IsSupport(int number) override;
    int IsSupportSP(int number) override;
    int GetCommand(int type, int number, int value, BYTE* output, DWORD* size) override;

protected:
    bool BindExports(const ExportLookup& lookup) override;
};

class CMemorySwitchManager final
    : public CExportManagerOf<IMemorySwitchManager, managerexports::MemorySwitch> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    int ModeIn() override;
    int ModeOut() override;
    int Set(const void* records, int count) override;
    int Get(int number, BYTE* bits) override;
    int GetCommand(int type, const void* records, int count, BYTE* output, DWORD* size) override;

protected:
    bool BindExports(const ExportLookup& lookup) override;
};

class CCutPaperCtrlManager final : public CManagerOf<ICutPaperCtrlManager> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    int SetCutMode(INT_PTR mode) override;
    int SetFeedDots(INT_PTR dots) override;
    int CutWith(INT_PTR mode, INT_PTR dots) override;
    int GetCutMode(INT_PTR outMode) override;
    int Cut() override;
    int GetFeedDots(INT_PTR outDots) override;
    int FullCut() override;
    int PartialCut() override;
    int ResetSettings() override;
    int CheckCutter() override;
    int GetCutCount(INT_PTR outCount) override;
    int SetTimeout(INT_PTR ms) override;
    int GetLastResult() override;
    void SetUserData(INT_PTR data) override;

private:
    ICutterEngineObject* engine() const { return static_cast<ICutterEngineObject*>(m_engine); }
};

class CRealTimeCmdManager final : public CManagerOf<IRealTimeCmdManager> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    int SendRealTimeRequest(int value) override;
    int RequestStatus(DWORD timeoutMs) override;
    int GetRealTimeStatus(int kind, DWORD* out, DWORD timeoutMs) override;
    int QueryByKind(int kind, char* buffer, DWORD size) override;
    int RequestAndWait(int type, DWORD waitMs) override;

private:
    IImmediateCmdEngine* engine() const { return static_cast<IImmediateCmdEngine*>(m_engine); }
};

class CPrinterStatusManager final : public CManagerOf<IPrinterStatusManager> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    int RealTimeStatus(INT_PTR n, INT_PTR outByte) override;
    int TransmitStatus(INT_PTR n, INT_PTR outByte) override;

private:
    IStatusPollEngineObject* engine() const { return static_cast<IStatusPollEngineObject*>(m_engine); }
};

class CReceiptEnhanceManager final : public CManagerOf<IReceiptEnhanceManager> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    int ClearSetting(int kind) override;
    int GetSetting(BYTE* record) override;
    int SetSetting(const BYTE* record) override;
    int GetExtendedSettings(BYTE* pairs, int count) override;
    int SetExtendedSettings(const BYTE* pairs, int count) override;
    int GetCommand(int type, const BYTE* input, int count, BYTE* output, DWORD* size) override;

private:
    IReceiptTuneEngine* engine() const { return static_cast<IReceiptTuneEngine*>(m_engine); }
};

class CPrinterTestManager final : public IPrinterTestManager, public CManagerBase {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    void ClearBuffer() override;
    int PrintBuffer(int trailer) override;
    void AppendBytes(const BYTE* data, DWORD length) override;
    void AddDateTime(int date, int time) override;
    void AddRollingPattern(int type, int width, int lines) override;
    void AddCharacterTable(int font) override;
    void AddGraphicPattern(int width, int height) override;
    void AddBarcodeSample() override;
    void AddSwitchCommand(int on) override;
    int SendTestPrint(int n, int m) override;
    int PrintCharacterTest(int fontA, int fontB) override;
    int KickDrawer(int pin) override;
    int SoundBuzzer(int a, int b) override;
    int ResetStep(int phase) override;

private:
    ISelfTestEngine* engine() const { return static_cast<ISelfTestEngine*>(m_engine); }
};

class CPeripheralEquipmentManager final : public CManagerOf<IPeripheralEquipmentManager> {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    int CreateEquipment(int device, void** equipment) override;
    int DeleteEquipment(int device) override;
    int SendControl(int value) override;
    int DeviceRequest(int index, int binary, const char* text, BYTE* output, DWORD size,
                      DWORD* received) override;

private:
    IPeripheralEngine* engine() const { return static_cast<IPeripheralEngine*>(m_engine); }
};

// A new manager for an engine type, with the pointer to its face that GetManager hands out;
// an empty binding for a type without a manager (5, and anything outside 1 to 11).
struct ManagerBinding {
    std::unique_ptr<CManagerBase> manager;
    void* face = nullptr;
};
ManagerBinding CreateManagerForType(int type);
// The engine library of a type ("DeviceSpecEngine.dll"), or null.
const char* EngineFileForType(int type);
