#include "outside/PortCommLib/PortCommLib.h"
#include "utility/connection/tests/ScriptPortCommLib.h"

#include <deque>
#include <map>
#include <string>

namespace {

std::string g_log;
std::map<std::string, std::deque<DWORD>> g_scripts;

DWORD answer(const char* name, bool nullRecord = false)
{
    if (!g_log.empty()) g_log += ',';
    g_log += name;
    if (nullRecord) g_log += "(null)";
    auto& q = g_scripts[name];
    if (q.empty()) return 0;
    const DWORD r = q.front();
    q.pop_front();
    return r;
}

}   // namespace

extern "C" __attribute__((visibility("default"))) void ScriptPort_Reset()
{
    g_log.clear();
    g_scripts.clear();
}
extern "C" __attribute__((visibility("default"))) void ScriptPort_Script(const char* name,
                                                                         const DWORD* results, int count)
{
    auto& q = g_scripts[name];
    q.assign(results, results + count);
}
extern "C" __attribute__((visibility("default"))) const char* ScriptPort_Log() { return g_log.c_str(); }

QVC_API DWORD QVC_EnumPort(PortEntry**, DWORD, DWORD* n, DWORD)
{
    if (n) *n = 0;
    return answer("EnumPort");
}
QVC_API DWORD QVC_AddPort(const PortEntry* e) { return answer("AddPort", !e); }
QVC_API DWORD QVC_RemovePort(const PortEntry* e) { return answer("RemovePort", !e); }
QVC_API DWORD QVC_SetPort(const PortEntry* e) { return answer("SetPort", !e); }
QVC_API DWORD QVC_GetPort(PortEntry* e) { return answer("GetPort", !e); }
QVC_API DWORD QVC_PortSetting(const PortEntry* e) { return answer("PortSetting", !e); }
QVC_API DWORD QVC_Open(DWORD) { return answer("Open"); }
QVC_API DWORD QVC_Close() { return answer("Close"); }
QVC_API DWORD QVC_Read(BYTE*, DWORD, DWORD* got, DWORD)
{
    if (got) *got = 0;
    return answer("Read");
}
QVC_API DWORD QVC_Write(const BYTE*, DWORD n, DWORD* put, DWORD)
{
    if (put) *put = n;
    return answer("Write");
}
QVC_API DWORD QVC_GetStatus(DWORD* s)
{
    if (s) *s = 0;
    return answer("GetStatus");
}
QVC_API DWORD QVC_Initialize() { return answer("Initialize"); }
QVC_API DWORD QVC_Purge() { return answer("Purge"); }
QVC_API DWORD QVC_Reset() { return answer("Reset"); }
QVC_API DWORD QVC_RegisterStatusProc(QVC_STATUS_PROC, void*) { return answer("RegisterStatusProc"); }
QVC_API DWORD QVC_UnregisterStatusProc() { return answer("UnregisterStatusProc"); }
QVC_API DWORD QVC_CommunicationTest(PortEntry* e) { return answer("CommunicationTest", !e); }
QVC_API DWORD QVC_EnumDevPort(const WCHAR*, PortEntry**, DWORD, DWORD* n)
{
    if (n) *n = 0;
    return answer("EnumDevPort");
}
QVC_API DWORD QVC_Backup(const WCHAR*) { return answer("Backup"); }
QVC_API DWORD QVC_Restore(const WCHAR*) { return answer("Restore"); }
QVC_API DWORD QVC_FileCheck(const WCHAR*) { return answer("FileCheck"); }
QVC_API DWORD QVC_SetDisableOffOffline() { return answer("SetDisableOffOffline"); }
QVC_API DWORD QVC_SetResponseACK(DWORD) { return answer("SetResponseACK"); }
QVC_API DWORD QVC_GetDeviceName(WCHAR*, DWORD) { return answer("GetDeviceName"); }
QVC_API DWORD QVC_GetPortName(WCHAR*, DWORD) { return answer("GetPortName"); }
QVC_API DWORD QVC_SetFlowCtrlForced(DWORD) { return answer("SetFlowCtrlForced"); }
QVC_API DWORD QVC_Terminate() { return answer("Terminate"); }
QVC_API DWORD QVC_GetSerialNumber(WCHAR*, DWORD) { return answer("GetSerialNumber"); }
QVC_API DWORD QVC_GetAccessVersion(DWORD*) { return answer("GetAccessVersion"); }
QVC_API DWORD QVC_FindPort(const WCHAR*, PortEntry*) { return answer("FindPort"); }
QVC_API DWORD QVC_RegisterDeviceStateCallback(QVC_DEVICESTATE_CALLBACK, void*)
{
    return answer("RegisterDeviceStateCallback");
}
QVC_API DWORD QVC_UnregisterDeviceStateCallback() { return answer("UnregisterDeviceStateCallback"); }
QVC_API DWORD QVC_RecoverySending() { return answer("RecoverySending"); }
QVC_API DWORD QVC_ReopenPort() { return answer("ReopenPort"); }
QVC_API DWORD QVC_GetFirmVersion(WCHAR*, DWORD) { return answer("GetFirmVersion"); }
QVC_API DWORD QVC_SetModelType(DWORD) { return answer("SetModelType"); }
QVC_API DWORD QVC_IsWatermarkSupported(DWORD*) { return answer("IsWatermarkSupported"); }
QVC_API DWORD QVC_IsARPSupported(DWORD*) { return answer("IsARPSupported"); }
QVC_API DWORD QVC_SetPortConnector(DWORD) { return answer("SetPortConnector"); }
QVC_API DWORD QVC_IsSupported(DWORD, DWORD*) { return answer("IsSupported"); }
QVC_API DWORD QVC_IsPortConnectorEnabled(DWORD*) { return answer("IsPortConnectorEnabled"); }
QVC_API DWORD QVC_RegisterBatStatusProc(QVC_BATSTATUS_PROC, void*) { return answer("RegisterBatStatusProc"); }
QVC_API DWORD QVC_UnregisterBatStatusProc() { return answer("UnregisterBatStatusProc"); }
QVC_API DWORD QVC_IsEnableCommand(DWORD, DWORD, DWORD, DWORD*) { return answer("IsEnableCommand"); }
QVC_API DWORD QVC_SetCaller(DWORD) { return answer("SetCaller"); }
QVC_API DWORD QVC_GetCaller(DWORD*) { return answer("GetCaller"); }
