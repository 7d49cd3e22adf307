// Arbitrary bytes from a host into the simulated printer: never a crash, never unbounded memory.
#include "outside/devsim/Printer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    devsim::Model m;
    m.name = "Fuzz";
    m.maker = "TALVO";
    m.modelName = "FZ-1";
    m.serialNumber = "F0001";
    m.firmware = "1.00";
    m.modelId = 32;
    m.paperWidthsMm = {80};
    m.customizeValues = {{3, 6}};
    m.memorySwitches = {{1, 0}};
    m.restartMs = 10;
    devsim::Options o;
    o.keepPages = 2;
    o.keepLogLines = 64;
    auto printer = devsim::Printer::create(m, o);
    if (!printer) return 0;
    // The first byte chooses a split point, so commands also arrive in two pieces.
    size_t split = size ? data[0] % (size + 1) : 0;
    printer->receive(data, split);
    printer->receive(data + split, size - split);
    std::uint8_t buf[512];
    while (printer->transmit(buf, sizeof buf, 0) > 0) {}
    printer->flushPage();
    return 0;
}
