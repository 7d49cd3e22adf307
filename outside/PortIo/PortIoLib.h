// The face of the port input/output libraries the port relay loads (ComPortIo, LptPortIo,
// UsbPortIo, LanPortIo, BtPortIo): the relay's event face IPortEvent, the port control the library
// makes, the parameter block and kind blocks that describe the port, and the five exports.
// Native layout: pointers and pointer-sized words where the blocks hold them; offsets asserted.
#pragma once

#include <cstddef>
#include <cstdint>

// Codes of OnPortEvent.
constexpr std::uint32_t kPortEventData = 0x10000000;         // word 4 the byte count, word 5 the bytes
constexpr std::uint32_t kPortEventStatus = 0x40000000;       // *value the device status
constexpr std::uint32_t kPortEventDisconnect = 0x40000006;   // sub-code 1, *value 0: the link is gone

// Codes the control's Connect and Write answer.
constexpr std::uint32_t kControlRetryLater = 0x40000001;
constexpr std::uint32_t kControlBusy = 0x40000004;
constexpr std::uint32_t kControlRecover = 0x80000006;

class IPortEvent {
public:
    virtual std::int32_t OnPortEvent(std::uint32_t code, std::uint32_t subCode, const std::int32_t* value,
                                     std::intptr_t word4, std::intptr_t word5) = 0;

protected:
    ~IPortEvent() = default;
};

enum PortBlockKind : std::uint32_t { kBlockSerial = 1, kBlockParallel = 2, kBlockUsb = 3, kBlockNetwork = 4, kBlockBluetooth = 5 };

struct PortParameterBlock {
    std::uint32_t version;   // 0x10000
    std::uint32_t kind;      // PortBlockKind
    std::uint32_t device;    // the device category at load; at open 1 for the prefix "QV", 2 for "KD"
    void* kindBlock;
};
static_assert(sizeof(void*) != 8 || (offsetof(PortParameterBlock, kindBlock) == 16 && sizeof(PortParameterBlock) == 24));

struct SerialBlock {
    const char16_t* name;   // "COM3"
    std::uint32_t baudRate, dataBits, parity, stopBits, handshake, handshakeAgain;
};
struct NameBlock {          // parallel (word 0), USB (the device path, word 0), Bluetooth (word 7000)
    const char16_t* name;
    std::uint32_t word;
};
struct NetworkBlock {
    const char16_t* address;
    std::uint32_t values[12];   // the monitor, off-line, power-off and keep-alive values
};
static_assert(sizeof(void*) != 8 || (offsetof(SerialBlock, baudRate) == 8 && offsetof(NetworkBlock, values) == 8));

// The port control a library makes. Slot 8 is the library's own.
class IPortControl {
public:
    virtual ~IPortControl() = default;
    virtual std::int32_t Open(const PortParameterBlock* block, std::intptr_t* handle) = 0;
    virtual std::int32_t Close() = 0;
    virtual std::uint32_t Connect() = 0;
    virtual std::int32_t Disconnect() = 0;
    virtual std::uint32_t Write(std::uint32_t category, std::intptr_t reserved, const void* data, std::uint32_t length,
                                std::uint32_t* written) = 0;
    virtual std::int32_t Recover() = 0;
    virtual std::int32_t Reset() = 0;
    virtual std::int32_t Own() { return 0; }
    // Items: 1 the send and flow modes, 4 the device status (0 on line, 1 the automatic status
    // said off line, 2 the link is lost), 8 the status qualifier.
    virtual std::int32_t GetItem(std::uint32_t category, std::uint32_t item, std::int32_t* word0, std::int32_t* word1) = 0;
    virtual std::int32_t SetItem(std::uint32_t category, std::uint32_t item, std::int32_t value, std::int32_t zero) = 0;
    virtual std::int32_t GetLineState(std::uint32_t category, std::int32_t zero, std::int32_t* word0, std::int32_t* word1) = 0;
};

extern "C" {
using PortIoInitialize_t = std::int32_t (*)(IPortEvent* events);
using PortIoTerminate_t = std::int32_t (*)();
using PortIoCreateControl_t = std::int32_t (*)(IPortEvent* events, IPortControl** control);
using PortIoDeleteControl_t = std::int32_t (*)(IPortControl* control);
using PortIoIsPortAlive_t = std::int32_t (*)();
}
