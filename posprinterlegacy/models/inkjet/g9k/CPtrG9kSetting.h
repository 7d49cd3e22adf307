// The setting parts of the inkjet slip printers: this service's setting tracker with the page
// area and width GS ( P (command 10005: the width code of the page-mode width 8601, the station's
// line width and page length) after the station selection, in full sets and when the station
// changes. CPtrG9666Setting (QV-G9666, QV-G9888) asks the font command for the OCR-B typeface
// (font 2) while the station's 0x80012 is 1, and once a set of changes carried the font command
// takes 0x80011 (the typeface asked for) as the one the printer now has.
//
// The sequences, the family's command ids and a command leading every set are models/shared's
// CPtrFamilySetting, which the ZJ-N859's setting part derives from too.
#pragma once

#include "posprinterlegacy/models/shared/CPtrFamilySetting.h"

#include <functional>

namespace posprinterlegacy {

class CPtrG9kSetting : public CPtrFamilySetting {
public:
    CPtrG9kSetting(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder)
        : CPtrFamilySetting(propertyHolder, rcmdHolder, SettingDifferences{})
    {}

    // 1 for the page-mode width 2, 2 for 3, else 3.
    LONG WidthCode();

protected:
    Variant FamilyVariant(LONG station) override;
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
