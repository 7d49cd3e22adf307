// A family's setting part: this service's setting tracker whose sequences are the common ones with
// a family's command ids, its variant of the sequences (FamilyVariant: no slip paper type here) and
// a command that may lead every set. The inkjet slip printers' CPtrG9kSetting adds the page layout
// to the variant; the ZJ-N859's CPtrN859Setting gives its ids and its leading command.
#pragma once

#include "posprinterlegacy/output/CPtrSetting.h"

#include <functional>

namespace posprinterlegacy {

// How a family's setting sequences differ from the common ones.
struct SettingDifferences {
    printerkit::CommandIds ids = kLegacyCommandIds;
    // A command (id, with its id as the argument) in front of every set that sends anything, full
    // or changed, the line start included; 0 for none.
    LONG leadingCommand = 0;
};

class CPtrFamilySetting : public CPtrSetting {
public:
    CPtrFamilySetting(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrCommonRcmd** rcmdHolder,
                      const SettingDifferences& differences);

    CStringEx MakeSettingCommandFor(LONG station, LONG rotation, LONG lineStart, LONG characterSet,
                                    LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing,
                                    LONG forceLineStart) override;
    CStringEx MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart) override;
    CStringEx MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart) override;

protected:
    virtual Variant FamilyVariant(LONG station);
    // Runs a set of changes (full: false) or a full set.
    virtual CStringEx Build(LONG station, bool full, const std::function<CStringEx(const Variant&)>& build);

    printerkit::CPtrBaseProperty** m_holder;

private:
    const SettingDifferences m_differences;
};

}   // namespace posprinterlegacy
