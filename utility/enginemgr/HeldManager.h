// What the engine manager keeps per loaded engine type: a manager object that loads and unloads its
// engine and offers the face that holders get. Typed managers come in through a factory; without
// one, a type gets the plain binding of the four common exports, offered as IManagerBase.
#pragma once

#include "utility/include/IEngineManager.h"

#include "platform/base/Types.h"

#include <memory>
#include <string>

class IHeldManager {
public:
    virtual ~IHeldManager() = default;
    // 1 when the engine is loaded and started; anything else is a failure.
    virtual int Load(IQVCommEx* context, const std::u16string& folder) = 0;
    virtual void Unload() = 0;
    virtual void* Face() = 0;
};

// Wraps a typed manager (its own Load(context, folder) and Unload()) handed out as Face.
template <typename Manager, typename FaceT> class HeldManager final : public IHeldManager {
public:
    int Load(IQVCommEx* context, const std::u16string& folder) override
    {
        return m_manager.Load(context, folder);
    }
    void Unload() override { m_manager.Unload(); }
    void* Face() override { return static_cast<FaceT*>(&m_manager); }

private:
    Manager m_manager;
};

using ManagerFactory = std::unique_ptr<IHeldManager> (*)(int type);

// The engine file of a type ("SelfTestEngine.so"); null outside the table (type 5 included).
const char* engineFileOf(int type);

// The binding of the four common exports alone.
class CPlainEngineManager final : public IHeldManager, public IManagerBase {
public:
    explicit CPlainEngineManager(const char* file) : m_file(file) {}
    ~CPlainEngineManager() override;
    CPlainEngineManager(const CPlainEngineManager&) = delete;
    CPlainEngineManager& operator=(const CPlainEngineManager&) = delete;

    // The engine file from the folder, the common exports, then Initialize(context) even for a null
    // context; 1, or -5002.
    int Load(IQVCommEx* context, const std::u16string& folder) override;
    void Unload() override;
    void* Face() override { return static_cast<IManagerBase*>(this); }
    int RegisterCallback(EngineCallback callback, void* context) override;
    int UnregisterCallback() override;

private:
    using InitializeFn = void* (*)(IQVCommEx*);
    using FinalizeFn = void (*)(void**);
    using RegisterFn = int (*)(void*, EngineCallback, void*);
    using UnregisterFn = int (*)(void*);

    const char* m_file;
    HMODULE m_module = nullptr;
    void* m_engine = nullptr;
    InitializeFn m_initialize = nullptr;
    FinalizeFn m_finalize = nullptr;
    RegisterFn m_register = nullptr;
    UnregisterFn m_unregister = nullptr;
};

std::unique_ptr<IHeldManager> makePlainManager(int type);
