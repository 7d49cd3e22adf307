// The port texts the system writes for its numbered ports: "COMn" a serial line, "LPTn" a parallel
// port, numbered from 1, and the device files they stand for; and the device files below /dev a
// port text may name itself. Every place that reads a port text asks here, each with its own
// limits, so that "COM3" leads to the same line everywhere.
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace plat {

enum class NumberedPort { Serial, Parallel };   // "COM", "LPT"

// How long a number a reader takes: at most maxDigits decimal digits (leading zeros count) and at
// most maxNumber.
struct PortNumberLimit {
    size_t maxDigits;
    unsigned maxNumber;
};
constexpr size_t kAnyDigits = std::numeric_limits<size_t>::max();

// n of "COMn" or "LPTn": the kind's prefix in any case, then decimal digits only, n from 1 within
// the limit. 0 for any other text.
unsigned portNumber(std::u16string_view name, NumberedPort kind, PortNumberLimit limit);
unsigned portNumber(std::string_view name, NumberedPort kind, PortNumberLimit limit);

// The device file of port n (from 1): /dev/ttyS(n-1), /dev/lp(n-1).
std::string portDevicePath(NumberedPort kind, unsigned n);

// The DOS device name inside "\\.\COM3" or "COM3:": "COM3".
std::u16string_view dosDeviceName(std::u16string_view name);

// Which device files a reader takes: a safe name directly below /dev or /dev/pts, or a path whose
// every element below /dev is a safe name.
enum class DeviceFolders { DevAndPts, AnyBelowDev };
bool isDeviceFile(std::string_view path, DeviceFolders folders);

}   // namespace plat
