// The user-setting commands of the printer's command language (GS ( E): the setting mode, memory
// switches and customize values; and the replies the printer sends to them.
#pragma once

#include "outside/EngineKit/PortChannel.h"

#include <array>
#include <optional>

namespace enginekit {

// GS ( E pL pH fn data.
Bytes userSettingCommand(std::uint8_t fn, const Bytes& data);
Bytes modeInCommand();    // function 1 "IN"
Bytes modeOutCommand();   // function 2 "OUT"
// Function 3: records of 9 bytes {switch number, bits 1 to 8 each 0 off, 1 on, 2 keep}. Empty when a
// record holds another value.
Bytes switchSetCommand(const BYTE* records, int count);
Bytes switchGetCommand(std::uint8_t number);   // function 4
// Function 5: items of 4 bytes {id, 0, value low, value high}.
Bytes customizeSetCommand(const BYTE* items, int count);
Bytes customizeGetCommand(std::uint8_t id);   // function 6

// Reply heads (after 0x37) and their bodies.
const Bytes& modeInReplyHead();
const Bytes& switchReplyHead();
const Bytes& customizeReplyHead();
// "b1..b8" of '0'/'1' -> eight bytes 0 or 1.
std::optional<std::array<BYTE, 8>> parseSwitchReply(const std::string& body);
// "id" 0x1F "value" in decimal -> {id, value}.
std::optional<std::pair<int, int>> parseCustomizeReply(const std::string& body);

// The setting mode as one engine sees it.
class SettingMode {
public:
    explicit SettingMode(PortChannel& channel) : m_channel(channel) {}
    // 1 when the printer confirmed the mode; -64 without an answer; -5002 without a port.
    int enter();
    // 1 when "OUT" was sent; the printer then restarts.
    int leave();
    bool active() const { return m_active; }

private:
    PortChannel& m_channel;
    bool m_active = false;
};

// Copies bytes out with the size protocol: *size in is the room, out the bytes needed; -5001 when
// there is no room (or no buffer), 1 when copied.
int copyWithSize(const Bytes& bytes, BYTE* out, DWORD* size);

}   // namespace enginekit
