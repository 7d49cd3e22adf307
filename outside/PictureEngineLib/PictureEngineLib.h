// PictureEngineLib: prints the printer's stored pictures (NV graphics, NV bit images) and cuts,
// over the host's port object. This header describes the binary face; callers bind the ten names
// with dlopen/dlsym and declare their own view.
#pragma once

#include "platform/base/Types.h"

// Progress of a print in percent (0 to 100), on the caller's thread.
using PEL_CALLBACK = void (*)(int percent, void* context);

// Results: 1 done; -5000 a bad handle or argument; -6001 the port refused the bytes.
constexpr int PEL_OK = 1;
constexpr int PEL_BAD_ARGUMENT = -5000;
constexpr int PEL_WRITE_FAILED = -6001;

extern "C" {
// A handle over the port object (its write face first); null without a port.
void* Initialize(void* port);
// Ends the handle; takes the handle or the address of the variable holding it (then cleared).
void Finalize(void* handleOrAddress);
int RegisterCallback(void* handle, PEL_CALLBACK callback, void* context);
int UnregisterCallback(void* handle);
// Prints the NV graphic whose key codes are the first two bytes of key; x and y are the scale
// factors (1 or 2). The other arguments are kept for the callers' sake and not looked at.
int TestPrintNVG(void* handle, int reserved1, const BYTE* key, int x, int reserved2, int y, int reserved3);
// GS V 1.
int SendPartialCut(void* handle);
// FS p n m: NV bit image n (1 to 255) in mode m (0 to 3).
int TestPrintNVBI(void* handle, int n, int m);
// The same on a chosen sheet (ESC c 0 with the sheet's bit first).
int ExTestPrintNVG(void* handle, int sheet, int reserved1, const BYTE* key, int x, int reserved2, int y,
                   int reserved3);
int ExSendPartialCut(void* handle, int sheet);
// ESC c 0 n: the sheet bits n (1 receipt, 2 journal, 4 slip ...; 1 to 255).
int ExSelectSheet(void* handle, int sheet);
}
