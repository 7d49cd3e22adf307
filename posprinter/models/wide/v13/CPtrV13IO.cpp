/*
 * Sorts the families' replies and ends a receipt output when a label starts waiting during it. The
 * output calls raise m_outputInProgress, OnStatusData checks it and sets m_abort, and
 * WaitPrintDone turns that mark into an error result.
 */
#include "posprinter/models/wide/v13/CPtrV13IO.h"

#include "platform/opos/OposConstants.h"
#include "posprinter/models/wide/v13/V13Ids.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <mutex>

namespace posprinter {

class CPtrV13IO::Progress {
public:
    Progress(CPtrV13IO& io, const PTR_DATA_INFO& info) : m_io(io)
    {
        // Station 0 with control 0x20000000 gives false, without that bit true; the destructor
        // clears the flag on every way out.
        m_io.m_outputInProgress = info.Station == 0 && !(info.Control & kLabelFeedFlag);
    }
    ~Progress() { m_io.m_outputInProgress = false; }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    CPtrV13IO& m_io;
};

CPtrV13IO::~CPtrV13IO() = default;

LONG CPtrV13IO::OutputCommand(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    Progress progress(*this, info);
    return CPtrIO::OutputCommand(data, info, ext);
}

LONG CPtrV13IO::OutputCommandEx(const CStringEx& data, const PTR_DATA_INFO& info, const PRINTER_SETTINS& first,
                                const PRINTER_SETTINS& second, LONG* ext)
{
    Progress progress(*this, info);
    return CPtrIO::OutputCommandEx(data, info, first, second, ext);
}

LONG CPtrV13IO::OutputWithOptions(const CStringEx& data, const PTR_DATA_INFO& info, LONG* ext)
{
    // A mark left by an earlier output would make the next wait report an abort that did not
    // happen.
    m_abort = false;
    return CPtrIO::OutputWithOptions(data, info, ext);
}

void CPtrV13IO::OnStatusData(const CStringEx& reply)
{
    CPtrBaseState* state = State();
    // Read on both sides of the common handling so that only a rise counts: a label that was
    // already waiting triggers no second clear.
    const bool before = state && state->IsState(kItemLabelWaiting, 0) == 1;
    CPtrIO::OnStatusData(reply);
    const bool now = state && state->IsState(kItemLabelWaiting, 0) == 1;
    if (before || !now || !m_outputInProgress) return;
    if (Property(pid::ClearBufferOnError) != 1 || Property(v13id::PeelerModel) != 1 ||
        Property(v13id::TypeInformation) != 1)
        return;
    // Set before the clear goes out, so a wait that ends because of the clear already finds the
    // mark.
    m_abort = true;
    SendBufferClear();
}

LONG CPtrV13IO::WaitPrintDone(LONG* ext, const PTR_DATA_INFO& info)
{
    const LONG r = CPtrIO::WaitPrintDone(ext, info);
    // After an abort the common wait's result is replaced, even a success.
    if (!m_abort) return r;
    *ext = plat::opos::OPOS_EX_LABEL_STATUS;
    return plat::opos::OPOS_E_EXTENDED;
}
CPtrV13LinerFreeIO::~CPtrV13LinerFreeIO() = default;

void CPtrV13LinerFreeIO::KeepEqualReply(const CStringEx& reply) { Keep(m_extendedReplies, reply, true); }

void CPtrV13LinerFreeIO::EmptyReplyBuffers()
{
    CPtrV13IO::EmptyReplyBuffers();
    m_extendedReplies.clear();
}

void CPtrV13LinerFreeIO::GetAllReplies(CStringEx& counted, CStringEx& header, CStringEx& extended,
                                       CStringEx& other)
{
    // One lock over the four copies keeps them from the same moment.
    std::lock_guard<plat::CriticalSection> reply(m_replyLock);
    counted = m_countedReplies;
    header = m_headerReplies;
    extended = m_extendedReplies;
    other = m_otherBytes;
}

void CPtrV13IO::OnReceiveData(const CStringEx& reply)
{
    if (reply.size() > 2) {
        const BYTE second = reply[1];
        if (second == '#') {
            // A '#' reply of any other length above two bytes drops nothing, yet it also ends
            // here.
            if (reply.size() == 8 && Property(pid::ClearBufferOnError) == 1 && Port()) Port()->Remove(3, -1);
            return;
        }
        if (CountsAsSettingReply(second)) {
            // Without a header wait the reply is not counted, and the common handler does not get
            // it either.
            if (m_waitKind == KindHeader) CountReply();
            return;
        }
    }
    CPtrIO::OnReceiveData(reply);
}

}   // namespace posprinter
