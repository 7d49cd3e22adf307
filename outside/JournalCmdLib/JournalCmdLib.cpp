// The journal command library over the port library: the viewer's port record names a port of
// the port list (or a plain COMn / LPTn), every exchange is a request and a reply read until its
// terminating NUL, each bounded by the open block's time-out on the platform clock.
#include "outside/JournalCmdLib/JournalCmdLib.h"

#include "outside/PortCommLib/PortCommLib.h"
#include "platform/base/Clock.h"
#include "platform/base/Module.h"
#include "platform/base/Path.h"
#include "platform/base/Strings.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Image.h"

#include <picojson.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Turns each exported call into commands for a journal printer and hands back its replies as
// texts, tables or a BMP. A call that takes a port record opens the port through a Session, trades
// requests and replies over it, and closes it before it returns. QVCCC_Open, Write, Read and Close
// work instead on a port that stays open from call to call. Both kinds share one State under one
// mutex, with one port at a time, so a record call ends a port that QVCCC_Open left open. The port
// functions must be bound before a port can be opened.
#define QVCCC_API extern "C" __attribute__((visibility("default")))

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t GS = 0x1D;
constexpr DWORD kDefaultReplyMs = 5000, kMinReplyMs = 100, kMaxReplyMs = 30000;
constexpr DWORD kWriteRetries = 20;
constexpr size_t kMaxReply = 4096;
// A stored graphic comes back as one hex digit a dot; the printer holds at most 16 Mi dots.
constexpr size_t kMaxGraphicReply = (size_t{16} << 20) + 256;
constexpr int kMaxGraphicSide = 8192;
constexpr std::uint8_t kReadGraphic = 0x30;
constexpr std::uint8_t kAck = 0x06, kCancel = 0x18;
constexpr std::uint8_t kMoreKeyBlocks = 0x41, kLastKeyBlock = 0x40;
// 94 x 94 keys at 32 pairs a block.
constexpr int kMaxKeyBlocks = 280;
// The open block and the port record number their kinds differently: a spooler port is 6 in the
// block and 4 in the record. portOfRecord translates from one to the other, so neither value may
// be passed on as it stands.
constexpr std::uint32_t kInterfaceSerial = 0, kInterfaceParallel = 1, kInterfaceSpooler = 6;
constexpr std::uint32_t kKindSerial = 0, kKindParallel = 1, kKindSpooler = 4;
constexpr const char* kSpoolerPrefix = "WVNPRT";

// Customize values by their place in the caller's table: the printer's customize-value number
// (GS ( E function 6), or 0 for a value of the printer's other settings, given its default.
struct CustomizeKey {
    const char* name;
    std::uint8_t number;
    std::int32_t fallback;
};
// A row's place is its index in the caller's array, so the order is part of the interface. The row
// for number 3, for example, fills values[8] and falls back to 6.
constexpr CustomizeKey kCustomizeKeys[QVCCC_CUSTOMIZE_VALUES] = {
    {"mFS_E_61_48", 0, 0},    {"mFS_E_61_49", 0, 0},    {"mFS_E_71", 0, 0},       {"mFS_E_61_50_1", 0, 48},
    {"mFS_E_61_50_2", 0, 48}, {"mFS_E_61_50_3", 0, 48}, {"mFS_E_61_50_4", 0, 48}, {"mFS_E_61_50_5", 0, 48},
    {"mGS_E_6_3", 3, 6},      {"mGS_E_6_5", 5, 0},      {"mGS_E_6_6", 6, 0},      {"mGS_E_6_7", 7, 0},
    {"mGS_E_6_8", 8, 0},      {"mGS_E_6_9", 9, 0},      {"mGS_E_6_97", 97, 0},    {"mGS_E_6_98", 98, 0},
    {"mGS_E_6_101", 101, 0},  {"mGS_E_6_102", 102, 0},  {"mGS_E_6_103", 103, 0},  {"mGS_E_6_104", 104, 0},
    {"mGS_E_6_105", 105, 0},  {"mGS_E_6_111", 111, 0},  {"mGS_E_6_112", 112, 0},  {"mGS_E_6_117", 117, 1},
    {"mGS_E_6_11", 11, 0},
};

extern "C" {
using EnumPort_t = DWORD (*)(PortEntry**, DWORD, DWORD*, DWORD);
using SetPort_t = DWORD (*)(const PortEntry*);
using Open_t = DWORD (*)(DWORD);
using Close_t = DWORD (*)();
using Read_t = DWORD (*)(BYTE*, DWORD, DWORD*, DWORD);
using Write_t = DWORD (*)(const BYTE*, DWORD, DWORD*, DWORD);
using Purge_t = DWORD (*)();
}

// PortCommLib.so from this library's own folder.
struct PortLib {
    HMODULE module = nullptr;
    EnumPort_t enumPort = nullptr;
    SetPort_t setPort = nullptr;
    Open_t open = nullptr;
    Close_t close = nullptr;
    Read_t read = nullptr;
    Write_t write = nullptr;
    Purge_t purge = nullptr;
    // A load that fails is tried again at the next call. Once the module is loaded the symbols are
    // not looked up again, and later calls repeat the first outcome.
    bool bind()
    {
        if (module) return open != nullptr;
        module = plat::loadModule(plat::joinPath(
            plat::moduleFolder(reinterpret_cast<const void*>(&bindAddress)), "PortCommLib.so"));
        if (!module) return false;
        enumPort = plat::symbol<EnumPort_t>(module, "QVC_EnumPort");
        setPort = plat::symbol<SetPort_t>(module, "QVC_SetPort");
        open = plat::symbol<Open_t>(module, "QVC_Open");
        close = plat::symbol<Close_t>(module, "QVC_Close");
        read = plat::symbol<Read_t>(module, "QVC_Read");
        write = plat::symbol<Write_t>(module, "QVC_Write");
        purge = plat::symbol<Purge_t>(module, "QVC_Purge");
        // `open` stands for the whole set: it stays null when one of these functions is missing,
        // so a true result means all of them can be called.
        if (!enumPort || !setPort || !close || !read || !write) open = nullptr;
        return open != nullptr;
    }
    // Lies in this library's own code, so its address leads moduleFolder to the folder of this
    // library and not to that of the program that loaded it.
    static void bindAddress() {}
};

// What the calls share; the exports take the mutex before they touch it. `held` belongs to the
// port now open and is emptied whenever a port is opened or closed, so bytes of one printer never
// pass for a reply of the next.
struct State {
    // Recursive: the progress callback runs inside the calls and may call the library again.
    std::recursive_mutex mutex;
    PortLib port;
    QVCCC_ProgressCallback progress = nullptr;
    bool open = false;
    DWORD replyMs = kDefaultReplyMs;
    Bytes held;   // read beyond the last reply
};

State& state()
{
    static State s;
    return s;
}

// Runs the callback with the mutex held, on the thread that made the call. Without a callback it
// does nothing.
void report(std::int32_t thousandths)
{
    if (auto cb = state().progress) cb(std::clamp(thousandths, 0, 1000));
}

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The prefix must be given in upper case, since only the name is converted. At least one digit has
// to follow and nothing else may: "wvnprt012" gives 12, while "COM" and "COM3x" give no value.
std::optional<unsigned> numberAfter(const std::string& name, const std::string& prefix)
{
    if (name.size() <= prefix.size() || upper(name.substr(0, prefix.size())) != prefix) return std::nullopt;
    unsigned n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        // The limit is tested before the next digit is added, so n stays near a million at most
        // and cannot overflow.
        if (name[i] < '0' || name[i] > '9' || n > 100000) return std::nullopt;
        n = n * 10 + static_cast<unsigned>(name[i] - '0');
    }
    return n;
}

// Asks twice: first with no room, to learn the count, then with one pointer for each entry. At
// most 256 ports are taken.
std::vector<PortEntry> listedPorts(PortLib& lib)
{
    DWORD count = 0;
    lib.enumPort(nullptr, 0, &count, 1);
    std::vector<PortEntry> entries(std::min<DWORD>(count, 256));
    std::vector<PortEntry*> list;
    // These pointers lead into `entries`, which must not grow until the second call has filled it.
    for (auto& e : entries) list.push_back(&e);
    DWORD got = 0;
    if (entries.empty() || lib.enumPort(list.data(), static_cast<DWORD>(list.size()), &got, 1) != QVC_SUCCESS)
        return {};
    // The second count may differ from the first, so only entries that were both given room and
    // reported as filled are kept.
    entries.resize(std::min<size_t>(got, entries.size()));
    return entries;
}

// The port of the list the name chooses: the same name, or for a prefix and number, the port
// whose name is that prefix and number (WVNPRT012 and WVNPRT12 are one port).
std::optional<PortEntry> findPort(PortLib& lib, const std::string& prefix, unsigned number,
                                  const std::string& name)
{
    // The first match in list order wins. An empty name or an empty prefix switches its test off.
    for (const PortEntry& e : listedPorts(lib)) {
        std::string listed = plat::toUtf8(e.szPortName);
        if (!name.empty() && upper(listed) == upper(name)) return e;
        if (!prefix.empty() && numberAfter(listed, prefix) == number) return e;
    }
    return std::nullopt;
}

// Cuts the text to QVC_TEXT - 1 UTF-16 units, which leaves room for the terminating zero.
void setText(WCHAR* field, const std::string& text)
{
    std::u16string t = plat::toUtf16(text).substr(0, QVC_TEXT - 1);
    std::copy(t.begin(), t.end(), field);
    field[t.size()] = 0;
}

// Takes the port's real number, counted from 1 for COM and LPT. A listed port is preferred, so an
// entry for COM3 decides how COM3 is reached; a COM or LPT port that is not listed gets an entry
// made up from its name.
std::optional<PortEntry> portOf(PortLib& lib, std::uint32_t interfaceType, unsigned number)
{
    std::string prefix = interfaceType == kInterfaceSerial ? "COM"
        : interfaceType == kInterfaceParallel              ? "LPT"
        : interfaceType == kInterfaceSpooler               ? kSpoolerPrefix
                                                           : "";
    if (prefix.empty()) return std::nullopt;
    if (auto e = findPort(lib, prefix, number, "")) return e;
    if (interfaceType == kInterfaceSpooler) return std::nullopt;   // a queue's port is always listed
    PortEntry e{};
    e.nDeviceIndex = -1;
    setText(e.szInterface, prefix);
    setText(e.szPortName, prefix + std::to_string(number));
    return e;
}

// Kind and text must agree: kind 4 with "LPT1" yields no port. The number in the text is used as
// it stands, unlike the zero-based COM and LPT numbers of the open block.
std::optional<PortEntry> portOfRecord(PortLib& lib, const QVCCC_PortRecord* r)
{
    if (!r) return std::nullopt;
    const std::string name = r->portName ? std::string(r->portName, strnlen(r->portName, 259)) : "";
    if (r->portKind == kKindSerial) {
        if (auto n = numberAfter(name, "COM")) return portOf(lib, kInterfaceSerial, *n);
    } else if (r->portKind == kKindParallel) {
        if (auto n = numberAfter(name, "LPT")) return portOf(lib, kInterfaceParallel, *n);
    } else if (r->portKind == kKindSpooler) {
        if (auto n = numberAfter(name, kSpoolerPrefix)) return portOf(lib, kInterfaceSpooler, *n);
    }
    return std::nullopt;
}

// Selects the port with setPort and then opens it, in that order, because open is not told which
// port is meant. A missing entry is refused before anything is touched, so a port already open
// stays open in that case.
std::int32_t openPort(const std::optional<PortEntry>& entry, DWORD replyMs)
{
    auto& s = state();
    if (!entry) return QVCCC_ERR_ARGUMENT;
    if (s.open) {
        s.port.close();
        s.open = false;
    }
    if (s.port.setPort(&*entry) != QVC_SUCCESS) return QVCCC_ERR_PORT;
    DWORD r = s.port.open(0);
    // A port reported as already open is as good as a fresh one for the caller.
    if (r != QVC_SUCCESS && r != QVC_ERR_ALREADY_OPEN) return QVCCC_ERR_PORT;
    s.open = true;
    s.held.clear();
    // A time-out of 0 means the default of 5000 ms; others are brought into range, so 50 becomes
    // 100 and 60000 becomes 30000.
    s.replyMs = std::clamp(replyMs ? replyMs : kDefaultReplyMs, kMinReplyMs, kMaxReplyMs);
    return QVCCC_OPENED;
}

// May be called with no port open, even before bind() has run: the flag keeps the null function
// pointer from being called.
void closePort()
{
    auto& s = state();
    if (s.open) s.port.close();
    s.open = false;
    s.held.clear();
}

// Repeats short and retried writes until all bytes are out, for at most 20 writes that are each
// given the full time-out. A count of 0 succeeds without a write.
bool writeAll(const std::uint8_t* bytes, size_t n)
{
    auto& s = state();
    size_t at = 0;
    for (DWORD tries = 0; at < n && tries < kWriteRetries; ++tries) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(n - at, 1 << 20));
        DWORD r = s.port.write(bytes + at, chunk, &written, s.replyMs);
        // Bytes that went out count even when the write asks for a retry, so the next round goes
        // on behind them and sends nothing twice.
        at += std::min<size_t>(written, chunk);
        if (r != QVC_SUCCESS && r != QVC_ERR_RETRY) return false;
    }
    return at == n;
}

// Reads until a reply that begins with one of `heads` ends with NUL; which head it was and the
// bytes between them.
struct Reply {
    size_t head = 0;
    std::string body;
};
// Works on `held`: finds the earliest head, drops what stands before it, then looks for the NUL
// and reads more as needed. One deadline covers the whole reply, however many reads it takes. No
// head may be empty.
std::optional<Reply> awaitReply(const std::vector<Bytes>& heads, size_t maxReply = kMaxReply)
{
    auto& s = state();
    const std::uint64_t deadline = plat::clock().nowMs() + s.replyMs;
    size_t keep = 0;   // the longest head less one: what a head cut by a read may have left
    for (const Bytes& h : heads) keep = std::max(keep, h.size() - 1);
    std::optional<size_t> inReply;   // `held` begins with that head
    size_t scanned = 0;              // bytes of the reply known to hold no NUL
    for (;;) {
        if (!inReply) {
            auto first = s.held.end();
            for (size_t i = 0; i < heads.size(); ++i) {
                auto at = std::search(s.held.begin(), s.held.end(), heads[i].begin(), heads[i].end());
                // Strictly earlier, so of two heads found at the same place the one listed first
                // wins.
                if (at < first) {
                    first = at;
                    inReply = i;
                }
            }
            if (inReply) {
                s.held.erase(s.held.begin(), first);
                // The search for the NUL starts behind the head, so only a zero in the body ends
                // the reply.
                scanned = heads[*inReply].size();
            } else if (s.held.size() > keep) {
                // With two-byte heads one byte is kept: if "xx7" has arrived and "p" comes with
                // the next read, "7p" is still found.
                s.held.erase(s.held.begin(), s.held.end() - static_cast<long>(keep));
            }
        }
        if (inReply) {
            // Resumes where the last search stopped, so a graphic of many megabytes is not
            // searched from its start after every read.
            auto end = std::find(s.held.begin() + static_cast<long>(scanned), s.held.end(), 0);
            if (end != s.held.end()) {
                Reply r{*inReply, std::string(s.held.begin() + static_cast<long>(heads[*inReply].size()), end)};
                // Bytes behind the NUL stay in `held` and are looked at first by the next wait.
                s.held.erase(s.held.begin(), end + 1);
                return r;
            }
            scanned = s.held.size();
            if (scanned > maxReply) return std::nullopt;
        }
        const std::uint64_t now = plat::clock().nowMs();
        // Tested before the read, so the time left is at least 1 ms and the subtraction cannot
        // wrap. A reply already complete in `held` was returned above, whatever the time.
        if (now >= deadline) return std::nullopt;
        BYTE buffer[8192];
        DWORD got = 0;
        DWORD r = s.port.read(buffer, sizeof buffer, &got, static_cast<DWORD>(deadline - now));
        // The bytes are kept before the result is judged, since a partial or timed-out read may
        // still have brought some. Those two results go round again until the deadline ends the
        // wait.
        s.held.insert(s.held.end(), buffer, buffer + std::min<DWORD>(got, sizeof buffer));
        if (r != QVC_SUCCESS && r != QVC_ERR_PARTIAL && r != QVC_ERR_TIMEOUT) return std::nullopt;
    }
}

// Writes the request and reads until a reply that begins with `head` ends with NUL; the bytes
// between them.
std::optional<std::string> exchange(const Bytes& request, const Bytes& head, size_t maxReply = kMaxReply)
{
    if (!writeAll(request.data(), request.size())) return std::nullopt;
    auto reply = awaitReply({head}, maxReply);
    if (!reply) return std::nullopt;
    return std::move(reply->body);
}

// Cuts a longer text to 79 bytes and always ends it with a NUL.
void copyText(char* out, const std::string& text) { std::snprintf(out, QVCCC_INFO_TEXT, "%s", text.c_str()); }

// A session of one call: the record's port open for it, closed after.
struct Session {
    // Declared first and therefore destroyed last: the destructor closes the port while the mutex
    // is still held.
    std::lock_guard<std::recursive_mutex> lock{state().mutex};
    std::int32_t result = QVCCC_ERR_PORT;
    explicit Session(const QVCCC_PortRecord* record)
    {
        if (!record) {
            result = QVCCC_ERR_ARGUMENT;
            return;
        }
        if (!state().port.bind()) return;
        result = openPort(portOfRecord(state().port, record), record->open.timeoutMs);
    }
    // Closes after a failed opening too, and with it a port left open by QVCCC_Open.
    ~Session() { closePort(); }
    bool ok() const { return result == QVCCC_OPENED; }
};

}   // namespace

// The callback stays in force until another replaces it or QVCCC_Terminate drops it; null turns
// the reports off.
QVCCC_API std::int32_t RegisteredCallbackProgress(QVCCC_ProgressCallback callback)
{
    std::lock_guard<std::recursive_mutex> l(state().mutex);
    state().progress = callback;
    return 0;
}

// `info` must have room for four texts. All are emptied first, so after a failure the texts
// already read stay and the others are empty.
QVCCC_API std::int32_t GetPrinterInfo(const QVCCC_PortRecord* record, char (*info)[QVCCC_INFO_TEXT])
{
    if (!info) return QVCCC_ERR_ARGUMENT;
    for (int i = 0; i < 4; ++i) info[i][0] = 0;
    Session session(record);
    if (!session.ok()) return session.result;
    constexpr std::uint8_t kRequests[] = {0x43, 0x41, 0, 0x45};   // name, firmware, -, language font
    // The third text has no request and stays empty, so progress goes 250, 500, 1000.
    for (int i = 0; i < 4; ++i) {
        if (kRequests[i] == 0) continue;
        auto text = exchange({GS, 'I', kRequests[i]}, {'_'});
        if (!text) return QVCCC_ERR_REPLY;
        copyText(info[i], *text);
        report(250 * (i + 1));
    }
    report(1000);
    return 0;
}

// The defaults are in place before the port is opened. A failure part way leaves the values read
// so far, defaults in the rest, and no setting file written.
QVCCC_API std::int32_t QVCCC_GetCustomizeValue(const QVCCC_PortRecord* record, std::int32_t* values,
                                               const char* settingFile)
{
    if (!values || !settingFile) return QVCCC_ERR_ARGUMENT;
    for (int i = 0; i < QVCCC_CUSTOMIZE_VALUES; ++i) values[i] = kCustomizeKeys[i].fallback;
    Session session(record);
    if (!session.ok()) return session.result;
    // The setting commands that give the printer these values again.
    Bytes commands = {GS, '(', 'E', 3, 0, 1, 'I', 'N'};
    // The first eight rows have no number and are skipped, so the first report comes at i = 8 with
    // 1000 * 9 / 25 = 360.
    for (int i = 0; i < QVCCC_CUSTOMIZE_VALUES; ++i) {
        const auto& key = kCustomizeKeys[i];
        if (key.number == 0) continue;
        auto reply = exchange({GS, '(', 'E', 2, 0, 6, key.number}, {'7', '\''});
        if (!reply) return QVCCC_ERR_REPLY;
        // "a" 0x1F "value", both decimal.
        auto sep = reply->find('\x1f');
        if (sep == std::string::npos) return QVCCC_ERR_REPLY;
        // A body of "3", 0x1F, "6" stores 6. The number before the separator is not compared with
        // the one asked for.
        values[i] = std::atoi(reply->c_str() + sep + 1);
        const auto v = static_cast<std::uint32_t>(values[i]);
        // Low byte first: a value of 384 (0x180) is stored as 0x80, 0x01. The length of 4 counts
        // the function, the number and these two bytes.
        commands.insert(commands.end(),
                        {GS, '(', 'E', 4, 0, 5, key.number, static_cast<std::uint8_t>(v & 0xFF),
                         static_cast<std::uint8_t>(v >> 8 & 0xFF)});
        report(1000 * (i + 1) / QVCCC_CUSTOMIZE_VALUES);
    }
    // Closes the setting mode that the first command opens. Both go only into the file and are not
    // sent to the printer here.
    commands.insert(commands.end(), {GS, '(', 'E', 4, 0, 2, 'O', 'U', 'T'});
    if (!plat::writeFileAtomic(
            settingFile, std::string_view(reinterpret_cast<const char*>(commands.data()), commands.size()),
            0644))
        return QVCCC_ERR_FILE;
    report(1000);
    return 0;
}

// `keyCodes` must have room for QVCCC_MAX_KEYCODE_BYTES.
QVCCC_API std::int32_t QVCCC_GetKeycode(const QVCCC_PortRecord* record, std::uint8_t* keyCodes,
                                        std::int32_t* count)
{
    if (!keyCodes || !count) return QVCCC_ERR_ARGUMENT;
    *count = 0;
    Session session(record);
    if (!session.ok()) return session.result;
    // GS ( L function 0x40 "KC": the key codes of the stored graphics, either at once after "7" "r",
    // or in blocks after "7" "p" and a status byte: 0x41 while more follow (each asked for with an
    // ACK), 0x40 for the last (answered with a CAN). Reading ends with the table full.
    const Bytes request = {GS, '(', 'L', 4, 0, 0x30, 0x40, 'K', 'C'};
    // Sent once, apart from the wait, because one request may bring many replies.
    if (!writeAll(request.data(), request.size())) return QVCCC_ERR_REPLY;
    std::string codes;
    const Bytes plain = {'7', 'r'}, block = {'7', 'p'};
    for (int blocks = 0;; ++blocks) {
        // The first reply shows the form; the blocks after it come in their own.
        auto reply = blocks == 0 ? awaitReply({plain, block}) : awaitReply({block});
        if (!reply) return QVCCC_ERR_REPLY;
        // Head 0 is `plain`, by its place in the list given to awaitReply. This form is complete
        // in one reply and gets no answer.
        if (blocks == 0 && reply->head == 0) {
            codes = reply->body;
            break;
        }
        if (reply->body.empty()) return QVCCC_ERR_REPLY;
        const auto status = static_cast<std::uint8_t>(reply->body[0]);
        if (status != kLastKeyBlock && status != kMoreKeyBlocks) return QVCCC_ERR_REPLY;
        codes += reply->body.substr(1);
        // Full blocks bring 64 bytes each, so the fourth passes 200 and ends the reading. The
        // block count bounds the loop should blocks come with a status but no keys.
        const bool full = codes.size() >= QVCCC_MAX_KEYCODE_BYTES || blocks + 1 >= kMaxKeyBlocks;
        if (status == kLastKeyBlock || full) {
            const std::uint8_t cancel = kCancel;
            if (!writeAll(&cancel, 1)) return QVCCC_ERR_REPLY;
            break;
        }
        const std::uint8_t ack = kAck;
        if (!writeAll(&ack, 1)) return QVCCC_ERR_REPLY;
    }
    // Rounded down to whole pairs and cut to the table: 5 bytes give 4, and 256 give 200.
    const size_t n = std::min<size_t>(codes.size() / 2 * 2, QVCCC_MAX_KEYCODE_BYTES);
    std::memcpy(keyCodes, codes.data(), n);
    *count = static_cast<std::int32_t>(n);
    report(1000);
    return 0;
}

QVCCC_API std::int32_t QVCCC_NVGraphicsToBMP(const QVCCC_PortRecord* record, std::uint8_t keyCode1,
                                             std::uint8_t keyCode2, const char* bmpPath, std::uint8_t)
{
    if (!record || !bmpPath) return QVCCC_ERR_ARGUMENT;
    Session session(record);
    if (!session.ok()) return session.result;
    // The settings exchange's read-back: "7y" '0' and {"tones", "width", "height", "levels"}.
    auto reply =
        exchange({GS, '(', 'y', 3, 0, kReadGraphic, keyCode1, keyCode2}, {'7', 'y'}, kMaxGraphicReply);
    if (!reply || reply->empty() || (*reply)[0] != '0') return QVCCC_ERR_REPLY;
    report(500);
    picojson::value v;
    if (!picojson::parse(v, reply->substr(1)).empty() || !v.is<picojson::object>()) return QVCCC_ERR_REPLY;
    const auto& o = v.get<picojson::object>();
    // A key that is missing or not a number gives -1, which the checks below refuse.
    auto number = [&](const char* k) {
        auto it = o.find(k);
        return it != o.end() && it->second.is<double>() ? static_cast<int>(it->second.get<double>()) : -1;
    };
    auto it = o.find("levels");
    const int tones = number("tones"), w = number("width"), h = number("height");
    if (it == o.end() || !it->second.is<std::string>() || (tones != 2 && tones != 16) || w < 1 || h < 1 ||
        w > kMaxGraphicSide || h > kMaxGraphicSide)
        return QVCCC_ERR_REPLY;
    const std::string& levels = it->second.get<std::string>();
    // One digit a dot, row after row without padding. Checked here because the loop below indexes
    // the text without a check of its own.
    if (levels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return QVCCC_ERR_REPLY;
    // Two tones: 1 bit, index 1 black; sixteen: 4 bits, index = level on a grey table.
    auto dib = plat::gdi::makeDib(w, h, tones == 16 ? 4 : 1);
    if (!dib) return QVCCC_ERR_REPLY;
    if (tones == 16)
        for (int i = 0; i < 16; ++i) {
            // Level 0 is white and 15 black: level 5 gives 255 - 85 = 170.
            const auto g = static_cast<BYTE>(255 - i * 17);
            dib->palette[static_cast<size_t>(i)] = RGBQUAD{g, g, g, 0};
        }
    else {
        dib->palette[0] = RGBQUAD{255, 255, 255, 0};
        dib->palette[1] = RGBQUAD{0, 0, 0, 0};
    }
    for (int y = 0; y < h; ++y) {
        BYTE* row = dib->row(y);
        for (int x = 0; x < w; ++x) {
            const char c = levels[static_cast<size_t>(y) * static_cast<size_t>(w) + x];
            const int level = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (level < 0) return QVCCC_ERR_REPLY;
            // With 4 bits the left dot takes the high half, so levels 3 and A make 0x3A. With 1
            // bit the leftmost dot is the top bit: x = 10 sets 0x20 in byte 1. Levels from 8 up
            // count as black.
            if (tones == 16)
                row[x / 2] |= static_cast<BYTE>(x % 2 ? level : level << 4);
            else if (level >= 8)
                row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    if (!plat::gdi::saveBmp(*dib, bmpPath)) return QVCCC_ERR_FILE;
    report(1000);
    // Success may be a positive number, so callers must test for a negative result and not for
    // nonzero.
    return tones == 16 ? QVCCC_MULTI_TONE : 0;
}

QVCCC_API std::int32_t QVCCC_Open(const QVCCC_OpenBlock* open)
{
    if (!open) return QVCCC_ERR_ARGUMENT;
    std::lock_guard<std::recursive_mutex> l(state().mutex);
    if (!state().port.bind()) return QVCCC_ERR_PORT;
    // The block counts serial and parallel ports from 0, so portNumber 2 means COM3; a spooler
    // port's number is taken as it is. An unknown type is refused by portOf.
    const unsigned number = open->interfaceType == kInterfaceSerial ? open->portNumber + 1
        : open->interfaceType == kInterfaceParallel                 ? open->parallelNumber + 1
                                                                    : open->portNumber;
    return openPort(portOf(state().port, open->interfaceType, number), open->timeoutMs);
}

// All or nothing in what it reports: after a failure `written` is 0, even if part of the bytes
// went out.
QVCCC_API std::int32_t QVCCC_Write(const std::uint8_t* bytes, std::int32_t count, std::int32_t* written)
{
    if (written) *written = 0;
    if (!written || count < 0 || (count > 0 && !bytes)) return QVCCC_ERR_ARGUMENT;
    std::lock_guard<std::recursive_mutex> l(state().mutex);
    if (!state().open) return QVCCC_ERR_NOT_OPEN;
    if (!writeAll(bytes, static_cast<size_t>(count))) return QVCCC_ERR_PORT;
    *written = count;
    return 0;
}

// A single read of whatever has arrived, with no search for a reply's end. On a time-out the
// result is an error, but `received` still tells how many bytes came.
QVCCC_API std::int32_t QVCCC_Read(std::uint8_t* buffer, std::int32_t size, std::int32_t* received)
{
    if (received) *received = 0;
    if (!buffer || size <= 0 || !received) return QVCCC_ERR_ARGUMENT;
    std::lock_guard<std::recursive_mutex> l(state().mutex);
    auto& s = state();
    if (!s.open) return QVCCC_ERR_NOT_OPEN;
    DWORD got = 0;
    DWORD r = s.port.read(buffer, static_cast<DWORD>(size), &got, s.replyMs);
    *received = static_cast<std::int32_t>(std::min<DWORD>(got, static_cast<DWORD>(size)));
    return r == QVC_SUCCESS || r == QVC_ERR_PARTIAL ? 0 : QVCCC_ERR_REPLY;
}

QVCCC_API std::int32_t QVCCC_Close()
{
    std::lock_guard<std::recursive_mutex> l(state().mutex);
    if (!state().open) return QVCCC_ERR_NOT_OPEN;
    closePort();
    return 0;
}

// Unlike QVCCC_Close it succeeds with no port open. The port library stays bound, so a port can be
// opened again afterwards.
QVCCC_API std::int32_t QVCCC_Terminate()
{
    std::lock_guard<std::recursive_mutex> l(state().mutex);
    closePort();
    state().progress = nullptr;
    return 0;
}
