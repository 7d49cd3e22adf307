// The MICR reader in the slip path of a model with "micrReader": a check a person offers at the
// entrance (its MICR line given as text, "?" for a character the reader cannot make out), taken in
// and read by FS a 0 n, its line sent back, ejected to the exit by FF and taken away by a person.
// Every function runs with the state lock held.
#pragma once

#include "outside/devsim/Printer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace devsim::detail {

struct MicrReader {
    // Where the check is: offered at the entrance, taken in and being read, read (held at the top
    // and bottom sensors), ejected to the exit (the top sensor sees it until it is taken).
    enum class Place { None, Entrance, Reading, Read, Exit };
    Place place = Place::None;
    std::string line;          // the check's MICR line as offered
    bool takeAsked = false;    // a person asked to take the check before it came out
    bool readWaiting = false;  // FS a 0 n came with no check at the entrance: MICR mode until one comes
    std::uint8_t font = 0;     // FS a 0 n's n
    bool details = false;      // FS ( f 0x30 came: the result in its '7' '*' form
    bool scrambled = false;    // and asked for the line scrambled (its pair 0x34 0x01)
};

// What the slip path's sensors see of a check: the entrance, the top and bottom sensors, and the
// read under way.
struct PathSensors {
    bool entrance = false, top = false, bottom = false, reading = false;
};

bool hasMicrReader(const Printer::Impl& s);
// The sensors while a check is in the path; nullopt without one.
std::optional<PathSensors> micrSensors(const Printer::Impl& s);
// A check in the path of a station with the back head: its station bits as a form's (0x02 at the
// entry sensor, 0x04 held, 0x20 in the station); 0 without one.
std::uint8_t micrStationBits(const Printer::Impl& s);
// The extended status's byte 1 bits of the reader: 0x01 while it is out of MICR mode, and on a
// back-head station 0x10 while a check is in the path.
std::uint8_t micrExtendedBits(const Printer::Impl& s);

// A person's check: offered while the path holds neither a check nor a form (false otherwise);
// taken from the exit, or as soon as it comes out when asked before (false without a check that
// is read or at the exit).
bool offerMicrCheck(Printer::Impl& s, const std::string& line);
bool takeMicrCheck(Printer::Impl& s);

// FS a 0 n (read with font n) and FS a 1 (take in without reading).
void micrReadCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);
// FS ( f 0x30 ..., the reading details (the result in the '7' '*' form from then on; with the pair
// 0x34 0x01 each character c sent as micrScrambleKey - c, the third byte's bit 2 set): true when it
// was one (a model with a reader), else the command is another FS ( f.
bool micrDetailsCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);
// FF while a read check is held: ejected to the exit (true); false leaves FF to the printer.
bool micrEject(Printer::Impl& s);
// GS ( G 2 0 0x30 0x04/0x44 while a check is held (its release) and GS ( G 2 0 0x50 0x20 (MICR
// mode): true when taken here.
bool micrSlipCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);
// DLE EOT 8 1: 0x12 while the reader is in MICR mode, 0x16 otherwise.
std::uint8_t micrStatusByte(const Printer::Impl& s);
// Commands the reader's models take and log without effect (GS s the lamp, FS c the cleaning, GS
// ( H, GS ( J, DLE ENQ 2 and 3): true when taken.
bool micrTakesCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);
// GS ( B on a reader's model: the automatic status sent again, after the block's own handling.
void micrStatusBlockTaken(Printer::Impl& s);
// Back from a restart: with memory switch 1's switch 8 (the power notification) on, the power
// block ';' '1' NUL.
void micrBackFromRestart(Printer::Impl& s);

}   // namespace devsim::detail
