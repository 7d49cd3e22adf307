/*
 * Builds the byte sequences of the printer and MICR reader commands, chosen by command identifier.
 * GetCommand empties the buffer, puts the printer selection in front unless told not to, and hands
 * over to AppendCommand, which finds the builder in a sorted table and runs it. The builders only
 * append, so several sequences can be chained in one buffer in the order of the calls. Apart from
 * the variant, which changes one sequence and bars another, the bytes depend on the arguments
 * alone.
 */
#include "micr/command/CCmdCommon.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace micr {

namespace {

// Where a command's second byte is 28, the two bytes after its third count the parameter bytes
// that follow, low byte first: 02 00 stands before 33 FF in SetMICRASBOn. Nothing here computes
// that count, so a changed parameter list needs its count changed by hand.
void put(CStringEx& out, std::initializer_list<BYTE> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// The builders GetCommand reaches, by identifier (kept in order for the lookup).
struct Builder {
    DWORD id;
    // A row sets exactly one of the two pointers. AppendCommand tests build first and otherwise
    // calls buildKind without a test, so a row with neither would call through null.
    void (CCmdCommon::*build)(LONG, CStringEx&);
    void (CCmdCommon::*buildKind)(LONG, CStringEx&, LONG);
};

}   // namespace

void CCmdCommon::GetTypeID(LONG, CStringEx& out) { put(out, {0x1D, 0x49, 0x02}); }
void CCmdCommon::SetPtrASBOn(LONG, CStringEx& out) { put(out, {0x1D, 0x61, 0xFF, 0x1D, 0x6A, 0x03}); }
void CCmdCommon::SetMICRASBOn(LONG, CStringEx& out) { put(out, {0x1C, 0x28, 0x65, 0x02, 0x00, 0x33, 0xFF}); }
void CCmdCommon::SetReleaseMicr(LONG param, CStringEx& out)
{
    // Only 1 gives 44; 0, 2 or a negative param gives 04. The cast is needed because a braced list
    // refuses to narrow a run-time int to BYTE.
    put(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x30, static_cast<BYTE>(param == 1 ? 0x44 : 0x04)});
}
void CCmdCommon::SetMICRMode(LONG, CStringEx& out) { put(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x20}); }
// The first three bytes are the same as SetSelectPrinter's, so the selection goes out even when
// GetCommand is told to leave it off; otherwise it stands there twice.
void CCmdCommon::Cleaning(LONG, CStringEx& out) { put(out, {0x1B, 0x3D, 0x01, 0x1C, 0x63}); }
void CCmdCommon::GetMicrStatus(LONG, CStringEx& out) { put(out, {0x10, 0x04, 0x08, 0x01}); }
void CCmdCommon::LEDCtrl(LONG param, CStringEx& out)
{
    put(out, {0x1D, 0x73, 0x00, 0x00, static_cast<BYTE>(param == 1 ? 0x03 : 0x00)});
}
void CCmdCommon::GetPowerNotifyInfo(LONG, CStringEx& out) { put(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x01}); }

// Into the user setting mode ("IN"), memory switch 1 with its eighth switch on (a '2' leaves a
// switch as it is), and out again ("OUT").
void CCmdCommon::SetPowerNotifyOn(LONG, CStringEx& out)
{
    put(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E});
    put(out, {0x1D, 0x28, 0x45, 0x0A, 0x00, 0x03, 0x01, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x32, 0x31});
    put(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54});
}

void CCmdCommon::SetBitcustomize(LONG, CStringEx& out)
{
    // Both forms end in 46 37, but the first has seven parameter bytes and the second three, hence
    // the counts 07 and 03.
    if (m_variant == MicrVariant::ServiceA)
        put(out, {0x1D, 0x28, 0x42, 0x07, 0x00, 0x61, 0x31, 0x2C, 0x33, 0x2D, 0x46, 0x37});
    else
        put(out, {0x1D, 0x28, 0x42, 0x03, 0x00, 0x61, 0x46, 0x37});
}

void CCmdCommon::SetBackwardRemove(LONG param, CStringEx& out)
{
    put(out, {0x1B, 0x46, static_cast<BYTE>(param == 1 ? 0x01 : 0x00)});
}

void CCmdCommon::SetReturnOfflineType(LONG, CStringEx& out)
{
    put(out, {0x1D, 0x28, 0x4A, 0x02, 0x00, 0x01, 0x01});
    put(out, {0x1D, 0x28, 0x4A, 0x02, 0x00, 0x02, 0x01});
    put(out, {0x1D, 0x28, 0x48, 0x03, 0x00, 0x31, 0x30, 0x01});
}

// Four parameter pairs: 30 FF, 31 01, 32 31 (32 30 with param 1), 33 31.
void CCmdCommon::ReadingDetails(LONG param, CStringEx& out)
{
    put(out, {0x1C, 0x28, 0x66, 0x08, 0x00, 0x30, 0xFF, 0x31, 0x01, 0x32,
              static_cast<BYTE>(param == 1 ? 0x30 : 0x31), 0x33, 0x31});
}

void CCmdCommon::InsertCheck(LONG param, CStringEx& out)
{
    // Only the low byte is kept: 5 gives 05, 256 gives 00 and -1 gives FF.
    put(out, {0x1C, 0x61, 0x30, static_cast<BYTE>(param & 0xFF)});
}

void CCmdCommon::RemoveCheck(LONG, CStringEx& out) { put(out, {0x0C}); }
void CCmdCommon::PrintBuffData(LONG, CStringEx& out) { put(out, {0x1D, 0x54, 0x31}); }
void CCmdCommon::InsertCancel(LONG, CStringEx& out)
{
    put(out, {0x10, 0x14, 0x08, 0x01, 0x03, 0x14, 0x01, 0x06, 0x02, 0x08});
}
void CCmdCommon::GetSelectSlip(LONG, CStringEx& out) { put(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x50, 0x04}); }
void CCmdCommon::SlipRelease(LONG, CStringEx& out) { put(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x51, 0x30}); }
void CCmdCommon::SlipClamp(LONG, CStringEx& out) { put(out, {0x1D, 0x28, 0x47, 0x02, 0x00, 0x52, 0x30}); }
void CCmdCommon::LineFeed(LONG, CStringEx& out) { put(out, {0x1B, 0x64, 0x00}); }
void CCmdCommon::Loading(LONG, CStringEx& out) { put(out, {0x1C, 0x61, 0x31}); }
// The qualified name runs this class's InsertCancel even on a derived object that has its own.
void CCmdCommon::RecoverError(LONG param, CStringEx& out) { CCmdCommon::InsertCancel(param, out); }
void CCmdCommon::SetSelectPrinter(LONG, CStringEx& out) { put(out, {0x1B, 0x3D, 0x01}); }

void CCmdCommon::RealtimeStatus(LONG, CStringEx& out, LONG kind)
{
    // Kinds 1 to 5 make three bytes, while 0 and 8 need a fourth. Other kinds, such as 6 or 7,
    // append nothing, and AppendCommand still returns true for them.
    if (kind == 0)
        put(out, {0x10, 0x04, 0x00, 0x01});
    else if (kind >= 1 && kind <= 5)
        put(out, {0x10, 0x04, static_cast<BYTE>(kind)});
    else if (kind == 8)
        put(out, {0x10, 0x04, 0x08, 0x02});
}

void CCmdCommon::InkStatus(LONG, CStringEx& out, LONG kind)
{
    // Kind 2 gives 10 04 07 02; a kind other than 1 or 2 leaves the buffer as it was.
    if (kind == 1 || kind == 2) put(out, {0x10, 0x04, 0x07, static_cast<BYTE>(kind)});
}

void CCmdCommon::OfflineExecution(LONG, CStringEx& out) { put(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x0C}); }

bool CCmdCommon::AppendCommand(DWORD id, LONG param, CStringEx& out)
{
    static constexpr Builder kBuilders[] = {
        {kCmdGetTypeID, &CCmdCommon::GetTypeID, nullptr},
        {kCmdSetPtrASBOn, &CCmdCommon::SetPtrASBOn, nullptr},
        {kCmdSetMICRASBOn, &CCmdCommon::SetMICRASBOn, nullptr},
        {kCmdSetReleaseMicr, &CCmdCommon::SetReleaseMicr, nullptr},
        {kCmdSetMICRMode, &CCmdCommon::SetMICRMode, nullptr},
        {kCmdCleaning, &CCmdCommon::Cleaning, nullptr},
        {kCmdGetMicrStatus, &CCmdCommon::GetMicrStatus, nullptr},
        {kCmdLEDCtrl, &CCmdCommon::LEDCtrl, nullptr},
        {kCmdGetPowerNotifyInfo, &CCmdCommon::GetPowerNotifyInfo, nullptr},
        {kCmdSetPowerNotifyOn, &CCmdCommon::SetPowerNotifyOn, nullptr},
        {kCmdSetBitcustomize, &CCmdCommon::SetBitcustomize, nullptr},
        {kCmdSetBackwardRemove, &CCmdCommon::SetBackwardRemove, nullptr},
        {kCmdSetReturnOfflineType, &CCmdCommon::SetReturnOfflineType, nullptr},
        {kCmdReadingDetails, &CCmdCommon::ReadingDetails, nullptr},
        {kCmdInsertCheck, &CCmdCommon::InsertCheck, nullptr},
        {kCmdRemoveCheck, &CCmdCommon::RemoveCheck, nullptr},
        {kCmdPrintBuffData, &CCmdCommon::PrintBuffData, nullptr},
        {kCmdInsertCancel, &CCmdCommon::InsertCancel, nullptr},
        {kCmdGetSelectSlip, &CCmdCommon::GetSelectSlip, nullptr},
        {kCmdSlipRelease, &CCmdCommon::SlipRelease, nullptr},
        {kCmdSlipClamp, &CCmdCommon::SlipClamp, nullptr},
        {kCmdLineFeed, &CCmdCommon::LineFeed, nullptr},
        {kCmdLoading, &CCmdCommon::Loading, nullptr},
        {kCmdRecoverError, &CCmdCommon::RecoverError, nullptr},
        {kCmdRealtimeStatus, nullptr, &CCmdCommon::RealtimeStatus},
        {kCmdInkStatus, nullptr, &CCmdCommon::InkStatus},
        {kCmdOfflineExecution, &CCmdCommon::OfflineExecution, nullptr},
    };
    // The binary search below relies on ascending identifiers; a row put in the wrong place stops
    // the build here instead of making lookups miss.
    static_assert(std::is_sorted(std::begin(kBuilders), std::end(kBuilders),
                                 [](const Builder& a, const Builder& b) { return a.id < b.id; }));
    // The table is shared by both services, so the variant is checked before the lookup; for
    // another service the identifier counts as unknown.
    if (id == kCmdOfflineExecution && m_variant != MicrVariant::ServiceA) return false;
    const auto row = std::lower_bound(std::begin(kBuilders), std::end(kBuilders), id,
                                      [](const Builder& b, DWORD wanted) { return b.id < wanted; });
    if (row == std::end(kBuilders) || row->id != id) return false;
    // A row with buildKind gets param twice, the second time as the kind: param 3 with
    // kCmdRealtimeStatus gives 10 04 03.
    if (row->build)
        (this->*row->build)(param, out);
    else
        (this->*row->buildKind)(param, out, param);
    return true;
}

LONG CCmdCommon::GetCommand(DWORD id, LONG param, CStringEx& out, int noSelect)
{
    out.Clear();
    // For kCmdLineFeed the buffer becomes 1B 3D 01 1B 64 00, or just 1B 64 00 with noSelect set.
    // The selection goes in before the lookup, so an unknown identifier returns 1 with those first
    // three bytes still in out; go by the result, not by the length.
    if (!noSelect) SetSelectPrinter(param, out);
    return AppendCommand(id, param, out) ? 0 : 1;
}

}   // namespace micr
