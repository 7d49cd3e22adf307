// One source, several engine files: TEST_ENGINE_NAME names it; TEST_ENGINE_NULL_INIT makes
// Initialize fail; TEST_ENGINE_NO_FINALIZE leaves out a common export.
#include "utility/enginemgr/tests/TestEngine.h"
#include "utility/include/EngineObjects.h"

#include <atomic>

// extern "C" keeps the export names unmangled, so a host can find them by plain name, and default
// visibility exports them even when the build hides symbols.
#define ENGINE_API extern "C" __attribute__((visibility("default")))

namespace {

std::atomic<TESTENGINE_LOG> g_log{nullptr};
std::atomic<int> g_live{0};

void log(const char* event, const void* context)
{
    // The pointer is read once into a local, so a TestEngine_SetLog(nullptr) on another thread
    // cannot clear it between the test and the call.
    if (TESTENGINE_LOG l = g_log.load()) l(TEST_ENGINE_NAME, event, context);
}

class TestEngineObject : public IEngineBase {
public:
    explicit TestEngineObject(IQVCommEx* context) : m_context(context) { ++g_live; }
    ~TestEngineObject() override { --g_live; }
    int RegisterCallback(EngineCallback callback, void* context) override
    {
        // A refused call leaves the earlier callback and context in place.
        if (!callback || !context) return -9998;
        m_callback = callback;
        m_callbackContext = context;
        return 1;
    }
    int UnregisterCallback() override
    {
        m_callback = nullptr;
        m_callbackContext = nullptr;
        return 1;
    }
    IQVCommEx* m_context;

private:
    EngineCallback m_callback = nullptr;
    void* m_callbackContext = nullptr;
};

}   // namespace

ENGINE_API void TestEngine_SetLog(TESTENGINE_LOG l) { g_log.store(l); }
ENGINE_API int TestEngine_Live() { return g_live.load(); }

ENGINE_API void* Initialize(IQVCommEx* context)
{
    log("Initialize", context);
#ifdef TEST_ENGINE_NULL_INIT
    return nullptr;
#else
    // Converted to IEngineBase* before it becomes void*, because the other exports cast the void*
    // back to exactly that type.
    return static_cast<IEngineBase*>(new TestEngineObject(context));
#endif
}

#ifndef TEST_ENGINE_NO_FINALIZE
ENGINE_API void Finalize(void** engine)
{
    if (!engine || !*engine) return;
    // Logged while the object still exists, so a log function that calls TestEngine_Live still
    // finds it counted.
    log("Finalize", *engine);
    delete static_cast<IEngineBase*>(*engine);
    *engine = nullptr;
}
#endif

ENGINE_API int RegisterCallback(void* engine, EngineCallback callback, void* context)
{
    return engine ? static_cast<IEngineBase*>(engine)->RegisterCallback(callback, context) : -9998;
}

ENGINE_API int UnregisterCallback(void* engine)
{
    return engine ? static_cast<IEngineBase*>(engine)->UnregisterCallback() : -9998;
}
