// Arbitrary bytes from a host into the simulated printer: never a crash, never unbounded memory,
// and whatever came before, the printer answers a status request once the connection has ended.
//
// An input whose first byte is not FF is host bytes as they stand; the first byte chooses where
// they are split in two receive() calls, so commands also arrive in pieces. After a first byte
// FF the input is a list of blocks, each handed to the printer in one receive():
//   FF c0 c1 b                    byte b repeated 1 + (c0 | c1 << 8) % 4096 times (up to 4 Ki);
//                                 runs over 256 are of NUL whatever b is: as parameters of a
//                                 long command their value does not matter, and as text they
//                                 would only print the same page again and again, slowly
//   any other byte h, then bytes  the next (h & 0x7F) bytes
// so that short inputs reach commands longer than the interpreter's size limit. The fuzz printer
// has a small limit (1 KiB) and short pages (32 rows), keeps no pages, and an input expands to
// at most 64 KiB: discarding, full pages and the bytes after them come quickly.
#include "fuzz/FuzzCheck.h"
#include "outside/devsim/Printer.h"

#include "platform/base/Clock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr size_t kLongRun = 256;
constexpr size_t kMaxRun = 4096;
constexpr size_t kMaxExpanded = size_t{64} << 10;   // bytes of one input after expansion

devsim::Model fuzzModel()
{
    devsim::Model m;
    m.name = "Fuzz";
    m.maker = "TALVO";
    m.modelName = "RC-80T";
    m.serialNumber = "F0001";
    m.firmware = "1.00";
    m.modelId = 32;
    m.paperWidthsMm = {80};
    m.printableDots = 128;   // ten characters a line: lines wrap and pages fill after a few
    m.customizeValues = {{3, 6}};
    m.memorySwitches = {{1, 0}};
    m.settings = {{"Setting/PowerOnNotify", {"0", true}}};
    m.restartMs = 10;
    return m;
}

// One printer for the whole run, on a clock of its own so that restarts end without waiting.
struct Rig {
    plat::ManualClock clock;
    plat::ScopedClock scoped{clock};
    std::unique_ptr<devsim::Printer> printer;
    Rig()
    {
        devsim::Options o;
        o.keepPages = 0;
        o.keepLogLines = 64;
        o.maxCommandBytes = 1024;
        o.maxPageRows = 32;
        printer = devsim::Printer::create(fuzzModel(), o);
    }
};

Rig& rig()
{
    static Rig r;
    return r;
}

void drain(devsim::Printer& p)
{
    std::uint8_t buf[4096];
    while (p.transmit(buf, sizeof buf, 0) > 0) {}
}

void receiveBlocks(devsim::Printer& p, const std::uint8_t* data, size_t size)
{
    std::vector<std::uint8_t> block;
    size_t expanded = 0;
    for (size_t i = 0; i < size;) {
        std::uint8_t head = data[i++];
        if (head == 0xFF) {
            if (size - i < 3) break;
            size_t count = 1 + (data[i] | size_t{data[i + 1]} << 8) % kMaxRun;
            block.assign(count, count > kLongRun ? 0 : data[i + 2]);
            i += 3;
        } else {
            size_t n = std::min<size_t>(head & 0x7F, size - i);
            block.assign(data + i, data + i + n);
            i += n;
        }
        expanded += block.size();
        if (expanded > kMaxExpanded) break;
        p.receive(block.data(), block.size());
        drain(p);
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Rig& r = rig();
    check(r.printer);
    devsim::Printer& p = *r.printer;
    if (size == 0 || data[0] != 0xFF) {
        size_t split = size ? data[0] % (size + 1) : 0;
        p.receive(data, split);
        p.receive(data + split, size - split);
    } else {
        receiveBlocks(p, data + 1, size - 1);
    }
    drain(p);
    p.flushPage();
    // A restart the input caused ends on the clock.
    r.clock.advance(1000);
    drain(p);
    check(p.present());
    const std::uint8_t status[] = {0x10, 0x04, 0x01};   // DLE EOT 1
    std::uint8_t reply[8];
    // On the same connection the request is answered, unless the printer holds part of a
    // command that takes it in; the longest command there is (GS 8 L) is 2^32 + 6 bytes.
    devsim::Printer::InputState before = p.inputState();
    check(before.toDiscard <= (std::uint64_t{1} << 32) + 7);
    p.receive(status, sizeof status);
    check(p.transmit(reply, sizeof reply, 0) == 1 || before.held > 0 || before.toDiscard > 0);
    drain(p);
    // The request may have completed a held command, a restart among them: it ends on the clock.
    r.clock.advance(1000);
    drain(p);
    // Once the host has gone, the next one is answered whatever came before.
    p.endConnection();
    p.receive(status, sizeof status);
    size_t got = p.transmit(reply, sizeof reply, 0);
    check(got == 1);
    check((reply[0] & 0x93) == 0x12);
    p.factoryReset();
    return 0;
}
