// The printer side of the firmware load. A load is begun, filled in order and ended; anything out
// of place drops it, and the host begins again.
#include "outside/devsim/Firmware.h"
#include "outside/devsim/PrinterImpl.h"

#include <array>
#include <string>

namespace devsim {

namespace {

using Impl = Printer::Impl;

constexpr std::uint8_t kReplyHead = 0x37, kReplyKind = 'f';
// 16 MiB; begin checks it before it reserves the space.
constexpr size_t kMaxImageBytes = 16u << 20;
constexpr size_t kMaxTextBytes = 64;
// The count of loads lives among the printer's settings as decimal text: end raises it,
// firmwareLoads reads it.
const char* const kLoadsKey = "~firmware/loads";
const char* const kVersionKey = "PrinterSpec/Product/FirmwareVersion";

enum Fn : std::uint8_t { Begin = 0x01, Block = 0x02, End = 0x03, Restart = 0x04 };

// Low byte first: 00 10 00 00 gives 4096. Each byte is widened before its shift, because p[3] <<
// 24 in int would overflow from 0x80 on.
std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The CRC-32 of zip and PNG, with a table built at the first call. "123456789" gives 0xCBF43926, a
// quick check after a change.
std::uint32_t crc32(const std::string& bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

bool printableText(const std::string& t)
{
    if (t.empty() || t.size() > kMaxTextBytes) return false;
    // Bytes from 0x80 up fail whether char is signed (below 0x20) or not (above 0x7E).
    for (char c : t)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

void reply(Impl& s, char status) { s.send({kReplyHead, kReplyKind, static_cast<std::uint8_t>(status), 0}); }

void drop(Impl& s)
{
    s.firmwareLoading = false;
    // The swap gives the image's memory back, which clear() need not do. A firmware already
    // waiting in firmwarePending is left alone.
    std::string().swap(s.firmwareImage);
    s.firmwareText.clear();
    s.firmwareExpected = 0;
}

char refuse(Impl& s, const char* why)
{
    s.addLog(std::string("-- FS ( f: ") + why);
    drop(s);
    return 'E';
}

char begin(Impl& s, const std::uint8_t* d, size_t n)
{
    // size (4), model name, NUL, firmware text
    if (n < 4) return refuse(s, "no image size");
    const size_t size = le32(d);
    const std::string rest(reinterpret_cast<const char*>(d + 4), n - 4);
    const size_t nul = rest.find('\0');
    if (nul == std::string::npos) return refuse(s, "no model name");
    // The text runs to the end of the data, so a second NUL would make printableText fail.
    const std::string model = rest.substr(0, nul), text = rest.substr(nul + 1);
    if (size == 0 || size > kMaxImageBytes || !printableText(text))
        return refuse(s, "bad image size or text");
    // Status 'M' lets the host tell an image for another model from a malformed command, which
    // gets 'E'. Either one also ends a load in progress.
    if (model != s.model.modelName) {
        drop(s);
        s.addLog("-- FS ( f: an image for " + model);
        return 'M';
    }
    // A begin during a load starts afresh; drop must come before the new values are set, since it
    // clears them.
    drop(s);
    s.firmwareLoading = true;
    s.firmwareExpected = size;
    s.firmwareText = text;
    s.firmwareImage.reserve(size);
    return '0';
}

char block(Impl& s, const std::uint8_t* d, size_t n)
{
    if (!s.firmwareLoading) return refuse(s, "a block without a load");
    if (n < 5) return refuse(s, "an empty block");
    const size_t offset = le32(d), bytes = n - 4;
    // The offset must equal the bytes already held, so no block can be repeated or skipped: after
    // 1024 bytes the next offset is 1024.
    if (offset != s.firmwareImage.size()) return refuse(s, "a block out of order");
    // The subtraction cannot wrap, because the image never grows beyond firmwareExpected.
    if (bytes > s.firmwareExpected - offset) return refuse(s, "a block beyond the image");
    s.firmwareImage.append(reinterpret_cast<const char*>(d + 4), bytes);
    return '0';
}

char end(Impl& s, const std::uint8_t* d, size_t n)
{
    if (!s.firmwareLoading) return refuse(s, "an end without a load");
    if (n != 4 || s.firmwareImage.size() != s.firmwareExpected) return refuse(s, "an incomplete image");
    if (crc32(s.firmwareImage) != le32(d)) return refuse(s, "checksum mismatch");
    // Copied before drop clears firmwareText. Only this text outlives the load; the image bytes
    // go.
    s.firmwarePending = s.firmwareText;
    auto& loads = s.settings[kLoadsKey].value;
    loads = std::to_string((loads.empty() ? 0 : std::stoul(loads)) + 1);
    s.addLog("-- firmware " + s.firmwareText + " loaded (" + std::to_string(s.firmwareExpected) + " bytes)");
    drop(s);
    return '0';
}

}   // namespace

void firmwareLoadCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    // FS ( f pL pH fn data
    if (len < 6) {
        ++s.unknown;
        return;
    }
    const std::uint8_t* d = c + 6;
    const size_t n = len - 6;
    switch (c[5]) {
    // The step runs first and returns the status letter that reply sends. Restart sends no such
    // reply.
    case Begin: return reply(s, begin(s, d, n));
    case Block: return reply(s, block(s, d, n));
    case End: return reply(s, end(s, d, n));
    case Restart: return s.beginRestart(0);
    default: ++s.unknown; s.addLog("-- FS ( f: function not simulated");
    }
}

void takeLoadedFirmware(Impl& s)
{
    // A restart with nothing loaded changes nothing.
    if (s.firmwarePending.empty()) return;
    s.model.firmware = s.firmwarePending;
    s.settings[kVersionKey].value = s.firmwarePending;
    s.model.settings[kVersionKey].value = s.firmwarePending;   // a factory reset keeps the firmware
    s.addLog("-- running firmware " + s.firmwarePending);
    // Emptied so that the next restart does not take the same firmware again.
    s.firmwarePending.clear();
}

unsigned firmwareLoads(const Printer& printer)
{
    auto n = printer.setting(kLoadsKey);
    return n && !n->empty() ? static_cast<unsigned>(std::stoul(*n)) : 0;
}

}   // namespace devsim
