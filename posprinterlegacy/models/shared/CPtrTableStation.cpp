#include "posprinterlegacy/models/shared/CPtrTableStation.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <mutex>
#include <new>

namespace posprinterlegacy {

using namespace plat::opos;

namespace pid = printerkit::pid;

LONG CPtrTableStation::InitValues()
{
    try {
        ApplyTable(Values());
        m_stored = true;
    } catch (const std::bad_alloc&) {
        m_stored = false;
    }
    return m_stored ? 1 : 0;
}

std::unique_ptr<printerkit::CPtrStCommonProperty> CPtrTableModelProperty::MakeStation(LONG index)
{
    try {
        if (std::unique_ptr<CPtrTableStation> own = MakeModelStation(index)) return own;
    } catch (const std::bad_alloc&) {
        m_stationFailed = true;
        return nullptr;
    }
    return CPtrModelProperty::MakeStation(index);
}

LONG CPtrTableModelProperty::InitProperties(const std::u16string& deviceName)
{
    std::lock_guard guard(Lock());
    SetModelFailed(true);
    m_stationFailed = false;
    if (CPtrModelProperty::InitProperties(deviceName) == 0 || m_stationFailed) return 0;
    for (LONG index = 0; index < 3; ++index)
        if (const auto* own = dynamic_cast<const CPtrTableStation*>(Station(index)); own && !own->ValuesStored())
            return 0;
    SetModelValues();
    SetModelFailed(false);
    return 1;
}

namespace {
enum : LONG {
    kDevice = -1,
};
}   // namespace

void CPtrTableModelProperty::SetCharacterSets(const char16_t* list, LONG characterSet)
{
    SetModelCharacterSetList(list);
    m_lists.normal = m_lists.normalExternal = list;
    SetPropertyNumber(PIDXPtr_CharacterSet, characterSet, kDevice, 1);
}

void CPtrTableModelProperty::SetModelTable(const ModelValues& v)
{
    SetPropertyString(PIDXPtr_ErrorString, u"", kDevice, 1);
    SetCharacterSets(v.characterSets, v.characterSet);
    SetSharedModelValues();
    SetPropertyNumber(PIDXPtr_CapConcurrentJrnRec, v.capConcurrentJrnRec, kDevice, 1);
    for (size_t i = 0; i < v.maker.size(); ++i)
        SetPropertyNumber(pid::InfoKind + static_cast<LONG>(i), v.maker[i], kDevice, 1);
    SetPropertyNumber(PIDXPtr_CapCharacterSet, v.capCharacterSet, kDevice, 1);
    SetPropertyString(PIDXPtr_FontTypefaceList, u"", kDevice, 1);
    SetPropertyString(pid::InternationalList, v.internationalSets, kDevice, 1);
    SetPropertyString(pid::MultilingualFontItems, u"", kDevice, 1);
}

}   // namespace posprinterlegacy
