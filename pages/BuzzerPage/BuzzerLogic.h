// The buzzer page's record and rows, and how the record travels: to and from the printer's
// "Setting/Buzzer/..." keys, and as customize values (119 the buzzer, the events' patterns and
// counts) for a model without JSON device information.
#pragma once

#include "platform/base/Types.h"

#include <array>
#include <cstdint>
#include <vector>

class IDeviceJsonParser;

namespace buzzer {

// The fields of the record in their order; -1 is a field that is not set.
enum Field : int {
    InternalPresent,   // 1 when the printer has an internal buzzer (JSON mode only)
    Select,            // 0 none, 1 the optional buzzer, 2 the internal buzzer
    ErrorPattern,
    ErrorCount,
    AutoCutPattern,
    AutoCutCount,
    Drawer1Pattern,
    Drawer1Count,
    Drawer2Pattern,
    Drawer2Count,
    PaperEndPattern,
    PaperEndCount,
    BatteryCount,
    PowerOnPattern,
    PowerOnCount,
    Pin2,   // 0 the pin drives the drawer, 1 the internal buzzer
    Pin5,
    WaitRemovalPattern,
    WaitRemovalCount,
    kFieldCount
};

struct BuzzerSettings {
    std::array<std::int32_t, kFieldCount> f;
    std::int32_t& operator[](int field) { return f[static_cast<size_t>(field)]; }
    std::int32_t operator[](int field) const { return f[static_cast<size_t>(field)]; }
};
static_assert(sizeof(BuzzerSettings) == 19 * 4);

// A new record: 0 in the first field, -1 in all others.
BuzzerSettings NewSettings();

constexpr int kBuzzers = 3;
constexpr int kSelectCustomizeId = 119;

struct BuzzerColumn {
    int combo;
    int customizeId;
    int field;
    bool offered[kBuzzers];
};

struct BuzzerRow {
    const char* event;
    int label;
    BuzzerColumn columns[2];
    bool offered[kBuzzers];
    int patternKind[kBuzzers];
};

constexpr int kRowCount = 8;
constexpr int kBatteryRow = 7;
// The event table in its order, nothing offered yet.
std::vector<BuzzerRow> InitialRows();

// The record from the printer's data (always 1; nothing without a parser).
int LoadBuzzerSettings(IDeviceJsonParser* parser, BuzzerSettings& record);
// The record into the printer's data: Select, the set fields unless nothing sounds, the pins
// when both are set. Keys are set, or added when setting fails; 1.
int StoreBuzzerSettings(IDeviceJsonParser* parser, const BuzzerSettings& record);
// Whether two records differ as the page counts a change.
bool Differ(const BuzzerSettings& a, const BuzzerSettings& b);

// One item of ICustomizeValueManager::Set.
struct CustomizeItem {
    BYTE number;
    BYTE zero;
    WORD value;
};
static_assert(sizeof(CustomizeItem) == 4);

// The customize values of the record in groups: {119, select} first, then one group per row of
// the set fields of its columns (a field that both columns edit once). A field that is not set
// is left out: the printer keeps what it has.
std::vector<std::vector<CustomizeItem>> CustomizeGroups(const BuzzerSettings& record,
                                                        const std::vector<BuzzerRow>& rows);

}   // namespace buzzer
