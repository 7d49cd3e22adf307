// Handing an existing QVUSB port whose printer is gone to a newly arrived printer, and the
// model-name rules that decide whether a port made for one model may serve another.
#pragma once

#include <string>
#include <vector>

namespace portmonitor {

inline constexpr char16_t kAnyModel[] = u"QV Printer";

// The value of the Roman numeral (I, V, X in either case) at *p; *p is left at the first
// character not taken ("IIV" gives 2 and leaves the V).
int ReadRomanNumeral(const char16_t** p);
// Whether a port made for the recorded model may serve the new one.
bool IsReplaceableModel(const std::u16string& recorded, const std::u16string& model);
// Pass 1 over the ports without a device, then pass 2 over the ports whose device is not among
// the present ones; the first that qualifies gets SL = deviceKey (and, when its INI lists the
// model for the generic "QV Printer", Vendor = model). A port whose write fails is not handed
// over: the search goes on. *port (may be null) gets the name.
bool DeviceReplace(const std::vector<std::u16string>& ports, const std::u16string& deviceKey,
                   const std::u16string& model, const std::vector<std::u16string>& presentPaths,
                   std::u16string* port);

}   // namespace portmonitor
