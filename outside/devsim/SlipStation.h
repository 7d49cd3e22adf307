// The slip station of the receipt-and-slip models (a model whose "stations" name "slip"): a form a
// person (or a test) inserts and takes away, the slip commands GS ( G, the slip's sensor bits in
// the fourth automatic-status byte and one picture per form, slip-0001.png, slip-0002.png, ...
#pragma once

#include "outside/devsim/Printer.h"
#include "outside/devsim/Render.h"

#include <array>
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
    // The inkjet slip models: the face up under the head (1 front, 2 back; the extended status
    // reports it), and the form reported at a new printing position since its last movement.
    int sideUp = 1;
    bool atPosition = false;
    // The stamp unit's run (ESC o) under way until this time (0: none).
    std::uint64_t stampUntilMs = 0;
    // The value a person gave the form (slip insert VALUE), reported by GS r P.
    std::string value;
    // GS ( P: the layout's mode and its three values (mode 0: none received); GS ( K: the print
    // quality (-1: none received).
    unsigned layout[4] = {0, 0, 0, 0};
    int quality = -1;
    Bitmap lastForm;           // the last ejected form's picture
    // The back-head models' insertion wait (ESC f t1 t2), removal feed length (ESC C n) and way
    // out (ESC F n: backwards, else forwards).
    std::uint8_t insertionWait[2] = {0, 0};
    std::uint8_t removalLines = 0;
    bool reverseRemoval = false;
};

// The fourth automatic-status byte's slip bits: 0x01 waiting, 0x02 at the sensor, 0x04 held,
// 0x08 moving, 0x20 present. State lock held.
std::uint8_t slipStatusBits(const Printer::Impl& s);

// The full-slip models ("slipStatusBits": "fullslip"): the paths (third byte's 0x20 and 0x40) see
// a form from its laying in until it is taken away, the top sensor (fourth byte's 0x01) once it
// is held and while it lies fed out, the bottom sensor (0x02) while it is held; with
// "slipSecondSensors" the second top sensor (0x04) with the top one and path flag C (0x40) with
// the paths. The half-slip models ("halfslip") have the same sensors in the fourth byte alone:
// 0x20 the paths, 0x40 path flag C, 0x04 the top and 0x08 the bottom sensor. The third and fourth
// bytes' bits to set; state lock held.
bool fullSlip(const Printer::Impl& s);   // the full-slip or half-slip station
std::array<std::uint8_t, 2> fullSlipStatus(const Printer::Impl& s);
// Whether a person lays forms in whenever the station holds none (the back-head and full-slip
// models) rather than into a waiting station.
bool laysFormsIn(const Printer::Impl& s);
// A full-slip model without a receipt (the slip printers) draws a laid-in form in on a line feed
// (ESC d): it is held and print goes to it.
void slipFeedTakesHold(Printer::Impl& s);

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
// The form ejected (GS ( G 0x55, the removal feed): its pictures written, the form left lying
// loose until taken away. State lock held.
void ejectSlip(Printer::Impl& s);

// The back-head models' form handling (SlipForms.cpp, state lock held). A person lays a form in
// while the station holds none (0x02 and 0x20, waiting or not); the slip's selection (ESC c 0 4
// or 8) or GS ( G 0x52 takes hold of it (0x04, moving for kTurnMs); ESC q releases a held form, or
// with none makes the station wait for one (0x01); DLE ENQ 3 ends that wait; ESC f t1 t2, ESC C n
// and ESC F n are the insertion wait, the removal length and the way out; FF with the slip chosen
// feeds the held form out. The end of a movement is reported at its time by the timer thread
// (endDueSlipMove at slipMoveDueMs). The extended status carries 0x04 while the station waits and
// 0x10 while a form is in it.
bool laidIn(const Printer::Impl& s);
bool layInSlip(Printer::Impl& s, const std::string& value);
void takeHold(Printer::Impl& s);
// Print goes to the form from now on (as ESC c 0 4 chooses it). State lock held.
void chooseSlip(Printer::Impl& s);
void endDueSlipMove(Printer::Impl& s);
std::uint64_t slipMoveDueMs(const Printer::Impl& s);
std::uint8_t slipExtendedBits(const Printer::Impl& s);
void releaseSlip(Printer::Impl& s, const std::uint8_t* c, size_t len);
void slipInsertionWait(Printer::Impl& s, const std::uint8_t* c, size_t len);
void cancelSlipWait(Printer::Impl& s, const std::uint8_t* c, size_t len);
void slipRemovalLength(Printer::Impl& s, const std::uint8_t* c, size_t len);
void slipRemovalWay(Printer::Impl& s, const std::uint8_t* c, size_t len);
bool slipFormFeed(Printer::Impl& s);

// The inkjet slip models ("slipStatusBits": "inkjet", InkjetSlip.cpp, state lock held). The form
// a person puts in while the station waits lies at the entrance (the path flags see it); GS ( G
// 0x52 takes it in (the top and bottom sensors too); a turn (GS ( G 0x30 to the other face) or a
// carry (GS ( G 0x54 1) moves it for kTurnMs with every sensor clear of paper and the feeding flag
// set; at the end the printer reports the new printing position (the fourth byte's 0x04) and then
// the form at rest (0x08 cleared), the two reports a port reads as its new-position and
// movement-done notices. An ejected form lies loose (the path and the top sensor see it) until a
// person takes it away. ESC c '1' n routes print like ESC c 0, n 0x40 onto the back face.
bool inkjetSlip(const Printer::Impl& s);
// The slip's bits of the third and fourth automatic-status bytes.
std::array<std::uint8_t, 2> inkjetSlipStatus(const Printer::Impl& s);
// GS ( G on an inkjet slip model (false: not one of its functions).
bool inkjetSlipCommand(Printer::Impl& s, std::uint8_t fn, std::uint8_t m);
void endInkjetMove(Printer::Impl& s);
void selectInkjetStation(Printer::Impl& s, std::uint8_t n);
// The ink status and the extended status switched on by the automatic-status block, sent at
// once; the ink status again at each change (the extended status follows its own rule).
void startInkjetReports(Printer::Impl& s);
void inkStatusChanged(Printer::Impl& s);
std::uint8_t inkStatusByte(const Printer::Impl& s);
// The extended status's face bit: 0x20 while the back is up.
std::uint8_t inkjetExtendedBits(const Printer::Impl& s);
// The print goes on face 1 or 2 of the form from now on (the other face's picture kept).
void printOnFace(Printer::Impl& s, int face);

// The stamp unit ("stamp" models, SlipStation.cpp, state lock held): ESC o stamps the mark (a
// framed block) onto the face GS ( G 0x30 chose last, at its position, and reports the stamp under
// way (the second automatic-status byte's 0x01) for the model's stampMs; without a held form
// nothing is stamped. Its end is reported by the timer thread as a movement's is.
void stampSlip(Printer::Impl& s, const std::uint8_t* c, size_t len);
bool stampUnderWay(const Printer::Impl& s);

}   // namespace devsim::detail
