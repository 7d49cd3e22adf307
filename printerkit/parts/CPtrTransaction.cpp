#include "printerkit/parts/CPtrTransaction.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrSetting.h"

namespace printerkit {

using namespace plat::opos;

CPtrTransaction::CPtrTransaction(LONG station, CPtrBaseProperty** propertyHolder, CPtrCommonRcmd** rcmdHolder,
                                 const PortCommandIds& ids)
    : m_feedLines(ids.feedLines), m_propertyHolder(propertyHolder), m_rcmdHolder(rcmdHolder), m_station(station)
{}

CPtrTransaction::~CPtrTransaction() = default;

CPtrBaseSetting* CPtrTransaction::CreateSetting() { return new CPtrSetting(m_propertyHolder, m_rcmdHolder); }

CPtrBaseSetting* CPtrTransaction::GetSetting()
{
    if (!m_setting) m_setting.reset(CreateSetting());
    return m_setting.get();
}

void CPtrTransaction::SetControl(LONG control)
{
    if (control == m_control || (control != kTransaction && control != kNormal)) return;
    m_control = control;
    m_collected.clear();
    m_prefix.clear();
    m_linePending = 0;
    m_nothingToPrint = 1;
    // Only the line state: no station is recorded.
    GetSetting()->SetSentSettings(-1, PtrRotation::Normal, 0, 0, 0, 0, 0, 0);
    m_stats = PTR_STATS_INFO{};
    m_max = 0;
}

LONG CPtrTransaction::AddData(const CStringEx& data, const PTR_DATA_INFO& info)
{
    if (m_control != kTransaction) return OPOS_E_ILLEGAL;
    if (!(info.Control & PtrControl::SettingOnly)) m_nothingToPrint = 0;
    CPtrBaseSetting* setting = GetSetting();
    if (m_collected.empty()) {
        setting->InvalidateAll();
        m_prefix = setting->MakeFullSettingCommand(m_station, info.Rotation, 0);
    } else {
        m_collected.Append(setting->MakeSettingCommand(m_station, info.Rotation,
                                                       (info.Control & PtrControl::AtLineStart) ? 1 : 0));
    }
    m_collected.Append(data);
    m_linePending = (info.Control & PtrControl::EndsLine) ? 0 : 1;
    setting->SetSentFromProperties(info);
    return OPOS_SUCCESS;
}

LONG CPtrTransaction::GetData(CStringEx& out)
{
    out.clear();
    if (m_control != kTransaction) return OPOS_E_ILLEGAL;
    if (m_nothingToPrint) return OPOS_SUCCESS;
    out = m_prefix;
    out.Append(m_collected);
    if (m_linePending)
        if (CPtrCommonRcmd* r = m_rcmdHolder ? *m_rcmdHolder : nullptr)
            out.Append(r->GetCommand(m_feedLines, m_station, 1));
    return OPOS_SUCCESS;
}

CStringEx PendingStationOutput(const CStringEx& rotated, CPtrBaseTransaction* transaction,
                               const PTR_DATA_INFO& record)
{
    if (!transaction || !transaction->IsInTransaction()) return rotated;
    if (!rotated.empty()) transaction->AddData(rotated, record);
    CStringEx collected;
    if (transaction->GetData(collected) != OPOS_SUCCESS) return {};
    return collected;
}

}   // namespace printerkit
