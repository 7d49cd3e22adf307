// The command line as pages and the host see it (broker interface type 2).
#pragma once

#include "platform/base/Types.h"

class ICommandLineInfo {
public:
    virtual ~ICommandLineInfo() = default;
    // Copies a value into buffer; *length is the buffer's size in characters on entry and the
    // value's length plus one afterwards (ask with a null buffer for the size).
    virtual bool GetValue(int id, char16_t* buffer, unsigned* length) = 0;
    virtual int GetMode() = 0;
};

namespace cmdline {
// Value ids of GetValue.
constexpr int kModeFilePath = 101;
constexpr int kPort = 200;
constexpr int kQueue = 300;
constexpr int kModelName = 700;

// Run modes of the switch "m".
constexpr int kModeNormal = 0;
constexpr int kModeL = 1;
constexpr int kModeS = 2;
constexpr int kModeRemote = 3;
constexpr int kModeDescriptionFile = 5;
constexpr int kModeFile = 6;
constexpr int kModeFileCert = 7;
constexpr int kModeZrw5 = 100;
constexpr int kModeZrw5Logo = 110;

// Launch sources of the switch "d".
constexpr int kSourceNone = 0;
constexpr int kSourceZrw = 1;
constexpr int kSourceOpos = 2;
constexpr int kSourceDuziruVirovi = 3;
constexpr int kSourceDiziRudovov = 4;
}   // namespace cmdline
