#include "posprinter/models/standard/common/CPtrC464MltSetting.h"

namespace posprinter {

CPtrC464MltSetting::CPtrC464MltSetting(CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder)
    : CPtrSetting(propertyHolder, rcmdHolder),
      m_ownThai(std::make_unique<CPtrThaiPrintAdjustment>(propertyHolder, rcmdHolder))
{}

CPtrC464MltSetting::~CPtrC464MltSetting() = default;

CPtrSetting::Variant CPtrC464MltSetting::ThaiVariant(bool)
{
    Variant v;
    v.thai = m_ownThai.get();
    v.directFont = true;
    v.slipPaperType = false;
    return v;
}

CStringEx CPtrC464MltSetting::MakeAllSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    if (m_ownThai->IsActive()) return MakeAllSettingsThai(station, rotation, forceLineStart);
    return CPtrSetting::MakeAllSettings(station, rotation, forceLineStart);
}

CStringEx CPtrC464MltSetting::MakeChangedSettings(LONG station, LONG rotation, LONG forceLineStart)
{
    if (m_ownThai->IsActive()) return MakeChangedSettingsThai(station, rotation, forceLineStart);
    return CPtrSetting::MakeChangedSettings(station, rotation, forceLineStart);
}

CStringEx CPtrC464MltSetting::MakeAllSettingsThai(LONG station, LONG rotation, LONG forceLineStart)
{
    return BuildFull(station, rotation, forceLineStart, ThaiVariant(false));
}

CStringEx CPtrC464MltSetting::MakeChangedSettingsThai(LONG station, LONG rotation, LONG forceLineStart)
{
    return BuildChanged(station, rotation, forceLineStart, ThaiVariant(true));
}

}   // namespace posprinter
