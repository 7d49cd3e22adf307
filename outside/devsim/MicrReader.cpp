// The MICR reader of the slip path (MicrReader.h). Its replies: the line after FS a 0 n as
// "_" 0x40 line NUL, or after FS ( f 0x30 as "7" "*" 0x40 0x40 0x1F line NUL; DLE EOT 8 1 the
// reader's mode; after a restart with the power notification on ";" "1" NUL.
#include "outside/devsim/MicrReader.h"

#include "outside/devsim/MicrScrambleKey.h"
#include "outside/devsim/PrinterImpl.h"

#include <algorithm>

namespace devsim::detail {

namespace {

using Place = MicrReader::Place;

constexpr std::uint8_t kStatusOk = 0x40, kSeparator = 0x1F, kScrambledBit = 0x04;
// The reading details' pair that asks for the line scrambled.
constexpr std::uint8_t kScramblePair[2] = {0x34, 0x01};
constexpr std::uint8_t kModeOff = 0x01, kInPath = 0x10;
constexpr std::uint8_t kAtEntry = 0x02, kHeld = 0x04, kInStation = 0x20;
constexpr std::uint8_t kIdle = 0x16, kReading = 0x12;
// Memory switch 1, switch 8: the power notification.
constexpr int kNotifySwitch = 1;
constexpr std::uint8_t kNotifyBit = 0x80;

bool inMicrMode(const Printer::Impl& s) { return s.micr.readWaiting || s.micr.place == Place::Reading; }

bool readable(const std::string& line)
{
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// The check taken in and read: MICR mode on (the extended status follows), the line sent, the mode
// off again with the check held at the top and bottom sensors.
void readCheck(Printer::Impl& s)
{
    MicrReader& m = s.micr;
    m.readWaiting = false;
    m.place = Place::Reading;
    s.addLog("-- MICR check taken in: reading");
    s.stateChanged();
    std::string reply;
    if (m.details) {
        const auto first = static_cast<char>(kStatusOk | (m.scrambled ? kScrambledBit : 0));
        reply = {'7', '*', first, static_cast<char>(kStatusOk), static_cast<char>(kSeparator)};
    } else {
        reply = {'_', static_cast<char>(kStatusOk)};
    }
    for (char c : m.line)
        reply.push_back(m.details && m.scrambled ? static_cast<char>(devsim::micrScrambleKey - static_cast<std::uint8_t>(c)) : c);
    reply.push_back('\0');
    s.send(reinterpret_cast<const std::uint8_t*>(reply.data()), reply.size());
    // The line can be an account number: the log shows its length only.
    s.addLog("-- MICR line sent: " + std::to_string(m.line.size()) + " characters");
    m.place = Place::Read;
    s.stateChanged();
}

}   // namespace

bool hasMicrReader(const Printer::Impl& s) { return s.model.micrReader; }

std::optional<PathSensors> micrSensors(const Printer::Impl& s)
{
    switch (s.micr.place) {
    case Place::None: return std::nullopt;
    case Place::Entrance: return PathSensors{true, false, false, false};
    case Place::Reading: return PathSensors{false, true, true, true};
    case Place::Read: return PathSensors{false, true, true, false};
    case Place::Exit: return PathSensors{false, true, false, false};
    }
    return std::nullopt;
}

std::uint8_t micrStationBits(const Printer::Impl& s)
{
    switch (s.micr.place) {
    case Place::Entrance: return kAtEntry | kInStation;
    case Place::Reading:
    case Place::Read: return kHeld | kInStation;
    case Place::Exit: return kInStation;
    case Place::None: break;
    }
    return 0;
}

std::uint8_t micrExtendedBits(const Printer::Impl& s)
{
    if (!hasMicrReader(s)) return 0;
    std::uint8_t bits = inMicrMode(s) ? 0 : kModeOff;
    if (s.model.hasCapability("slipBackHead") && s.micr.place != Place::None) bits |= kInPath;
    return bits;
}

bool offerMicrCheck(Printer::Impl& s, const std::string& line)
{
    MicrReader& m = s.micr;
    if (!hasMicrReader(s) || !readable(line) || m.place != Place::None || s.slip.present || s.slip.atSensor)
        return false;
    m.place = Place::Entrance;
    m.line = line;
    m.takeAsked = false;
    s.addLog("-- MICR check offered at the entrance");
    s.stateChanged();
    if (m.readWaiting) readCheck(s);
    return true;
}

bool takeMicrCheck(Printer::Impl& s)
{
    MicrReader& m = s.micr;
    switch (m.place) {
    case Place::None: return false;
    case Place::Reading:
    case Place::Read:
        m.takeAsked = true;
        s.addLog("-- MICR check to be taken as it comes out");
        return true;
    case Place::Entrance:
    case Place::Exit: break;
    }
    // Taken from the exit, or back from the entrance before a read.
    m.place = Place::None;
    m.line.clear();
    m.takeAsked = false;
    s.addLog("-- MICR check taken");
    s.stateChanged();
    return true;
}

void micrReadCommand(Printer::Impl& s, const std::uint8_t* c, size_t)
{
    if (!hasMicrReader(s)) {
        ++s.unknown;
        s.addLog("-- FS a: no MICR reader");
        return;
    }
    MicrReader& m = s.micr;
    if (c[2] == '1') {
        // Taken in without a read.
        if (m.place != Place::Entrance) return;
        m.place = Place::Read;
        s.addLog("-- MICR check taken in");
        s.stateChanged();
        return;
    }
    m.font = c[3];
    if (m.place == Place::Entrance) {
        readCheck(s);
        return;
    }
    m.readWaiting = true;
    s.addLog("-- MICR read waits for a check");
    s.stateChanged();
}

bool micrDetailsCommand(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    if (!hasMicrReader(s) || len < 6 || c[5] != 0x30) return false;
    s.micr.details = true;
    s.micr.scrambled = false;
    for (size_t i = 5; i + 1 < len; i += 2)
        if (c[i] == kScramblePair[0] && c[i + 1] == kScramblePair[1]) s.micr.scrambled = true;
    s.addLog("-- MICR reading details taken");
    return true;
}

bool micrEject(Printer::Impl& s)
{
    MicrReader& m = s.micr;
    if (m.place != Place::Read) return false;
    s.addLog("FF");
    if (m.takeAsked) {
        m.place = Place::None;
        m.takeAsked = false;
        m.line.clear();
        s.addLog("-- MICR check ejected and taken as it came out");
    } else {
        m.place = Place::Exit;
        s.addLog("-- MICR check waits at the exit");
        s.pendingSignals.push_back(Signal::MicrCheckAtExit);
    }
    s.stateChanged();
    return true;
}

bool micrSlipCommand(Printer::Impl& s, const std::uint8_t* c, size_t len)
{
    if (!hasMicrReader(s) || len != 7 || c[3] != 2 || c[4] != 0) return false;
    const std::uint8_t fn = c[5], m = c[6];
    if (fn == 0x30 && (m == 0x04 || m == 0x44) && s.micr.place == Place::Read) {
        s.addLog("-- MICR check released");
        return true;
    }
    if (fn == 0x50 && m == 0x20) {
        s.addLog("-- MICR insertion mode");
        return true;
    }
    return false;
}

std::uint8_t micrStatusByte(const Printer::Impl& s) { return inMicrMode(s) ? kReading : kIdle; }

bool micrTakesCommand(Printer::Impl& s, const std::uint8_t*, size_t) { return hasMicrReader(s); }

void micrStatusBlockTaken(Printer::Impl& s)
{
    if (!hasMicrReader(s)) return;
    s.lastAsb = s.asbBytes();
    s.send(s.lastAsb.data(), s.lastAsb.size());
    s.addLog("-- automatic status sent again");
}

void micrBackFromRestart(Printer::Impl& s)
{
    if (!hasMicrReader(s)) return;
    s.micr.readWaiting = false;
    s.micr.details = s.micr.scrambled = false;
    const auto it = s.memorySwitches.find(kNotifySwitch);
    if (it == s.memorySwitches.end() || !(it->second & kNotifyBit)) return;
    s.send({0x3B, 0x31, 0x00});
    s.addLog("-- power notification sent");
}

}   // namespace devsim::detail
