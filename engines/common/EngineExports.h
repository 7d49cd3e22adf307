// The four functions every engine library exports, for an engine class whose host face is Face.
// Each library expands ENGINES_COMMON_EXPORTS once; nothing else of the framework crosses the
// library boundary.
#pragma once

#include "utility/include/EngineObjects.h"
#include "utility/include/IQVComm.h"

#define ENGINES_EXPORT extern "C" __attribute__((visibility("default")))

// The context is kept, not checked: an engine without one answers its operations with its own
// "no context" result.
#define ENGINES_COMMON_EXPORTS(EngineClass, Face)                                                            \
    ENGINES_EXPORT void* Initialize(IQVCommEx* context)                                                      \
    {                                                                                                        \
        return static_cast<Face*>(new EngineClass(context));                                                 \
    }                                                                                                        \
    ENGINES_EXPORT void Finalize(void** engine)                                                              \
    {                                                                                                        \
        if (!engine || !*engine) return;                                                                     \
        delete static_cast<Face*>(*engine);                                                                  \
        *engine = nullptr;                                                                                   \
    }                                                                                                        \
    ENGINES_EXPORT int RegisterCallback(void* engine, EngineCallback callback, void* context)                \
    {                                                                                                        \
        return engine ? static_cast<Face*>(engine)->RegisterCallback(callback, context) : -9998;             \
    }                                                                                                        \
    ENGINES_EXPORT int UnregisterCallback(void* engine)                                                      \
    {                                                                                                        \
        return engine ? static_cast<Face*>(engine)->UnregisterCallback() : -9998;                            \
    }
