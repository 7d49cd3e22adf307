/*
 * Decodes a printer status record by masking bits of its first four bytes into named flags; a
 * shorter record gives no result.
 */
#include "outside/IoCoreCommon/AutoStatus.h"

namespace iocore {

std::optional<AutoStatus> AutoStatus::decode(const std::string& r)
{
    if (r.size() < 4) return std::nullopt;
    auto b = [&](int i) { return static_cast<BYTE>(r[static_cast<size_t>(i)]); };
    AutoStatus s;
    s.drawer = b(0) & 0x04;
    s.offline = b(0) & 0x08;
    s.cover = b(0) & 0x20;
    s.feed = b(0) & 0x40;
    s.mechanical = b(1) & 0x04;
    s.cutter = b(1) & 0x08;
    s.unrecoverable = b(1) & 0x20;
    s.autoRecoverable = b(1) & 0x40;
    // The receipt flags each test two bits, and either one is enough: 0x04 or 0x08 alone already
    // sets receiptEmpty.
    s.receiptNearEnd = (b(2) & 0x03) != 0;
    s.receiptEmpty = (b(2) & 0x0C) != 0;
    s.journalNearEnd = (b(2) & 0x20) != 0;
    s.journalEmpty = (b(2) & 0x40) != 0;
    s.slipTopAbsent = b(3) & 0x01;
    s.slipBottomAbsent = b(3) & 0x02;
    s.slipFlagB = b(3) & 0x04;
    s.slipFlagC = b(3) & 0x08;
    s.slipReady = b(3) & 0x20;
    return s;
}

}   // namespace iocore
