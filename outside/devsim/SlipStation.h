// The slip station of the receipt-and-slip models (a model whose "stations" name "slip"): a form a
// person (or a test) inserts and takes away, the slip commands GS ( G, the slip's sensor bits in
// the fourth automatic-status byte and one picture per form, slip-0001.png, slip-0002.png, ...
#pragma once

#include "outside/devsim/Printer.h"
#include "outside/devsim/Render.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace devsim::detail {

struct SlipStation {
    // The sensors: waiting for a form (insertion mode), a form at the entry sensor, held, moving,
    // in the station.
    bool waiting = false, atSensor = false, held = false, moving = false, present = false;
    // ESC c 0 chose the slip: print goes onto the form's picture.
    bool selected = false;
    // The picture the station does not print on at the moment (the receipt's page while the slip
    // is chosen, the form's while the receipt is).
    std::optional<PageComposer> parked;
    unsigned formNumber = 0;   // the last slip-NNNN.png
    // Models with a back head ("slipBackHead"): the face print goes on (1 front, 2 back), the face
    // GS ( G 0x30 chose for the next turn-over, the picture of the other face, and the end of a
    // turn-over under way (0: none). ESC c 0 0x08 made the form a validation form (one face).
    int face = 1, wantedFace = 1;
    std::optional<PageComposer> otherFace;
    std::uint64_t turnUntilMs = 0;
    bool validation = false;
    // The value a person gave the form (slip insert VALUE), reported by GS r P.
    std::string value;
    // GS ( P: the layout's mode and its three values (mode 0: none received); GS ( K: the print
    // quality (-1: none received).
    unsigned layout[4] = {0, 0, 0, 0};
    int quality = -1;
    Bitmap lastForm;           // the last ejected form's picture
};

// The fourth automatic-status byte's slip bits: 0x01 waiting, 0x02 at the sensor, 0x04 held,
// 0x08 moving, 0x20 present. State lock held.
std::uint8_t slipStatusBits(const Printer::Impl& s);

// GS ( G pL pH fn m: 0x50 the insertion mode, 0x51 back to the receipt, 0x52 the form fed to its
// printing position, 0x55 the form ejected (its picture written), 0x30 the side (0x44 the back on
// a two-sided slip only), 0x20 0x30 the slip status '7' ':' status NUL. State lock held.
void slipCommand(Printer::Impl& s, const std::uint8_t* c, size_t len);

// The inkjet models' set-up commands, logged as the printer takes them (state lock held):
// GS ( P 8 0 0x30 a b c m, the print layout (m 1 to 3 with three 16-bit little-endian values),
// kept in SlipStation::layout; GS ( K 2 0 0x30 n, the print quality, kept in SlipStation::quality;
// GS ( B 5 0 "a1,3-", the automatic-status block, taken. Another form is counted as unknown.
void printLayout(Printer::Impl& s, const std::uint8_t* c, size_t len);
void printQuality(Printer::Impl& s, const std::uint8_t* c, size_t len);
void statusBlock(Printer::Impl& s, const std::uint8_t* c, size_t len);

// ESC c 0 n: the print station, the slip by n bit 0x04 or 0x08. State lock held.
void selectPrintStation(Printer::Impl& s, std::uint8_t n);

// A person's form: inserted while the station waits for one (false otherwise), taken away once
// ejected (false while none lies there). State lock held.
bool insertSlip(Printer::Impl& s);
bool insertSlip(Printer::Impl& s, const std::string& value);

// The back-head models' slip commands (SlipStation.cpp, state lock held): GS ( G 2 0 0x54 1, the
// form carried to the face GS ( G 0x30 chose (moving for kTurnMs); GS r P, the form's value
// ("7+" value NUL); GS ( B 7 0 "a1,3-F7" and 5 0 "aF7E8", the slip and extended reports.
constexpr std::uint64_t kTurnMs = 400;
void turnOver(Printer::Impl& s);
void slipValueRequest(Printer::Impl& s, const std::uint8_t* c, size_t len);
bool slipStatusBlock(Printer::Impl& s, const std::uint8_t* c, size_t len);
bool removeSlip(Printer::Impl& s);

}   // namespace devsim::detail
