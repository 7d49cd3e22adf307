#include "posprinterlegacy/models/shared/CPtrFamilySetting.h"

namespace posprinterlegacy {

CPtrFamilySetting::CPtrFamilySetting(printerkit::CPtrBaseProperty** propertyHolder,
                                     printerkit::CPtrCommonRcmd** rcmdHolder, const SettingDifferences& differences)
    : CPtrSetting(propertyHolder, rcmdHolder, differences.ids), m_holder(propertyHolder), m_differences(differences)
{}

printerkit::CPtrSetting::Variant CPtrFamilySetting::FamilyVariant(LONG)
{
    Variant v;
    v.slipPaperType = false;
    return v;
}

CStringEx CPtrFamilySetting::Build(LONG station, bool, const std::function<CStringEx(const Variant&)>& build)
{
    CStringEx body = build(FamilyVariant(station));
    const LONG lead = m_differences.leadingCommand;
    if (!lead || body.empty()) return body;
    CStringEx out = Command(lead, station, lead);
    out.Append(body);
    return out;
}

CStringEx CPtrFamilySetting::MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    return Build(station, true, [&](const Variant& v) { return BuildFull(station, rotation, forceLineStart, v); });
}

CStringEx CPtrFamilySetting::MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    return Build(station, false, [&](const Variant& v) { return BuildChanged(station, rotation, forceLineStart, v); });
}

CStringEx CPtrFamilySetting::MakeSettingCommandFor(LONG station, LONG rotation, LONG, LONG characterSet,
                                                   LONG letterQuality, LONG font, LONG halfHeight, LONG lineSpacing,
                                                   LONG forceLineStart)
{
    std::lock_guard l(Lock());
    if (!IsStation(station)) return {};
    return Build(station, NeedsFull(station), [&](const Variant& v) {
        return BuildFor(station, rotation, characterSet, letterQuality, font, halfHeight, lineSpacing, forceLineStart, v);
    });
}

}   // namespace posprinterlegacy
