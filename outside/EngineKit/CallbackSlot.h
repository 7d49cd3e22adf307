// The holder's callback, which an engine keeps and hands back to nobody on its own.
#pragma once

#include "outside/EngineAbi/EngineAbi.h"

#include <mutex>

namespace enginekit {

class CallbackSlot {
public:
    int set(engineabi::EngineCallback cb, void* context)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_callback = cb;
        m_context = context;
        return engineabi::kOk;
    }
    int clear() { return set(nullptr, nullptr); }
    // Tells the holder of a step; 0 without a callback.
    int notify(int code)
    {
        engineabi::EngineCallback cb;
        void* ctx;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            cb = m_callback;
            ctx = m_context;
        }
        return cb ? cb(code, ctx) : 0;
    }

private:
    std::mutex m_mutex;
    engineabi::EngineCallback m_callback = nullptr;
    void* m_context = nullptr;
};

}   // namespace enginekit
