// PrinterInfoLib: the printer's identity and maintenance counters over the host's port object.
// This header describes the binary face; callers bind the names with dlopen/dlsym and declare
// their own view.
#pragma once

#include "platform/base/Types.h"

// Request bits of PrinterInformation::mask.
constexpr DWORD PIL_SERIAL = 0x01;
constexpr DWORD PIL_PRODUCT = 0x02;
constexpr DWORD PIL_MANUFACTURER = 0x04;
constexpr DWORD PIL_FIRMWARE = 0x08;
constexpr DWORD PIL_LANGUAGE = 0x10;
constexpr DWORD PIL_ALL = 0x1F;

// Filled by GetPrinterInformation. The texts are narrow, belong to the handle and stay valid until
// the next call with it or its release; a text not asked for is null. The model name is always
// filled.
struct PrinterInformation {
    DWORD mask;
    const char* serialNumber;
    const char* productName;
    const char* manufacturer;
    const char* firmwareVersion;
    const char* language;
    const char* modelName;
};

using PIL_CALLBACK = int (*)(int code, void* context);

// Counter kinds of GetMaintenanceCounter.
constexpr int PIL_COUNTER_RESETTABLE = 0;
constexpr int PIL_COUNTER_CUMULATIVE = 1;

#define PIL_API extern "C" __attribute__((visibility("default")))

// A handle for the port object (whose first face is the read/write face of the host's port
// wrapper); null without one.
PIL_API void* Initialize(void* port);
// Takes the handle itself or the address of a variable that holds it (which it then clears).
PIL_API void Finalize(void* handleOrAddress);
PIL_API int RegisterCallback(void* handle, PIL_CALLBACK callback, void* context);
PIL_API int UnregisterCallback(void* handle);
// 1 when every text asked for was read; -5000 for a bad argument, -64 when the printer did not answer.
PIL_API int GetPrinterInformation(void* handle, PrinterInformation* info, int reserved);
// The model name, with the size protocol (-5001 and *needed).
PIL_API int GetPrinterName(void* handle, char* buffer, DWORD size, DWORD* needed);
PIL_API int GetDeviceID(void* handle, INT* id);
// One identity text (GS I n, n 0x41 to 0x45), with the size protocol.
PIL_API int GetPrinterInfo(void* handle, int n, char* buffer, DWORD size, DWORD* needed);

// The functions that stand for the library's ordinals 2, 3, 30 and 31.
PIL_API void* CreateInfoHandle(void* port);                                            // 2
PIL_API void ReleaseInfoHandle(void* handleOrAddress);                                 // 3
PIL_API int GetMaintenanceCounter(void* handle, int number, int kind, DWORD* value);   // 30
PIL_API int ResetMaintenanceCounter(void* handle, int number);                         // 31
