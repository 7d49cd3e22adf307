// The serial pane's logic: the switch banks the chosen values require, the software mode and the
// values shown, the engine's record both ways, and the JSON keys both ways.
#include "pages/InterfacePage/SerialKeys.h"
#include "pages/InterfacePage/SerialLogic.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace interfacepage;

namespace {

// The one fields flag switches parity, data bits, flow control and stop bits together, so a row is
// either a model that offers them all or one that offers none. Kinds 1 and 2 lay out their switch
// banks differently, and revPrint moves the software bit within bank 2.
SerialModel model(int kind, bool switches, bool fields = true, bool revPrint = false)
{
    SerialModel m;
    m.kind = kind;
    m.dipSwitches = switches;
    m.parity = m.dataBits = m.flowControl = m.stopBits = fields;
    m.revPrint = revPrint;
    return m;
}

// The arguments come as baud, parity, data bits, flow, but the struct takes flow control before
// data bits, so the last two are swapped here. All three digits are char, so a wrong order would
// still compile and only show up as wrong results.
SerialValues values(DWORD baud, char parity, char bits, char flow) { return {baud, parity, flow, bits}; }

// Braces build a three-character string in the order parity, data bits, flow control: "271" is
// even, 7 bits, XON/XOFF. A '-' in it marks a field the tested function left alone.
std::string digits(const SerialValues& v) { return {v.parity, v.dataBits, v.flowControl}; }

}   // namespace

// Kind 1 keeps the speed in the top two bits: 0x80 is 4800, 0x40 is 9600, neither is 19200, and
// both leave the speed to the software. 0x10 turns parity on for odd and even alike, 0x08 means 7
// data bits, and the other bits stay as read. Row 1 adds 0x40 for 9600, 0x10 for parity, 0x08 for
// 7 bits and 0x07 from the read bank, which gives 0x5F.
TEST(SerialLogicTest, BankOneTargets)
{
    // Kind 2 has a single speed bit, 0x40 for 4800 and clear for 9600, and holds flow control in
    // 0x04. Row 5 is therefore 0x80 as read plus 0x40 and 0x04, or 0xC4. Without dependOnDip, kind
    // 1 must still set both speed bits (row 4), while kind 2 leaves bank 1 alone because its
    // software bit sits in bank 2.
    struct Row {
        int kind;
        BYTE read;
        bool dependOnDip;
        DWORD baud;
        char parity, bits, flow;
        BYTE target;
    } rows[] = {
        /*  0 */ {1, 0x00, true, 4800, '0', '8', '0', 0x80},
        /*  1 */ {1, 0x07, true, 9600, '1', '7', '0', 0x5F},
        /*  2 */ {1, 0xFF, true, 19200, '2', '8', '0', 0x37},   // flow stays as read
        /*  3 */ {1, 0x00, true, 38400, '0', '8', '0', 0xC0},
        /*  4 */ {1, 0x00, false, 4800, '0', '8', '1', 0xC0},
        /*  5 */ {2, 0x80, true, 4800, '0', '8', '1', 0xC4},   // bit 7 kept
        /*  6 */ {2, 0x4C, true, 9600, '1', '8', '0', 0x10},
        /*  7 */ {2, 0x4C, false, 9600, '2', '7', '0', 0x4C},   // the switches as read
    };
    // EXPECT_EQ does not end the loop, so one run reports every failing row, and the streamed
    // index tells them apart.
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(DipSwitch1Target(model(r.kind, true), r.read, r.dependOnDip,
                                   values(r.baud, r.parity, r.bits, r.flow)),
                  r.target)
            << "row " << i;
    }
}

// With revPrint the software bit of bank 2 is 0x80, otherwise 0x08, and the other of the two bits
// must survive. Row 1 clears 0x80 from 0x88 and keeps 0x08; row 2 adds 0x08 to 0x80.
TEST(SerialLogicTest, SoftwareBitAndMode)
{
    struct Row {
        bool revPrint;
        BYTE read2;
        bool dependOnDip;
        BYTE target2;
        bool software;
    } rows[] = {
        /* 0 */ {true, 0x00, false, 0x80, true},
        /* 1 */ {true, 0x88, true, 0x08, false},
        /* 2 */ {false, 0x80, false, 0x88, true},
        /* 3 */ {false, 0x08, true, 0x00, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const SerialModel m = model(2, true, true, rows[i].revPrint);
        DipBanks b;
        b.read2 = rows[i].read2;
        // The mode is judged from the target bank, not the read one, so the targets must be
        // computed first. In row 0 read2 is 0x00, yet the mode is software because target2 has
        // become 0x80.
        ComputeTargets(m, b, rows[i].dependOnDip, values(9600, '0', '8', '0'));
        EXPECT_EQ(b.target2, rows[i].target2) << "row " << i;
        EXPECT_EQ(IsSoftwareMode(m, b), rows[i].software) << "row " << i;
    }
    // Kind 1 has no separate software bit: only both speed bits together, 0xC0, mean software
    // mode. A model without switches is in software mode whatever the banks hold.
    DipBanks other;
    other.target1 = 0xC0;
    EXPECT_TRUE(IsSoftwareMode(model(1, true), other));
    other.target1 = 0x80;
    EXPECT_FALSE(IsSoftwareMode(model(1, true), other));
    EXPECT_TRUE(IsSoftwareMode(model(1, false), other));
}

// The block holds the software's values, and its 38400 is a rate no switch position gives, so a
// 38400 in the result must have come from the block.
TEST(SerialLogicTest, ValuesShown)
{
    const SerialValues block = values(38400, '2', '8', '0');
    // Row 2 has the parity and 7-bit switches set in 0x98, yet kind 1 takes only the speed from
    // them and still shows "280". Kind 2 decodes 0x5C in full: 0x40 is 4800, 0x10 odd parity, 0x08
    // 7 bits and 0x04 flow control, hence "171". Row 6 has the same bank 1, but the software bit
    // in bank 2 makes the block win.
    struct Row {
        SerialModel model;
        BYTE target1, target2;
        bool dependOnDip;
        DWORD baud;
        const char* digits;   // parity, data bits, flow control
    } rows[] = {
        // Both speed bits: the printer's software rate, not 9600.
        /* 0 */ {model(1, true), 0xC0, 0, false, 38400, "280"},
        /* 1 */ {model(1, true), 0x40, 0, true, 9600, "280"},   // other kinds: the block's digits
        /* 2 */ {model(1, true), 0x98, 0, true, 4800, "280"},
        /* 3 */ {model(1, true), 0x00, 0, true, 19200, "280"},
        /* 4 */ {model(2, true), 0x5C, 0x00, true, 4800, "171"},   // kind 2: the switches' values
        /* 5 */ {model(2, true), 0x20, 0x00, true, 9600, "080"},
        /* 6 */ {model(2, true), 0x5C, 0x08, false, 38400, "280"},
        /* 7 */ {model(2, true, false), 0x5C, 0x00, true, 4800, "280"},   // fields not offered
        /* 8 */ {model(1, false), 0x00, 0, false, 38400, "280"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        DipBanks b;
        b.target1 = rows[i].target1;
        b.target2 = rows[i].target2;
        const SerialShown shown = ShownSerialValues(rows[i].model, b, block);
        EXPECT_EQ(shown.dependOnDip, rows[i].dependOnDip) << "row " << i;
        EXPECT_EQ(shown.values.baudRate, rows[i].baud) << "row " << i;
        EXPECT_EQ(digits(shown.values), rows[i].digits) << "row " << i;
    }
}

// Whether a value comes from the record or from the switches depends on the mode the banks
// describe. In row 1 both speed bits of 0xC8 are set, so the record's rate stands; in row 2 0x90
// means 4800 and replaces it. Kind 1 with switches takes parity and data bits from the bank and
// leaves flow control untouched.
TEST(SerialLogicTest, EngineRecordRead)
{
    struct Row {
        SerialModel model;
        DWORD mask;
        BYTE dip1, dip2;
        DWORD baud;
        const char* digits;
        BYTE read1, read2;
    } rows[] = {
        /* 0 */ {model(1, false), IFS_BAUD_RATE | IFS_PARITY | IFS_DATA_BITS | IFS_FLOW_CONTROL, 0xC8, 0,
                 57600, "171", 0, 0},
        /* 1 */ {model(1, true), IFS_BAUD_RATE | IFS_DIP_SWITCHES, 0xC8, 0, 57600, "07-", 0xC8, 0},
        /* 2 */ {model(1, true), IFS_BAUD_RATE | IFS_DIP_SWITCHES, 0x90, 0, 4800, "18-", 0x90, 0},
        /* 3 */
        {model(2, true), IFS_BAUD_RATE | IFS_PARITY | IFS_DATA_BITS | IFS_FLOW_CONTROL, 0x64, 0x08, 57600,
         "171", 0x64, 0x08},
        /* 4 */
        {model(2, true), IFS_BAUD_RATE | IFS_PARITY | IFS_DATA_BITS | IFS_FLOW_CONTROL, 0x64, 0x00, 4800,
         "081", 0x64, 0},
        /* 5 */ {model(2, true, false), IFS_BAUD_RATE, 0x00, 0x00, 9600, "080", 0, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(EngineReadMask(r.model), r.mask) << "row " << i;
        // Each row gets the same record values, and 57600 is no switch rate, so the expected
        // result shows which source was used. Row 4 ignores "171" because bank 2 is 0: 0x64 gives
        // 4800, no parity, 8 bits and flow control on.
        IfParameters rec{};
        rec.dipSwitch1 = packDipSwitch(r.dip1);
        rec.dipSwitch2 = packDipSwitch(r.dip2);
        rec.baudRate = 57600;
        rec.parity = '1';
        rec.dataBits = '7';
        rec.flowControl = '1';
        SerialValues block = values(0, '-', '-', '-');
        DipBanks b;
        TakeEngineRecord(r.model, rec, block, b);
        EXPECT_EQ(block.baudRate, r.baud) << "row " << i;
        EXPECT_EQ(digits(block), r.digits) << "row " << i;
        EXPECT_EQ(b.read1, r.read1) << "row " << i;
        // The target starts as a copy of what was read, so a bank the user has not touched asks
        // for no switch change.
        EXPECT_EQ(b.target1, r.read1) << "row " << i;
        EXPECT_EQ(b.read2, r.read2) << "row " << i;
    }
    // The record spreads the two halves of a bank over two bytes: the high half 0xC lands in bits
    // 8 to 11 and the low half 8 in bits 0 to 3.
    EXPECT_EQ(packDipSwitch(0xC8), 0xC08);
}

// The written mask differs from the read mask: kind 1 without switches reads four values but
// writes only the rate. With dependOnDip the rate is left out, since the switches set it.
TEST(SerialLogicTest, EngineRecordWritten)
{
    const SerialValues block = values(19200, '2', '7', '1');
    struct Row {
        SerialModel model;
        bool dependOnDip;
        DWORD mask;
    } rows[] = {
        /* 0 */ {model(1, false), false, IFS_BAUD_RATE},
        /* 1 */ {model(1, true), true, IFS_PARITY | IFS_DATA_BITS | IFS_FLOW_CONTROL},
        /* 2 */ {model(2, true), false, IFS_BAUD_RATE | IFS_PARITY | IFS_DATA_BITS | IFS_FLOW_CONTROL},
        /* 3 */ {model(2, true, false), true, 0},   // nothing to write
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const IfParameters r = EngineWriteRecord(rows[i].model, rows[i].dependOnDip, block);
        EXPECT_EQ(r.mask, rows[i].mask) << "row " << i;
        // A field outside the mask must stay zero, so the record never carries a value that its
        // mask does not announce.
        EXPECT_EQ(r.baudRate, (r.mask & IFS_BAUD_RATE) ? 19200u : 0u) << "row " << i;
        EXPECT_EQ(r.parity, (r.mask & IFS_PARITY) ? '2' : 0) << "row " << i;
        EXPECT_EQ(r.dataBits, (r.mask & IFS_DATA_BITS) ? '7' : 0) << "row " << i;
        EXPECT_EQ(r.flowControl, (r.mask & IFS_FLOW_CONTROL) ? '1' : 0) << "row " << i;
    }
}

TEST(SerialLogicTest, JsonVocabularies)
{
    namespace key = JSONKey::Setting::Interface::Serial;
    std::string text;
    key::BaudRate().GetKeyPath(text);
    EXPECT_EQ(text, "Setting/Interface/Serial/BaudRate");
    key::BaudRate().GetDefaultText(text);
    EXPECT_EQ(text, "9600");
    // Only a listed rate spelled exactly is accepted: "1200" and "9600 " with its trailing blank
    // both give 0.
    const std::pair<const char*, int> rates[] = {
        {"2400", 2400}, {"115200", 115200}, {"1200", 0}, {"9600 ", 0}};
    for (auto [t, v] : rates) EXPECT_EQ(key::BaudRate().FromText(t), v) << t;

    // The check word decides first and must be exactly "Yes". After that only "Even" gives '2',
    // and any other selection, an empty one included, counts as odd.
    struct Parity {
        const char* check;
        const char* selection;
        char digit;
    } parities[] = {{"Yes", "Even", '2'},
                    {"Yes", "Odd", '1'},
                    {"Yes", "", '1'},
                    {"No", "Even", '0'},
                    {"yes", "Even", '0'}};
    for (const Parity& p : parities)
        EXPECT_EQ(ParityDigitOfWords(p.check, p.selection), p.digit) << p.check << " " << p.selection;

    // An unknown word gives '0', which stands for no word length, so it can be told from '7' and
    // '8'.
    const std::pair<const char*, char> words[] = {{"7bits", '7'}, {"8bits", '8'}, {"8 bits", '0'}, {"", '0'}};
    for (auto [t, d] : words) EXPECT_EQ(DataBitsDigitOfWord(t), d) << t;
    // For flow control '0' is a real value, so an unknown word cannot be told from DTR/DSR.
    const std::pair<const char*, char> flows[] = {{"XON/XOFF", '1'}, {"DTR/DSR", '0'}, {"xon/xoff", '0'}};
    for (auto [t, d] : flows) EXPECT_EQ(FlowDigitOfWord(t), d) << t;

    // The text must be exactly eight characters of 0 and 1 with the highest bit first, so
    // "01000000" is 0x40. A short text, a foreign character or a missing key gives 0.
    const std::pair<std::optional<std::string>, BYTE> switches[] = {
        {"01000000", 0x40}, {"00000001", 0x01}, {"0100000", 0}, {"0100000x", 0}, {std::nullopt, 0}};
    for (const auto& [t, v] : switches) EXPECT_EQ(DipSwitchOfText(t), v) << t.value_or("(none)");
}

TEST(SerialLogicTest, ReadFromJson)
{
    const std::map<std::string, std::string> tree = {{"Setting/Interface/Serial/BaudRate", "19200"},
                                                     {"Setting/Interface/Serial/ParityCheck", "Yes"},
                                                     {"Setting/Interface/Serial/SelectionOfParity", "Even"},
                                                     {"Setting/Interface/Serial/WordLength", "7bits"},
                                                     {"Setting/Interface/Serial/Handshaking", "XON/XOFF"},
                                                     {"PrinterSpec/Device/DipSwitch1", "01001000"},
                                                     {"PrinterSpec/Device/DipSwitch2", "10000000"}};
    // Rows 2 and 3 differ only in bank 2. With revPrint the software bit is 0x80, so 0x08 in row 3
    // leaves the decision to the switches and the block keeps its starting values. Row 4 drops
    // revPrint, which turns the same 0x08 into the software bit. Kind 1 with switches (row 5)
    // takes only the rate and does not read bank 2.
    struct Row {
        SerialModel model;
        const char* dip2;
        DWORD baud;
        const char* digits;
        BYTE read1, read2;
    } rows[] = {
        /* 0 */ {model(1, false), nullptr, 19200, "271", 0, 0},
        /* 1 */ {model(1, false, false), nullptr, 19200, "---", 0, 0},
        /* 2 */ {model(2, true, true, true), nullptr, 19200, "271", 0x48, 0x80},
        /* 3 */ {model(2, true, true, true), "00001000", 0, "---", 0x48, 0x08},   // the switches decide
        /* 4 */ {model(2, true, true, false), "00001000", 19200, "271", 0x48, 0x08},
        /* 5 */ {model(1, true), nullptr, 19200, "---", 0x48, 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Each row changes its own copy, so one row's bank 2 cannot leak into the next.
        std::map<std::string, std::string> t = tree;
        if (rows[i].dip2) t["PrinterSpec/Device/DipSwitch2"] = rows[i].dip2;
        const JsonReader read = [&t](const std::string& path) -> std::optional<std::string> {
            auto it = t.find(path);
            return it == t.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        SerialValues block = values(0, '-', '-', '-');
        DipBanks b;
        ReadSerialJson(rows[i].model, read, block, b);
        EXPECT_EQ(block.baudRate, rows[i].baud) << "row " << i;
        EXPECT_EQ(digits(block), rows[i].digits) << "row " << i;
        EXPECT_EQ(b.read1, rows[i].read1) << "row " << i;
        EXPECT_EQ(b.read2, rows[i].read2) << "row " << i;
        EXPECT_EQ(b.target2, rows[i].read2) << "row " << i;
    }
    // An unreadable switch bank counts as 0, a missing key leaves its field.
    SerialValues block = values(4800, '1', '8', '0');
    DipBanks b;
    // A stale 0xFF shows that the bank is really reset rather than just left at its default.
    b.read1 = 0xFF;
    ReadSerialJson(
        model(1, true), [](const std::string&) { return std::optional<std::string>(); }, block, b);
    EXPECT_EQ(b.read1, 0);
    EXPECT_EQ(block.baudRate, 4800u);
}

TEST(SerialLogicTest, StoredAsJson)
{
    using Writes = std::vector<std::pair<std::string, std::string>>;
    const std::string k = "Setting/Interface/Serial/";
    // The writes are compared as a vector, so their order counts as well. No parity still writes a
    // selection, "Odd" in row 1. Row 2 writes the rate alone because kind 1 with switches leaves
    // the rest to bank 1, and row 5 writes nothing because 1200 is not a known rate.
    struct Row {
        SerialModel model;
        bool dependOnDip;
        SerialValues block;
        Writes writes;
    } rows[] = {
        /* 0 */ {model(1, false),
                 false,
                 values(115200, '2', '7', '1'),
                 {{k + "BaudRate", "115200"},
                  {k + "ParityCheck", "Yes"},
                  {k + "SelectionOfParity", "Even"},
                  {k + "WordLength", "7bits"},
                  {k + "Handshaking", "XON/XOFF"}}},
        /* 1 */
        {model(1, false),
         false,
         values(9600, '0', '0', '0'),
         {{k + "BaudRate", "9600"},
          {k + "ParityCheck", "No"},
          {k + "SelectionOfParity", "Odd"},
          {k + "Handshaking", "DTR/DSR"}}},   // data bits of an unknown word: not written
        /* 2 */ {model(1, true), false, values(4800, '1', '8', '0'), {{k + "BaudRate", "4800"}}},
        /* 3 */ {model(2, true, false), false, values(4800, '1', '8', '0'), {{k + "BaudRate", "4800"}}},
        /* 4 */ {model(2, true), true, values(4800, '1', '8', '0'), {}},
        /* 5 */ {model(1, false, false), false, values(1200, '1', '8', '0'), {}},
    };
    for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(SerialJsonWrites(rows[i].model, rows[i].dependOnDip, rows[i].block), rows[i].writes)
            << "row " << i;
}
