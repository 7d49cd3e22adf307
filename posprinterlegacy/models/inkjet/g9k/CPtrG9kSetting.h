// The setting parts of the inkjet slip printers: this service's setting tracker with the page
// area and width GS ( P (command 10005: the width code of the page-mode width 8601, the station's
// line width and page length) after the station selection, in full sets and when the station
// changes. CPtrG9666Setting (QV-G9666, QV-G9888) asks the font command for the OCR-B typeface
// (font 2) while the station's 0x80012 is 1, and once a set of changes carried the font command
// takes 0x80011 (the typeface asked for) as the one the printer now has.
//
// A family whose sequences are these with other commands gives its differences (the ZJ-N859's
// CPtrN859Setting): its command ids, no page layout, and a station command that leads every set.
#pragma once

#include "posprinterlegacy/output/CPtrSetting.h"

#include <functional>

namespace posprinterlegacy {

// How a family's setting sequences differ from the inkjet printers'.
struct SettingDifferences {
    printerkit::CommandIds ids = kLegacyCommandIds;
    // GS ( P (10005) after the station selection.
    bool pageLayout = true;
    // A command (id, with its id as the argument) in front of every set that sends anything, full
    // or changed, the line start included; 0 for none.
    LONG leadingCommand = 0;
};

class CPtrG9kSetting : public CPtrSetting {
public:
    static constexpr SettingDifferences kInkjet{};

    CPtrG9kSetting(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                   const SettingDifferences& differences = kInkjet);

    CStringEx MakeSettingCommandFor(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                    LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing,
                                    LONG forceLineStart) override;
    CStringEx MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart) override;

    // 1 for the page-mode width 2, 2 for 3, else 3.
    LONG WidthCode();

protected:
    virtual Variant FamilyVariant(LONG station);
    // Runs a set of changes (full: false) or a full set.
    virtual CStringEx Build(LONG station, bool full, const std::function<CStringEx(const Variant&)>& build);

    printerkit::CPtrBaseProperty** m_holder;

private:
    const SettingDifferences m_differences;
};

class CPtrG9666Setting : public CPtrG9kSetting {
public:
    using CPtrG9kSetting::CPtrG9kSetting;
    CStringEx MakeFontCommand(LONG rotation, LONG station, LONG font) override;

protected:
    Variant FamilyVariant(LONG station) override;
    CStringEx Build(LONG station, bool full, const std::function<CStringEx(const Variant&)>& build) override;

private:
    bool m_changes = false;
};

}   // namespace posprinterlegacy
