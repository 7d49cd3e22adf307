// The managers of object-style engines: each call goes to the engine object, or answers
// kEngineNone while none is bound.
#include "utility/engines/Managers.h"

#define POS_FORWARD(Call) return m_engine ? engine()->Call : kEngineNone

int CCutPaperCtrlManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::CutPaper));
}
int CCutPaperCtrlManager::SetCutMode(INT_PTR mode) { POS_FORWARD(SetCutMode(mode)); }
int CCutPaperCtrlManager::SetFeedDots(INT_PTR dots) { POS_FORWARD(SetFeedDots(dots)); }
int CCutPaperCtrlManager::CutWith(INT_PTR mode, INT_PTR dots) { POS_FORWARD(CutWith(mode, dots)); }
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
    if (m_engine) engine()->SetUserData(data);
}

int CRealTimeCmdManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::RealTimeCommand));
}
int CRealTimeCmdManager::SendRealTimeRequest(int value) { POS_FORWARD(SendRealTimeRequest(value)); }
int CRealTimeCmdManager::RequestStatus(DWORD timeoutMs) { POS_FORWARD(RequestStatus(timeoutMs)); }
int CRealTimeCmdManager::GetRealTimeStatus(int kind, DWORD* out, DWORD timeoutMs)
{
    POS_FORWARD(GetRealTimeStatus(kind, out, timeoutMs));
}
int CRealTimeCmdManager::QueryByKind(int kind, char* buffer, DWORD size)
{
    POS_FORWARD(QueryByKind(kind, buffer, size));
}
int CRealTimeCmdManager::RequestAndWait(int type, DWORD waitMs) { POS_FORWARD(RequestAndWait(type, waitMs)); }

int CPrinterStatusManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::PrinterStatus));
}
int CPrinterStatusManager::RealTimeStatus(INT_PTR n, INT_PTR outByte)
{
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
int CReceiptEnhanceManager::GetSetting(BYTE* record) { POS_FORWARD(GetSetting(record)); }
int CReceiptEnhanceManager::SetSetting(const BYTE* record) { POS_FORWARD(SetSetting(record)); }
int CReceiptEnhanceManager::GetExtendedSettings(BYTE* pairs, int count)
{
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

#define POS_FORWARD_VOID(Call)                                                                               \
    if (m_engine) engine()->Call

int CPrinterTestManager::Load(IQVCommEx* context, const std::u16string& folder)
{
    return LoadEngine(context, folder, EngineFileForType(enginetype::PrinterTest));
}
void CPrinterTestManager::ClearBuffer() { POS_FORWARD_VOID(ClearBuffer()); }
int CPrinterTestManager::PrintBuffer(int trailer) { POS_FORWARD(PrintBuffer(trailer)); }
void CPrinterTestManager::AppendBytes(const BYTE* data, DWORD length)
{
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
    POS_FORWARD(CreateEquipment(device, equipment));
}
int CPeripheralEquipmentManager::DeleteEquipment(int device) { POS_FORWARD(DeleteEquipment(device)); }
int CPeripheralEquipmentManager::SendControl(int value) { POS_FORWARD(SendControl(value)); }
int CPeripheralEquipmentManager::DeviceRequest(int index, int binary, const char* text, BYTE* output,
                                               DWORD size, DWORD* received)
{
    POS_FORWARD(DeviceRequest(index, binary, text, output, size, received));
}

#undef POS_FORWARD
#undef POS_FORWARD_VOID
