// The serial pane's logic without its windows: the DIP switch banks the chosen values require, the
// software mode, the values shown, the engine's parameter record both ways and the JSON keys both
// ways.
//
// Switch bank 1 (bit 0 is position 1): bit 2 flow control (kind 2 only: 1 XON/XOFF), bit 3 data bits
// (1 seven), bits 4 and 5 parity (bit 4 on, bit 5 even), bits 6 and 7 the speed: kind 2 bit 6 gives
// 4800, clear 9600 (bit 7 kept); other kinds 00 19200, bit 6 9600, bit 7 4800, both: the software
// setting decides. Bank 2 (kind 2): the software bit, position 8 where the printer has RevPrint, else
// position 4; set, the software settings decide.
#pragma once

#include "outside/IfSettingEngine/IfSettingEngine.h"

#include "platform/base/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace interfacepage {

struct SerialModel {
    int kind = 1;   // "Interface/Serial/Support"; 2 the layout of two switch banks
    bool parity = false, dataBits = false, stopBits = false, flowControl = false;
    bool dipSwitches = false;   // "DipSw/Support"
    bool revPrint = false;      // "PrinterSpec/Spec/RevPrint" can be read
};

// The serial fields of the page's block.
struct SerialValues {
    DWORD baudRate = 0;
    char parity = 0;        // '0' none, '1' odd, '2' even
    char flowControl = 0;   // '0' DTR/DSR, '1' XON/XOFF
    char dataBits = 0;      // '7' or '8'
};

// The banks as read and as the chosen values require.
struct DipBanks {
    BYTE read1 = 0, target1 = 0, read2 = 0, target2 = 0;
};

BYTE SoftwareBit(const SerialModel& model);
// Bank 1 as the chosen values require; with dependOnDip the switches decide the speed.
BYTE DipSwitch1Target(const SerialModel& model, BYTE read, bool dependOnDip, const SerialValues& chosen);
// Bank 2 (kind 2): the software bit cleared while the switches decide, set otherwise.
BYTE DipSwitch2Target(const SerialModel& model, BYTE read, bool dependOnDip);
// Both targets from the banks as read.
void ComputeTargets(const SerialModel& model, DipBanks& banks, bool dependOnDip, const SerialValues& chosen);
// Whether the software settings decide; always without switches.
bool IsSoftwareMode(const SerialModel& model, const DipBanks& banks);
// The speed bank 1's switches give (both speed bits of other kinds: 9600).
DWORD SwitchBaudRate(const SerialModel& model, BYTE bank1);

// What the pane shows: the check box "Depend on DIP Switch" and the values selected.
struct SerialShown {
    bool dependOnDip = false;
    SerialValues values;
};
SerialShown ShownSerialValues(const SerialModel& model, const DipBanks& banks, const SerialValues& block);

// The engine's record: what a read asks for (kind 2 takes its banks from the printer's keys and
// asks the engine for the serial fields), what a read gives the block and the banks, and what a
// write gives (mask 0: nothing to write).
DWORD EngineReadMask(const SerialModel& model);
void TakeEngineRecord(const SerialModel& model, const IfParameters& record, SerialValues& block,
                      DipBanks& banks);
IfParameters EngineWriteRecord(const SerialModel& model, bool dependOnDip, const SerialValues& block);

// The JSON keys. A reader answers a key path with its text, nothing when it cannot be read.
using JsonReader = std::function<std::optional<std::string>(const std::string& keyPath)>;
char ParityDigitOfWords(const std::string& check, const std::string& selection);
char DataBitsDigitOfWord(const std::string& wordLength);   // '0' for an unknown word
char FlowDigitOfWord(const std::string& handshaking);
// Eight binary digits, position 8 first; anything else counts as 0.
BYTE DipSwitchOfText(const std::optional<std::string>& text);
void ReadSerialJson(const SerialModel& model, const JsonReader& read, SerialValues& block, DipBanks& banks);
// The keys written and their texts, in order; none while the switches decide, none for a value
// without a word.
std::vector<std::pair<std::string, std::string>> SerialJsonWrites(const SerialModel& model, bool dependOnDip,
                                                                  const SerialValues& block);

}   // namespace interfacepage
