// The legacy printer's setting tracker: the kit's setting part (printerkit::CPtrSetting) with this
// builder's command ids (kLegacyCommandIds) under the names this service's parts call. The font is always command 36,
// for sideways printing too (the sideways rule may make it 0); there is no Thai sequence, no slip
// paper type and no print face. Per station the printer's last settings, the resend marks, the
// current and last station and the pending line start are the kit's.
#pragma once

#include "posprinterlegacy/output/PtrCommandIds.h"
#include "printerkit/parts/CPtrSetting.h"

namespace posprinterlegacy {

using posshared::CStringEx;

// This builder's setting commands: the font always by ESC ! (no sideways slip font, no slip paper
// type or print face).
constexpr printerkit::CommandIds kLegacyCommandIds = {
    cmd::SelectPrintStation, cmd::SelectSettingStation, cmd::Justification, cmd::LeftMargin,
    cmd::UpsideDown, cmd::CharacterSet, cmd::Font, printerkit::kNoCommand, cmd::GsM, cmd::PrintQuality,
    cmd::LineSpacing, cmd::Colour, printerkit::kNoCommand, cmd::LineStart, printerkit::kNoCommand, 8007, 8010,
};

class CPtrSetting : public printerkit::CPtrSetting {
public:
    // ids: this builder's ids, or a family's with some changed.
    CPtrSetting(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                const printerkit::CommandIds& ids = kLegacyCommandIds);

    // This service's names; each is the interface operation beside it.
    // SetStationSetting: SetSentSettings.
    void SetStationSetting(LONG station, LONG rotation, LONG lineStart, LONG characterSet, LONG letterQuality,
                           LONG font, LONG fontId, LONG lineSpacing)
    {
        SetSentSettings(station, rotation, lineStart, characterSet, letterQuality, font, fontId, lineSpacing);
    }
    // SetCurrentStation: SelectStation.
    void SetCurrentStation(LONG station) { SelectStation(station); }
    // CaptureStationSetting: SetSentFromProperties.
    void CaptureStationSetting(const printerkit::PTR_DATA_INFO& info) { SetSentFromProperties(info); }
    // GetSettingCommandsFor: MakeSettingCommandFor.
    CStringEx GetSettingCommandsFor(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                    LONG letterQuality, LONG font, LONG fontId, LONG lineSpacing, LONG flag)
    {
        return MakeSettingCommandFor(station, rotation, lineStart, characterSet, letterQuality, font, fontId,
                                     lineSpacing, flag);
    }
    // GetSettingCommands: MakeSettingCommand.
    CStringEx GetSettingCommands(LONG station, LONG rotation, LONG flag)
    {
        return MakeSettingCommand(station, rotation, flag);
    }
    // GetFullSettingCommands: MakeFullSettingCommand.
    CStringEx GetFullSettingCommands(LONG station, LONG rotation, LONG flag)
    {
        return MakeFullSettingCommand(station, rotation, flag);
    }
    // GetCurrentSetting: GetSentSettings.
    LONG GetCurrentSetting(printerkit::SettingValues* record) { return GetSentSettings(record); }
    // GetLastStation: GetSelectedStation.
    LONG GetLastStation() { return GetSelectedStation(); }

    // BuildFullSetting and BuildChangedSetting: the kit's sequences without the Thai variant.
    CStringEx MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeFontCommand(LONG rotation, LONG station, LONG font) override;
};

}   // namespace posprinterlegacy
