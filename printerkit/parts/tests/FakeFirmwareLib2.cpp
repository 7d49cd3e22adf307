// The fault-injecting firmware library (printerkit/parts/tests/FakeFirmwareLib.h). Built twice: with the
// entry "InitFirmware", and without it (FAKE_FIRMWARE_NO_INIT).
#include "printerkit/parts/tests/FakeFirmwareLib.h"

#include "outside/FirmwareLib2/FirmwareLib2.h"

using printerkit::testing::FakeFirmwareScript;

namespace {

// One script serves the entry, the objects and the test alike. Nothing here resets it, so the
// counters add up until the test clears them.
FakeFirmwareScript g_script;

class FakeFirmwareObject : public CFirmwareObject {
public:
    explicit FakeFirmwareObject(CSetProgressBase* progress) : m_progress(progress)
    {
        ++g_script.objectsAlive;
    }
    // Balances the constructor's count: objectsAlive is back at 0 once the caller has deleted each
    // object it was given.
    ~FakeFirmwareObject() override { --g_script.objectsAlive; }
    // The value is written on failure too: the caller must not take it then.
    LONG Compare(const char16_t* fileName, LONG* result, LONG* extended) override
    {
        ++g_script.compares;
        g_script.file = fileName;
        *result = g_script.compareValue;
        *extended = g_script.compareExt;
        return g_script.compareResult;
    }
    LONG Update(const char16_t* fileName, LONG* extended) override
    {
        ++g_script.updates;
        g_script.file = fileName;
        // Progress is reported synchronously, before Update returns. The progress object is
        // borrowed and never deleted here; it must be valid whenever the script lists values.
        for (LONG v : g_script.progress) m_progress->SetProgress(v);
        *extended = g_script.updateExt;
        return g_script.updateResult;
    }

private:
    CSetProgressBase* m_progress;
};

}   // namespace

extern "C" __attribute__((visibility("default"))) FakeFirmwareScript* FakeFirmwareScriptOf()
{
    return &g_script;
}

#ifndef FAKE_FIRMWARE_NO_INIT
extern "C" __attribute__((visibility("default"))) LONG
InitFirmware(CSetProgressBase* progress, CFirmwareObject** object, const char16_t* deviceName)
{
    // Counted before the outcome is known. giveObject and initResult are independent, so a test
    // can script success without an object, or failure with one.
    ++g_script.inits;
    g_script.device = deviceName;
    *object = g_script.giveObject ? new FakeFirmwareObject(progress) : nullptr;
    return g_script.initResult;
}
#endif
