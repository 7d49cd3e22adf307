// A printer-information library double: Initialize gives a handle when it has a port library,
// GetDeviceID answers 1 and the id 4242.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {
int g_handle;
int g_finalized;
}   // namespace

EXPORT void* Initialize(void* portLibrary) { return portLibrary ? &g_handle : nullptr; }
EXPORT int GetDeviceID(void* handle, int* id)
{
    if (handle != &g_handle || !id) return 0;
    *id = 4242;
    return 1;
}
EXPORT void Finalize(void* handle)
{
    if (handle == &g_handle) ++g_finalized;
}
EXPORT int TestPrinterInfo_Finalized() { return g_finalized; }
