/*
 * Builds the command bytes and sorts the printer replies in which the wide families differ from
 * the common parts. GetCommand sends an added id to its own Make method and passes other ids down
 * to the base builder. The Make methods clear their output first and leave it empty when a device
 * value or an argument rules the command out, so an empty result means there is nothing to send.
 * The port parts look at a reply's second byte and queue it, consume it or pass it to CPtrIO.
 */
#include "posprinter/models/wide/c13/CPtrC13Parts.h"
#include "platform/opos/OposConstants.h"
#include "printerkit/compact/CompactCommands.h"

#include "printerkit/parts/CPtrGradationGrayscale.h"
#include "printerkit/parts/PtrPropertyIds.h"
#include "printerkit/station/StationIds.h"

#include <new>

namespace posprinter {

using namespace plat::opos;

namespace {

constexpr LONG kWidthSwitch = 0x1, kPaperTypeSetting = 0x200;

// Replaces the content of out, while add appends to it; a sequence made of several parts therefore
// has to use add after the first.
void set(CStringEx& out, std::initializer_list<int> b)
{
    out.clear();
    for (int x : b) out.push_back(static_cast<BYTE>(x));
}

void add(CStringEx& out, std::initializer_list<int> b)
{
    for (int x : b) out.push_back(static_cast<BYTE>(x));
}

// The user setting mode around a customized value write: the printer restarts after the leave.
void enterSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x03, 0x00, 0x01, 0x49, 0x4E}); }
void leaveSetting(CStringEx& out) { add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x02, 0x4F, 0x55, 0x54}); }

}   // namespace

// ---- builders

CPtrC13Rcmd::~CPtrC13Rcmd() = default;
CPtrC132Rcmd::~CPtrC132Rcmd() = default;
CPtrC13KPRcmd::~CPtrC13KPRcmd() = default;

// A station outside 0 to 2 gives an empty result for the added id; for other ids the common
// builder decides.
CStringEx CPtrC13Rcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    if (id != kMemorySwitch8Request) return CPtrCommonRcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    CStringEx out;
    if (station >= 0 && station <= 2) MakeMemorySwitch8Request(out, p1);
    return out;
}

CStringEx CPtrC13KPRcmd::GetCommand(LONG id, LONG station, LONG p1, LONG p2, LONG p3, LONG p4, LONG p5)
{
    if (id != kFeedFullCut) return CPtrC13Rcmd::GetCommand(id, station, p1, p2, p3, p4, p5);
    CStringEx out;
    if (station >= 0 && station <= 2) MakeFeedFullCut(out, p1, p2);
    return out;
}

void CPtrC13Rcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    out.clear();
    if (P(pid::MultiByteCommands, -1) == 2) {
        // ESC ! writes the whole print mode, so unlike this form the one below also resets
        // emphasis, double size and underline; those must be sent after the font.
        if (font >= 0 && font <= 2) set(out, {0x1B, 0x4D, font, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, font});
    } else if (font == 0 || font == 1) {
        set(out, {0x1B, 0x21, font});
    }
}

void CPtrC13Rcmd::MakePrintColor(CStringEx& out, LONG s, LONG colour, LONG)
{
    out.clear();
    // CapJrn2Color, CapRec2Color, CapSlp2Color by the station.
    const LONG capability = s == 2 ? PIDXPtr_CapJrn2Color : s == 1 ? PIDXPtr_CapSlp2Color : stid::Cap2Color;
    if (P(capability, s) == 0 || (colour != 0 && colour != 1)) return;
    set(out, {0x1D, 0x28, 0x4E, 0x02, 0x00, 0x30, colour == 0 ? 0x31 : 0x32});
}

void CPtrC13Rcmd::MakeUserSettingCommand(CStringEx& out, LONG)
{
    out.clear();
    if (AnyStationHasSetting(kWidthSwitch)) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x03});
}

// The same index maps to different values in the two forms: index 1 gives 3 in the plain form and
// 6 in the multi-byte form.
LONG CPtrC13Rcmd::PaperValue(LONG index, bool multiByteForm)
{
    static constexpr LONG kValues[3] = {6, 3, 2};
    static constexpr LONG kMultiByteValues[3] = {2, 6, 3};
    if (index < 0 || index > 2) return -1;
    return multiByteForm ? kMultiByteValues[index] : kValues[index];
}

void CPtrC13Rcmd::MakeMemorySwitchSet(CStringEx& out, LONG index, LONG)
{
    out.clear();
    const LONG n = PaperValue(index, P(pid::MultiByteCommands, -1) == 2);
    // Checked before enterSetting, so a rejected index does not put the printer into the setting
    // mode.
    if (!AnyStationHasSetting(kWidthSwitch) || n < 0) return;
    enterSetting(out);
    // The length 4, 0 counts the bytes after it: 5, 3 and the value, low byte first. Index 2 in
    // the plain form sends 2, 0.
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x03, n, 0x00});
    leaveSetting(out);
}

void CPtrC132Rcmd::MakeMemorySwitchSet(CStringEx& out, LONG index, LONG p2)
{
    // The qualified call skips the C13 override and its setting-mode sequence.
    CPtrCommonRcmd::MakeMemorySwitchSet(out, index, p2);
}

void CPtrC13Rcmd::MakeCustomValueSet(CStringEx& out, LONG type, LONG)
{
    out.clear();
    if (!AnyStationHasSetting(kPaperTypeSetting) || type < 0 || type > 3) return;
    enterSetting(out);
    // The value goes low byte first: type 3 sends 1, 3, which is 1 + 256 * 3 = 769.
    add(out, {0x1D, 0x28, 0x45, 0x04, 0x00, 0x05, 0x74, 0x01, type});
    leaveSetting(out);
}

void CPtrC13Rcmd::MakeMemorySwitch8Request(CStringEx& out, LONG)
{
    out.clear();
    if (P(stid::CapBarCode, 0) != 0) set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x04, 0x08});
}

// The percentage only decides whether a cut is made and is not sent: 1 and 100 give the same
// bytes.
void CPtrC13KPRcmd::MakeFeedFullCut(CStringEx& out, LONG percentage, LONG)
{
    out.clear();
    if ((P(stid::Cutter, 0) & 0x2) == 0 || percentage < 1 || percentage > 100) return;
    printerkit::compact::AppendFeedFullCut(out);
}

// ---- port parts

CPtrC132IO::~CPtrC132IO() = default;
CPtrC13KPIO::~CPtrC13KPIO() = default;

void CPtrC132IO::OnReceiveData(const CStringEx& reply)
{
    // 'U' and the NV replies the common part counts are the application's data on this model; 'r'
    // and the rest are the common part's.
    if (reply.size() > 2 && (reply[1] == 0x55 || reply[1] == 0x30 || reply[1] == 0x70)) {
        QueueDirectIO(reply);
        return;
    }
    CPtrIO::OnReceiveData(reply);
}

void CPtrC13KPIO::OnReceiveData(const CStringEx& reply)
{
    // The second byte is read only in replies longer than two bytes; shorter ones go to the common
    // part.
    if (reply.size() > 2) {
        switch (reply[1]) {
        case 0x23:
            // The printer reports a cleared buffer in 8 bytes; queued output goes with it only when
            // the device clears its buffer on errors.
            if (reply.size() == 8 && Property(pid::ClearBufferOnError) == 1) DropQueuedOutput();
            // A 0x23 report of another length ends here too, with the queue untouched.
            return;
        case 0x33:
        case 0x52: return;
        default: break;
        }
    }
    CPtrIO::OnReceiveData(reply);
}

void CPtrC13KPIO::DropQueuedOutput()
{
    if (Port()) Port()->Remove(3, -1);
}

// ---- information and factory

CPtrC132Info::~CPtrC132Info() = default;

CPtrC132InstanceFactory::~CPtrC132InstanceFactory() = default;

CPtrGradationGrayscale* CPtrC132InstanceFactory::CreateGradationGrayscale(CPtrBaseProperty** property)
{
    // A null holder, an empty holder and a failed allocation all give null, so the caller has to
    // check the result.
    return !property || !*property ? nullptr : new (std::nothrow) CPtrC132GradationGrayscale(property);
}

void CPtrC132InstanceFactory::ReleaseGradationGrayscale(CPtrGradationGrayscale* p) { delete p; }

}   // namespace posprinter
