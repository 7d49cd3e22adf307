/*
 * Converts the serial settings between three forms: the DIP switch banks, the engine's parameter
 * record and the JSON key texts. The functions keep no state; the caller owns the SerialValues
 * block and the DipBanks and passes them through. With switches, a read by TakeEngineRecord or
 * ReadSerialJson sets each bank it reads and that bank's target to the same byte, and
 * ComputeTargets later moves only the targets. IsSoftwareMode and ShownSerialValues judge by the
 * targets, so after a new choice ComputeTargets has to run before them. Kind 2 and the other kinds
 * give the same bank bits different meanings, so nearly every step branches on the kind.
 */
#include "pages/InterfacePage/SerialLogic.h"

#include "pages/InterfacePage/SerialKeys.h"

namespace interfacepage {

namespace serialkey = JSONKey::Setting::Interface::Serial;

namespace {

constexpr BYTE kFlowBit = 0x04, kDataBitsBit = 0x08, kParityOn = 0x10, kParityEven = 0x20;
constexpr BYTE kSpeed6 = 0x40, kSpeed7 = 0x80, kSpeedBits = kSpeed6 | kSpeed7;

bool isKind2(const SerialModel& m) { return m.kind == 2; }

// The even bit counts only while the parity bit is on: 0x20 alone gives '0', 0x10 gives '1' and
// 0x30 gives '2'.
char parityOfBits(BYTE bank) { return (bank & kParityOn) ? ((bank & kParityEven) ? '2' : '1') : '0'; }
char dataBitsOfBits(BYTE bank) { return (bank & kDataBitsBit) ? '7' : '8'; }
char flowOfBits(BYTE bank) { return (bank & kFlowBit) ? '1' : '0'; }

std::string keyPath(const JSONKey::ISetting& key)
{
    std::string path;
    key.GetKeyPath(path);
    return path;
}

}   // namespace

BYTE SoftwareBit(const SerialModel& model) { return model.revPrint ? 0x80 : 0x08; }

// Starts from the bank as read, so bits that belong to no serial setting survive. For another kind
// than 2, read 0xFF with 9600, odd parity and 8 data bits goes 0x3F, 0x7F, 0x4F, 0x5F and ends as
// 0x57.
BYTE DipSwitch1Target(const SerialModel& model, BYTE read, bool dependOnDip, const SerialValues& chosen)
{
    BYTE t = read;
    if (isKind2(model)) {
        // On kind 2 bank 2 carries the software mode, so bank 1 can stay exactly as read when the
        // switches do not decide.
        if (!dependOnDip) return read;
        t = static_cast<BYTE>(chosen.baudRate == 4800 ? (t | kSpeed6) : (t & ~kSpeed6));
    } else {
        // Both speed bits are cleared first because the branches below only set bits; 19200 needs
        // no branch, as its pattern is 00. A rate the switches cannot express sets both bits,
        // which hands the speed to the software setting even with dependOnDip.
        t &= 0x3F;
        if (!dependOnDip)
            t |= kSpeedBits;
        else if (chosen.baudRate == 4800)
            t |= kSpeed7;
        else if (chosen.baudRate == 9600)
            t |= kSpeed6;
        else if (chosen.baudRate != 19200)
            t |= kSpeedBits;
    }
    // Both parity bits are cleared before either is set, otherwise a change from even to odd would
    // keep the even bit and still read as '2'.
    t &= static_cast<BYTE>(~(kParityOn | kParityEven));
    if (chosen.parity == '1') t |= kParityOn;
    if (chosen.parity == '2') t |= kParityOn | kParityEven;
    t = static_cast<BYTE>(chosen.dataBits == '7' ? (t | kDataBitsBit) : (t & ~kDataBitsBit));
    if (isKind2(model)) t = static_cast<BYTE>(chosen.flowControl == '1' ? (t | kFlowBit) : (t & ~kFlowBit));
    return t;
}

BYTE DipSwitch2Target(const SerialModel& model, BYTE read, bool dependOnDip)
{
    const BYTE bit = SoftwareBit(model);
    return static_cast<BYTE>(dependOnDip ? (read & ~bit) : (read | bit));
}

void ComputeTargets(const SerialModel& model, DipBanks& banks, bool dependOnDip, const SerialValues& chosen)
{
    banks.target1 = DipSwitch1Target(model, banks.read1, dependOnDip, chosen);
    // Other kinds have their software mode in bank 1's speed bits, so their target2 is left
    // untouched.
    if (isKind2(model)) banks.target2 = DipSwitch2Target(model, banks.read2, dependOnDip);
}

bool IsSoftwareMode(const SerialModel& model, const DipBanks& banks)
{
    if (!model.dipSwitches) return true;
    // Uses the targets, not the banks as read, so the answer follows a choice that has not reached
    // the printer yet.
    if (isKind2(model)) return (banks.target2 & SoftwareBit(model)) != 0;
    return (banks.target1 & kSpeedBits) == kSpeedBits;
}

// The same byte differs by kind: 0x40 is 4800 on kind 2 but 9600 on the others, and 0x80 is 9600
// on kind 2, which ignores bit 7, but 4800 on the others.
DWORD SwitchBaudRate(const SerialModel& model, BYTE bank1)
{
    if (isKind2(model)) return (bank1 & kSpeed6) ? 4800 : 9600;
    switch (bank1 & kSpeedBits) {
    case 0: return 19200;
    case kSpeed7: return 4800;
    default: return 9600;
    }
}

SerialShown ShownSerialValues(const SerialModel& model, const DipBanks& banks, const SerialValues& block)
{
    SerialShown shown;
    shown.values = block;
    if (IsSoftwareMode(model, banks)) return shown;
    shown.dependOnDip = true;
    shown.values.baudRate = SwitchBaudRate(model, banks.target1);
    // Only kind 2 takes more than the speed from the switches here, and only the fields the model
    // supports; everything else stays as the block has it.
    if (isKind2(model)) {
        if (model.parity) shown.values.parity = parityOfBits(banks.target1);
        if (model.dataBits) shown.values.dataBits = dataBitsOfBits(banks.target1);
        if (model.flowControl) shown.values.flowControl = flowOfBits(banks.target1);
    }
    return shown;
}

DWORD EngineReadMask(const SerialModel& model)
{
    DWORD fields = (model.parity ? IFS_PARITY : 0) | (model.dataBits ? IFS_DATA_BITS : 0) |
        (model.flowControl ? IFS_FLOW_CONTROL : 0);
    // Replaces the field bits instead of adding to them: TakeEngineRecord gets parity and data
    // bits of these kinds from bank 1. The baud rate is still asked for, because the bank gives
    // none when both speed bits are set.
    if (model.dipSwitches && !isKind2(model)) fields = IFS_DIP_SWITCHES;
    return IFS_BAUD_RATE | fields;
}

void TakeEngineRecord(const SerialModel& model, const IfParameters& record, SerialValues& block,
                      DipBanks& banks)
{
    const auto takeRecord = [&] {
        block.baudRate = record.baudRate;
        block.parity = record.parity;
        block.dataBits = record.dataBits;
        block.flowControl = record.flowControl;
    };
    if (!model.dipSwitches) {
        takeRecord();
        return;
    }
    // Read and target start out equal, meaning no switch has to be moved until ComputeTargets says
    // so.
    banks.read1 = banks.target1 = unpackDipSwitch(record.dipSwitch1);
    if (!isKind2(model)) {
        // Both speed bits: the printer's software rate.
        block.baudRate =
            (banks.read1 & kSpeedBits) == kSpeedBits ? record.baudRate : SwitchBaudRate(model, banks.read1);
        block.parity = parityOfBits(banks.read1);
        block.dataBits = dataBitsOfBits(banks.read1);
        // Bank 1 has no flow control bit on these kinds, so the block keeps its earlier flow
        // control.
        return;
    }
    banks.read2 = banks.target2 = unpackDipSwitch(record.dipSwitch2);
    if (banks.read2 & SoftwareBit(model)) {
        takeRecord();
        return;
    }
    block.baudRate = SwitchBaudRate(model, banks.read1);
    block.parity = parityOfBits(banks.read1);
    block.dataBits = dataBitsOfBits(banks.read1);
    block.flowControl = flowOfBits(banks.read1);
}

IfParameters EngineWriteRecord(const SerialModel& model, bool dependOnDip, const SerialValues& block)
{
    // Starts with a zero mask, and each value is stored together with its mask bit. The rate is
    // left out while the switches decide.
    IfParameters r{};
    if (!dependOnDip) {
        r.baudRate = block.baudRate;
        r.mask |= IFS_BAUD_RATE;
    }
    if (model.dipSwitches) {
        if (model.parity) {
            r.parity = block.parity;
            r.mask |= IFS_PARITY;
        }
        if (model.dataBits) {
            r.dataBits = block.dataBits;
            r.mask |= IFS_DATA_BITS;
        }
        if (model.flowControl) {
            r.flowControl = block.flowControl;
            r.mask |= IFS_FLOW_CONTROL;
        }
    }
    return r;
}

char ParityDigitOfWords(const std::string& check, const std::string& selection)
{
    // Any check text but "Yes" gives '0', and the selection is then not looked at.
    if (serialkey::ParityCheck().FromText(check) != 1) return '0';
    return serialkey::SelectionOfParity().FromText(selection) == 1 ? '2' : '1';
}

char DataBitsDigitOfWord(const std::string& wordLength)
{
    // The word's value is the digit itself: "7bits" gives 7 and so '7'.
    return static_cast<char>('0' + serialkey::WordLength().FromText(wordLength));
}

char FlowDigitOfWord(const std::string& handshaking)
{
    return serialkey::Handshaking().FromText(handshaking) == 1 ? '1' : '0';
}

BYTE DipSwitchOfText(const std::optional<std::string>& text)
{
    // The first character ends up in bit 7, so "01000000" gives 0x40, position 7. One wrong
    // character voids the whole text, not just its own bit.
    if (!text || text->size() != 8) return 0;
    BYTE v = 0;
    for (char c : *text) {
        if (c != '0' && c != '1') return 0;
        v = static_cast<BYTE>((v << 1) | (c - '0'));
    }
    return v;
}

// A key that cannot be read leaves its value in the block as it was, so the block should hold
// usable values beforehand. The banks are different: an unreadable bank becomes 0.
void ReadSerialJson(const SerialModel& model, const JsonReader& read, SerialValues& block, DipBanks& banks)
{
    const auto readBaud = [&] {
        if (auto t = read(keyPath(serialkey::BaudRate())))
            block.baudRate = static_cast<DWORD>(serialkey::BaudRate().FromText(*t));
    };
    const auto readFields = [&] {
        if (model.parity)
            if (auto check = read(keyPath(serialkey::ParityCheck()))) {
                const std::string selection = read(keyPath(serialkey::SelectionOfParity())).value_or("");
                block.parity = ParityDigitOfWords(*check, selection);
            }
        if (model.dataBits)
            if (auto t = read(keyPath(serialkey::WordLength()))) block.dataBits = DataBitsDigitOfWord(*t);
        if (model.flowControl)
            if (auto t = read(keyPath(serialkey::Handshaking()))) block.flowControl = FlowDigitOfWord(*t);
    };
    if (model.dipSwitches) {
        banks.read1 = banks.target1 = DipSwitchOfText(read("PrinterSpec/Device/DipSwitch1"));
        if (isKind2(model)) {
            banks.read2 = banks.target2 = DipSwitchOfText(read("PrinterSpec/Device/DipSwitch2"));
            // With the software bit clear the switches give the values when they are shown.
            if (banks.read2 & SoftwareBit(model)) {
                readBaud();
                readFields();
            }
            return;
        }
    }
    // Reached without switches, or by kinds other than 2 with them; the latter read only the rate
    // here and leave parity and data bits alone.
    readBaud();
    if (!model.dipSwitches) readFields();
}

std::vector<std::pair<std::string, std::string>> SerialJsonWrites(const SerialModel& model, bool dependOnDip,
                                                                  const SerialValues& block)
{
    std::vector<std::pair<std::string, std::string>> writes;
    if (dependOnDip) return writes;
    const auto add = [&](const JSONKey::ISetting& key, int value) {
        std::string text;
        key.ToText(value, text);
        // A value of no word (a rate off the list, data bits of an unknown word) is not written.
        if (!text.empty()) writes.emplace_back(keyPath(key), text);
    };
    add(serialkey::BaudRate(), static_cast<int>(block.baudRate));
    // For these kinds the rate is the only key written.
    if (model.dipSwitches && !isKind2(model)) return writes;
    if (model.parity) {
        // Both parity keys are written each time, so no parity gives "No" and "Odd", and a former
        // "Even" does not linger.
        add(serialkey::ParityCheck(), block.parity == '1' || block.parity == '2' ? 1 : 0);
        add(serialkey::SelectionOfParity(), block.parity == '2' ? 1 : 0);
    }
    if (model.dataBits) add(serialkey::WordLength(), block.dataBits - '0');
    if (model.flowControl) add(serialkey::Handshaking(), block.flowControl == '1' ? 1 : 0);
    return writes;
}

}   // namespace interfacepage
