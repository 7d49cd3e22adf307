// The setting part's interface: for each station (0 receipt, 1 slip, 2 journal) it remembers the
// character settings the printer holds and builds the commands that bring the printer to the
// wanted ones. It never sends anything. The port part, each transaction part and each rotated-print
// part own one, made by their own virtual creator. Every operation is safe from any thread.
#pragma once

#include "printerkit/parts/PtrRecords.h"
#include "posshared/CStringEx.h"

namespace printerkit {

using posshared::CStringEx;

class CPtrBaseSetting {
public:
    virtual ~CPtrBaseSetting();
    // Records what the printer now holds for a station (0 to 2; for another value only the
    // line-start flag) and makes it current.
    virtual void SetSentSettings(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                 LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing) = 0;
    // Makes a station current; changing the current station marks the others stale.
    virtual void SelectStation(LONG station) = 0;
    // Records an output: the line-start flag from Control, and with Options 0x01 the station's
    // present property values as sent.
    virtual void SetSentFromProperties(const PTR_DATA_INFO& info) = 0;
    // Every station is sent in full next time.
    virtual void InvalidateAll() = 0;
    // The setting bytes for the given values instead of the present properties.
    virtual CStringEx MakeSettingCommandFor(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                            LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing,
                                            LONG forceLineStart) = 0;
    // The setting bytes a station needs before new data: all when stale, else the differences.
    virtual CStringEx MakeSettingCommand(LONG station, LONG rotation, LONG forceLineStart) = 0;
    // All the station's setting bytes.
    virtual CStringEx MakeFullSettingCommand(LONG station, LONG rotation, LONG forceLineStart) = 0;
    // The current station's record; 106 when it is stale or no station is current (station -1).
    virtual LONG GetSentSettings(SettingValues* values) = 0;
    // The station selected last, -2 before any.
    virtual LONG GetSelectedStation() = 0;
};

}   // namespace printerkit
