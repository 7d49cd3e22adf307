// Built three times: complete, without QVC_GetCaller (FAKE_NO_GETCALLER) and without the
// receive-data callbacks (FAKE_NO_RECEIVE), each as PortCommLib.so in a folder of its own.
#include "outside/PortCommLib/PortCommLib.h"
#include "utility/portwrap/tests/FakePortCommLib.h"

namespace {

FakePortState g_state = {{}, 0, 0, 0x1234u, -1, QVC_ERR_TIMEOUT, 0, 0, 0, 0};

DWORD count(FakeCall c)
{
    ++g_state.calls[c];
    ++g_state.calls[FakeAny];
    return 0;
}

}   // namespace

extern "C" __attribute__((visibility("default"))) FakePortState* FakePort_State() { return &g_state; }

QVC_API DWORD QVC_EnumPort(PortEntry**, DWORD, DWORD* n, DWORD)
{
    if (n) *n = 0;
    return count(FakeAny);
}
QVC_API DWORD QVC_AddPort(const PortEntry*) { return count(FakeAny); }
QVC_API DWORD QVC_RemovePort(const PortEntry*) { return count(FakeAny); }
QVC_API DWORD QVC_SetPort(const PortEntry*) { return count(FakeSetPort); }
QVC_API DWORD QVC_GetPort(PortEntry*) { return count(FakeAny); }
QVC_API DWORD QVC_PortSetting(const PortEntry*) { return count(FakeAny); }
QVC_API DWORD QVC_Open(DWORD)
{
    count(FakeOpen);
    return g_state.openResult;
}
QVC_API DWORD QVC_Close() { return count(FakeAny); }
QVC_API DWORD QVC_Read(BYTE*, DWORD, DWORD* got, DWORD)
{
    count(FakeRead);
    if (got) *got = 0;
    if (g_state.readsBeforeFailure == 0) return g_state.readFailure;
    if (g_state.readsBeforeFailure > 0) --g_state.readsBeforeFailure;
    if (got) *got = 1;
    return g_state.readResult;
}
QVC_API DWORD QVC_Write(const BYTE*, DWORD n, DWORD* put, DWORD)
{
    if (put) *put = n;
    return count(FakeWrite);
}
QVC_API DWORD QVC_GetStatus(DWORD* s)
{
    if (s) *s = 0;
    return count(FakeAny);
}
QVC_API DWORD QVC_Initialize() { return count(FakeAny); }
QVC_API DWORD QVC_Purge()
{
    count(FakeAny);
    return 0x8000000Du;
}
QVC_API DWORD QVC_Reset() { return count(FakeAny); }
QVC_API DWORD QVC_RegisterStatusProc(QVC_STATUS_PROC, void*) { return count(FakeAny); }
QVC_API DWORD QVC_UnregisterStatusProc() { return count(FakeAny); }
QVC_API DWORD QVC_CommunicationTest(PortEntry*)
{
    count(FakeTest);
    return g_state.testResult;
}
QVC_API DWORD QVC_EnumDevPort(const WCHAR*, PortEntry**, DWORD, DWORD* n)
{
    if (n) *n = 0;
    return count(FakeAny);
}
QVC_API DWORD QVC_Backup(const WCHAR*) { return count(FakeAny); }
QVC_API DWORD QVC_Restore(const WCHAR*) { return count(FakeAny); }
QVC_API DWORD QVC_FileCheck(const WCHAR*) { return count(FakeAny); }
QVC_API DWORD QVC_SetDisableOffOffline() { return count(FakeAny); }
QVC_API DWORD QVC_SetResponseACK(DWORD) { return count(FakeAny); }
QVC_API DWORD QVC_GetDeviceName(WCHAR*, DWORD) { return count(FakeAny); }
QVC_API DWORD QVC_GetPortName(WCHAR*, DWORD) { return count(FakeAny); }
QVC_API DWORD QVC_SetFlowCtrlForced(DWORD) { return count(FakeAny); }
QVC_API DWORD QVC_Terminate() { return count(FakeTerminate); }
QVC_API DWORD QVC_GetSerialNumber(WCHAR*, DWORD) { return count(FakeAny); }
QVC_API DWORD QVC_GetAccessVersion(DWORD*) { return count(FakeAny); }
QVC_API DWORD QVC_FindPort(const WCHAR*, PortEntry*) { return count(FakeAny); }
QVC_API DWORD QVC_RegisterDeviceStateCallback(QVC_DEVICESTATE_CALLBACK, void*) { return count(FakeAny); }
QVC_API DWORD QVC_UnregisterDeviceStateCallback() { return count(FakeAny); }
QVC_API DWORD QVC_RecoverySending() { return count(FakeAny); }
QVC_API DWORD QVC_ReopenPort() { return count(FakeAny); }
QVC_API DWORD QVC_GetFirmVersion(WCHAR*, DWORD) { return count(FakeAny); }
QVC_API DWORD QVC_SetModelType(DWORD t)
{
    g_state.lastModelType = t;
    return count(FakeSetModelType);
}
QVC_API DWORD QVC_IsWatermarkSupported(DWORD*) { return count(FakeAny); }
QVC_API DWORD QVC_IsARPSupported(DWORD*) { return count(FakeAny); }
QVC_API DWORD QVC_SetPortConnector(DWORD) { return count(FakeAny); }
QVC_API DWORD QVC_IsSupported(DWORD, DWORD* v)
{
    if (v) *v = g_state.featureFlag;
    return count(FakeIsSupported);
}
QVC_API DWORD QVC_IsPortConnectorEnabled(DWORD*) { return count(FakeAny); }
QVC_API DWORD QVC_RegisterBatStatusProc(QVC_BATSTATUS_PROC, void*) { return count(FakeAny); }
QVC_API DWORD QVC_UnregisterBatStatusProc() { return count(FakeAny); }
QVC_API DWORD QVC_IsEnableCommand(DWORD, DWORD, DWORD, DWORD* e)
{
    if (e) *e = g_state.commandFlag;
    return count(FakeIsEnableCommand);
}
QVC_API DWORD QVC_SetCaller(DWORD c)
{
    g_state.lastCaller = c;
    return count(FakeSetCaller);
}
#ifndef FAKE_NO_GETCALLER
QVC_API DWORD QVC_GetCaller(DWORD* c)
{
    if (c) *c = g_state.lastCaller;
    return count(FakeAny);
}
#endif

QVC_API DWORD QVC_RegistRawStatusCallBack(QVC_RAWSTATUS_CALLBACK, void*) { return count(FakeRawStatus); }
QVC_API void QVC_UnregistRawStatusCallback() { count(FakeRawStatus); }
#ifndef FAKE_NO_RECEIVE
QVC_API DWORD QVC_RegistReciveDataCallBack(const BYTE*, DWORD, QVC_RECEIVE_CALLBACK, void** reg, void*)
{
    if (reg) *reg = &g_state;
    return count(FakeReceive);
}
QVC_API DWORD QVC_UnregistReciveDataCallBack(void*) { return count(FakeReceive); }
#endif
