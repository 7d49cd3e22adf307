/*
 * Answers the commands a host sends for the devices and settings behind the simulated printer. The
 * command handlers get the whole command in c, read its fields at fixed offsets, keep what lasts
 * in s.devices and reply through s.send, sendText or sendBytes. A long scanner reply is split: its
 * first block goes out at once, the others wait in blocksAfterAck and acknowledge releases them
 * one by one. Both graphics commands end in graphicsFunction, which offers a function to several
 * handlers in turn. The three setters at the end enter through withState, while the handlers
 * expect the state lock to be held already.
 */
#include "outside/devsim/EngineDevices.h"

#include "outside/devsim/BufferedGraphics.h"
#include "outside/devsim/PrinterImpl.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace devsim {

namespace {

using Impl = Printer::Impl;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t kScannerDevice = 1;
// Status byte of a reply block: it tells the host whether another block will follow its ACK.
constexpr std::uint8_t kLastBlock = 0x40, kMoreBlocks = 0x41;
constexpr std::uint8_t kReaderBase = 0x40, kReaderConnected = 0x02, kReaderDataWaiting = 0x01;
// Scanned bytes per reply block (two text characters each).
constexpr size_t kBlockBytes = 32;

// Low byte first: 0x2C 0x01 gives 0x2C + 0x100 = 300. Two bytes are read, so the caller checks the
// length.
size_t le16(const std::uint8_t* p) { return p[0] + (size_t{p[1]} << 8); }

// Two upper-case digits a byte, high half first: 0x4F becomes "4F". With n = 0 the result is empty
// and p is not read.
std::string hexText(const std::uint8_t* p, size_t n)
{
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

void sendBytes(Impl& s, const Bytes& b) { s.send(b.data(), b.size()); }

// ---- peripheral scanner ----

Bytes textBlock(std::uint8_t kind, std::uint8_t status, std::uint8_t device, const std::string& text)
{
    // The closing 0 ends the text. The callers pass hex digits, so no 0 can occur inside it.
    Bytes b{0x3F, kind, status, device};
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    return b;
}

// The reader's status byte of its notices: 0x40, 0x02 while it is connected (ready), 0x01 while
// scans wait to be read.
std::uint8_t readerStatus(const detail::EngineDevices& d)
{
    return static_cast<std::uint8_t>(kReaderBase | (d.scannerReady == '0' ? kReaderConnected : 0) |
                                     (d.scans.empty() ? 0 : kReaderDataWaiting));
}

// While notices are on, the reader's status as it stands now.
void sendNotice(Impl& s)
{
    auto& d = s.devices;
    if (!d.scannerNotices) return;
    const std::uint8_t status = readerStatus(d);
    // Devices count from 1 here and travel as digits from '0': 1 + 0x2F = 0x30.
    s.send({0x3F, 0x21, static_cast<std::uint8_t>(kScannerDevice + 0x2F), status, 0x00});
    char note[80];
    std::snprintf(note, sizeof note, "-- peripheral 1: notice, status %02X (%zu waiting)", status,
                  d.scans.size());
    s.addLog(note);
}

// Joins all waiting scans into one run of bytes, so the reply does not show where one scan ends,
// and cuts it into blocks: 70 bytes make blocks of 32, 32 and 6 bytes, that is 64, 64 and 12
// characters. A device other than the scanner gets one empty block, and the scans stay queued.
void readScans(Impl& s, std::uint8_t device)
{
    auto& d = s.devices;
    const std::uint8_t id = static_cast<std::uint8_t>(device + 0x2F);
    Bytes all;
    if (device == kScannerDevice) {
        for (const auto& scan : d.scans) all.insert(all.end(), scan.begin(), scan.end());
        d.scans.clear();
    }
    // A new read replaces whatever the host has not yet acknowledged of an earlier reply.
    d.blocksAfterAck.clear();
    std::vector<Bytes> blocks;
    // The test for blocks.empty() lets the loop run once without data, so that an empty read is
    // answered too; blocks.front() below relies on it.
    for (size_t at = 0; at < all.size() || blocks.empty(); at += kBlockBytes) {
        const size_t n = std::min(kBlockBytes, all.size() - std::min(at, all.size()));
        blocks.push_back(textBlock(0x73, kLastBlock, id, hexText(all.data() + at, n)));
        if (at + kBlockBytes >= all.size()) break;
    }
    // Every block was built as a last one; all but the final one are changed to say that more
    // follow.
    for (size_t i = 0; i + 1 < blocks.size(); ++i) blocks[i][2] = kMoreBlocks;
    sendBytes(s, blocks.front());
    for (size_t i = 1; i < blocks.size(); ++i) d.blocksAfterAck.push_back(blocks[i]);
    // Once the last block of what waited is out, the reader says that nothing waits any more.
    d.noticeAfterBlocks = !all.empty();
    // A reply of a single block waits for no ACK, so the notice follows it here. With more blocks
    // acknowledge sends it.
    if (d.blocksAfterAck.empty() && d.noticeAfterBlocks) {
        d.noticeAfterBlocks = false;
        sendNotice(s);
    }
}

void deviceRequest(Impl& s, const std::uint8_t* d, size_t dn)
{
    // 0x00, index, 1 text / 0 binary, request bytes: the device answers with the request's bytes.
    if (dn < 3) {
        ++s.unknown;
        return;
    }
    // The index counts from 0 here, hence 0x30 and not the 0x2F that readScans adds to a number
    // from 1. Both give '0' for the first device.
    const std::uint8_t id = static_cast<std::uint8_t>(d[1] + 0x30);
    // A binary request to index 0 goes to tseRequest first; the echo below answers only when that
    // returns false.
    if (d[1] == 0 && d[2] == 0 && tseRequest(s, d + 3, dn - 3)) return;
    if (d[2] == 1) {
        sendBytes(s, textBlock(0x74, kLastBlock, id, hexText(d + 3, dn - 3)));
        return;
    }
    // Binary data may contain 0, so this reply carries its length, low byte first, instead of a
    // closing 0: 300 bytes give 0x2C 0x01.
    Bytes b{0x53,
            0x27,
            kLastBlock,
            id,
            static_cast<std::uint8_t>((dn - 3) & 0xFF),
            static_cast<std::uint8_t>((dn - 3) >> 8)};
    b.insert(b.end(), d + 3, d + dn);
    sendBytes(s, b);
}

// ---- receipt enhancement ----

std::string decimal(int v) { return std::to_string(v); }

void enhancementReply(Impl& s, std::uint8_t selector)
{
    auto& d = s.devices;
    std::string data;
    // The five states are characters already and are appended as they stand: with all of them '0'
    // the reply text is "H22200000".
    if (selector == 0x32) {
        data = "222";
        data.append(d.extended.begin(), d.extended.end());
    } else {
        // operator[] creates a default entry for a selector that was never set or was cleared; the
        // reply text is then "H21". Here every selector but 0x31 reads the entry of 0x30.
        const auto& e = d.enhancements[selector == 0x31 ? 0x31 : 0x30];
        data = "2";
        data += static_cast<char>(e.state);
        if (e.hasData) {
            data += '2';
            data += static_cast<char>(e.raw1);
            data += static_cast<char>(e.raw2);
            data += static_cast<char>(e.option);
            // The raw bytes and the option go out unchanged, but the value as decimal text: 10
            // becomes the two characters "10".
            if (e.state == '0') data += decimal(e.value);
        }
    }
    s.sendText(0x37, "H" + data);
}

template <typename F> void withPrinter(Printer& printer, F&& f)
{
    printer.withState([&](Impl& s) { f(s); });
}

}   // namespace

// The function is c[5] and its parameters start at c[6]. The length test leaves at least one
// parameter, which data[dn - 1] needs.
void peripheralCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    if (len < 7) {
        ++s.unknown;
        return;
    }
    auto& d = s.devices;
    const std::uint8_t fn = c[5];
    const std::uint8_t* data = c + 6;
    const size_t dn = len - 6;
    // Index 0 on the wire is device 1, the scanner. With a single parameter there is no index and
    // device is 0; the functions that use device reject such a command by their own dn tests.
    const std::uint8_t device = dn >= 2 ? static_cast<std::uint8_t>(data[1] + 1) : 0;
    switch (fn) {
    case 0x30:
        // Turned on, the reader reports its status at once; then at each change.
        d.scannerNotices = data[dn - 1] != 0;
        // The flag has to be set first, because sendNotice looks at it: when notices were just
        // turned off, nothing is sent.
        sendNotice(s);
        break;
    case 0x31:
        if (dn < 2) {
            ++s.unknown;
            break;
        }
        // '0' stands for ready, so devices other than the scanner are answered as not ready.
        s.send({0x3F, 0x22, static_cast<std::uint8_t>(device + 0x2F),
                device == kScannerDevice ? d.scannerReady : static_cast<std::uint8_t>('1'), 0x00});
        break;
    case 0x32:
        if (dn < 2) {
            ++s.unknown;
            break;
        }
        readScans(s, device);
        break;
    case 0x34: {
        if (dn < 3) {
            ++s.unknown;
            break;
        }
        const std::string text = device == kScannerDevice ? "SCANNER" : "";
        Bytes b{0x3F, 0x23, static_cast<std::uint8_t>(device + 0x2F)};
        b.insert(b.end(), text.begin(), text.end());
        b.push_back(0);
        sendBytes(s, b);
        break;
    }
    // Accepted without a reply and not counted as unknown.
    case 0x48: break;
    case 0x49: deviceRequest(s, data, dn); break;
    default: ++s.unknown; s.addLog("-- FS ( P: function not simulated");
    }
}

// One ACK releases at most one block, and key list blocks go ahead of scanner blocks.
void acknowledge(Impl& s)
{
    auto& d = s.devices;
    s.addLog("ACK");
    if (!d.keyListBlocks.empty()) {
        sendBytes(s, d.keyListBlocks.front());
        d.keyListBlocks.pop_front();
        return;
    }
    if (d.blocksAfterAck.empty()) return;
    sendBytes(s, d.blocksAfterAck.front());
    d.blocksAfterAck.pop_front();
    // Tested after the pop, so the notice goes out on the same ACK as the last block.
    if (d.blocksAfterAck.empty() && d.noticeAfterBlocks) {
        d.noticeAfterBlocks = false;
        sendNotice(s);
    }
}

void receiptEnhanceCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    auto& d = s.devices;
    if (len < 7 || c[6] != 0x02) {
        ++s.unknown;
        s.addLog("-- FS ( E: form not simulated");
        return;
    }
    const std::uint8_t fn = c[5];
    const std::uint8_t* data = c + 7;
    const size_t dn = len - 7;
    switch (fn) {
    case 0x3C:   // m "CLR"
        // Exactly a selector and "CLR". Selector 0x32 sets the five extended items back to '0';
        // any other loses its entry, and enhancementReply then shows the defaults.
        if (dn == 4 && std::memcmp(data + 1, "CLR", 3) == 0) {
            if (data[0] == 0x32)
                d.extended.fill('0');
            else
                d.enhancements.erase(data[0]);
        }
        break;
    case 0x3D: enhancementReply(s, dn ? data[0] : 0x30); break;
    case 0x3E:     // raw1 raw2 option value
    case 0x3F: {   // raw1 raw2 option
        if (dn < 3) {
            ++s.unknown;
            break;
        }
        // The function chooses the entry: 0x3E fills 0x30 with state '0', 0x3F fills 0x31 with
        // state '1'. Only 0x3E takes a value, which is 0 when the fourth byte is missing.
        auto& e = d.enhancements[fn == 0x3E ? 0x30 : 0x31];
        e.state = fn == 0x3E ? '0' : '1';
        e.raw1 = data[0];
        e.raw2 = data[1];
        e.option = data[2];
        e.value = fn == 0x3E && dn >= 4 ? data[3] : 0;
        e.hasData = true;
        break;
    }
    case 0x40: {
        // The position of a code here is its position in d.extended, and so in the reply. The data
        // is read as pairs of code and state: 0x41 '1' sets extended[2]. An odd last byte, an
        // unlisted code or another state is passed over.
        static const std::uint8_t codes[5] = {0x30, 0x40, 0x41, 0x42, 0x43};
        for (size_t i = 0; i + 2 <= dn; i += 2)
            for (int k = 0; k < 5; ++k)
                if (codes[k] == data[i] && (data[i + 1] == '0' || data[i + 1] == '1'))
                    d.extended[k] = data[i + 1];
        break;
    }
    default: ++s.unknown; s.addLog("-- FS ( E: function not simulated");
    }
}

void readyRequest(Impl& s, const std::uint8_t*, size_t) { s.send({0x37, 0x5C, s.devices.readyDigit, 0x00}); }

// DLE DC4 0x12 0x12 0: the keyed information texts, "7U" and the record "00" (the printable
// width of the receipt paper in dots).
namespace {
void paperWidthInfoRequest(Impl& s) { s.sendText(0x37, "U00" + std::to_string(s.model.printableDots)); }
}   // namespace

// len is not looked at, so the caller must pass at least five bytes.
void typeNameRequest(Impl& s, const std::uint8_t* c, size_t)
{
    if (c[3] == 0x00 && c[4] == 0x03) {
        s.sendText(0x37, "MC" + s.model.typeName);
        return;
    }
    if (c[3] == 0x12 && c[4] == 0x00) {
        paperWidthInfoRequest(s);
        return;
    }
    ++s.unknown;
    s.addLog("-- DLE DC4 0x12: kind not simulated");
}

void restartRequest(Impl& s, const std::uint8_t* c, size_t)
{
    // The pattern starts with zero bytes, which a string comparison would take as its end. c must
    // hold seven bytes.
    if (std::memcmp(c + 3, "\x00\x00\x01\x08", 4) == 0) {
        s.beginRestart(0);
        return;
    }
    ++s.unknown;
    s.addLog("-- DLE DC4 0x14: form not simulated");
}

void statusWithParameter(Impl& s, const std::uint8_t* c, size_t)
{
    // Each parameter gets 0x12; only a busy display asked for by 0x12 2 turns it into 0x16.
    std::uint8_t b = 0x12;
    if (c[2] == 0x12 && c[3] == 0x02 && s.devices.displayBusy) b |= 0x04;
    s.send({b});
}

void testPageCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    if (len != 7) {
        ++s.unknown;
        return;
    }
    // The two parameter bytes are printed as numbers: 2 and 66 give "Test 2 66".
    const std::string lines[] = {"*** TEST PRINT ***", s.model.modelName, s.model.firmware,
                                 "Test " + std::to_string(c[5]) + " " + std::to_string(c[6])};
    detail::TextStyle style;
    for (const auto& line : lines) {
        for (char ch : line) s.page.addChar(static_cast<unsigned char>(ch), style, s.lineSpacing);
        s.page.printLine(s.lineSpacing);
    }
    s.endPage();
    ++s.cuts;
}

namespace {

// One graphics function of GS ( L or GS 8 L: d holds the bytes after fn.
void graphicsFunction(Impl& s, const char* command, std::uint8_t fn, const std::uint8_t* d, size_t n)
{
    // The order matters: 0x32 and 0x70 reach the stored raster only when the buffered handler
    // returns false, and only what nvGraphicsFunction declines as well counts as unknown.
    auto& g = s.devices;
    if (bufferedGraphicsFunction(s, command, fn, d, n)) return;
    if (fn == 0x32 || fn == '2') {
        // Printing with nothing stored does nothing and is no error. A stored graphic is kept, so
        // it can be printed again.
        if (g.storedGraphic.empty()) return;
        s.page.raster(g.storedGraphic.data(), (g.storedWidth + 7) / 8, g.storedHeight, g.storedXMul,
                      g.storedYMul);
        return;
    }
    if (fn == 0x70 && n >= 8) {
        const int x = static_cast<int>(le16(d + 4)), y = static_cast<int>(le16(d + 6));
        // Rows are whole bytes: 100 dots take 13 bytes, so 50 rows need 650 bytes after the eight
        // parameter bytes. Surplus bytes are ignored.
        const size_t need = size_t((x + 7) / 8) * size_t(y);
        if (x == 0 || y == 0 || n - 8 < need) {
            ++s.unknown;
            s.addLog(std::string("-- ") + command + ": raster shorter than declared");
            return;
        }
        // A multi-tone raster (a = 0x34) comes one plane a command; the plane of the highest
        // bit (c = 0x34) holds the dots of levels 8 and above, the ones that print black.
        if (d[0] == 0x34 && d[3] != 0x34) return;
        g.storedGraphic.assign(d + 8, d + 8 + need);
        g.storedWidth = x;
        g.storedHeight = y;
        // Only the value 2 doubles; any other prints at single size.
        g.storedXMul = d[1] == 2 ? 2 : 1;
        g.storedYMul = d[2] == 2 ? 2 : 1;
        return;
    }
    if (nvGraphicsFunction(s, fn, d, n)) return;
    ++s.unknown;
    s.addLog(std::string("-- ") + command + ": function not simulated");
}

}   // namespace

void graphicsCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    if (len < 7 || c[5] != 0x30) {
        ++s.unknown;
        return;
    }
    graphicsFunction(s, "GS ( L", c[6], c + 7, len - 7);
}

void largeGraphicsCommand(Impl& s, const std::uint8_t* c, size_t len)
{
    // GS 8 L p1 p2 p3 p4 m fn data
    if (len < 9 || c[7] != 0x30) {
        ++s.unknown;
        return;
    }
    // The length field has four bytes here, so fn and the data stand two places later than in
    // graphicsCommand.
    graphicsFunction(s, "GS 8 L", c[8], c + 9, len - 9);
}

void barcodeModule(Impl& s, const std::uint8_t* c, size_t) { s.devices.barcodeModule = c[2]; }
void barcodeHeight(Impl& s, const std::uint8_t* c, size_t) { s.devices.barcodeHeight = c[2]; }

void scanPeripheral(Printer& printer, const std::vector<std::uint8_t>& data)
{
    withPrinter(printer, [&](Impl& s) {
        // Stored before the notice, so that its status already shows data waiting.
        s.devices.scans.push_back(data);
        sendNotice(s);
    });
}

void setPeripheralReady(Printer& printer, char digit)
{
    withPrinter(printer, [&](Impl& s) {
        // Only ready against not ready counts: a change from '1' to '2' sends no notice.
        const bool was = s.devices.scannerReady == '0';
        s.devices.scannerReady = static_cast<std::uint8_t>(digit);
        if (was != (digit == '0')) sendNotice(s);
    });
}

void setReadyDigit(Printer& printer, char digit)
{
    withPrinter(printer, [&](Impl& s) { s.devices.readyDigit = static_cast<std::uint8_t>(digit); });
}

}   // namespace devsim
