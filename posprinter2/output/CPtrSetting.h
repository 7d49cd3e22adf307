// The setting part of the second printer service: the kit's setting part with this service's
// command and property ids (receipt only: no station, slip-face or paper-type commands; letter
// quality and line spacing from RecLetterQuality 8015 and RecLineSpacing 8018), under the names
// this service's port, transaction and rotation parts call. The sequences, the sideways rule and
// the code-table rule are the kit's.
#pragma once

#include "printerkit/parts/CPtrSetting.h"

namespace posprinter2 {

using printerkit::CStringEx;

class CPtrSetting : public printerkit::CPtrSetting {
public:
    CPtrSetting(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder);

    void SetStationSettings(LONG station, LONG rotation, LONG lineStartAllowed, LONG codePage, LONG letterQuality,
                            LONG fontIndex, LONG halfHeight, LONG lineSpacing)
    {
        SetSentSettings(station, rotation, lineStartAllowed, codePage, letterQuality, fontIndex, halfHeight,
                        lineSpacing);
    }
    void ForgetStation(LONG flag)
    {
        if (flag == 0) SelectStation(0);
    }
    // Records an output: line start allowed unless Control ends the line; with Options 0x01 the
    // receipt's present values as sent.
    void RememberCurrentSettings(const printerkit::PTR_DATA_INFO& info) { SetSentFromProperties(info); }
    void InvalidateSettings() { InvalidateAll(); }
    CStringEx BuildSettingsFromValues(LONG station, LONG rotation, LONG codePage, LONG letterQuality, LONG fontIndex,
                                      LONG halfHeight, LONG lineSpacing, LONG forceLineStart)
    {
        return MakeSettingCommandFor(station, rotation, 0, codePage, letterQuality, fontIndex, halfHeight,
                                     lineSpacing, forceLineStart);
    }
    // The receipt's sequence: in full while the remembered settings are not valid, else what changed;
    // with lineStartOnly only the line-start command (when forced and allowed).
    CStringEx BuildSettingCommands(bool lineStartOnly, LONG rotation, LONG forceLineStart)
    {
        return MakeSettingCommand(lineStartOnly ? kNoStation : 0, rotation, forceLineStart);
    }
    CStringEx BuildFullSettingCommands(bool lineStartOnly, LONG rotation, LONG forceLineStart)
    {
        return MakeFullSettingCommand(lineStartOnly ? kNoStation : 0, rotation, forceLineStart);
    }
    LONG GetRecordedSettings(printerkit::SettingValues* record) { return GetSentSettings(record); }
    LONG GetStationState() { return GetSelectedStation(); }

    // While the Thai adjustment is active the sequences are the ordinary ones: the spacing is the
    // receipt's RecLineSpacing here too.
    CStringEx MakeAllSettingsThai(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeChangedSettingsThai(LONG station, LONG rotation, LONG forceLineStart) override;

private:
    static constexpr LONG kNoStation = -1;
};

}   // namespace posprinter2
