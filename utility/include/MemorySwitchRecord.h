// One memory switch as the memory-switch and customer-display managers take it: the switch
// number, then each of its eight positions off, on or kept as the printer has it.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>

constexpr BYTE kSwitchOff = 0;
constexpr BYTE kSwitchOn = 1;
constexpr BYTE kSwitchKeep = 2;   // not set: the printer keeps the position

struct MemorySwitchRecord {
    BYTE number;    // 0
    BYTE bits[8];   // 1: positions 1 to 8 (bits 0 to 7)

    // A record that changes nothing yet.
    static constexpr MemorySwitchRecord keepAll(BYTE number)
    {
        return {number,
                {kSwitchKeep, kSwitchKeep, kSwitchKeep, kSwitchKeep, kSwitchKeep, kSwitchKeep, kSwitchKeep,
                 kSwitchKeep}};
    }
    // position 1 to 8; others are ignored.
    constexpr MemorySwitchRecord& set(int position, BYTE state)
    {
        if (position >= 1 && position <= 8) bits[position - 1] = state;
        return *this;
    }
};
static_assert(sizeof(MemorySwitchRecord) == 9 && alignof(MemorySwitchRecord) == 1);
static_assert(offsetof(MemorySwitchRecord, bits) == 1);
