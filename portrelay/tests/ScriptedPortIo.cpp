// The scripted port library; see ScriptedPortIo.h.
#include "portrelay/tests/ScriptedPortIo.h"

#include <algorithm>
#include <string>

using portrelay::testing::PortIoScript;

namespace {

PortIoScript& script()
{
    static PortIoScript s;
    return s;
}

void note(const std::string& call)
{
    std::lock_guard guard(script().lock);
    script().calls.push_back(call);
}

class CScriptedControl final : public IPortControl {
public:
    std::int32_t Open(const PortParameterBlock* block, std::intptr_t* handle) override
    {
        PortIoScript& s = script();
        std::lock_guard guard(s.lock);
        s.calls.push_back("Open");
        s.blockKind = block->kind;
        s.blockDevice = block->device;
        s.blockWords.clear();
        const auto* name = *static_cast<const char16_t* const*>(block->kindBlock);
        s.blockName = name ? name : u"";
        const auto* words = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(block->kindBlock) + sizeof(void*));
        const size_t count = block->kind == kBlockSerial ? 6 : block->kind == kBlockNetwork ? 12 : 1;
        s.blockWords.assign(words, words + count);
        if (s.openResult == 0) *handle = 1;
        return s.openResult;
    }
    std::int32_t Close() override
    {
        note("Close");
        return 0;
    }
    std::uint32_t Connect() override
    {
        note("Connect");
        std::lock_guard guard(script().lock);
        return script().connectResult;
    }
    std::int32_t Disconnect() override
    {
        note("Disconnect");
        return 0;
    }
    std::uint32_t Write(std::uint32_t, std::intptr_t, const void* data, std::uint32_t length, std::uint32_t* written) override
    {
        PortIoScript& s = script();
        std::lock_guard guard(s.lock);
        const std::uint32_t n = std::min(length, s.writeChunk);
        s.written.append(static_cast<const char*>(data), n);
        *written = n;
        if (s.statusAfterWrite != -1) s.status = s.statusAfterWrite;
        return 0;
    }
    std::int32_t Recover() override { return 0; }
    std::int32_t Reset() override
    {
        note("Reset");
        return 0;
    }
    std::int32_t GetItem(std::uint32_t, std::uint32_t item, std::int32_t* word0, std::int32_t* word1) override
    {
        std::lock_guard guard(script().lock);
        if (item == 4) {
            *word0 = script().status;
            return 0;
        }
        if (item == 1) {
            *word0 = 0;
            return 0;
        }
        *word0 = 0;
        *word1 = 0;
        return item == 8 ? 0 : 1;
    }
    std::int32_t SetItem(std::uint32_t, std::uint32_t item, std::int32_t value, std::int32_t) override
    {
        note("SetItem " + std::to_string(item) + " " + std::to_string(value));
        std::lock_guard guard(script().lock);
        return script().setItemResult;
    }
    std::int32_t GetLineState(std::uint32_t, std::int32_t, std::int32_t* word0, std::int32_t*) override
    {
        *word0 = 0x9;
        return 0;
    }
};

}   // namespace

#define PORTIO_EXPORT extern "C" __attribute__((visibility("default")))

PORTIO_EXPORT PortIoScript* portIoScript() { return &script(); }
PORTIO_EXPORT std::int32_t Initialize(IPortEvent* events)
{
    std::lock_guard guard(script().lock);
    script().events = events;
    return 0;
}
PORTIO_EXPORT std::int32_t Terminate() { return 0; }
PORTIO_EXPORT std::int32_t CreateControl(IPortEvent*, IPortControl** control)
{
    *control = new CScriptedControl;
    return 0;
}
PORTIO_EXPORT std::int32_t DeleteControl(IPortControl* control)
{
    delete control;
    return 0;
}
#ifndef SCRIPTED_WITHOUT_ALIVE
PORTIO_EXPORT std::int32_t IsPortAlive() { return 1; }
#endif
