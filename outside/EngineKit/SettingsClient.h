// The engine side of the settings exchange (GS ( y; wire form in
// outside/DeviceSpecEngine/README.md): commands, and the parsing of the printer's replies.
#pragma once

#include "outside/EngineKit/PortChannel.h"

#include <optional>
#include <string>

namespace enginekit {

namespace exchange {
constexpr std::uint8_t State = 0x01, ReadTree = 0x02, Stage = 0x10, Apply = 0x11, Restart = 0x12,
                       ApplyQuietly = 0x13, SetBlock = 0x20, GetBlock = 0x21, DeleteBlock = 0x22,
                       BlockInfo = 0x23;
constexpr size_t kPiece = 32768;   // staged bytes per command
}   // namespace exchange

// GS ( y pL pH fn data.
Bytes exchangeCommand(std::uint8_t fn, const std::string& data = {});
// The staging commands that carry `text`, then the command fn.
Bytes stagedCommand(const std::string& text, std::uint8_t fn);
const Bytes& exchangeReplyHead();

// A reply body: its status letter and its JSON text.
struct ExchangeReply {
    char status = 0;   // '0' done, 'B' busy, 'F' formatting, 'N' no such item, 'E' refused
    std::string json;
};
std::optional<ExchangeReply> parseExchangeReply(const std::string& body);
// The engine result of a status letter (1, -6001, -64, -5003, -5000).
int resultOf(char status);

// What an apply reply says.
struct ApplyOutcome {
    bool restart = false;
    bool reconnect = false;
};
std::optional<ApplyOutcome> parseApplyReply(const std::string& json);

// Block requests and replies; data travels as hexadecimal text.
std::string blockRequest(const std::string& category, const std::string& item);
std::string blockSetRequest(const std::string& category, const std::string& item, const BYTE* data, size_t n);
std::optional<Bytes> parseBlockReply(const std::string& json);
// Letters, digits, '.', '_' and '-', at most 64.
bool isSafeName(const std::string& name);

}   // namespace enginekit
