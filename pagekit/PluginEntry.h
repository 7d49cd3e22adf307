// The eleven entry points of a page plug-in, as both sides see them. The framework's copy in
// PluginExports.cpp exports them by their plain names; a page links the object library
// pagekit_entry to get them.
#pragma once

#include "utility/include/IPluginDataMgr.h"

#include "platform/window/Messages.h"

struct SharedAppInfo;
class CWnd;

namespace plugin {
using InitializeFn = int (*)(HWND host, HWND parent, SharedAppInfo* block);
using InitializeEngineFn = int (*)(SharedAppInfo* block);
using FinalizeFn = int (*)();
using GetActiveViewFn = CWnd* (*)();
using ChangeMenuStateFn = int (*)(int code);
using GetPluginInfoFn = int (*)(PluginInfo* info);
using ReadPrinterSettingsFn = int (*)();
using SetDefaltDataFn = int (*)(DWORD id0);
using GetDependPluginDataFn = int (*)(PluginInfo* buffer, int* count);
using GetMenuNameFn = int (*)(const char16_t* key, int keyLength, char16_t* buffer, int bufferLength,
                              int* needed);
using CallFunctionFn = int (*)(int code, INT_PTR data);
using CheckMenuStateFn = int (*)();

constexpr const char* kInitialize = "FORMVIEWDLL_Initialize";
constexpr const char* kInitializeEngine = "FORMVIEWDLL_InitializeEngine";
constexpr const char* kFinalize = "FORMVIEWDLL_Finalize";
constexpr const char* kGetActiveView = "FORMVIEWDLL_GetActiveView";
constexpr const char* kChangeMenuState = "FORMVIEWDLL_ChangeMenuState";
constexpr const char* kGetPluginInfo = "FORMVIEWDLL_GetPluginInfo";
constexpr const char* kReadPrinterSettings = "FORMVIEWDLL_ReadPrinterSettings";
constexpr const char* kSetDefaltData = "FORMVIEWDLL_SetDefaltDataToPluginDataMgr";
constexpr const char* kGetDependPluginData = "FORMVIEWDLL_GetDependPluginData";
constexpr const char* kGetMenuName = "FORMVIEWDLL_GetMenuName";
constexpr const char* kCallFunction = "FORMVIEWDLL_CallFunction";
constexpr const char* kCheckMenuState = "FORMVIEWDLL_CheckMenuState";
}   // namespace plugin
