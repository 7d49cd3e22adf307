// What both firmware libraries do with a printer, whichever base's port reaches it: the compare
// by GS I 0x43 and 0x41 and the update through the printer's firmware load (FS ( f), with their
// OPOS results. Each library gives the port of its own base as a PrinterLink.
#pragma once

#include "platform/base/Types.h"

#include <functional>
#include <optional>
#include <string>

namespace firmwarelib {

// The logical device's port for one operation, opened, claimed and enabled by open and given
// back when the link goes.
class PrinterLink {
public:
    // Reply kinds: an identification text ('_' ... NUL) and a header reply (0x37 ... NUL).
    enum class Reply { Info, Header };
    virtual ~PrinterLink() = default;
    virtual bool open(const std::u16string& device) = 0;
    // Sends the bytes; the first reply of the kind (with its first byte and NUL), or nothing when
    // none came in time.
    virtual std::optional<std::string> ask(const std::string& bytes, Reply kind) = 0;
    // Sends the bytes and waits until the port says they went.
    virtual bool sendAll(const std::string& bytes) = 0;
    // Waits until the printer went away to restart; false when it was still there in time.
    virtual bool waitGone() = 0;
};

// extended may be null. The compare result is UnifiedPOS's (OPOS_CFV_FIRMWARE_*).
LONG compareFirmware(PrinterLink& link, const std::u16string& device, const char16_t* fileName, LONG* result,
                     LONG* extended);
// progress gets per mille, each value once: 0 when the load is begun, each block's share of 990,
// 1000 once the printer went away to restart.
LONG updateFirmware(PrinterLink& link, const std::u16string& device, const char16_t* fileName, LONG* extended,
                    const std::function<void(LONG perMille)>& progress);

}   // namespace firmwarelib
