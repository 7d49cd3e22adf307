// The live printer: state, the byte queues to and from the host, listeners, restarts, pages.
#include "outside/devsim/PrinterImpl.h"
#include "outside/devsim/MultiByteText.h"
#include "outside/devsim/Firmware.h"
#include "outside/devsim/InterfaceValues.h"
#include "outside/devsim/LabelPaper.h"

#include "platform/base/Clock.h"
#include "platform/base/Path.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace devsim {

namespace {
// The page of page mode is at most this many rows long (about 51 cm at 203 dpi).
constexpr int kPageModeRows = 4096;

// The highest N of the page-NNNN.png files in folder (0: none).
unsigned highestPageNumber(const std::string& folder)
{
    // Names carry at least four digits, since endPage pads with %04u, and may carry more:
    // page-0012.png counts as 12 and page-12345.png as 12345, while page-12.png is passed over.
    unsigned highest = 0;
    for (const std::string& f : plat::listDirectory(folder)) {
        constexpr std::string_view head = "page-", tail = ".png";
        if (f.size() < head.size() + 4 + tail.size() || !f.starts_with(head) || !f.ends_with(tail)) continue;
        const std::string_view digits(f.data() + head.size(), f.size() - head.size() - tail.size());
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // Eight digits at most keep the value within unsigned and std::stoul from throwing on a
        // foreign file name.
        if (digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), digit)) continue;
        highest = std::max(highest, static_cast<unsigned>(std::stoul(std::string(digits))));
    }
    return highest;
}
}   // namespace

Printer::Impl::Impl(Model m, Options o)
    : model(std::move(m)), options(std::move(o)), page(model.printableDots, options.maxPageRows),
      pageMode(model.printableDots, std::min(options.maxPageRows, kPageModeRows))
{
    settings = model.settings;
    motionX = model.motionX;
    kanjiMode = startsInKanjiMode(model);
    motionY = model.motionY;
    memorySwitches = model.memorySwitches;
    customizeValues = model.customizeValues;
    if (!model.paperWidthsMm.empty()) paperWidthMm = model.paperWidthsMm.front();
    detail::loadModelLayout(*this);
    // A restart time of 0 in the options stands for the model's own time, and beginRestart later
    // falls back on this resolved value.
    if (options.restartMs == 0) options.restartMs = model.restartMs;
    // The starting status becomes the one to compare with, so that the first stateChanged sees
    // only what changed since construction.
    lastAsb = asbBytes();
    page.setBandObserver(options.bandObserver);
    page.setDrawGlyphs(options.drawGlyphs);
    followPaperSetting();
}

// The flag alone does not decide: once backAtMs has passed the printer counts as present, even
// before comeBackIfDue has cleared restarting. Const readers such as present and online can
// therefore rely on it without changing any state.
bool Printer::Impl::away() const { return restarting && plat::clock().nowMs() < backAtMs; }

bool Printer::Impl::isOnline() const
{
    return !away() && !offline && !coverOpen && paper != Paper::Empty && error == PrinterError::None;
}

// Called with the state lock held from the timer thread, from runLocked and from a waiting
// transmit. Whichever comes first after the due time does the work; clearing restarting makes the
// others return at once, so CameBack is raised once for each return.
void Printer::Impl::comeBackIfDue()
{
    if (!restarting || plat::clock().nowMs() < backAtMs) return;
    restarting = false;
    resetInterpreter();
    deaf = deafAfterRestart;
    addLog(deaf ? "-- back after restart, deaf to the host" : "-- back after restart");
    pendingSignals.push_back(Signal::CameBack);
    detail::micrBackFromRestart(*this);
    // A transmit that waited through the restart looks at its queue again.
    plat::notifyAll(outCv);
}

// Starts the absence; comeBackIfDue ends it. A call during a running restart counts as another one
// and sets the return time anew from now. The interpreter's settings are put back only on return,
// by resetInterpreter.
void Printer::Impl::beginRestart(DWORD ms)
{
    if (ms == 0) ms = options.restartMs;
    ++restarts;
    restarting = true;
    takeLoadedFirmware(*this);
    backAtMs = plat::clock().nowMs() + ms;
    // What was on its way is lost with the connection.
    clearOutput();
    // While interpreting is set, the input queue is in use further up the call chain, as when a
    // received command asks for the restart, so it is not emptied under the reader.
    if (!interpreting) in.clear();
    skip = 0;
    page.clearLine();
    clearDownloadArea(*this);
    followPaperSetting();
    addLog("-- restart (" + std::to_string(ms) + " ms)");
    pendingSignals.push_back(Signal::WentAway);
    // The timer thread may be asleep without a deadline or with a later one; it has to wake to
    // take backAtMs into account.
    plat::notifyAll(timerCv);
    plat::notifyAll(outCv);
}

// Brings back what host commands can alter, for a return from restart and for factoryReset. Paper,
// cover, drawers, stored settings and counters are not touched here, because a restart does not
// change them.
void Printer::Impl::resetInterpreter()
{
    selected = true;
    devices.displaySelected = false;
    devices.scannerNotices = false;
    devices.barcodeModule = 3;
    devices.barcodeHeight = 162;
    clearDownloadArea(*this);
    symbols = detail::SymbolState{};
    // With the mask at 0 no status goes out by itself until the host asks for it again.
    asbMask = 0;
    inkReportsOn = false;
    extendedOn = false;
    extendedOffline = false;
    settingMode = false;
    style = detail::TextStyle{};
    doubleStrike = false;
    charColour = 1;
    lineSpacing = 30;
    motionX = model.motionX;
    motionY = model.motionY;
    codePage = 437;
    codeTable = 0;
    charSet = 0;
    kanjiMode = startsInKanjiMode(model);
    shiftJis = false;
    utf8 = false;
    fontPriority = {};
    page.clearLine();
    page.setAlignment(0);
    page.setLeftMargin(0);
    page.setCharSpacing(0);
    pageMode.cancel();
}

int Printer::Impl::motionToDotsX(int units) const
{
    // Widening to long long keeps the product from overflowing, and the division drops the
    // fraction: 100 units at 203 dpi and a motion unit of 180 give 20300 / 180, so 112 dots. A
    // motion unit of 0 or less means the units already are dots.
    return motionX > 0 ? static_cast<int>(static_cast<long long>(units) * model.dpi / motionX) : units;
}

int Printer::Impl::motionToDotsY(int units) const
{
    return motionY > 0 ? static_cast<int>(static_cast<long long>(units) * model.dpi / motionY) : units;
}

// Queues bytes for the host; the state lock must be held. During receive, replyChannel names the
// channel that asked, and the reply goes there alone. Once receive has set it to -1, bytes nobody
// asked for go to every open channel, or to the main queue when no channel is open. While the
// printer is away the bytes are dropped.
void Printer::Impl::send(const std::uint8_t* p, size_t n)
{
    if (n == 0 || away()) return;
    bool wentNonEmpty = false;
    auto put = [&](std::deque<std::uint8_t>& q) {
        // Only a queue going from empty to filled is worth a signal. Several channels filled by
        // one call still raise a single DataAvailable.
        wentNonEmpty = wentNonEmpty || q.empty();
        q.insert(q.end(), p, p + n);
    };
    if (replyChannel > 0) {
        if (auto* q = channelQueue(replyChannel)) put(*q);   // a channel closed meanwhile gets nothing
    } else if (replyChannel == 0 || channels.empty()) {
        put(out);
        // The event stands for the main queue alone; channels are served through outCv and the
        // signal.
        SetEvent(dataEvent.get());
    } else {
        for (auto& [id, q] : channels) put(q);
    }
    plat::notifyAll(outCv);
    // The signal is only noted here. runLocked or the timer thread delivers it after letting go of
    // the lock.
    if (wentNonEmpty) pendingSignals.push_back(Signal::DataAvailable);
}

// Returns null for a channel that was closed or never opened, so callers must check. The pointer
// is good only while the lock is held, since closeChannel erases the queue.
std::deque<std::uint8_t>* Printer::Impl::channelQueue(int channel)
{
    if (channel == 0) return &out;
    auto it = channels.find(channel);
    return it == channels.end() ? nullptr : &it->second;
}

// Channels stay open with empty queues. The event is a manual-reset one and would otherwise go on
// announcing bytes that are gone.
void Printer::Impl::clearOutput()
{
    out.clear();
    for (auto& [id, q] : channels) q.clear();
    ResetEvent(dataEvent.get());
}

// Frames a text reply as header, text and a closing zero: header 0x5F with "AB" becomes 5F 41 42
// 00.
void Printer::Impl::sendText(std::uint8_t header, const std::string& text)
{
    std::vector<std::uint8_t> b;
    b.push_back(header);
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    send(b.data(), b.size());
}

// Builds the four status bytes from the present state and changes nothing, so stateChanged can
// compare two results. With the cover open and all else at rest, the first byte is 0x10 | 0x08 |
// 0x20 = 0x38, unless offlineInExtendedStatus holds the offline bit back. Models with inkjet or
// full slip bits return early with their own slip bits; the rest add label, sensor, slip and MICR
// bits at the end.
std::array<std::uint8_t, 4> Printer::Impl::asbBytes() const
{
    std::array<std::uint8_t, 4> b{0x10, 0x00, 0x00, 0x00};
    if (drawerLevel(0)) b[0] |= 0x04;
    if (!isOnline() && !offlineInExtendedStatus()) b[0] |= 0x08;
    if (coverOpen) b[0] |= 0x20;
    if (feedButton) b[0] |= 0x40;
    if (detail::stampUnderWay(*this)) b[1] |= 0x01;
    if (error == PrinterError::AutoCutter) b[1] |= 0x08;
    if (error == PrinterError::Unrecoverable) b[1] |= 0x20;
    if (error == PrinterError::AutoRecoverable) b[1] |= 0x40;
    if (drawerLevel(1)) b[3] |= 0x40;
    if (model.inkjetSlipBits) {
        // The receipt's near end and end alone; the slip's bits around them.
        if (paper == Paper::NearEnd) b[2] |= 0x01;
        if (paper == Paper::Empty) b[2] |= 0x05;
        const auto slip = detail::inkjetSlipStatus(*this);
        b[2] |= slip[0];
        b[3] |= slip[1];
        return b;
    }
    if (paper == Paper::NearEnd) b[2] |= 0x03;
    // 0x0F includes the near-end bits 0x03: paper that has run out is also reported as near its
    // end.
    if (paper == Paper::Empty) b[2] |= 0x0F;
    if (model.fullSlipBits) {
        // The second drawer may have set 0x40 above. On these models the bit belongs to the slip,
        // so it is cleared before fullSlipStatus has its say.
        if (model.halfSlipBits || model.legacySlipBits) b[3] &= static_cast<std::uint8_t>(~0x40);
        const auto slip = detail::fullSlipStatus(*this);
        b[2] |= slip[0];
        b[3] |= slip[1];
        return b;
    }
    if (labelWaiting) b[3] |= model.labelWaitingBit;
    b[3] |= sensorBits;
    b[3] |= detail::slipStatusBits(*this) | detail::micrStationBits(*this);
    return b;
}

// Counts a pulse each time, even on an open drawer, where it only moves the closing time on. The
// state changes, and is reported, only when the drawer was closed.
void Printer::Impl::kickDrawer(std::uint8_t m)
{
    ++drawerPulses;
    // The lowest bit selects the drawer, so a number and its ASCII digit work alike: 0 and 48 give
    // the first, 1 and 49 the second.
    const size_t d = m & 1;
    if (options.drawerCloseMs) {
        drawerCloseAt[d] = plat::clock().nowMs() + options.drawerCloseMs;
        plat::notifyAll(timerCv);
    }
    if (!drawerOpen[d]) {
        drawerOpen[d] = true;
        stateChanged();
    }
}

void Printer::Impl::endDueBuzzer()
{
    // 0 means that no buzzer is running. The time is cleared before the reply is sent, so each
    // buzz is answered once.
    if (!buzzerEndAt || plat::clock().nowMs() < buzzerEndAt) return;
    buzzerEndAt = 0;
    send({static_cast<std::uint8_t>(model.buzzerEndReply[0]), static_cast<std::uint8_t>(model.buzzerEndReply[1]), 0x30,
          0x00});
}

void Printer::Impl::closeDueDrawers()
{
    const std::uint64_t now = plat::clock().nowMs();
    for (size_t d = 0; d < drawerOpen.size(); ++d) {
        if (!drawerCloseAt[d] || now < drawerCloseAt[d]) continue;
        // The time is cleared even when the drawer was shut by hand meanwhile; left standing, it
        // would be due in every round and the timer thread would never sleep.
        drawerCloseAt[d] = 0;
        if (drawerOpen[d]) {
            drawerOpen[d] = false;
            stateChanged();
        }
    }
}

// To be called under the lock after any change to what asbBytes reads. It raises the signal for
// listeners in each case, but sends status to the host only when a bit the host watches differs
// from lastAsb. Opening the cover turns the first byte from 0x10 to 0x38; the difference 0x28
// meets 0x68, so a host watching bit 1 gets all four bytes.
void Printer::Impl::stateChanged()
{
    pendingSignals.push_back(Signal::StateChanged);
    std::array<std::uint8_t, 4> now = asbBytes();
    // Each GS a bit watches one group of status bits; a change in a watched group sends all four.
    static const std::array<std::array<std::uint8_t, 4>, 4> groups{{
        {0x04, 0x00, 0x00, 0x40},   // bit 0: drawers
        {0x68, 0x00, 0x00, 0x00},   // bit 1: online/offline, cover, feed button
        {0x00, 0x6C, 0x00, 0x00},   // bit 2: errors
        {0x00, 0x00, 0x6F, 0x2F},   // bit 3: paper sensors, the label waiting at the peeler, the slip
    }};
    // The legacy slip flags hold the read under way where the second drawer's bit would be.
    const auto watched = [this](int g, int i) {
        return static_cast<std::uint8_t>(groups[g][i] | (g == 3 && i == 3 && model.legacySlipBits ? 0x40 : 0));
    };
    bool changed = false;
    for (int g = 0; g < 4; ++g)
        if (asbMask & (1 << g))
            for (int i = 0; i < 4; ++i)
                if ((now[i] ^ lastAsb[i]) & watched(g, i)) changed = true;
    if (changed && !away()) {
        send(now.data(), now.size());
        // lastAsb moves on only when the bytes were sent or nothing is watched. A watched change
        // during a restart leaves it as it is, so the difference still stands at the next call.
        lastAsb = now;
    } else if (!asbMask) {
        lastAsb = now;
    }
    extendedStatusChanged();
    detail::inkStatusChanged(*this);
    // What an offline impact printer held goes on once it is online.
    if (model.impact && !interpreting && !in.empty() && isOnline()) interpret();
}

// Keeps the line in memory, where at least one line stays whatever keepLogLines says, and appends
// it to the file if there is one. The caller holds the lock.
void Printer::Impl::addLog(const std::string& line)
{
    log.push_back(line);
    while (log.size() > std::max<size_t>(options.keepLogLines, 1)) log.pop_front();
    plat::notifyAll(logCv);
    if (!logFile) return;
    size_t limit = options.logFileLimit;
    // A limit of 0 means none. Reaching it closes the file for good: logFile becomes null and
    // later lines live in memory only.
    if (limit && logFileBytes + line.size() + 1 > limit) {
        std::fprintf(logFile, "-- command log full (%zu bytes): later commands are not written\n",
                     logFileBytes);
        std::fclose(logFile);
        logFile = nullptr;
        return;
    }
    if (options.logTimes)
        logFileBytes += static_cast<size_t>(std::fprintf(
            logFile, "@%llu ", static_cast<unsigned long long>(plat::clock().nowMs() - logStartMs)));
    std::fputs(line.c_str(), logFile);
    std::fputc('\n', logFile);
    // Flushing each line lets another process follow the file while the printer runs.
    std::fflush(logFile);
    logFileBytes += line.size() + 1;
}

// Stores a page at one bit per dot with the leftmost dot in the highest bit, an eighth of the
// memory. In a row 10 wide, 2 bytes are used and dot 9 becomes byte 1, 0x80 >> 1 = 0x40. Only dots
// of value 1 count as black, as memchr looks for that byte.
Printer::Impl::PackedPage Printer::Impl::PackedPage::pack(const Bitmap& b, std::string pngPath)
{
    PackedPage p;
    p.width = b.width;
    p.height = b.height;
    p.pngPath = std::move(pngPath);
    size_t rowBytes = (static_cast<size_t>(b.width) + 7) / 8, width = static_cast<size_t>(b.width);
    p.bits.assign(rowBytes * b.height, 0);
    for (int y = 0; y < b.height; ++y) {
        // Pages are mostly white: look for the black dots only.
        const std::uint8_t* row = b.dots.data() + y * width;
        std::uint8_t* bits = p.bits.data() + y * rowBytes;
        for (const void* at = std::memchr(row, 1, width); at;) {
            size_t x = static_cast<size_t>(static_cast<const std::uint8_t*>(at) - row);
            bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            // At the last dot of a row the search ends here; going on would run into the next row.
            at = x + 1 < width ? std::memchr(row + x + 1, 1, width - x - 1) : nullptr;
        }
    }
    return p;
}

// The reverse of pack, with the same bit order: for dot 9 the shift is 7 - 1 = 6, and 0x40 >> 6
// gives 1.
Page Printer::Impl::PackedPage::unpack() const
{
    Page pg;
    pg.pngPath = pngPath;
    pg.picture.width = width;
    pg.picture.height = height;
    pg.picture.dots.assign(static_cast<size_t>(width) * height, 0);
    size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pg.picture.dots[static_cast<size_t>(y) * width + x] =
                (bits[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
    return pg;
}

// Closes the page being composed, writes it as a PNG when there is a folder, and keeps it packed.
// A blank page is ignored and uses up no number. The number rises before anything is written, so a
// page that could not be saved leaves a gap in the file names.
void Printer::Impl::endPage()
{
    if (page.blank()) return;
    ++pageNumber;
    if (page.cutShort())
        addLog("-- page " + std::to_string(pageNumber) + " cut short at " + std::to_string(page.maxRows()) +
               " rows: what did not fit was not printed");
    if (options.keepPages == 0 && options.outFolder.empty()) {
        // Nowhere to go: counted only.
        page.discard();
        return;
    }
    Bitmap picture = page.take();
    std::string pngPath;
    if (!options.outFolder.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "page-%04u.png", pageNumber);
        pngPath = plat::joinPath(options.outFolder, name);
        if (!writePng(picture, pngPath)) {
            addLog(std::string("-- cannot write ") + name);
            // The page is still kept in memory; an empty path tells that no file belongs to it.
            pngPath.clear();
        }
    }
    pages.push_back(PackedPage::pack(picture, std::move(pngPath)));
    // pageBytes counts the packed dots alone and must change with every push and pop. A page of
    // 576 by 1000 dots adds 72 * 1000 = 72000 bytes.
    pageBytes += pages.back().bits.size();
    // The oldest go first, by count and by size; the newest page always stays.
    while (pages.size() > 1 &&
           (pages.size() > std::max<size_t>(options.keepPages, 1) || pageBytes > options.keepPageBytes)) {
        pageBytes -= pages.front().bits.size();
        pages.pop_front();
    }
}

// Gathers the bytes of a receipt over many calls and writes them as one journal file once
// receiptCut has been set. Without a journal root nothing is gathered.
void Printer::Impl::captureReceipt(const std::uint8_t* p, size_t n)
{
    if (options.journalRoot.empty()) return;
    receipt.insert(receipt.end(), p, p + n);
    if (!receiptCut) return;
    receiptCut = false;
    std::vector<std::uint8_t> bytes;
    // The swap empties the gathered receipt before any of the returns below, so a failed write
    // does not leave its bytes to be mixed into the next one.
    bytes.swap(receipt);
    // The model name becomes a folder name in the path, so one that isSafeName refuses gets no
    // journal.
    if (!plat::isSafeName(model.name)) return;
    // The time of day is the starting time plus what plat::clock has counted since, so it follows
    // that clock and not the system's later changes.
    std::int64_t wallMs =
        options.journalStartMs + static_cast<std::int64_t>(plat::clock().nowMs() - journalClockMs);
    std::time_t secs = static_cast<std::time_t>(wallMs / 1000);
    std::tm tm{};
    // When create fills in journalStartMs it already adds the local offset; gmtime_r therefore
    // yields local time, and localtime_r would add the offset twice.
    gmtime_r(&secs, &tm);
    char day[16], time[16];
    // The remainders bound the width of every field, so both names fit their buffers: eight digits
    // for the day, nine for the time, such as 140509042 for 14:05:09.042.
    std::snprintf(day, sizeof day, "%04d%02d%02d", (tm.tm_year + 1900) % 10000, (tm.tm_mon + 1) % 100,
                  tm.tm_mday % 100);
    std::snprintf(time, sizeof time, "%02d%02d%02d%03d", tm.tm_hour % 100, tm.tm_min % 100, tm.tm_sec % 100,
                  static_cast<int>(wallMs % 1000));
    std::string folder = plat::joinPath(options.journalRoot, "EJ/" + model.name + "/" + day);
    if (!plat::createDirectories(folder, 0755)) {
        addLog("-- cannot create " + folder);
        return;
    }
    // The tag keeps receipts of the same millisecond apart: when [1]140509042.bin exists, the next
    // becomes [2]140509042.bin.
    for (int tag = 1; tag < 1000; ++tag) {
        std::string file = plat::joinPath(folder, "[" + std::to_string(tag) + "]" + time + ".bin");
        if (plat::fileExists(file)) continue;
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!plat::writeFileAtomic(file, text, 0644)) addLog("-- cannot write " + file);
        return;
    }
}

// Each status starts from 0x12, which is also the answer to an unknown n. For n 4, paper near its
// end gives 0x12 | 0x0C = 0x1E, and no paper gives 0x7E because both conditions apply.
std::uint8_t Printer::Impl::realTimeStatus(int n) const
{
    std::uint8_t b = 0x12;
    switch (n) {
    case 1:
        if (drawerLevel(0)) b |= 0x04;
        if (!isOnline()) b |= 0x08;
        if (feedButton) b |= 0x40;
        break;
    case 2:
        if (coverOpen) b |= 0x04;
        if (feedButton) b |= 0x08;
        if (paper == Paper::Empty) b |= 0x20;
        if (error != PrinterError::None) b |= 0x40;
        break;
    case 3:
        if (error == PrinterError::AutoCutter) b |= 0x08;
        if (error == PrinterError::Unrecoverable) b |= 0x20;
        if (error == PrinterError::AutoRecoverable) b |= 0x40;
        break;
    case 4:
        if (paper != Paper::Present) b |= 0x0C;
        if (paper == Paper::Empty) b |= 0x60;
        break;
    default: break;
    }
    return b;
}

// Accepts n as a number or as its ASCII digit. Paper that has run out gives 0x03 | 0x0C = 0x0F; an
// unknown n gives 0.
std::uint8_t Printer::Impl::transmitStatus(int n) const
{
    switch (n) {
    case 1:
    case '1': {
        std::uint8_t b = 0;
        if (paper != Paper::Present) b |= 0x03;
        if (paper == Paper::Empty) b |= 0x0C;
        return b;
    }
    case 2:
    case '2': return drawerLevel(0) ? 0x01 : 0x00;
    default: return 0;
    }
}

// Must run without the state lock, so that a listener may call the printer's methods. The listener
// mutex is recursive, which lets a listener add or remove listeners from within its call; the loop
// walks a copy, so this does not upset it.
void Printer::Impl::deliver(std::vector<Signal> signals)
{
    if (signals.empty()) return;
    std::lock_guard<std::recursive_mutex> lock(listenerMutex);
    auto copy = listeners;
    for (Signal s : signals)
        for (auto& [id, fn] : copy)
            if (listeners.count(id)) fn(s);
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<Printer> Printer::create(const std::string& modelName, const Options& options,
                                         std::string* error)
{
    std::string folder = options.modelsFolder.empty() ? defaultModelsFolder() : options.modelsFolder;
    const std::optional<std::string> name = findModel(modelName, folder);
    // An unknown name is run through safeChild too, so that a name unfit for a path is reported as
    // bad and a merely unknown one as missing.
    auto file = plat::safeChild(folder, name.value_or(modelName) + ".json");
    if (!file || modelName.empty()) {
        if (error) *error = "bad model name \"" + modelName + "\"";
        return nullptr;
    }
    if (!name || !plat::fileExists(*file)) {
        if (error) *error = "no model \"" + modelName + "\" in " + folder;
        return nullptr;
    }
    auto model = loadModelFile(*file, error);
    if (!model) return nullptr;
    return create(std::move(*model), options, error);
}

std::unique_ptr<Printer> Printer::create(Model model, const Options& options, std::string* error)
{
    auto impl = std::make_unique<Impl>(std::move(model), options);
    impl->dataEvent.reset(plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No));
    impl->journalClockMs = plat::clock().nowMs();
    if (impl->options.journalStartMs == 0) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // Local wall time in milliseconds: at two hours ahead of UTC, tm_gmtoff adds 7200 seconds.
        // captureReceipt counts on this offset being included.
        impl->options.journalStartMs = (static_cast<std::int64_t>(now) + local.tm_gmtoff) * 1000;
    }
    if (!impl->options.outFolder.empty()) {
        if (!plat::createDirectories(impl->options.outFolder, 0755)) {
            if (error) *error = "cannot create " + impl->options.outFolder;
            return nullptr;
        }
        // A folder that holds pages of an earlier run keeps them: this run numbers on after them
        // and adds to their log.
        impl->pageNumber = highestPageNumber(impl->options.outFolder);
        // 0644 whatever the umask lets through, as everything else the suite writes.
        const int logFd = ::open(plat::joinPath(impl->options.outFolder, "commands.log").c_str(),
                                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        impl->logFile = logFd >= 0 ? ::fdopen(logFd, "a") : nullptr;
        // After a successful fdopen the stream owns the descriptor and fclose closes it; only when
        // fdopen fails must it be closed here.
        if (!impl->logFile && logFd >= 0) ::close(logFd);
        if (!impl->logFile) {
            if (error) *error = "cannot write the command log in " + impl->options.outFolder;
            return nullptr;
        }
    }
    std::unique_ptr<Printer> p(new Printer(std::move(impl)));
    Impl* s = p->m_impl.get();
    // The timer thread does what falls due without a call from the host: drawers closing, the
    // buzzer's end, slip moves, the return from a restart. It holds the lock except while waiting
    // or delivering. The raw pointer stays good because the destructor joins the thread before the
    // state goes away.
    s->timer = std::thread([s] {
        std::unique_lock<std::mutex> lock(s->mutex);
        while (!s->stopping) {
            s->closeDueDrawers();
            s->endDueBuzzer();
            detail::endDueSlipMove(*s);
            // Checked after the due work above, so signals raised there go out in the same round.
            // The loop then starts afresh, since anything may have changed while the lock was
            // released.
            if (!s->pendingSignals.empty()) {
                auto sig = s->takeSignals();
                lock.unlock();
                s->deliver(std::move(sig));
                lock.lock();
                continue;
            }
            // Holds the earliest time of all that is pending, the slip move and the buzzer as well
            // as the drawers; kNever means nothing is.
            std::uint64_t drawerDue = plat::kNever;
            for (std::uint64_t at : s->drawerCloseAt)
                if (at) drawerDue = std::min(drawerDue, at);
            drawerDue = std::min(drawerDue, detail::slipMoveDueMs(*s));
            if (s->buzzerEndAt) drawerDue = std::min(drawerDue, s->buzzerEndAt);
            if (s->restarting) {
                if (plat::clock().nowMs() >= s->backAtMs) {
                    s->comeBackIfDue();
                    auto sig = s->takeSignals();
                    lock.unlock();
                    s->deliver(std::move(sig));
                    lock.lock();
                    continue;
                }
                plat::clock().waitUntil(s->timerCv, lock, std::min(s->backAtMs, drawerDue));
            } else if (drawerDue != plat::kNever) {
                plat::clock().waitUntil(s->timerCv, lock, drawerDue);
            } else {
                // Nothing is due, so only a notification ends this wait. Code that sets a due time
                // must therefore notify timerCv, as kickDrawer and beginRestart do.
                s->timerCv.wait(lock);
            }
        }
    });
    return p;
}

Printer::Printer(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

// The flag is set under the lock, so the timer thread cannot miss it between its check and its
// wait. The join happens after the lock is released, because the thread needs it to leave its
// loop. The log file is closed last, as the thread may still write to it until then.
Printer::~Printer()
{
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        m_impl->stopping = true;
        plat::notifyAll(m_impl->timerCv);
        plat::notifyAll(m_impl->outCv);
    }
    if (m_impl->timer.joinable()) m_impl->timer.join();
    if (m_impl->logFile) std::fclose(m_impl->logFile);
}

const Model& Printer::model() const { return m_impl->model; }

namespace {

// Runs f under the state lock (after bringing the printer back when its time came) and then
// delivers the signals it raised, without the lock.
template <typename S, typename F> void runLocked(S& s, F&& f)
{
    std::vector<Signal> signals;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        // Done first so that f finds the printer back as soon as its time has come, whether or not
        // the timer thread has woken yet.
        s.comeBackIfDue();
        f(lock);
        signals = s.takeSignals();
    }
    s.deliver(std::move(signals));
}

// Setting a field to the value it already has raises no signal and sends no status.
template <typename S, typename T, typename V> void setState(S& s, T& field, V value)
{
    runLocked(s, [&](auto&) {
        if (field != value) {
            field = value;
            s.stateChanged();
        }
    });
}

}   // namespace

void Printer::receive(const std::uint8_t* data, size_t n) { receive(data, n, 0); }

// Feeds bytes to the interpreter, which runs before this returns. Bytes that arrive while the
// printer is away or deaf are lost and are not counted in bytesTaken.
void Printer::receive(const std::uint8_t* data, size_t n, int channel)
{
    if (!data || n == 0) return;
    runLocked(*m_impl, [&](auto&) {
        if (!m_impl->away() && !m_impl->deaf) {
            m_impl->replyChannel = channel;
            // What this call has already dealt with is the front part of the data; only the
            // remainder joins the input queue.
            const size_t taken = detail::takeRequestsPastHeldPrint(*m_impl, data, n);
            m_impl->in.insert(m_impl->in.end(), data + taken, data + n);
            m_impl->interpret();
            if (m_impl->options.graphicDisplay) detail::graphicDisplayWritten(*m_impl);
            else detail::lineDisplayWritten(*m_impl);
            // From here on nobody is being answered, and send goes back to addressing all open
            // channels.
            m_impl->replyChannel = -1;
            // Counted after interpret has run, so whoever waits for a count finds the
            // interpreter's pass over those bytes done.
            m_impl->bytesTaken += n;
            if (m_impl->takenWaiters) plat::notifyAll(m_impl->takenCv);
        }
    });
}

std::uint64_t Printer::bytesTaken() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->bytesTaken;
}

// Raising takenWaiters tells receive that a notification is worth sending. The count is compared
// again after the loop, so bytes that arrive just at the deadline still make it true.
bool Printer::waitForBytesTaken(std::uint64_t count, DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    const std::uint64_t deadline = plat::deadlineAfter(timeoutMs);
    ++m_impl->takenWaiters;
    while (m_impl->bytesTaken < count && plat::clock().waitUntil(m_impl->takenCv, lock, deadline)) {}
    --m_impl->takenWaiters;
    return m_impl->bytesTaken >= count;
}

// f runs with the state lock held, and that mutex is not recursive: calling the printer's public
// methods that lock it from f would block for good.
void Printer::withState(const std::function<void(Impl&)>& f)
{
    runLocked(*m_impl, [&](auto&) { f(*m_impl); });
}

size_t Printer::transmit(std::uint8_t* buf, size_t max, DWORD timeoutMs)
{
    return transmit(buf, max, timeoutMs, 0);
}

// Waits until the channel has bytes, then hands over as many as fit; the rest stay for the next
// call. The result is 0 on a timeout, on destruction and for a channel that is not open.
size_t Printer::transmit(std::uint8_t* buf, size_t max, DWORD timeoutMs, int channel)
{
    if (!buf || max == 0) return 0;
    size_t got = 0;
    runLocked(*m_impl, [&](std::unique_lock<std::mutex>& lock) {
        Impl& s = *m_impl;
        std::uint64_t deadline = plat::deadlineAfter(timeoutMs);
        auto waiting = [&] {
            // A closed channel has no queue and so does not count as waiting: closing it ends a
            // transmit blocked on it.
            const auto* q = s.channelQueue(channel);
            return q && q->empty();
        };
        while (!s.stopping && (waiting() || s.away() || s.deaf)) {
            if (plat::clock().nowMs() >= deadline) break;
            plat::clock().waitUntil(s.outCv, lock, deadline);
            // The wait can outlast a restart, and runLocked's own check was made before it began.
            s.comeBackIfDue();
        }
        auto* q = s.channelQueue(channel);
        if (q && !s.away() && !s.deaf) {
            got = std::min(max, q->size());
            std::copy_n(q->begin(), got, buf);
            q->erase(q->begin(), q->begin() + static_cast<long>(got));
            // The event stays set as long as the main queue holds anything, so a partial read does
            // not silence it.
            if (channel == 0 && q->empty()) ResetEvent(s.dataEvent.get());
        }
    });
    return got;
}

size_t Printer::pending() const { return pending(0); }

size_t Printer::pending(int channel) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    const auto* q = m_impl->channelQueue(channel);
    // The same conditions as in transmit: bytes that it would not hand out are not reported as
    // pending.
    return !q || m_impl->away() || m_impl->deaf ? 0 : q->size();
}

// The mere mention of channels[id] creates the empty queue. As long as a channel is open, unasked
// bytes go to the channels and no longer to the main queue.
int Printer::openChannel()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    const int id = m_impl->nextChannel++;
    m_impl->channels[id];
    return id;
}

void Printer::closeChannel(int channel)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Channel 0 is the main queue and cannot be closed.
    if (channel <= 0) return;
    m_impl->channels.erase(channel);
    plat::notifyAll(m_impl->outCv);
}

void Printer::purge()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->clearOutput();
    m_impl->in.clear();
    // skip counts bytes of an oversized command still to be passed over; with the input gone,
    // fresh data must not be swallowed in their place.
    m_impl->skip = 0;
}

Printer::InputState Printer::inputState() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return {m_impl->in.size(), m_impl->skip};
}

// A command cut off by the end of a connection is dropped, so that the first bytes of the next
// connection are not taken for its parameters. Replies already queued are left alone.
void Printer::endConnection(const std::string& why)
{
    runLocked(*m_impl, [&](auto&) {
        Impl& s = *m_impl;
        if (!why.empty()) s.addLog("-- connection " + why);
        detail::endJournalRoll(s);
        if (!s.in.empty())
            s.addLog("-- partial command dropped (" + std::to_string(s.in.size()) +
                     " bytes) at the end of a connection");
        if (s.skip)
            s.addLog("-- rest of an oversized command (" + std::to_string(s.skip) +
                     " bytes) not awaited after the end of a connection");
        s.in.clear();
        s.skip = 0;
    });
}

HANDLE Printer::dataEvent() const { return m_impl->dataEvent.get(); }

// Needs only the listener mutex, so it can be called from inside a listener; one added there first
// hears the next delivery, as the current one works on its copy.
int Printer::addListener(std::function<void(Signal)> listener)
{
    std::lock_guard<std::recursive_mutex> lock(m_impl->listenerMutex);
    int id = m_impl->nextListener++;
    m_impl->listeners[id] = std::move(listener);
    return id;
}

// Called from another thread, this waits for a delivery in progress, so the listener is not
// running any more once it returns. Within a delivery the mutex is already held by the same thread
// and the call goes straight through.
void Printer::removeListener(int id)
{
    std::lock_guard<std::recursive_mutex> lock(m_impl->listenerMutex);
    m_impl->listeners.erase(id);
}

bool Printer::present() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return !m_impl->away();
}

bool Printer::online() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->isOnline();
}

void Printer::setPaper(Paper p) { setState(*m_impl, m_impl->paper, p); }
Paper Printer::paper() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->paper;
}
void Printer::setCoverOpen(bool open) { setState(*m_impl, m_impl->coverOpen, open); }
void Printer::setDrawerOpen(int drawer, bool open)
{
    if (drawer != 1 && drawer != 2) return;
    Impl& s = *m_impl;
    runLocked(s, [&](auto&) {
        const size_t d = static_cast<size_t>(drawer - 1);
        // Setting the drawer by hand overrides a closing time left by kickDrawer, which could
        // otherwise shut it again later.
        s.drawerCloseAt[d] = 0;
        if (s.drawerOpen[d] != open) {
            s.drawerOpen[d] = open;
            s.stateChanged();
        }
    });
}

bool Printer::drawerOpen(int drawer) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return (drawer == 1 || drawer == 2) && m_impl->drawerOpen[static_cast<size_t>(drawer - 1)];
}
void Printer::setError(PrinterError e) { setState(*m_impl, m_impl->error, e); }
void Printer::setOffline(bool offline) { setState(*m_impl, m_impl->offline, offline); }
void Printer::setFeedButton(bool pressed) { setState(*m_impl, m_impl->feedButton, pressed); }

// Bit 0x40 is set in each stored byte, so 0x03 reads back as 0x43. No signal is raised.
void Printer::setOfflineDetail(const std::array<std::uint8_t, 5>& bytes)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    for (size_t i = 0; i < bytes.size(); ++i)
        m_impl->offlineDetail[i] = static_cast<std::uint8_t>(bytes[i] | 0x40);
}

std::array<std::uint8_t, 5> Printer::offlineDetail() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->offlineDetail;
}

// Sensor 2 maps to bit 0x04 and sensor 3 to 0x08, the places they take in the fourth status byte.
// The result tells whether the sensor exists, not whether its state changed.
bool Printer::setSensor(int sensor, bool on)
{
    if (sensor != 2 && sensor != 3) return false;
    const auto bit = static_cast<std::uint8_t>(1u << sensor);
    runLocked(*m_impl, [&](auto&) {
        Impl& s = *m_impl;
        const auto now = static_cast<std::uint8_t>(on ? s.sensorBits | bit : s.sensorBits & ~bit);
        if (now == s.sensorBits) return;
        s.sensorBits = now;
        s.stateChanged();
    });
    return true;
}

bool Printer::takeLabel()
{
    bool taken = false;
    runLocked(*m_impl, [&](auto&) {
        Impl& s = *m_impl;
        if (!s.labelWaiting) return;
        s.labelWaiting = false;
        taken = true;
        s.addLog("-- label taken");
        s.stateChanged();
        // The label is marked as taken before this, so that input left waiting for it can go on
        // without new bytes from the host.
        if (!s.away() && !s.deaf) s.interpret();
    });
    return taken;
}

void Printer::setInk(InkStation station, Ink ink)
{
    // The ink status bits of Ok, NearEnd, Empty, Removed, Cleaning.
    const std::array<std::uint8_t, 5> bits = {0x00, 0x20, 0x02, 0x04, 0x01};
    runLocked(*m_impl, [&](auto&) {
        // The table is indexed by the enumerator's value, so its entries must keep the order of
        // Ink and a new state needs its own entry.
        m_impl->ink[station == InkStation::Slip ? 1 : 0] = bits[static_cast<size_t>(ink)];
        m_impl->stateChanged();
    });
}

bool Printer::insertSlip()
{
    bool inserted = false;
    runLocked(*m_impl, [&](auto&) { inserted = detail::insertSlip(*m_impl); });
    return inserted;
}

bool Printer::insertSlip(const std::string& value)
{
    bool inserted = false;
    runLocked(*m_impl, [&](auto&) { inserted = detail::insertSlip(*m_impl, value); });
    return inserted;
}

bool Printer::removeSlip()
{
    bool removed = false;
    runLocked(*m_impl, [&](auto&) { removed = detail::removeSlip(*m_impl); });
    return removed;
}

bool Printer::offerMicrCheck(const std::string& line)
{
    bool offered = false;
    runLocked(*m_impl, [&](auto&) { offered = detail::offerMicrCheck(*m_impl, line); });
    return offered;
}

bool Printer::takeMicrCheck()
{
    bool taken = false;
    runLocked(*m_impl, [&](auto&) { taken = detail::takeMicrCheck(*m_impl); });
    return taken;
}

Bitmap Printer::lastSlipForm() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->slip.lastForm;
}

bool Printer::labelWaiting() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->labelWaiting;
}

// Levels run from 0 to 6, and others change nothing. The battery is not part of the status bytes,
// so no stateChanged follows.
bool Printer::setBattery(int level, bool charging)
{
    if (level < 0 || level > 6) return false;
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->batteryLevel = level;
    m_impl->batteryCharging = charging;
    return true;
}

int Printer::batteryLevel() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->batteryLevel;
}

bool Printer::batteryCharging() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->batteryCharging;
}

std::optional<std::string> Printer::setting(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->settings.find(path);
    if (it == m_impl->settings.end()) return std::nullopt;
    return it->second.value;
}

void Printer::setSetting(const std::string& path, const std::string& value)
{
    runLocked(*m_impl, [&](auto&) {
        // A path not seen before is created here, with needsRestart as SettingValue starts out.
        SettingValue& v = m_impl->settings[path];
        bool changed = v.value != value;
        v.value = value;
        m_impl->addLog("-- setting " + path);
        if (changed) detail::settingWritten(*m_impl, path);
        if (changed) m_impl->pendingSignals.push_back(Signal::SettingsChanged);
        // Comes last, so that listeners hear of the setting before the printer goes away. During a
        // restart the value is only stored, and the running restart is not drawn out.
        if (changed && v.needsRestart && !m_impl->away()) m_impl->beginRestart(0);
    });
}

std::map<std::string, SettingValue> Printer::settings() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->settings;
}

std::optional<std::uint32_t> Printer::customizeValue(int number) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->customizeValues.find(number);
    if (it == m_impl->customizeValues.end()) return std::nullopt;
    return it->second;
}

void Printer::setCustomizeValue(int number, std::uint32_t value)
{
    runLocked(*m_impl, [&](auto&) {
        m_impl->customizeValues[number] = value;
        // The value is stored first, since the handler gets only the number.
        detail::customizeValueWritten(*m_impl, number);
    });
}

std::uint8_t Printer::memorySwitch(int number) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->memorySwitches.find(number);
    // A switch that was never set reads as 0, just like one set to 0.
    return it == m_impl->memorySwitches.end() ? 0 : it->second;
}

void Printer::setMemorySwitch(int number, std::uint8_t value)
{
    runLocked(*m_impl, [&](auto&) {
        m_impl->memorySwitches[number] = value;
        detail::memorySwitchWritten(*m_impl, number);
    });
}

namespace {

std::string dipSwitchPath(int bank) { return "PrinterSpec/Device/DipSwitch" + std::to_string(bank); }

}   // namespace

// Writes the switches as text with bit 7 first, so 0x05 becomes 00000101. The result is false when
// the model has no such bank; an unchanged value still gives true, without a log line or signal.
bool Printer::setDipSwitch(int bank, std::uint8_t value)
{
    if (bank != 1 && bank != 2) return false;
    bool has = false;
    runLocked(*m_impl, [&](auto&) {
        auto it = m_impl->settings.find(dipSwitchPath(bank));
        if (it == m_impl->settings.end()) return;
        has = true;
        std::string text;
        for (int bit = 7; bit >= 0; --bit) text += (value >> bit) & 1 ? '1' : '0';
        SettingValue& v = it->second;
        if (v.value == text) return;
        v.value = text;
        m_impl->addLog("-- DIP switch " + std::to_string(bank) + " set to " + text);
        m_impl->pendingSignals.push_back(Signal::SettingsChanged);
    });
    return has;
}

std::optional<std::uint8_t> Printer::dipSwitch(int bank) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    auto it = m_impl->settings.find(dipSwitchPath(bank));
    // The text may also have been written through setSetting, so anything but eight characters of
    // 0 and 1 gives no value. Shifting left by one for each character turns 00000101 back into 5.
    if (it == m_impl->settings.end() || it->second.value.size() != 8) return std::nullopt;
    std::uint8_t value = 0;
    for (char c : it->second.value) {
        if (c != '0' && c != '1') return std::nullopt;
        value = static_cast<std::uint8_t>(value << 1 | (c - '0'));
    }
    return value;
}

// A time of 0 takes the default from the options.
void Printer::requestRestart(DWORD ms)
{
    runLocked(*m_impl, [&](auto&) { m_impl->beginRestart(ms); });
}

// Switching this on has no effect until the next return from a restart; switching it off lets a
// deaf printer hear again at once.
void Printer::setDeafAfterRestart(bool on)
{
    runLocked(*m_impl, [&](auto&) {
        m_impl->deafAfterRestart = on;
        if (!on) m_impl->deaf = false;
    });
}

void Printer::factoryReset()
{
    // Listeners, open channels and the count of bytes taken outlive the reset, so connected hosts
    // need not register again. All of it happens under one lock, and nobody sees a half-reset
    // printer.
    runLocked(*m_impl, [&](auto&) {
        Impl& s = *m_impl;
        s.clearOutput();
        s.in.clear();
        s.skip = 0;
        s.paper = Paper::Present;
        s.coverOpen = s.offline = s.feedButton = false;
        s.drawerOpen = {};
        s.drawerCloseAt = {};
        s.buzzerEndAt = 0;
        s.error = PrinterError::None;
        s.restarting = false;
        s.backAtMs = 0;
        s.deaf = s.deafAfterRestart = false;
        s.restarts = 0;
        s.paperWidthMm = s.model.paperWidthsMm.empty() ? 80 : s.model.paperWidthsMm.front();
        s.labelWaiting = false;
        detail::loadModelLayout(s);
        s.settings = s.model.settings;
        s.firmwareLoading = false;
        s.firmwareExpected = 0;
        s.firmwareImage.clear();
        s.firmwareText.clear();
        s.firmwarePending.clear();
        s.memorySwitches = s.model.memorySwitches;
        s.customizeValues = s.model.customizeValues;
        s.tse = detail::Tse{};
        s.slip = detail::SlipStation{};
        s.resetInterpreter();
        s.page = detail::PageComposer(s.model.printableDots, s.options.maxPageRows);
        s.followPaperSetting();
        // Taken after the fields above are back at their starting values, so the reset itself does
        // not later count as a status change.
        s.lastAsb = s.asbBytes();
        s.pages.clear();
        s.pageBytes = 0;
        // Files stay: numbering goes on after them.
        if (s.options.outFolder.empty()) s.pageNumber = 0;
        s.log.clear();
        s.unknown = s.cuts = s.drawerPulses = s.buzzerPulses = 0;
        s.pendingSignals.push_back(Signal::StateChanged);
        // The due times were cleared, and the timer thread may still be sleeping towards one of
        // them.
        plat::notifyAll(s.timerCv);
    });
}

void Printer::setAutoStatusRefused(bool on)
{
    runLocked(*m_impl, [&](auto&) { m_impl->asbRefused = on; });
}

unsigned Printer::restarts() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->restarts;
}

// Unpacks every kept page while holding the lock, so the result is a copy that later pages do not
// change.
std::vector<Page> Printer::pages() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    std::vector<Page> out;
    for (const Impl::PackedPage& p : m_impl->pages) out.push_back(p.unpack());
    return out;
}

Bitmap Printer::currentPage() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // take empties a composer, so it is called on a copy and the page in progress goes on
    // undisturbed.
    detail::PageComposer copy = m_impl->page;
    return copy.take();
}

void Printer::flushPage()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->endPage();
}

std::vector<std::string> Printer::commandLog() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return {m_impl->log.begin(), m_impl->log.end()};
}

// holds is called with the state lock held, on a copy of the lines still kept, and must not call
// the printer itself. Lines already dropped under keepLogLines are not shown to it.
bool Printer::waitForLog(const std::function<bool(const std::vector<std::string>&)>& holds,
                         DWORD timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_impl->mutex);
    const std::uint64_t deadline = plat::deadlineAfter(timeoutMs);
    for (;;) {
        if (holds({m_impl->log.begin(), m_impl->log.end()})) return true;
        if (!plat::clock().waitUntil(m_impl->logCv, lock, deadline)) break;
    }
    // One last look after the deadline catches a line that came in together with it.
    return holds({m_impl->log.begin(), m_impl->log.end()});
}

void Printer::addLogLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->addLog(line);
}

unsigned Printer::unknownCommands() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->unknown;
}

unsigned Printer::cuts() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->cuts;
}

unsigned Printer::drawerPulses() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->drawerPulses;
}

unsigned Printer::buzzerPulses() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->buzzerPulses;
}

}   // namespace devsim
