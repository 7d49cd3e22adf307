/*
 * Sends outputs through the kit's port part and sorts the blocks the printer sends back. An output
 * that wants confirmation is registered under its process id while the manager's lock is held;
 * OnReceiveData later hands a process-id reply to OnProcessIdReply, which takes the same lock,
 * finds the finished ids, tells the queue and wakes the sender. Other blocks are counted for a
 * waiting request, dropped, or queued for direct I/O.
 */
#include "posprinter2/output/CPtrIO.h"

#include "posprinter2/output/CPtrSetting.h"
#include "printerkit/parts/CPtrAsync.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace posprinter2 {

namespace pid = printerkit::pid;
namespace PtrOption = printerkit::PtrOption;

CPtrIO::CPtrIO(printerkit::CPtrBaseProperty** propertyHolder, printerkit::CPtrBaseState** stateHolder,
               printerkit::CPtrCommonRcmd** rcmdHolder, printerkit::CPtrOptions* options,
               printerkit::COposEvent* events, printerkit::IEJPtrStoreAccessPtr** storeHolder,
               ::CDeviceProcessIDManager** managerHolder)
    : printerkit::CPtrIO(propertyHolder, stateHolder, rcmdHolder, options, events, storeHolder,
                         printerkit::kServiceBPortCommandIds),
      m_managerHolder(managerHolder)
{}

printerkit::CPtrBaseSetting* CPtrIO::CreateSetting() { return new CPtrSetting(m_propertyHolder, m_rcmdHolder); }

std::u16string CPtrIO::FormatProcessId(LONG outputId)
{
    // Masking -1 would give "0FFF", the text of an ordinary id, so it gets a text of its own.
    if (outputId == -1) return u"FFFF";
    char text[8];
    // Output id 0x12345 keeps 0x345 and becomes "0345"; ids that are 4096 apart share one text.
    std::snprintf(text, sizeof text, "%4.4X", static_cast<unsigned>(outputId & 0xFFF));
    return std::u16string(text, text + 4);
}

bool CPtrIO::IsProcessIdOutput(const PTR_DATA_INFO& info) const
{
    return Property(pid::CompletionRequest) != 0 &&
        (info.Options & (PtrOption::Completion | PtrOption::WaitPrint)) != 0 && !CompletionBySendSync();
}

LONG CPtrIO::PortOutput(const CStringEx& data, const PTR_DATA_INFO& info, LONG mode)
{
    ::CDeviceProcessIDManager* manager = Manager();
    if (!manager || !IsProcessIdOutput(info)) return printerkit::CPtrIO::PortOutput(data, info, mode);
    // Booked under the manager's lock, so ids are kept in the order the printer gets them.
    const std::u16string text = FormatProcessId(info.OutputId);
    // The lock spans both the send and the registration. A very quick reply waits in
    // OnProcessIdReply until the id is known, instead of being matched too early.
    devcore::LockProcessIds(manager);
    const LONG r = printerkit::CPtrIO::PortOutput(data, info, mode);
    // A failed send registers nothing, since no reply would ever release its id.
    if (r == 0) devcore::RegisterProcessId(manager, text);
    devcore::UnlockProcessIds(manager);
    return r;
}

void CPtrIO::PrependStationSetting(CStringEx& data, PTR_DATA_INFO& info)
{
    // The station is settled before the early return, so the caller sees the changed info even
    // when no settings are put in front.
    if (info.Station == -1 && Property(pid::CapRecPresent, 0) != 0) info.Station = 0;
    if (!(info.Options & PtrOption::Settings) || info.SecondStation != -2) return;
    const LONG lineStart = (info.Control & printerkit::PtrControl::AtLineStart) ? 1 : 0;
    // The printer selection has to come first, then the settings, then the data they apply to.
    CStringEx front = Command(m_ids.selectPrinter);
    front.Append(GetSetting()->MakeSettingCommand(info.Station, info.Rotation, lineStart));
    data.insert(data.begin(), front.begin(), front.end());
}

void CPtrIO::OnReceiveData(const CStringEx& block)
{
    // Shorter blocks go to direct I/O unsorted; this also keeps block[1] from being read on an
    // empty or one-byte block.
    if (block.size() < 3) {
        QueueDirectIO(block);
        return;
    }
    const size_t n = block.size();
    switch (block[1]) {
    case 0x20:
    case 0x2A: return;
    case 0x21:
    case 0x27:
    case 0x55:
        // Outside a header wait these blocks are dropped, unlike the 0x2B, 0x30, 0x31 and 0x72
        // group, which goes to direct I/O then.
        if (m_waitKind == KindHeader) CountReply();
        return;
    case 0x22:
        if (n == 7 && OnProcessIdReply(block)) return;
        break;
    case 0x23:
        if (n == 3) {
            if (m_port) m_port->Remove(3, -1);
            return;
        }
        break;
    case 0x24:
    case 0x25:
        if (n == 3) {
            PrinterEndedLine();
            return;
        }
        break;
    case 0x2B:
    // The free room of the NV graphics memory, which SetBitmap asks for: counted as the download
    // area's (0x31) is, else the request would never see its reply.
    case 0x30:
    case 0x31:
    case 0x72:
        if (m_waitKind == KindHeader) {
            CountReply();
            return;
        }
        break;
    case 0x5C:
        SetEvent(m_reply.get());
        m_waitKind = 0;
        return;
    default: break;
    }
    QueueDirectIO(block);
}

bool CPtrIO::OnProcessIdReply(const CStringEx& block)
{
    bool used = false;
    // A process-id reply also proves that the printer is answering, so it satisfies a power wait
    // and is still matched against the registered ids below.
    if (m_waitKind == KindPower) {
        CountReply();
        used = true;
    }
    if (Property(pid::CompletionRequest) != 3 || CompletionBySendSync()) return used;
    if (::CDeviceProcessIDManager* manager = Manager()) {
        devcore::LockProcessIds(manager);
        // The two leading bytes are skipped, so a 7-byte block passes 5 bytes to the manager.
        const std::vector<std::u16string> done =
            devcore::CompletedProcessIds(manager, block.data() + 2, static_cast<LONG>(block.size() - 2));
        if (!done.empty()) {
            std::string last;
            for (char16_t c : done.back()) last.push_back(static_cast<char>(c));
            // The queue gets the last finished id: "0345" parses to 0x345, which is 837, the
            // masked id and not the full output id.
            const LONG id = static_cast<LONG>(std::strtoul(last.c_str(), nullptr, 16));
            if (m_async) m_async->OnProcessId(id);
            // The texts go before the sender is woken, so a woken sender finds its id settled.
            for (const std::u16string& text : done) devcore::ReleaseProcessId(manager, text);
            SetEvent(m_completion.get());
        }
        devcore::UnlockProcessIds(manager);
    }
    return true;
}

}   // namespace posprinter2
