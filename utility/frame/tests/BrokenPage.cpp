// A test library that lacks mandatory entry points: the host must not bind it.
#include "platform/window/Messages.h"

struct SharedAppInfo;

extern "C" __attribute__((visibility("default"))) int FORMVIEWDLL_Initialize(HWND, HWND, SharedAppInfo*)
{
    return 0;
}
extern "C" __attribute__((visibility("default"))) int FORMVIEWDLL_GetPluginInfo(void*) { return 0; }
