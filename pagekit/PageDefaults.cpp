/*
 * Writes default contents into a raw data block picked by its id. Constant tables list the bytes
 * of each block as fields, kBlocks maps ids to those tables, and FillPluginDataDefaults finds the
 * row by binary search and applies its fields in table order. Bytes that no field covers keep what
 * the caller put there, which is why the block has to arrive zero-filled. Nothing here knows the
 * size of the caller's memory, so a new field must stay inside the block it belongs to.
 */
#include "pagekit/PageDefaults.h"

#include "utility/include/PageContract.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace {

// One default: a little-endian number of 1, 2 or 4 bytes, a run of equal bytes (first to last
// offset, both included), or characters without a terminator.
struct Field {
    // Selects how write reads the other members: Number uses width and value, Run repeats the low
    // byte of value, and Chars takes its length from the string and ignores width and value.
    enum class Kind : BYTE { Number, Run, Chars };
    Kind kind;
    DWORD offset;
    DWORD width;   // bytes of the number or the run
    DWORD value;   // the number, or the run's byte
    const char* chars = nullptr;
};

constexpr Field num(size_t offset, DWORD width, DWORD value)
{
    return {Field::Kind::Number, static_cast<DWORD>(offset), width, value};
}
// Both ends are included, hence the plus one: run(32, 47, 0) covers 16 bytes.
constexpr Field run(size_t first, size_t last, BYTE value)
{
    return {Field::Kind::Run, static_cast<DWORD>(first), static_cast<DWORD>(last - first + 1), value};
}
constexpr Field chars(size_t offset, const char* text)
{
    return {Field::Kind::Chars, static_cast<DWORD>(offset), 0, 0, text};
}

// Offsets come from the struct, so a moved member takes its default along. The run ends one byte
// before paperWidth and so clears everything from reserved932 up to it.
constexpr Field kPrinterInfo[] = {
    num(offsetof(PrinterInfoBlock, serialNumber), 2, 0),
    num(offsetof(PrinterInfoBlock, productName), 2, 0),
    num(offsetof(PrinterInfoBlock, manufacturer), 2, 0),
    num(offsetof(PrinterInfoBlock, firmwareVersion), 2, 0),
    num(offsetof(PrinterInfoBlock, language), 2, 0),
    run(offsetof(PrinterInfoBlock, reserved932), offsetof(PrinterInfoBlock, paperWidth) - 1, 0),
    num(offsetof(PrinterInfoBlock, paperWidth), 4, 80),
    num(offsetof(PrinterInfoBlock, resolution), 4, 180),
    num(offsetof(PrinterInfoBlock, modelName), 2, 0),
};

// The logo block: its 16-byte head fields and 144,400 bytes of logo keys.
constexpr Field kLogo[] = {run(32, 47, 0), run(48, 48 + 144400 - 1, 0)};

constexpr Field kFont[] = {num(32, 4, 0), num(36, 4, 1), num(40, 4, 0), num(44, 4, 0)};

// Fields may span several members. The two-byte 1 at usbClass puts 1 into byte 36 and 0 into byte
// 37, which is usbPowerDelivery. The run from btAddress covers bytes 50 to 279, taking in the
// passkey, the device name and reserved240. The order matters at btSecurity: the 24 bytes are
// cleared first, then "4100100" goes to bytes 297 to 303, and byte 304 stays zero as its
// terminator.
constexpr Field kInterface[] = {
    num(offsetof(InterfaceBlock, reserved32), 4, 0),
    num(offsetof(InterfaceBlock, usbClass), 2, 1),   // printer class, power delivery Normal
    num(offsetof(InterfaceBlock, baudRate), 4, 38400),
    num(offsetof(InterfaceBlock, parity), 1, '0'),
    num(offsetof(InterfaceBlock, flowControl), 1, '0'),
    num(offsetof(InterfaceBlock, dataBits), 1, '8'),
    num(offsetof(InterfaceBlock, interfaceSelect), 2, 32),   // AutoSelect
    run(offsetof(InterfaceBlock, btAddress), offsetof(InterfaceBlock, btAutoReconnect) - 1, 0),
    num(offsetof(InterfaceBlock, btAutoReconnect), 1, 0),
    run(offsetof(InterfaceBlock, btSecurity), offsetof(InterfaceBlock, btSecurity) + 23, 0),
    chars(offsetof(InterfaceBlock, btSecurity) + 16, "4100100"),
    num(offsetof(InterfaceBlock, btSecurityWrite), 4, 1),
    num(offsetof(InterfaceBlock, switchWaitTime), 2, 1),
    num(offsetof(InterfaceBlock, mainInterface), 2, 0),   // AutoInterface
    run(offsetof(InterfaceBlock, btLowPowerPresent), offsetof(InterfaceBlock, reserved326) - 1, 0),
};

// The paper block (0x10005) and its twin 0x1000D.
constexpr Field kPaper[] = {
    num(32, 4, 6),    num(36, 4, 2),     num(40, 4, 100),   num(44, 4, 13),   num(48, 4, 1),
    num(52, 4, 2),    num(56, 4, 6),     run(60, 75, 0),    num(76, 4, 20),   num(80, 4, 0),
    num(84, 4, 0),    num(88, 4, 360),   num(92, 4, 0),     num(96, 4, 1523), num(100, 4, 0),
    num(104, 4, 360), num(108, 4, 0),    num(112, 4, 1523), num(152, 4, 1),   num(156, 4, 1),
    num(160, 4, 2),   num(164, 4, 2),    num(168, 4, 1000), run(172, 211, 0), num(212, 4, 1),
    num(216, 4, 0),   run(220, 299, 2),  num(300, 4, 1),    num(304, 4, 0),   num(308, 4, 0),
    num(312, 4, 0),   num(316, 4, 3000), num(332, 4, 0),    num(336, 4, 0),   num(340, 4, 0),
};

constexpr Field kPaperSave[] = {run(32, 51, 0), num(52, 4, 255), num(56, 4, 0)};

// Byte 43 lies between the one-byte field at 42 and the number at 44 and is not written.
constexpr Field kBlock7[] = {
    num(32, 4, 0), num(36, 4, 0), num(40, 2, 0), num(42, 1, 0), num(44, 4, 0),
    num(48, 4, 1), num(52, 4, 0), num(56, 4, 1), num(60, 4, 1), num(64, 4, 0),
};

constexpr Field kBuzzer[] = {
    num(32, 2, 0),      num(34, 2, 0xFFFF), num(36, 2, 1), num(38, 2, 1), num(40, 2, 1),
    num(42, 2, 1),      num(44, 2, 2),      num(46, 2, 1), num(48, 2, 1), num(50, 2, 2),
    num(52, 2, 0xFFFF), num(54, 2, 4),      num(56, 2, 1), num(60, 4, 0),
};

constexpr Field kBlockB[] = {
    num(32, 4, 6),    num(36, 4, 0),  num(40, 4, 0),  num(44, 4, 0),  num(48, 4, 0),  num(52, 4, 0),
    num(56, 4, 0),    num(64, 4, 1),  num(68, 4, 1),  num(76, 4, 0),  num(80, 4, 0),  num(84, 4, 0),
    num(88, 4, 1),    num(92, 4, 0),  num(96, 4, 0),  num(100, 4, 0), num(104, 4, 0), num(116, 4, 0),
    num(120, 4, 0),   num(124, 4, 0), num(132, 4, 0), num(136, 4, 0), num(140, 4, 0), num(144, 4, 0),
    run(148, 163, 0), num(164, 4, 0), num(168, 4, 0), num(172, 4, 0), num(176, 4, 1), num(180, 4, 0),
    num(184, 4, 0),   num(188, 4, 0), num(192, 4, 0),
};

constexpr Field kBlockC[] = {num(32, 4, 0), num(36, 4, 0)};

constexpr Field kJournal[] = {num(32, 1, 0)};

constexpr Field kBlock11[] = {num(32, 1, 1), num(36, 4, 0)};

// The customer display's block: ten memory-switch records (switch number, then positions 1 to 8),
// five of them unused, then the display's serial settings.
constexpr DWORD kSwitchRecords = 36;
// A record takes 9 bytes, so the run clears bytes 36 to 125 before single bytes are set on top of
// it; placed later, it would wipe them. Record 3 starts at 36 + 27 = 63: its switch number 12 goes
// there, and position 3 is set to 1 at byte 66. Record 4 starts at 72 and has position 1 set at
// byte 73. Records 5 to 9 stay zero.
constexpr Field kCustomerDisplay[] = {
    num(32, 4, 0),
    run(kSwitchRecords, kSwitchRecords + 10 * 9 - 1, 0),
    num(kSwitchRecords + 0 * 9, 1, 9),
    num(kSwitchRecords + 1 * 9, 1, 10),
    num(kSwitchRecords + 2 * 9, 1, 11),
    num(kSwitchRecords + 3 * 9, 1, 12),
    num(kSwitchRecords + 3 * 9 + 3, 1, 1),
    num(kSwitchRecords + 4 * 9, 1, 14),
    num(kSwitchRecords + 4 * 9 + 1, 1, 1),
    num(128, 4, 9600),
    num(132, 4, 8),
    num(136, 4, 0),
};

struct BlockDefaults {
    DWORD id;
    std::span<const Field> fields;   // empty: the id has a block without defaults
};

// Rows must stay in ascending id order for the binary search. Rows with an empty list make their
// ids known, so that they give 0 and not -1. Two ids may share a table, as 0x10005 and 0x1000D do.
constexpr BlockDefaults kBlocks[] = {
    {kPrinterInfoBlockId, kPrinterInfo},
    {0x10002, kLogo},
    {0x10003, kFont},
    {kInterfaceBlockId, kInterface},
    {0x10005, kPaper},
    {0x10006, kPaperSave},
    {0x10007, kBlock7},
    {0x10008, {}},
    {0x10009, {}},
    {0x1000A, kBuzzer},
    {0x1000B, kBlockB},
    {0x1000C, kBlockC},
    {0x1000D, kPaper},
    {0x1000E, {}},
    {0x10010, kJournal},
    {0x10011, kBlock11},
    {0x10012, kCustomerDisplay},
};
// Breaks the build when a row is out of order. Equal ids would pass this test, and the search
// would then find only the first of them.
static_assert(std::is_sorted(std::begin(kBlocks), std::end(kBlocks),
                             [](const BlockDefaults& a, const BlockDefaults& b) { return a.id < b.id; }));

void write(BYTE* block, const Field& f)
{
    switch (f.kind) {
    case Field::Kind::Number:
        // Goes byte by byte from the lowest, so neither the alignment of the block nor the byte
        // order of the machine matters: 38400 is 0x9600 and is stored as 00 96 00 00. The width
        // must not exceed 4, the size of value.
        for (DWORD i = 0; i < f.width; ++i) block[f.offset + i] = static_cast<BYTE>(f.value >> (8 * i));
        break;
    case Field::Kind::Run: std::memset(block + f.offset, static_cast<int>(f.value), f.width); break;
    // Copies without the terminator; a zero after the text has to come from an earlier field or
    // from the caller.
    case Field::Kind::Chars: std::memcpy(block + f.offset, f.chars, std::strlen(f.chars)); break;
    }
}

}   // namespace

int FillPluginDataDefaults(DWORD pluginId, void* block)
{
    if (!block) return -5;
    auto it = std::lower_bound(std::begin(kBlocks), std::end(kBlocks), pluginId,
                               [](const BlockDefaults& row, DWORD id) { return row.id < id; });
    // The search gives the first row whose id is not below the one asked for, so the id still has
    // to be compared. For 0x1000F it stops at 0x10010 and the answer is -1; for an id above
    // 0x10012 it reaches the end, which must be tested before the row is read.
    if (it == std::end(kBlocks) || it->id != pluginId) return -1;
    for (const Field& f : it->fields) write(static_cast<BYTE*>(block), f);
    return 0;
}

// Only the printer information block gets defaults here. Any other id leaves the record untouched
// and still gives 0, so 0 does not prove that something was written.
int FillEngineDefaults(DWORD engineTypeId, void* record)
{
    if (!record) return -5;
    if (engineTypeId != kPrinterInfoBlockId) return 0;
    return FillPluginDataDefaults(engineTypeId, record);
}
