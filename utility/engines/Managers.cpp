/*
 * Turns the methods of the managers' faces into calls on a loaded engine. Types 1 to 4 look up
 * named C functions in BindExports, keep them in m_x and call them with the engine as first
 * argument; the later managers call methods on engine() through the POS_FORWARD macros. In both
 * styles Load must succeed first, since it hands LoadEngine the folder and the type's file name
 * and so sets m_engine. Without an engine, a call does nothing and gives a fallback value if it
 * returns one. CreateManagerForType picks the manager for a type number and returns it with a
 * pointer to its face.
 */
#include "utility/engines/Managers.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Null counts as length 0, so a null and an empty text differ only in the pointer that the engine
// receives. The terminating zero is not counted: "ab" gives 2.
DWORD textLength(const char* s) { return s ? static_cast<DWORD>(std::strlen(s)) : 0; }

// Longer texts than this are no number; the engine's length is not trusted for an allocation.
constexpr DWORD kMaxIntText = 64 * 1024;

// A C-style export is called only with an engine bound and the export found; otherwise the
// manager answers `none`.
template <typename R, typename... Params, typename... Args>
R callExport(void* engine, R (*fn)(void*, Params...), std::type_identity_t<R> none, Args... args)
{
    // R is deduced from fn alone, because type_identity_t keeps none out of the deduction; for
    // IsLoad it is bool and the fallback is converted to it. The arguments are deduced apart from
    // Params and convert at this call. An export returning void does not fit, as none would have
    // no type.
    return engine && fn ? fn(engine, args...) : none;
}

}   // namespace

// ---- type 1: device information ----

int CDeviceInfoManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    // The base class does the work: it loads the file, calls BindExports below and then
    // Initialize. The result is 1 or kEngineNone.
    return LoadEngine(context, folder, EngineFileForType(enginetype::DeviceInfo));
}

// Looks up each export by name and stores null for one that is missing; the test at the end then
// decides whether the engine may start.
bool CDeviceInfoManager::BindExports(const ExportLookup& lookup)
{
    // The string must match the library's export letter for letter, so the spelling JOSN has to
    // stay.
    m_x.getJOSNParser = bind<engineexport::GetJOSNParser>(lookup, "GetJOSNParser");
    m_x.load = bind<engineexport::Load>(lookup, "Load");
    m_x.unload = bind<engineexport::Unload>(lookup, "Unload");
    m_x.isLoad = bind<engineexport::IsLoad>(lookup, "IsLoad");
    m_x.getValueLength = bind<engineexport::GetValueLength>(lookup, "GetValueLength");
    m_x.getValue = bind<engineexport::GetValue>(lookup, "GetValue");
    m_x.setValue = bind<engineexport::SetValue>(lookup, "SetValue");
    m_x.setDeviceInfo = bind<engineexport::SetDeviceInfo>(lookup, "SetDeviceInfo");
    // A missing ModeIn or ModeOut is not an error here; the methods of the same names then answer
    // 0.
    m_x.modeIn = bind<engineexport::Mode>(lookup, "ModeIn");
    m_x.modeOut = bind<engineexport::Mode>(lookup, "ModeOut");
    m_x.getCommand = bind<engineexport::DeviceGetCommand>(lookup, "GetCommand");
    m_x.setBlockData = bind<engineexport::SetBlockData>(lookup, "SetBlockData");
    m_x.getBlockData = bind<engineexport::GetBlockData>(lookup, "GetBlockData");
    m_x.deleteBlockData = bind<engineexport::DeleteBlockData>(lookup, "DeleteBlockData");
    m_x.getBlockDataInfo = bind<engineexport::GetBlockDataInfo>(lookup, "GetBlockDataInfo");
    // ModeIn and ModeOut are optional.
    return m_x.getJOSNParser && m_x.load && m_x.unload && m_x.isLoad && m_x.getValueLength && m_x.getValue &&
        m_x.setValue && m_x.setDeviceInfo && m_x.getCommand && m_x.setBlockData && m_x.getBlockData &&
        m_x.deleteBlockData && m_x.getBlockDataInfo;
}

int CDeviceInfoManager::GetJOSNParser(int kind, IDeviceJsonParser** parser)
{
    // parser is filled by the engine alone; on kEngineNone it keeps the value that the caller gave
    // it.
    return callExport(m_engine, m_x.getJOSNParser, kEngineNone, kind, parser);
}

// Unlike Load, this needs a started engine: it asks that engine to load its data. The same
// m_loadFlag goes along with GetBlockData.
int CDeviceInfoManager::LoadData() { return callExport(m_engine, m_x.load, kEngineNone, m_loadFlag); }

void CDeviceInfoManager::UnloadData()
{
    // Calls the engine's own Unload export, which leaves the library and the engine object in
    // place. CManagerBase::Unload is the one that ends them.
    if (m_engine && m_x.unload) m_x.unload(m_engine);
}

// Reports on the engine's data, not on the library; IsLibraryLoaded answers that. False can also
// mean that no engine is bound.
bool CDeviceInfoManager::IsLoad() { return callExport(m_engine, m_x.isLoad, false); }

int CDeviceInfoManager::GetCommand(int command, int option, const void* input, DWORD inputSize, BYTE* output,
                                   DWORD* size)
{
    // This method, ModeIn, ModeOut and SetDeviceInfo fall back to 0, while most of this class
    // falls back to kEngineNone. Callers may depend on the difference.
    return callExport(m_engine, m_x.getCommand, 0, command, option, input, inputSize, output, size);
}

int CDeviceInfoManager::ModeIn() { return callExport(m_engine, m_x.modeIn, 0); }

int CDeviceInfoManager::ModeOut() { return callExport(m_engine, m_x.modeOut, 0); }

int CDeviceInfoManager::SetDeviceInfo(int value) { return callExport(m_engine, m_x.setDeviceInfo, 0, value); }

int CDeviceInfoManager::GetValueLength(const char* key, DWORD* length)
{
    // Not done with callExport, whose arguments are evaluated before its test: here the key is
    // measured only when there is an export to call.
    return m_engine && m_x.getValueLength ? m_x.getValueLength(m_engine, key, textLength(key), length)
                                          : kEngineNone;
}

// Reads a value in two steps, length and then text, and writes *out only on success. If the engine
// reports 4 for "120" because it counts the zero, the buffer has 5 bytes and the result is still
// 120.
int CDeviceInfoManager::GetValueAsInt(const char* key, int* out)
{
    // Tested before anything else, so a null out gives kEngineBadArgument even when no engine is
    // bound.
    if (!out) return kEngineBadArgument;
    DWORD length = 0;
    int r = GetValueLength(key, &length);
    // Passes on the engine's own code as well as kEngineNone; only 1 counts as success.
    if (r != 1) return r;
    // A key with an empty value reads as 0 with result 1, so the caller cannot tell it from a
    // stored "0".
    if (length == 0) {
        *out = 0;
        return 1;
    }
    // A length of 65536 still passes and 65537 is refused. The test also keeps length + 1 from
    // wrapping to 0 at the largest DWORD.
    if (length > kMaxIntText) return kEngineBadArgument;
    // One more than the engine's length, so the text is terminated whether or not it counted the zero.
    std::vector<char> buffer(length + 1, 0);
    r = GetValue(key, buffer.data(), length + 1);
    // Text without leading digits gives 0 and still returns 1; "12ab" gives 12, as strtol stops at
    // the first character it cannot use.
    if (r == 1) *out = static_cast<int>(std::strtol(buffer.data(), nullptr, 10));
    return r;
}

int CDeviceInfoManager::GetValue(const char* key, char* buffer, DWORD size)
{
    // The binding is tested before the buffer, so without an engine even a null buffer gives
    // kEngineNone.
    if (!m_engine || !m_x.getValue) return kEngineNone;
    if (!buffer || size == 0) return kEngineBadArgument;
    // Zeroes all size bytes before the call, which ends a shorter text with a zero. A caller who
    // needs the zero must offer one byte more than the text, as GetValueAsInt does.
    std::memset(buffer, 0, size);
    return m_x.getValue(m_engine, key, textLength(key), buffer, size);
}

int CDeviceInfoManager::SetBlockData(const char* name, const char* key, const BYTE* data, DWORD length,
                                     int flag)
{
    if (!m_engine || !m_x.setBlockData) return kEngineNone;
    // name and key are measured here, but data is binary and may contain zeros, so its length must
    // come from the caller.
    return m_x.setBlockData(m_engine, name, textLength(name), key, textLength(key), data, length, flag);
}

// The last parameter has no name and is not used: whatever flag the caller passes, the engine
// receives m_loadFlag.
int CDeviceInfoManager::GetBlockData(const char* name, const char* key, BYTE* buffer, DWORD size,
                                     DWORD* needed, int)
{
    if (!m_engine || !m_x.getBlockData) return kEngineNone;
    return m_x.getBlockData(m_engine, name, textLength(name), key, textLength(key), buffer, size, needed,
                            m_loadFlag);
}

int CDeviceInfoManager::DeleteBlockData(const char* name, const char* key)
{
    if (!m_engine || !m_x.deleteBlockData) return kEngineNone;
    // A null name or key is not stopped here; it reaches the engine as a null pointer with length
    // 0.
    return m_x.deleteBlockData(m_engine, name, textLength(name), key, textLength(key));
}

int CDeviceInfoManager::GetBlockDataInfo(IDeviceJsonParser** parser)
{
    return callExport(m_engine, m_x.getBlockDataInfo, kEngineNone, parser);
}

int CDeviceInfoManager::SetValue(const char* key, const char* value, int option)
{
    if (!m_engine || !m_x.setValue) return kEngineNone;
    // value is measured to its first zero byte, so only text can be stored this way; SetBlockData
    // takes data with an explicit length.
    return m_x.setValue(m_engine, key, textLength(key), value, textLength(value), option);
}

// ---- type 2: customer display ----

int CKDManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::CustomerDisplay));
}

// All seven exports are required. If one is missing, Start unloads the library before any engine
// is created.
bool CKDManager::BindExports(const ExportLookup& lookup)
{
    m_x.initializeKD = bind<engineexport::Mode>(lookup, "InitializeKD");
    m_x.getStatus = bind<engineexport::GetStatus>(lookup, "GetStatus");
    m_x.runTest = bind<engineexport::RunTest>(lookup, "RunTest");
    m_x.modeIn = bind<engineexport::Mode>(lookup, "ModeIn");
    m_x.modeOut = bind<engineexport::Mode>(lookup, "ModeOut");
    m_x.setMemorySwitch = bind<engineexport::SetMemorySwitch>(lookup, "SetMemorySwitch");
    m_x.getCommand = bind<engineexport::DisplayGetCommand>(lookup, "GetCommand");
    return m_x.initializeKD && m_x.getStatus && m_x.runTest && m_x.modeIn && m_x.modeOut &&
        m_x.setMemorySwitch && m_x.getCommand;
}

// A call on an engine that is already running, not part of Load: the caller has to make it after
// Load has returned 1.
int CKDManager::InitializeKD() { return callExport(m_engine, m_x.initializeKD, kEngineNone); }
int CKDManager::GetStatus(int* out) { return callExport(m_engine, m_x.getStatus, kEngineNone, out); }
int CKDManager::ModeIn() { return callExport(m_engine, m_x.modeIn, kEngineNone); }
int CKDManager::ModeOut() { return callExport(m_engine, m_x.modeOut, kEngineNone); }

int CKDManager::SetMemorySwitch(const BYTE* records, int count)
{
    // Sends the records straight to the engine's SetMemorySwitch export; the memory-switch manager
    // of type 4 is not involved.
    return callExport(m_engine, m_x.setMemorySwitch, kEngineNone, records, count);
}

int CKDManager::GetCommand(int type, int count, const BYTE* records, BYTE* output, DWORD* size)
{
    // The order type, count, records is that of DisplayGetCommand. The memory-switch export of the
    // same name takes records before count.
    return callExport(m_engine, m_x.getCommand, kEngineNone, type, count, records, output, size);
}

int CKDManager::RunTest(int type, const char* text, int length)
{
    // The text goes with the caller's length and is not measured here, so it need not end with a
    // zero.
    return callExport(m_engine, m_x.runTest, kEngineNone, type, text, length);
}

// ---- type 3: customize values ----

int CCustomizeValueManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::CustomizeValue));
}

// Binds nine exports and requires them all, so after a successful Load the calls below can rely on
// each one.
bool CCustomizeValueManager::BindExports(const ExportLookup& lookup)
{
    m_x.modeIn = bind<engineexport::Mode>(lookup, "ModeIn");
    m_x.modeOut = bind<engineexport::Mode>(lookup, "ModeOut");
    // bind casts to whatever type is asked for, and Set and SetSP have the same one. Only the
    // strings tie each field to its function, so check them when editing.
    m_x.set = bind<engineexport::SetItems>(lookup, "Set");
    m_x.setSP = bind<engineexport::SetItems>(lookup, "SetSP");
    m_x.get = bind<engineexport::GetNumber>(lookup, "Get");
    m_x.getSP = bind<engineexport::GetNumber>(lookup, "GetSP");
    m_x.isSupport = bind<engineexport::IsSupport>(lookup, "IsSupport");
    m_x.isSupportSP = bind<engineexport::IsSupport>(lookup, "IsSupportSP");
    m_x.getCommand = bind<engineexport::ValueGetCommand>(lookup, "GetCommand");
    return m_x.modeIn && m_x.modeOut && m_x.set && m_x.setSP && m_x.get && m_x.getSP && m_x.isSupport &&
        m_x.isSupportSP && m_x.getCommand;
}

int CCustomizeValueManager::ModeIn() { return callExport(m_engine, m_x.modeIn, kEngineNone); }
int CCustomizeValueManager::ModeOut() { return callExport(m_engine, m_x.modeOut, kEngineNone); }
int CCustomizeValueManager::Set(const void* items, int count)
{
    // items is an untyped pointer, so the compiler cannot catch records meant for the
    // memory-switch manager, which have 9 bytes where these have 4.
    return callExport(m_engine, m_x.set, kEngineNone, items, count);
}
int CCustomizeValueManager::SetSP(const void* items, int count)
{
    return callExport(m_engine, m_x.setSP, kEngineNone, items, count);
}
// v is written by the engine alone and stays untouched when the result is kEngineNone.
int CCustomizeValueManager::Get(int n, int* v) { return callExport(m_engine, m_x.get, kEngineNone, n, v); }
int CCustomizeValueManager::GetSP(int n, int* v)
{
    return callExport(m_engine, m_x.getSP, kEngineNone, n, v);
}
// Any fallback is kEngineNone, which is not 0, so the result must not be used as a plain true or
// false.
int CCustomizeValueManager::IsSupport(int n) { return callExport(m_engine, m_x.isSupport, kEngineNone, n); }

int CCustomizeValueManager::IsSupportSP(int n)
{
    return callExport(m_engine, m_x.isSupportSP, kEngineNone, n);
}

int CCustomizeValueManager::GetCommand(int type, int number, int value, BYTE* output, DWORD* size)
{
    return callExport(m_engine, m_x.getCommand, kEngineNone, type, number, value, output, size);
}

// ---- type 4: memory switches ----

int CMemorySwitchManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::MemorySwitch));
}

// The eight-byte reading of GetSwitch makes this Get different from the customize-value one,
// though the export has the same name.
bool CMemorySwitchManager::BindExports(const ExportLookup& lookup)
{
    m_x.modeIn = bind<engineexport::Mode>(lookup, "ModeIn");
    m_x.modeOut = bind<engineexport::Mode>(lookup, "ModeOut");
    m_x.set = bind<engineexport::SetItems>(lookup, "Set");
    m_x.get = bind<engineexport::GetSwitch>(lookup, "Get");
    m_x.getCommand = bind<engineexport::SwitchGetCommand>(lookup, "GetCommand");
    // getCommand is bound but not required: an engine without it still starts, and GetCommand then
    // answers kEngineNone.
    return m_x.modeIn && m_x.modeOut && m_x.set && m_x.get;
}

int CMemorySwitchManager::ModeIn() { return callExport(m_engine, m_x.modeIn, kEngineNone); }
int CMemorySwitchManager::ModeOut() { return callExport(m_engine, m_x.modeOut, kEngineNone); }
int CMemorySwitchManager::Set(const void* records, int count)
{
    // By the layout in EngineExports.h a record has 9 bytes. {2, 0, 1, 2, 2, 2, 2, 2, 2} names
    // switch 2, gives its first position 0 and its second 1, and keeps the other six.
    return callExport(m_engine, m_x.set, kEngineNone, records, count);
}
int CMemorySwitchManager::Get(int n, BYTE* bits)
{
    // bits must have room for eight bytes, one for each bit. A switch holding binary 00000101
    // reads as 1 in bits[0] and bits[2] and 0 elsewhere.
    return callExport(m_engine, m_x.get, kEngineNone, n, bits);
}

int CMemorySwitchManager::GetCommand(int type, const void* records, int count, BYTE* output, DWORD* size)
{
    return callExport(m_engine, m_x.getCommand, kEngineNone, type, records, count, output, size);
}

// ---- object-style managers ----

#define POS_FORWARD(Call) return m_engine ? engine()->Call : kEngineNone

// POS_FORWARD, used from here on, expands to a whole return statement, so it must be the last
// statement of a method returning int. Its argument is evaluated only when an engine exists.
int CCutPaperCtrlManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::CutPaper));
}
int CCutPaperCtrlManager::SetCutMode(INT_PTR mode) { POS_FORWARD(SetCutMode(mode)); }
int CCutPaperCtrlManager::SetFeedDots(INT_PTR dots) { POS_FORWARD(SetFeedDots(dots)); }
int CCutPaperCtrlManager::CutWith(INT_PTR mode, INT_PTR dots) { POS_FORWARD(CutWith(mode, dots)); }
// outMode is an integer type and is passed on as it came; nothing here reads it or writes through
// it.
int CCutPaperCtrlManager::GetCutMode(INT_PTR outMode) { POS_FORWARD(GetCutMode(outMode)); }
int CCutPaperCtrlManager::Cut() { POS_FORWARD(Cut()); }
int CCutPaperCtrlManager::GetFeedDots(INT_PTR outDots) { POS_FORWARD(GetFeedDots(outDots)); }
int CCutPaperCtrlManager::FullCut() { POS_FORWARD(FullCut()); }
int CCutPaperCtrlManager::PartialCut() { POS_FORWARD(PartialCut()); }
int CCutPaperCtrlManager::ResetSettings() { POS_FORWARD(ResetSettings()); }
int CCutPaperCtrlManager::CheckCutter() { POS_FORWARD(CheckCutter()); }
int CCutPaperCtrlManager::GetCutCount(INT_PTR outCount) { POS_FORWARD(GetCutCount(outCount)); }
int CCutPaperCtrlManager::SetTimeout(INT_PTR ms) { POS_FORWARD(SetTimeout(ms)); }
int CCutPaperCtrlManager::GetLastResult() { POS_FORWARD(GetLastResult()); }
void CCutPaperCtrlManager::SetUserData(INT_PTR data)
{
    // Returns nothing, so POS_FORWARD cannot serve here. Without an engine the data is dropped,
    // not kept for a later Load.
    if (m_engine) engine()->SetUserData(data);
}

int CRealTimeCmdManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::RealTimeCommand));
}
int CRealTimeCmdManager::SendRealTimeRequest(int value) { POS_FORWARD(SendRealTimeRequest(value)); }
// The timeout is handed to the engine; the manager itself neither waits nor repeats the request.
int CRealTimeCmdManager::RequestStatus(DWORD timeoutMs) { POS_FORWARD(RequestStatus(timeoutMs)); }
int CRealTimeCmdManager::GetRealTimeStatus(int kind, DWORD* out, DWORD timeoutMs)
{
    POS_FORWARD(GetRealTimeStatus(kind, out, timeoutMs));
}
int CRealTimeCmdManager::QueryByKind(int kind, char* buffer, DWORD size)
{
    // Unlike CDeviceInfoManager::GetValue, this neither tests nor clears the buffer, so on
    // kEngineNone it holds what the caller left there.
    POS_FORWARD(QueryByKind(kind, buffer, size));
}
int CRealTimeCmdManager::RequestAndWait(int type, DWORD waitMs) { POS_FORWARD(RequestAndWait(type, waitMs)); }

int CPrinterStatusManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::PrinterStatus));
}
int CPrinterStatusManager::RealTimeStatus(INT_PTR n, INT_PTR outByte)
{
    // As in the cutter calls, the out parameter is an INT_PTR that goes through untouched, and
    // only the result shows whether an engine was asked.
    POS_FORWARD(RealTimeStatus(n, outByte));
}
int CPrinterStatusManager::TransmitStatus(INT_PTR n, INT_PTR outByte)
{
    POS_FORWARD(TransmitStatus(n, outByte));
}

int CReceiptEnhanceManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::ReceiptEnhance));
}
int CReceiptEnhanceManager::ClearSetting(int kind) { POS_FORWARD(ClearSetting(kind)); }
// record carries no size, so the caller must provide the full record that the engine expects.
int CReceiptEnhanceManager::GetSetting(BYTE* record) { POS_FORWARD(GetSetting(record)); }
int CReceiptEnhanceManager::SetSetting(const BYTE* record) { POS_FORWARD(SetSetting(record)); }
int CReceiptEnhanceManager::GetExtendedSettings(BYTE* pairs, int count)
{
    // count travels beside pairs without a check, so it must fit the memory behind pairs.
    POS_FORWARD(GetExtendedSettings(pairs, count));
}
int CReceiptEnhanceManager::SetExtendedSettings(const BYTE* pairs, int count)
{
    POS_FORWARD(SetExtendedSettings(pairs, count));
}
int CReceiptEnhanceManager::GetCommand(int type, const BYTE* input, int count, BYTE* output, DWORD* size)
{
    POS_FORWARD(GetCommand(type, input, count, output, size));
}

// Expands to an if without braces or else, so use it only as the sole statement of a void method;
// an else written after it would attach to this if.
#define POS_FORWARD_VOID(Call)                                                                               \
    if (m_engine) engine()->Call

int CPrinterTestManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::PrinterTest));
}
// The void methods give no sign of a missing engine. A caller that clears, appends and then prints
// learns of it first from PrintBuffer, which returns kEngineNone.
void CPrinterTestManager::ClearBuffer() { POS_FORWARD_VOID(ClearBuffer()); }
int CPrinterTestManager::PrintBuffer(int trailer) { POS_FORWARD(PrintBuffer(trailer)); }
void CPrinterTestManager::AppendBytes(const BYTE* data, DWORD length)
{
    // Nothing is buffered in the manager: the bytes go to the engine at once, so calls must be
    // made in the order wanted.
    POS_FORWARD_VOID(AppendBytes(data, length));
}
void CPrinterTestManager::AddDateTime(int date, int time) { POS_FORWARD_VOID(AddDateTime(date, time)); }
void CPrinterTestManager::AddRollingPattern(int type, int width, int lines)
{
    POS_FORWARD_VOID(AddRollingPattern(type, width, lines));
}
void CPrinterTestManager::AddCharacterTable(int font) { POS_FORWARD_VOID(AddCharacterTable(font)); }
void CPrinterTestManager::AddGraphicPattern(int width, int height)
{
    POS_FORWARD_VOID(AddGraphicPattern(width, height));
}
void CPrinterTestManager::AddBarcodeSample() { POS_FORWARD_VOID(AddBarcodeSample()); }
void CPrinterTestManager::AddSwitchCommand(int on) { POS_FORWARD_VOID(AddSwitchCommand(on)); }
int CPrinterTestManager::SendTestPrint(int n, int m) { POS_FORWARD(SendTestPrint(n, m)); }
int CPrinterTestManager::PrintCharacterTest(int fontA, int fontB)
{
    POS_FORWARD(PrintCharacterTest(fontA, fontB));
}
int CPrinterTestManager::KickDrawer(int pin) { POS_FORWARD(KickDrawer(pin)); }
int CPrinterTestManager::SoundBuzzer(int a, int b) { POS_FORWARD(SoundBuzzer(a, b)); }
int CPrinterTestManager::ResetStep(int phase) { POS_FORWARD(ResetStep(phase)); }

int CPeripheralEquipmentManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::PeripheralEquipment));
}
int CPeripheralEquipmentManager::CreateEquipment(int device, void** equipment)
{
    // On kEngineNone *equipment is not written, so the caller should set it to null beforehand if
    // it reads it afterwards.
    POS_FORWARD(CreateEquipment(device, equipment));
}
// Takes the device number, not the pointer that CreateEquipment handed out.
int CPeripheralEquipmentManager::DeleteEquipment(int device) { POS_FORWARD(DeleteEquipment(device)); }
int CPeripheralEquipmentManager::SendControl(int value) { POS_FORWARD(SendControl(value)); }
int CPeripheralEquipmentManager::DeviceRequest(int index, int binary, const char* text, BYTE* output,
                                               DWORD size, DWORD* received)
{
    // Without an engine neither output nor received is touched, so the result must be tested
    // before they are read.
    POS_FORWARD(DeviceRequest(index, binary, text, output, size, received));
}

#undef POS_FORWARD
#undef POS_FORWARD_VOID

// ---- the table of types ----

const char* EngineFileForType(int type)
{
    // Each case must name the library whose exports or object fit the manager that
    // CreateManagerForType makes for the same type; a new type needs an entry in both switches.
    switch (type) {
    case enginetype::DeviceInfo: return "DeviceSpecEngine.dll";
    case enginetype::CustomerDisplay: return "CustDisplayEngine.dll";
    case enginetype::CustomizeValue: return "TuningValueEngine.dll";
    case enginetype::MemorySwitch: return "SwitchBankEngine.dll";
    case enginetype::CutPaper: return "CutterEngine.dll";
    case enginetype::RealTimeCommand: return "ImmediateCmdEngine.dll";
    case enginetype::PrinterStatus: return "StatusPollEngine.dll";
    case enginetype::ReceiptEnhance: return "ReceiptTuneEngine.dll";
    case enginetype::PrinterTest: return "SelfTestEngine.dll";
    case enginetype::PeripheralEquipment: return "PeripheralEngine.dll";
    // Null marks a type without an engine. The Load methods above pass only types that have a
    // case.
    default: return nullptr;
    }
}

namespace {

template <class Manager, class Face> ManagerBinding make()
{
    auto m = std::make_unique<Manager>();
    // The conversion to Face* happens while the type is still known, since a void* cannot be
    // adjusted later. With several base classes the face's address may differ from the manager's.
    void* face = static_cast<Face*>(m.get());
    // face was taken before the move, which leaves m empty; the object itself stays where it is.
    // The pointer owns nothing and ends with the manager.
    return {std::move(m), face};
}

}   // namespace

// The manager comes back without an engine, so until its Load or Attach succeeds its calls only
// give their fallbacks.
ManagerBinding CreateManagerForType(int type)
{
    switch (type) {
    case enginetype::DeviceInfo: return make<CDeviceInfoManager, IDeviceInfoManager>();
    case enginetype::CustomerDisplay: return make<CKDManager, IKDManager>();
    case enginetype::CustomizeValue: return make<CCustomizeValueManager, ICustomizeValueManager>();
    case enginetype::MemorySwitch: return make<CMemorySwitchManager, IMemorySwitchManager>();
    case enginetype::CutPaper: return make<CCutPaperCtrlManager, ICutPaperCtrlManager>();
    case enginetype::RealTimeCommand: return make<CRealTimeCmdManager, IRealTimeCmdManager>();
    case enginetype::PrinterStatus: return make<CPrinterStatusManager, IPrinterStatusManager>();
    case enginetype::ReceiptEnhance: return make<CReceiptEnhanceManager, IReceiptEnhanceManager>();
    case enginetype::PrinterTest: return make<CPrinterTestManager, IPrinterTestManager>();
    case enginetype::PeripheralEquipment:
        return make<CPeripheralEquipmentManager, IPeripheralEquipmentManager>();
    // An unknown type gives an empty binding and no exception, so the caller has to test the
    // result.
    default: return {};
    }
}
