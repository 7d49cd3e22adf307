/*
 * Builds the family's request bytes and drops queued output when a status message raises a new
 * error. The builders read modes from the property store through P(), so equal arguments can give
 * different bytes after a mode changes. A builder with nothing to send leaves its output empty.
 * The multi-byte port parts differ from the plain ones in the setting part they create.
 */
#include "posprinter/models/standard/c38/CPtrC38Parts.h"

#include "posprinter/models/standard/common/CPtrC38MltSetting.h"
#include "printerkit/parts/PtrPropertyIds.h"

#include <new>

namespace posprinter {

namespace {

constexpr LONG kAlternateFontCommands = 2;

void set(CStringEx& out, std::initializer_list<BYTE> bytes) { out.assign(bytes); }

}   // namespace

// ---- command builders

CPtrC38Rcmd::~CPtrC38Rcmd() = default;
CPtrC38MltRcmd::~CPtrC38MltRcmd() = default;
CPtrC382Rcmd::~CPtrC382Rcmd() = default;
CPtrC382MltRcmd::~CPtrC382MltRcmd() = default;

void CPtrC38Rcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    out.clear();
    if (font != 0 && font != 1) return;
    const BYTE n = static_cast<BYTE>(font);
    // Font 1 gives 1B 21 01, or with the alternate commands 1B 4D 01 1C 28 41 02 00 30 01, where
    // 02 00 counts the two bytes after it.
    if (P(pid::MultiByteCommands, -1) == kAlternateFontCommands)
        set(out, {0x1B, 0x4D, n, 0x1C, 0x28, 0x41, 0x02, 0x00, 0x30, n});
    else
        set(out, {0x1B, 0x21, n});
}

void CPtrC38Rcmd::MakeUserSettingCommand(CStringEx& out, LONG) { set(out, {0x1D, 0x49, 0x6E}); }

void CPtrC38Rcmd::MakeMemorySwitchRequest(CStringEx& out, LONG, LONG)
{
    out.clear();
    MakeSwitchInfoRequest(out);
}

void CPtrC38Rcmd::MakeMemorySwitchSet2(CStringEx& out, LONG p1)
{
    out.clear();
    if (P(pid::MemorySwitch, -1) == 0) return;
    MakeSettingRecordWrite(out, p1 == 58 ? kRecord58mm : kRecord80mm);
}

void CPtrC38Rcmd::MakeLineStart(CStringEx& out, LONG p1, LONG p2)
{
    // Names CPtrCommonRcmd directly, so a line start defined in the compact builder would be
    // passed over.
    CPtrCommonRcmd::MakeLineStart(out, p1, p2);
}

void CPtrC38MltRcmd::MakeFontSelect(CStringEx& out, LONG, LONG font, LONG)
{
    const bool alternate = P(pid::OnePassThai, -1) == 1;
    const BYTE n = font == 0 ? (alternate ? 0x61 : 0) : font == 1 ? (alternate ? 0x62 : 1) : 0;
    set(out, {0x1B, 0x4D, n});
}

void CPtrC38MltRcmd::MakeCustomValueRequest7(CStringEx& out, LONG)
{
    set(out, {0x1D, 0x28, 0x45, 0x02, 0x00, 0x06, 0x07});
}

// ---- port parts

CPtrC38IO::~CPtrC38IO() = default;
CPtrC38MltIO::~CPtrC38MltIO() = default;
CPtrC382IO::~CPtrC382IO() = default;
CPtrC382MltIO::~CPtrC382MltIO() = default;

void CPtrC38IO::OnStatusData(const CStringEx& reply)
{
    CPtrBaseState* state = State();
    // Taken before the common handling, or an error already on would look new: an item at 1 before
    // and after drops nothing. Without a state the items count as 0 and the method ends after the
    // common handling.
    std::array<LONG, kErrorItems.size()> before{};
    for (size_t i = 0; i < kErrorItems.size(); ++i) before[i] = state ? state->IsState(kErrorItems[i], 0) : 0;
    CPtrIO::OnStatusData(reply);
    if (!state || Property(pid::ClearBufferOnError) != 1) return;
    for (size_t i = 0; i < kErrorItems.size(); ++i) {
        if (before[i] == 0 && state->IsState(kErrorItems[i], 0) == 1) {
            DropQueuedOutput();
            // Two items raised by one message still cause one removal.
            return;
        }
    }
}

void CPtrC38IO::DropQueuedOutput()
{
    if (CSoPort* port = Port()) port->Remove(3, -1);
}

CPtrBaseSetting* CPtrC38MltIO::CreateSetting()
{
    // A failed allocation returns null instead of throwing.
    return new (std::nothrow) CPtrC38MltSetting(PropertyHolder(), RcmdHolder());
}

CPtrBaseSetting* CPtrC382MltIO::CreateSetting()
{
    return new (std::nothrow) CPtrC382MltSetting(PropertyHolder(), RcmdHolder());
}

// ---- information

CPtrC38Info::~CPtrC38Info() = default;
CPtrC382Info::~CPtrC382Info() = default;

}   // namespace posprinter
