// The records the viewer hands the journal command library: the port record (the whole record
// goes to its printer-information call, the open block inside it to its open call) and the
// connection block. Both sides are ours; the layouts are fixed here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace journalviewer {

enum class PortKind : std::uint32_t { Serial = 0, Parallel = 1, Spooler = 4 };
enum class InterfaceType : std::uint32_t { Serial = 0, Parallel = 1, Spooler = 6 };

// Words 6 to 21 of the port record; the words the library gives meaning to are named.
struct JournalOpenBlock {
    std::uint32_t interfaceType;    //  0 (record 32): InterfaceType
    std::uint32_t word7;            //  4: 1
    std::uint32_t portNumber;       //  8: COMn: n - 1; WVNPRTn: n; LPT: 0
    std::uint32_t word9;            // 12: 1
    std::uint32_t word10;           // 16: 8
    std::uint32_t word11;           // 20: 0
    std::uint32_t word12;           // 24: 1
    std::uint32_t word13;           // 28: 0
    std::uint32_t parallelNumber;   // 32: LPTn: n - 1
    std::uint32_t reserved[3];      // 36: 0
    std::uint32_t word18;           // 48: 0
    std::uint32_t word19;           // 52: 200
    std::uint32_t word20;           // 56: 0
    std::uint32_t timeoutMs;        // 60: 5000
};
static_assert(sizeof(JournalOpenBlock) == 64);
static_assert(offsetof(JournalOpenBlock, portNumber) == 8);
static_assert(offsetof(JournalOpenBlock, parallelNumber) == 32);
static_assert(offsetof(JournalOpenBlock, timeoutMs) == 60);

struct PortRecord {
    std::uint32_t portKind;   //  0: PortKind
    std::uint32_t pad;        //  4
    const char* portName;     //  8: the profile's port text
    std::uint32_t word2;      // 16: 4
    std::uint32_t word3;      // 20: 0
    std::uint32_t word4;      // 24: 8
    std::uint32_t word5;      // 28: 0
    JournalOpenBlock open;    // 32
};
static_assert(sizeof(PortRecord) == 96);
static_assert(offsetof(PortRecord, portName) == 8);
static_assert(offsetof(PortRecord, word2) == 16);
static_assert(offsetof(PortRecord, open) == 32);

constexpr std::size_t kModelNameSize = 128;
constexpr std::size_t kPathSize = 260;

struct JournalConnection {
    char modelName[kModelNameSize];       //   0
    char graphicsFolder[kPathSize];       // 128: <data>/BIN/<model>
    char settingCommandFile[kPathSize];   // 388: the graphics folder's SettingComand.bin
    std::uint8_t pad[4];                  // 648
    PortRecord port;                      // 652 -> 656 aligned
};
static_assert(offsetof(JournalConnection, graphicsFolder) == 128);
static_assert(offsetof(JournalConnection, settingCommandFile) == 388);
static_assert(offsetof(JournalConnection, port) == 656);

}   // namespace journalviewer
