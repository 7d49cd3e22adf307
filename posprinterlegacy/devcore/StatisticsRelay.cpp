/*
 * Adapts the shared statistics object to the kit's statistics interface, mostly by forwarding each
 * call to the one object it holds. On the way it converts texts between UTF-16 and the narrow code
 * pages, makes the extended result optional for the caller, and turns calls whose result it does
 * not use into OPOS result codes.
 */
#include "posprinterlegacy/devcore/StatisticsRelay.h"

#include "platform/base/Strings.h"
#include "platform/opos/OposConstants.h"
#include "posshared/statistics/StatisticsIds.h"

namespace posprinterlegacy {

using namespace plat::opos;

namespace {
std::string ansi(const std::u16string& text) { return plat::encode(CP_ACP, text); }
}   // namespace

StatisticsRelay::StatisticsRelay(const std::string& deviceKeyPath) : m_statistics(deviceKeyPath) {}

StatisticsRelay::~StatisticsRelay() = default;

LONG StatisticsRelay::InitStatistics()
{
    // The interface has no extended result here, so it ends in this local.
    LONG ext = 0;
    return m_statistics.InitStatistics(ext);
}

LONG StatisticsRelay::ExitStatistics()
{
    LONG ext = 0;
    return m_statistics.ExitStatistics(ext);
}

LONG StatisticsRelay::ResetStatistics(const std::u16string& names, LONG* extended)
{
    LONG ext = 0;
    const LONG rc = m_statistics.ResetStatistics(ansi(names), ext);
    // Written on failure too, so the caller can read the reason beside the result code.
    if (extended) *extended = ext;
    return rc;
}

LONG StatisticsRelay::RetrieveStatistics(std::u16string& xml, LONG* extended)
{
    LONG ext = 0;
    // The text goes both ways: the caller's names go in as ANSI, and the same buffer comes back
    // holding the UTF-8 result.
    std::string buffer = ansi(xml);
    const LONG rc = m_statistics.RetrieveStatistics(buffer, ext);
    // After a failure the caller's text stays as it was.
    if (rc == OPOS_SUCCESS) xml = plat::decode(CP_UTF8, buffer);
    if (extended) *extended = ext;
    return rc;
}

LONG StatisticsRelay::UpdateStatistics(const std::u16string& settings, LONG* extended)
{
    LONG ext = 0;
    const LONG rc = m_statistics.UpdateStatistics(ansi(settings), ext);
    if (extended) *extended = ext;
    return rc;
}

LONG StatisticsRelay::SetValue(LONG id, const std::u16string& text)
{
    m_statistics.SetValue(id, ansi(text));
    return OPOS_SUCCESS;
}

LONG StatisticsRelay::SetValue(LONG id, LONG count)
{
    m_statistics.SetValue(id, count);
    return OPOS_SUCCESS;
}

LONG StatisticsRelay::InitInstance() { return m_statistics.InitInstance(); }

LONG StatisticsRelay::SetAttribute(LONG id, LONG value)
{
    m_statistics.SetAttribute(id, value);
    return OPOS_SUCCESS;
}

LONG StatisticsRelay::GetAttribute(LONG id, LONG* value)
{
    const LONG attribute = m_statistics.GetAttribute(id);
    if (value) *value = attribute;
    // The value -1 marks an unknown attribute; it is still stored in the caller's variable before
    // the error is returned.
    return attribute == -1 ? OPOS_E_ILLEGAL : OPOS_SUCCESS;
}

LONG StatisticsRelay::GetClaimedDevice() { return m_statistics.GetClaimedDevice(); }

LONG StatisticsRelay::SetDeviceInfo(const std::u16string& name, const std::u16string& value)
{
    const std::string item = ansi(name);
    // The position in the name table gives the id: a match at index 2 writes kEquipmentBase + 2.
    // The comparison is exact, including letter case.
    for (LONG i = 0; i < posshared::stats::kEquipmentItems; ++i)
        if (item == posshared::stats::kEquipmentNames[i]) {
            m_statistics.SetValue(static_cast<LONG>(posshared::stats::kEquipmentBase) + i, ansi(value));
            return OPOS_SUCCESS;
        }
    return OPOS_E_ILLEGAL;
}

LONG StatisticsRelay::PortOpen() { return m_statistics.PortOpen(); }
LONG StatisticsRelay::PortClose() { return m_statistics.PortClose(); }

}   // namespace posprinterlegacy
