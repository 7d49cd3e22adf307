// One output: the station settings and the completion request put in front and behind, the send
// under the I/O lock with the options' checks, and the settings it leaves recorded.
#include "printerkit/parts/CPtrIO.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"
#include "printerkit/station/StationUnits.h"

namespace printerkit {

using namespace plat::opos;

CStringEx CPtrIO::SentBytes()
{
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    return m_sentBytes;
}

LONG CPtrIO::OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    return SendOutput(data, info, nullptr, ext);
}

LONG CPtrIO::OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                             const PRINTER_SETTINS& second, LONG* ext)
{
    const JobSettings job{first, second};
    return SendOutput(data, info, &job, ext);
}

LONG CPtrIO::SendOutput(const CStringEx& data, const PTR_DATA_INFO& info, const JobSettings* job, LONG* ext)
{
    LONG dummy = 0;
    if (!ext) ext = &dummy;
    std::lock_guard<plat::CriticalSection> io(m_ioLock);
    *ext = 0;
    if (HasEJStateHold()) return OPOS_E_BUSY;
    CStringEx bytes = data;
    PTR_DATA_INFO record = info;
    if (job)
        PrepareOutputEx(bytes, record, job->first, job->second);
    else
        PrepareOutput(bytes, record);
    if (record.Station == kIndexSlip)
        SetEvent(m_slipOutput.get());
    else
        ResetEvent(m_slipOutput.get());
    LONG r = OutputWithOptions(bytes, record, ext);
    if (r == OPOS_SUCCESS) r = WaitOutputEnd(static_cast<LONG>(bytes.size()), ext, record);
    if (r != OPOS_SUCCESS) {
        if (!(record.Control & PtrControl::Internal)) MarkPartialLine();
        GetSetting()->InvalidateAll();
        return r;
    }
    m_sentBytes = bytes;
    if (job)
        CommitSettingsEx(record, job->first);
    else
        CommitSettings(record);
    if (!(record.Control & PtrControl::Internal)) {
        SetProperty(pid::ErrorLevel, 1);
        if (CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr)
            p->SetPropertyString(pid::ErrorString, u"", -1, 1);
    }
    return OPOS_SUCCESS;
}

void CPtrIO::PrepareOutput(CStringEx& data, PTR_DATA_INFO& info) { PrependSettings(data, info, nullptr); }

void CPtrIO::PrepareOutputEx(CStringEx& data, PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                             const PRINTER_SETTINS& second)
{
    const JobSettings job{first, second};
    PrependSettings(data, info, &job);
}

void CPtrIO::PrependSettings(CStringEx& data, PTR_DATA_INFO& info, const JobSettings* job)
{
    CPtrBaseSetting* setting = GetSetting();
    SettingValues snapshot;
    const bool stale = setting->GetSentSettings(&snapshot) != OPOS_SUCCESS;
    if (info.Station == -1) {
        if (!stale) {
            info.Station = snapshot.Station;
        } else if (DefaultsToPresentStation() && Property(pid::Claimed) == 1 && State() &&
                   State()->IsInitialized() == 1) {
            if (Property(stid::CapPresent, kIndexReceipt))
                info.Station = kIndexReceipt;
            else if (Property(pid::CapSlpPresent, kIndexSlip))
                info.Station = kIndexSlip;
            else if (Property(pid::CapJrnPresent, kIndexJournal))
                info.Station = kIndexJournal;
        }
    }
    const LONG lineStart = (info.Control & PtrControl::AtLineStart) ? 1 : 0;
    // A station's setting command from the property store, or from the job's own settings record.
    auto settingFor = [&](LONG station, const PRINTER_SETTINS* s) {
        if (!s) return setting->MakeSettingCommand(station, info.Rotation, lineStart);
        return setting->MakeSettingCommandFor(station, s->Rotation, s->LineStart, s->CharacterSet,
                                              s->LetterQuality, s->Font, s->HalfHeight, s->LineSpacing,
                                              lineStart);
    };
    CStringEx front;
    if (info.Options & PtrOption::Settings) {
        front = Command(m_ids.selectPrinter);
        if (info.SecondStation == -2) {
            front.Append(settingFor(info.Station, job ? &job->first : nullptr));
        } else {
            front.Append(settingFor(info.SecondStation, job ? &job->second : nullptr));
            front.Append(settingFor(info.Station, job ? &job->first : nullptr));
            front.Append(Command(m_ids.twoStations, info.Station, info.SecondStation));
        }
    } else if (lineStart && snapshot.LineStart) {
        front = Command(m_ids.selectPrinter);
        front.Append(Command(m_ids.feedLines, info.Station, 1));
    }
    data.insert(data.begin(), front.begin(), front.end());
    AppendCompletionRequest(data, info);
}

void CPtrIO::AppendCompletionRequest(CStringEx& data, const PTR_DATA_INFO& info)
{
    if (Property(pid::CompletionRequest) == 0 ||
        !(info.Options & (PtrOption::Completion | PtrOption::WaitPrint)) || CompletionBySendSync())
        return;
    data.Append(Command(m_ids.completionRequest, 0, info.OutputId));
}

LONG CPtrIO::OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    *ext = 0;
    for (HANDLE h :
         {m_sendDone.get(), m_sendFailed.get(), m_bufferCleared.get(), m_powerOff.get(), m_completion.get()})
        ResetEvent(h);
    m_lastSendId = -1;
    if (info.Options & PtrOption::ExpectReply) ResetEvent(m_reply.get());
    if (m_portBlocked != 0) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    if (info.Options & PtrOption::CheckError) {
        const LONG r = StateCheckError(ext);
        if (r != OPOS_SUCCESS) return r;
    }
    if (info.Options & PtrOption::CheckCondition) {
        const LONG r = StateCheckCondition(info.Station, ext);
        if (r != OPOS_SUCCESS && (*ext != 0 || (info.Options & PtrOption::CheckError))) return r;
        *ext = 0;
    }
    if (!m_port) {
        *ext = OPOS_EX_NOT_READY;
        return OPOS_E_ILLEGAL;
    }
    LONG mode = (info.Options & PtrOption::ExpectReply) ? CSoPort::ModeReply : 0;
    if (info.Options & PtrOption::Immediate) mode += CSoPort::ModeImmediate;
    const LONG r = PortOutput(data, info, mode);
    if (r != OPOS_SUCCESS) {
        *ext = r == OPOS_EX_WRONG_MODE ? OPOS_EX_PORT_WRONG_MODE : r;
        return OPOS_E_ILLEGAL;
    }
    return OPOS_SUCCESS;
}

LONG CPtrIO::PortOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG mode)
{
    return m_port->Output(data.data(), static_cast<LONG>(data.size()), info.OutputId, mode);
}

bool CPtrIO::LinePendingAfter(const PTR_DATA_INFO& info)
{
    SettingValues before;
    GetSetting()->GetSentSettings(&before);
    if (info.Control & (PtrControl::KeepLine | PtrControl::SettingOnly))
        return before.LineStart != 0 && !(info.Control & PtrControl::AtLineStart);
    return !(info.Control & PtrControl::EndsLine);
}

void CPtrIO::CommitSettings(const PTR_DATA_INFO& info)
{
    CPtrBaseSetting* setting = GetSetting();
    const bool pending = LinePendingAfter(info);
    PTR_DATA_INFO record = info;
    record.Control =
        pending ? (record.Control & ~PtrControl::EndsLine) : (record.Control | PtrControl::EndsLine);
    if (info.Options & PtrOption::Settings) {
        setting->SetSentFromProperties(record);
        if ((info.Options & PtrOption::Immediate) || info.SecondStation != -2) setting->InvalidateAll();
    } else if (info.Control & PtrControl::EndsLine) {
        setting->SetSentFromProperties(record);
    }
    if (info.Control & PtrControl::StaleAfter) setting->InvalidateAll();
}

void CPtrIO::CommitSettingsEx(const PTR_DATA_INFO& info, const PRINTER_SETTINS& first)
{
    CPtrBaseSetting* setting = GetSetting();
    const bool pending = LinePendingAfter(info);
    if (info.SecondStation != -2) {
        setting->InvalidateAll();
    } else if (info.Options & PtrOption::Settings) {
        setting->SetSentSettings(info.Station, first.Rotation, pending ? 1 : 0, first.CharacterSet,
                                 first.LetterQuality, first.Font, first.HalfHeight, first.LineSpacing);
    } else if (info.Control & PtrControl::EndsLine) {
        setting->SetSentSettings(info.Station, first.Rotation, 0, first.CharacterSet, first.LetterQuality,
                                 first.Font, first.HalfHeight, first.LineSpacing);
    }
    if (info.Control & PtrControl::StaleAfter) setting->InvalidateAll();
}

}   // namespace printerkit
