// The device-information engine: the printer's settings tree, the request being built, a parser
// for the caller's JSON, and the printer's block data, over the settings exchange.
#include "outside/EngineKit/JsonTree.h"
#include "outside/EngineKit/SettingsClient.h"
#include "outside/EngineKit/UserSetting.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

using namespace engineabi;
using enginekit::Bytes;

// The record of GetCommand 51: category, item and data, each as pointer and length (the text
// lengths count their terminator).
struct UploadRequest {
    // The pointers stay the caller's and are read just during the call. A text length includes the
    // terminator: Network comes with 8.
    const char* category;
    DWORD categoryLength;
    const char* item;
    DWORD itemLength;
    const BYTE* data;
    DWORD dataLength;
};
constexpr DWORD kUploadCommand = 51;
constexpr DWORD kUploadRecordSpecSize = 24;   // the size callers name for the record

constexpr DWORD kTreeTimeoutMs = 10000;

// Settings move between two trees: load fills m_device from the printer, the host collects changes
// in m_request, and setDeviceInfo sends them and copies them over to m_device. m_lock is held
// across each exchange, so one caller's request and reply are not mixed with another's.
class DeviceSpecEngine {
public:
    explicit DeviceSpecEngine(IPortIoEx* port) : m_channel(port), m_mode(m_channel) {}

    int registerCallback(EngineCallback cb, void* context)
    {
        std::lock_guard<std::recursive_mutex> l(m_lock);
        m_callback = cb;
        m_callbackContext = context;
        return kOk;
    }
    int unregisterCallback()
    {
        std::lock_guard<std::recursive_mutex> l(m_lock);
        m_callback = nullptr;
        m_callbackContext = nullptr;
        return kOk;
    }

    // Hands out pointers to the engine's own trees, so the host edits them in place and must not
    // use them after Finalize. Kind 0 is the device data, 1 the request and 2 a scratch tree that
    // the engine itself leaves alone; every other kind gives kBadArgument and a null pointer.
    int parser(int kind, IJsonParser** out)
    {
        if (!out) return kBadArgument;
        *out = nullptr;
        switch (kind) {
        case 0: *out = &m_device; break;
        case 1: *out = &m_request; break;
        case 2: *out = &m_scratch; break;
        default: return kBadArgument;
        }
        return kOk;
    }

    // Replaces the device data with the tree read from the printer. m_loaded is set only after the
    // reply was parsed, its status was '0' and the JSON was taken, so a printer answering busy
    // leaves the flag as it was.
    int load(BYTE flag)
    {
        std::lock_guard<std::recursive_mutex> l(m_lock);
        m_loadFlag = flag;
        std::string body;
        int r = m_channel.exchange(enginekit::exchangeCommand(enginekit::exchange::ReadTree),
                                   enginekit::exchangeReplyHead(), body, kTreeTimeoutMs);
        if (r != kOk) return r;
        auto reply = enginekit::parseExchangeReply(body);
        if (!reply) return kTimedOut;
        if (reply->status != '0') return enginekit::resultOf(reply->status);
        if (!m_device.load(reply->json)) return kBadArgument;
        m_loaded = true;
        return kOk;
    }

    void unload()
    {
        std::lock_guard<std::recursive_mutex> l(m_lock);
        m_device.Clear();
        m_loaded = false;
    }

    // Data counts as loaded while the tree holds it (the host may clear it through the parser).
    bool isLoad() const { return m_loaded && !m_device.empty(); }

    // Gives the buffer size that value needs, terminator included: a text of 10 characters gives
    // 11. A missing key gives 0 and kNoSuchItem, so a caller can tell it from an empty value,
    // which gives 1.
    int valueLength(const std::string& key, DWORD* length)
    {
        if (!length) return kBadArgument;
        auto v = m_device.get(key);
        if (!v) {
            *length = 0;
            return kNoSuchItem;
        }
        *length = static_cast<DWORD>(v->size() + 1);
        return kOk;
    }

    int value(const std::string& key, char* buffer, DWORD size)
    {
        auto v = m_device.get(key);
        if (!v) return kNoSuchItem;
        return enginekit::copyText(*v, buffer, size, nullptr);
    }

    // WriteKey changes a key that exists and AddKey makes one that does not, so a failed WriteKey
    // is normal for a new key and only AddKey's result is then returned. Option 1 changes the
    // local copy of the device data; every other option goes to the request, which stays unsent
    // until setDeviceInfo(1).
    int setValue(const std::string& key, const std::string& value, int option)
    {
        enginekit::JsonTree& tree = option == 1 ? m_device : m_request;
        if (tree.WriteKey(key.data(), DWORD(key.size()), value.data(), DWORD(value.size())) == kOk)
            return kOk;
        return tree.AddKey(key.data(), DWORD(key.size()), value.data(), DWORD(value.size()));
    }

    // Asks the printer's state first, so a busy or formatting printer refuses with that answer and
    // the mode is not entered.
    int modeIn()
    {
        std::lock_guard<std::recursive_mutex> l(m_lock);
        int r = state();
        if (r != kOk) return r;
        return m_mode.enter();
    }
    int modeOut()
    {
        std::lock_guard<std::recursive_mutex> l(m_lock);
        return m_mode.leave();
    }

    // 1 applies the collected request, every other value throws it away unsent. The order matters:
    // the request is cleared only after the printer confirmed it, so after a failed exchange it is
    // still there for another attempt.
    int setDeviceInfo(int value)
    {
        std::lock_guard<std::recursive_mutex> l(m_lock);
        if (value != 1) {
            m_request.Clear();
            return kOk;
        }
        if (m_request.empty()) return kOk;
        std::string body;
        int r = m_channel.exchange(enginekit::stagedCommand(m_request.text(), enginekit::exchange::Apply),
                                   enginekit::exchangeReplyHead(), body, kTreeTimeoutMs);
        if (r != kOk) return r;
        auto reply = enginekit::parseExchangeReply(body);
        if (!reply) return kTimedOut;
        if (reply->status != '0') return enginekit::resultOf(reply->status);
        auto outcome = enginekit::parseApplyReply(reply->json);
        if (!outcome) return kTimedOut;
        // What the printer took is what it now holds.
        for (const auto& [path, v] : m_request.leaves()) m_device.set(path, v);
        m_request.Clear();
        // In the setting mode the restart comes when the mode is left.
        if (outcome->restart && !m_mode.active()) {
            // Sent only now, after the reply to the apply was read, as a restarting printer could
            // no longer answer. The request is already cleared at this point, so an error from
            // this write does not mean that the settings were refused.
            r = m_channel.write(enginekit::exchangeCommand(enginekit::exchange::Restart));
            if (r != kOk) return r;
        }
        // kReconnect also follows a successful apply: it tells the host that it has to open the
        // connection anew, as after a changed network address.
        return outcome->reconnect ? kReconnect : kOk;
    }

    // Builds the upload as bytes for the caller to send and does not talk to the printer, so it
    // takes no lock. Call it with a null output first to learn the size, then again with a buffer
    // of that size.
    int command(int id, const void* input, DWORD inputSize, BYTE* output, DWORD* size)
    {
        if (!size) return kBadArgument;
        if (id != int(kUploadCommand) || !input ||
            (inputSize != kUploadRecordSpecSize && inputSize != sizeof(UploadRequest)))
            return kBadArgument;
        UploadRequest req;
        // Both sizes pass the check above, but a whole UploadRequest is copied whichever was
        // named: input has to point at the full structure even when inputSize says 24.
        std::memcpy(&req, input, sizeof req);
        auto text = [](const char* p, DWORD n) {
            std::string t = p ? std::string(p, n) : std::string();
            if (!t.empty() && t.back() == 0) t.pop_back();
            return t;
        };
        std::string cat = text(req.category, req.categoryLength), item = text(req.item, req.itemLength);
        if (!enginekit::isSafeName(cat) || !enginekit::isSafeName(item) || (!req.data && req.dataLength))
            return kBadArgument;
        Bytes bytes = enginekit::stagedCommand(
            enginekit::blockSetRequest(cat, item, req.data, req.dataLength), enginekit::exchange::SetBlock);
        return enginekit::copyWithSize(bytes, output, size);
    }

    int setBlock(const std::string& cat, const std::string& item, const BYTE* data, DWORD length)
    {
        if (!enginekit::isSafeName(cat) || !enginekit::isSafeName(item) || (!data && length))
            return kBadArgument;
        std::lock_guard<std::recursive_mutex> l(m_lock);
        return blockExchange(enginekit::stagedCommand(enginekit::blockSetRequest(cat, item, data, length),
                                                      enginekit::exchange::SetBlock),
                             nullptr);
    }

    int getBlock(const std::string& cat, const std::string& item, BYTE* buffer, DWORD size, DWORD* needed)
    {
        if (!enginekit::isSafeName(cat) || !enginekit::isSafeName(item)) return kBadArgument;
        std::lock_guard<std::recursive_mutex> l(m_lock);
        std::string json;
        int r = blockExchange(
            enginekit::exchangeCommand(enginekit::exchange::GetBlock, enginekit::blockRequest(cat, item)),
            &json);
        if (r != kOk) return r;
        auto data = enginekit::parseBlockReply(json);
        if (!data) return kTimedOut;
        // A local takes the size because needed may be null. It goes in as the room in buffer and
        // comes back as the block's full size: with a block of 70000 bytes and a buffer of 16, the
        // caller learns 70000.
        DWORD room = size;
        r = enginekit::copyWithSize(*data, buffer, &room);
        if (needed) *needed = room;
        return r;
    }

    int deleteBlock(const std::string& cat, const std::string& item)
    {
        if (!enginekit::isSafeName(cat) || !enginekit::isSafeName(item)) return kBadArgument;
        std::lock_guard<std::recursive_mutex> l(m_lock);
        return blockExchange(
            enginekit::exchangeCommand(enginekit::exchange::DeleteBlock, enginekit::blockRequest(cat, item)),
            nullptr);
    }

    // The pointer belongs to the engine, and the next call fills the same tree again, so the host
    // has to read what it needs before that. After a failed exchange or an unreadable reply the
    // caller's pointer is null.
    int blockInfo(IJsonParser** out)
    {
        if (!out) return kBadArgument;
        *out = nullptr;
        std::lock_guard<std::recursive_mutex> l(m_lock);
        std::string json;
        int r = blockExchange(enginekit::exchangeCommand(enginekit::exchange::BlockInfo), &json);
        if (r != kOk) return r;
        if (!m_blockInfo.load(json)) return kTimedOut;
        *out = &m_blockInfo;
        return kOk;
    }

private:
    int state()
    {
        std::string body;
        int r = m_channel.exchange(enginekit::exchangeCommand(enginekit::exchange::State),
                                   enginekit::exchangeReplyHead(), body);
        if (r != kOk) return r;
        auto reply = enginekit::parseExchangeReply(body);
        return reply ? enginekit::resultOf(reply->status) : kTimedOut;
    }

    // json is filled even when the status is an error, so callers check the result before they
    // parse it.
    int blockExchange(const Bytes& request, std::string* json)
    {
        std::string body;
        int r = m_channel.exchange(request, enginekit::exchangeReplyHead(), body, kTreeTimeoutMs);
        if (r != kOk) return r;
        auto reply = enginekit::parseExchangeReply(body);
        if (!reply) return kTimedOut;
        if (json) *json = reply->json;
        return enginekit::resultOf(reply->status);
    }

    std::recursive_mutex m_lock;
    // m_mode is constructed from m_channel, so the channel has to stay declared first.
    enginekit::PortChannel m_channel;
    enginekit::SettingMode m_mode;
    enginekit::JsonTree m_device, m_request, m_scratch, m_blockInfo;
    std::atomic<bool> m_loaded{false};
    BYTE m_loadFlag = 0;
    EngineCallback m_callback = nullptr;
    void* m_callbackContext = nullptr;
};

DeviceSpecEngine* self(void* engine) { return static_cast<DeviceSpecEngine*>(engine); }
std::string text(const char* p, DWORD n) { return p ? std::string(p, n) : std::string(); }

}   // namespace

// The caller owns the engine and gives it back through Finalize. A null port is allowed for work
// on the parsers alone; Load then fails.
ENGINE_EXPORT void* Initialize(IPortIoEx* port) { return new DeviceSpecEngine(port); }

// Takes the address of the handle so that it can null it: a second Finalize through the same
// variable does nothing.
ENGINE_EXPORT void Finalize(void** engine)
{
    if (!engine || !*engine) return;
    delete self(*engine);
    *engine = nullptr;
}

ENGINE_EXPORT int RegisterCallback(void* engine, EngineCallback cb, void* context)
{
    return engine ? self(engine)->registerCallback(cb, context) : kNoEngine;
}

ENGINE_EXPORT int UnregisterCallback(void* engine)
{
    return engine ? self(engine)->unregisterCallback() : kNoEngine;
}

ENGINE_EXPORT int GetJOSNParser(void* engine, int kind, IJsonParser** parser)
{
    return engine ? self(engine)->parser(kind, parser) : kNoEngine;
}

ENGINE_EXPORT int Load(void* engine, BYTE loadFlag)
{
    return engine ? self(engine)->load(loadFlag) : kNoEngine;
}

ENGINE_EXPORT void Unload(void* engine)
{
    if (engine) self(engine)->unload();
}

ENGINE_EXPORT bool IsLoad(void* engine) { return engine && self(engine)->isLoad(); }

// Here the key length is without the terminator, as the key is taken exactly as long as stated: 28
// for PrinterSpec/Product/SerialNo.
ENGINE_EXPORT int GetValueLength(void* engine, const char* key, DWORD keyLength, DWORD* length)
{
    if (!engine) return kNoEngine;
    if (!key) return kBadArgument;
    return self(engine)->valueLength(text(key, keyLength), length);
}

ENGINE_EXPORT int GetValue(void* engine, const char* key, DWORD keyLength, char* buffer, DWORD size)
{
    if (!engine) return kNoEngine;
    if (!key) return kBadArgument;
    return self(engine)->value(text(key, keyLength), buffer, size);
}

ENGINE_EXPORT int SetValue(void* engine, const char* key, DWORD keyLength, const char* value,
                           DWORD valueLength, int option)
{
    if (!engine) return kNoEngine;
    // An empty value may come as a null pointer with length 0; text then makes an empty string of
    // it.
    if (!key || (!value && valueLength)) return kBadArgument;
    return self(engine)->setValue(text(key, keyLength), text(value, valueLength), option);
}

ENGINE_EXPORT int SetDeviceInfo(void* engine, int value)
{
    return engine ? self(engine)->setDeviceInfo(value) : kNoEngine;
}
ENGINE_EXPORT int ModeIn(void* engine) { return engine ? self(engine)->modeIn() : kNoEngine; }
ENGINE_EXPORT int ModeOut(void* engine) { return engine ? self(engine)->modeOut() : kNoEngine; }

ENGINE_EXPORT int GetCommand(void* engine, int command, int /*option*/, const void* input, DWORD inputSize,
                             BYTE* output, DWORD* size)
{
    return engine ? self(engine)->command(command, input, inputSize, output, size) : kNoEngine;
}

ENGINE_EXPORT int SetBlockData(void* engine, const char* name, DWORD nameLength, const char* key,
                               DWORD keyLength, const BYTE* data, DWORD length, int /*flag*/)
{
    if (!engine) return kNoEngine;
    return self(engine)->setBlock(text(name, nameLength), text(key, keyLength), data, length);
}

ENGINE_EXPORT int GetBlockData(void* engine, const char* name, DWORD nameLength, const char* key,
                               DWORD keyLength, BYTE* buffer, DWORD size, DWORD* needed, BYTE /*loadFlag*/)
{
    if (!engine) return kNoEngine;
    return self(engine)->getBlock(text(name, nameLength), text(key, keyLength), buffer, size, needed);
}

ENGINE_EXPORT int DeleteBlockData(void* engine, const char* name, DWORD nameLength, const char* key,
                                  DWORD keyLength)
{
    if (!engine) return kNoEngine;
    return self(engine)->deleteBlock(text(name, nameLength), text(key, keyLength));
}

ENGINE_EXPORT int GetBlockDataInfo(void* engine, IJsonParser** parser)
{
    return engine ? self(engine)->blockInfo(parser) : kNoEngine;
}
