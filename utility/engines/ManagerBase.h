// The binding of one engine library that every manager holds beside its face: the module, the
// engine object Initialize returned, and the four exports every engine has.
#pragma once

#include "utility/engines/EngineExports.h"

#include <functional>
#include <string>

class CManagerBase : public IManagerBase {
public:
    // Finds an export by name; the loaded library's, or a table a test offers in its place.
    using ExportLookup = std::function<void*(const char* name)>;

    CManagerBase() = default;
    ~CManagerBase() override;
    CManagerBase(const CManagerBase&) = delete;
    CManagerBase& operator=(const CManagerBase&) = delete;

    int RegisterCallback(EngineCallback callback, void* context) override;
    int UnregisterCallback() override;

    // The base binding of the library at path (its file name may be "Name.dll"): 1 when loaded
    // (and, with a context, started); 0 when Initialize gave no engine; -5000 for an empty path;
    // -5002 when the library or a common export is missing. Each manager overrides it with the
    // engine folder in place of path, giving 1 or -5002.
    virtual int Load(IQVCommEx* context, const std::u16string& path);
    // Stops and unloads the engine; idempotent.
    virtual void Unload();

    // Binds to exports found by lookup instead of a library's and starts the engine as Load does:
    // 1, or -5002 (nothing kept). The engine is finalized by Unload as a loaded one is.
    int Attach(IQVCommEx* context, const ExportLookup& lookup);

    void* EngineObject() const { return m_engine; }
    bool IsLibraryLoaded() const { return m_module != nullptr; }

protected:
    // A manager's own Load: the engine file in the folder, the face's exports, Initialize(context).
    int LoadEngine(IQVCommEx* context, const std::u16string& folder, const char* engineFile);
    // Binds the face's further exports; false when a required one is missing.
    virtual bool BindExports(const ExportLookup& lookup);
    virtual void ClearExports();

    template <typename Fn> static Fn bind(const ExportLookup& lookup, const char* name)
    {
        return reinterpret_cast<Fn>(lookup(name));
    }

    void* m_engine = nullptr;

private:
    bool BindCommon(const ExportLookup& lookup);
    int Start(IQVCommEx* context, const ExportLookup& lookup);

    HMODULE m_module = nullptr;
    engineexport::Initialize m_initialize = nullptr;
    engineexport::Finalize m_finalize = nullptr;
    engineexport::RegisterCallback m_registerCallback = nullptr;
    engineexport::UnregisterCallback m_unregisterCallback = nullptr;
};
