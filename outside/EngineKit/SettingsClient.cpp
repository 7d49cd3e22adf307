#include "outside/EngineKit/SettingsClient.h"
#include "outside/EngineKit/JsonText.h"

#include <cstring>

namespace enginekit {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool parseObject(const std::string& text, picojson::object& out)
{
    picojson::value v;
    if (!parseJsonObject(text, v)) return false;
    out = v.get<picojson::object>();
    return true;
}
}   // namespace

Bytes exchangeCommand(std::uint8_t fn, const std::string& data)
{
    return parenCommand('y', fn, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

Bytes stagedCommand(const std::string& text, std::uint8_t fn)
{
    Bytes out;
    size_t offset = 0;
    do {
        size_t n = std::min(exchange::kPiece, text.size() - offset);
        std::string piece;
        for (int i = 0; i < 4; ++i) piece += static_cast<char>((offset >> (8 * i)) & 0xFF);
        piece.append(text, offset, n);
        Bytes c = exchangeCommand(exchange::Stage, piece);
        out.insert(out.end(), c.begin(), c.end());
        offset += n;
    } while (offset < text.size());
    Bytes last = exchangeCommand(fn);
    out.insert(out.end(), last.begin(), last.end());
    return out;
}

const Bytes& exchangeReplyHead()
{
    static const Bytes h{0x37, 'y'};
    return h;
}

std::optional<ExchangeReply> parseExchangeReply(const std::string& body)
{
    if (body.empty()) return std::nullopt;
    static const std::string known = "0BFNE";
    if (known.find(body[0]) == std::string::npos) return std::nullopt;
    ExchangeReply r;
    r.status = body[0];
    r.json = body.substr(1);
    if (r.json.empty()) r.json = "{}";
    return r;
}

int resultOf(char status)
{
    switch (status) {
    case '0': return engineabi::kOk;
    case 'B': return engineabi::kBusy;
    case 'F': return engineabi::kTimedOut;
    case 'N': return engineabi::kNoSuchItem;
    default: return engineabi::kBadArgument;
    }
}

std::optional<ApplyOutcome> parseApplyReply(const std::string& json)
{
    picojson::object o;
    if (!parseObject(json, o)) return std::nullopt;
    ApplyOutcome a;
    auto flag = [&](const char* name) {
        auto it = o.find(name);
        return it != o.end() && it->second.is<bool>() && it->second.get<bool>();
    };
    a.restart = flag("restart");
    a.reconnect = flag("reconnect");
    return a;
}

bool isSafeName(const std::string& n)
{
    if (n.empty() || n.size() > 64 || n == "." || n == "..") return false;
    for (char c : n) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
            c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string blockRequest(const std::string& category, const std::string& item)
{
    picojson::object o;
    o["category"] = picojson::value(category);
    o["item"] = picojson::value(item);
    return picojson::value(o).serialize();
}

std::string blockSetRequest(const std::string& category, const std::string& item, const BYTE* data, size_t n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        hex += digits[data[i] >> 4];
        hex += digits[data[i] & 15];
    }
    picojson::object o;
    o["category"] = picojson::value(category);
    o["item"] = picojson::value(item);
    o["data"] = picojson::value(hex);
    return picojson::value(o).serialize();
}

std::optional<Bytes> parseBlockReply(const std::string& json)
{
    picojson::object o;
    if (!parseObject(json, o)) return std::nullopt;
    auto it = o.find("data");
    if (it == o.end() || !it->second.is<std::string>()) return std::nullopt;
    const std::string& hex = it->second.get<std::string>();
    if (hex.size() % 2) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexValue(hex[i]), lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

}   // namespace enginekit
