// What the port part asks of the parts around it: its setting part and classifier, the property
// store, the options, the command builder and the state's checks; the buffer clear and the line marks.
#include "printerkit/parts/CPtrIO.h"

#include "platform/opos/OposConstants.h"
#include "printerkit/parts/CPtrCommonRcmd.h"
#include "printerkit/parts/CPtrOptions.h"
#include "printerkit/parts/CPtrSetting.h"

namespace printerkit {

using namespace plat::opos;

namespace {

// Option ids.
enum : LONG { kOptionSendSync = 2 };

const PTR_DATA_INFO kBufferClearRecord{-1, -2, 1, 2, -1, 0, PtrOption::Immediate, 0};

}   // namespace

CPtrBaseSetting* CPtrIO::CreateSetting() { return new CPtrSetting(m_propertyHolder, m_rcmdHolder); }

CPtrInputData* CPtrIO::CreateInputData() { return DeviceCore().MakeInputData().release(); }

CPtrBaseSetting* CPtrIO::GetSetting()
{
    // Made once; every output asks for it several times, so a made part is found without the once-flag.
    if (CPtrBaseSetting* made = m_settingMade.load(std::memory_order_acquire)) return made;
    std::call_once(m_settingOnce, [this] {
        m_setting.reset(CreateSetting());
        m_settingMade.store(m_setting.get(), std::memory_order_release);
    });
    return m_setting.get();
}

LONG CPtrIO::Property(LONG id, LONG station) const
{
    CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr;
    return p ? p->GetPropertyNumber(id, station, 1) : 0;
}

void CPtrIO::SetProperty(LONG id, LONG value, LONG station)
{
    if (CPtrBaseProperty* p = m_propertyHolder ? *m_propertyHolder : nullptr)
        p->SetPropertyNumber(id, value, station, 1);
}

LONG CPtrIO::Option(LONG id) const
{
    LONG v = -1;
    if (m_options) m_options->GetOption(id, &v);
    return v;
}

CStringEx CPtrIO::Command(LONG id, LONG station, LONG p1, LONG p2)
{
    CPtrCommonRcmd* r = m_rcmdHolder ? *m_rcmdHolder : nullptr;
    return r ? r->GetCommand(id, station, p1, p2) : CStringEx();
}

bool CPtrIO::CompletionBySendSync() const { return Option(kOptionSendSync) == 1; }

LONG CPtrIO::StateCheckError(LONG* ext)
{
    *ext = 0;
    CPtrBaseState* s = State();
    return s ? s->CheckError(ext) : OPOS_SUCCESS;
}

LONG CPtrIO::StateCheckCondition(LONG station, LONG* ext)
{
    *ext = 0;
    CPtrBaseState* s = State();
    return s ? s->CheckCondition(station, 0, 0, 0, ext) : OPOS_SUCCESS;
}

bool CPtrIO::Polled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

bool CPtrIO::HasEJStateHold() const { return m_ejState && Polled(m_ejState.get()); }

void CPtrIO::SendBufferClear() { SendBufferClear(m_bufferCleared.get()); }

void CPtrIO::SendBufferClear(HANDLE report)
{
    if (m_port) {
        m_port->Remove(3, -1);
        SetEvent(report);
        const CStringEx clear = Command(m_ids.clearBuffers);
        if (!clear.empty())
            m_port->Output(clear.data(), static_cast<LONG>(clear.size()), kBufferClearRecord.OutputId,
                           CSoPort::ModeImmediate);
    }
    GetSetting()->InvalidateAll();
}

void CPtrIO::MarkPartialLine()
{
    CPtrBaseSetting* setting = GetSetting();
    SettingValues v;
    setting->GetSentSettings(&v);
    setting->SetSentSettings(v.Station, v.Rotation, 1, v.CharacterSet, v.LetterQuality, v.Font, v.HalfHeight,
                             v.LineSpacing);
}

void CPtrIO::PrinterEndedLine()
{
    CPtrBaseSetting* setting = GetSetting();
    SettingValues v;
    setting->GetSentSettings(&v);
    setting->SetSentSettings(v.Station, v.Rotation, 0, v.CharacterSet, v.LetterQuality, v.Font, v.HalfHeight,
                             v.LineSpacing);
    setting->InvalidateAll();
}

}   // namespace printerkit
