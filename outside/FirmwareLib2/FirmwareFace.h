// The face of the firmware library without a device core: the firmware object it makes, and its one
// export for a progress sink of the caller's core. Both device cores declare their progress base,
// CSetProgressBase, in one shape (a virtual destructor, then SetProgress in per mille), which is
// all the library calls, so a caller on either core hands in its own core's base.
#pragma once

#include "platform/base/Types.h"

#include <concepts>
#include <type_traits>

// A device core's progress base as the library uses it.
template <class Sink>
concept FirmwareProgressSink = std::is_polymorphic_v<Sink> && std::has_virtual_destructor_v<Sink> &&
    requires(Sink& sink, LONG perMille)
{
    {
        sink.SetProgress(perMille)
        } -> std::same_as<void>;
};

// The operations, in this order after the deleting destructor. The caller deletes the object after
// one operation; results are OPOS result codes with their extended codes.
class CFirmwareObject {
public:
    virtual ~CFirmwareObject() = default;
    // Compares the file's firmware with the printer's: the UnifiedPOS compare result.
    virtual LONG Compare(const char16_t* fileName, LONG* result, LONG* extended) = 0;
    virtual LONG Update(const char16_t* fileName, LONG* extended) = 0;
};

// "InitFirmware" as a caller with the progress base Sink calls it: 0 and a firmware object for the
// logical device, or a failure and no object.
template <FirmwareProgressSink Sink>
using InitFirmwareOf = LONG (*)(Sink* progress, CFirmwareObject** object, const char16_t* deviceName);

// "InitFirmware" called (init may be null): true with an object, false with none (an object a
// failing call left is deleted).
template <FirmwareProgressSink Sink>
bool MakeFirmwareObject(InitFirmwareOf<Sink> init, Sink& progress, CFirmwareObject** object,
                        const char16_t* deviceName)
{
    *object = nullptr;
    if (!init) return false;
    if (init(&progress, object, deviceName) == 0 && *object) return true;
    delete *object;
    *object = nullptr;
    return false;
}

// One update by the library on file: 0, or the failure with its extended code (111 and 0 when no
// object could be made).
template <FirmwareProgressSink Sink>
LONG UpdateFirmwareWith(InitFirmwareOf<Sink> init, Sink& progress, const char16_t* deviceName,
                        const char16_t* fileName, LONG* extended)
{
    constexpr LONG kFailure = 111;
    *extended = 0;
    CFirmwareObject* object = nullptr;
    if (!MakeFirmwareObject(init, progress, &object, deviceName)) return kFailure;
    const LONG r = object->Update(fileName, extended);
    delete object;
    return r;
}
