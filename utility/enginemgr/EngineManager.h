// The engine manager: loads an engine type's library the first time a holder asks for the type,
// counts the holders, and unloads the library when the last one lets go.
#pragma once

#include "utility/enginemgr/HeldManager.h"
#include "utility/include/IEngineManager.h"
#include "utility/include/IQVComm.h"

#include "platform/base/Sync.h"

#include <map>
#include <memory>
#include <string>

// Results of GetManager beside 0.
constexpr int kEngineNullOutput = -1;
constexpr int kEngineTypeNotAvailable = -2;
constexpr int kEngineFailed = 0x7FFFFFFF;   // the engine did not load or start

// The factory every new engine manager starts with: the typed managers install theirs (null: the
// plain binding). A factory answers null for a type it does not make.
void setDefaultManagerFactory(ManagerFactory factory);

class CEngineManager : public IEngineManager {
public:
    CEngineManager();
    ~CEngineManager() override;
    CEngineManager(const CEngineManager&) = delete;
    CEngineManager& operator=(const CEngineManager&) = delete;

    int GetManager(int type, void** out) override;
    int ReleaseManager(int type) override;

    // Set by the application before the first request.
    void SetEngineFolder(const std::u16string& folder);
    void SetEngineContext(IQVCommEx* context);
    void SetManagerFactory(ManagerFactory factory);

    // Whether the managers handed out are the typed faces (a factory is installed) rather than the
    // plain binding, which offers IManagerBase only.
    bool HandsOutTypedFaces();
    // Holders of a type; 0 when it is not loaded.
    int ReferenceCount(int type);

private:
    struct Entry {
        std::unique_ptr<IHeldManager> manager;
        int references = 0;
    };

    plat::CriticalSection m_lock;
    std::u16string m_folder;
    IQVCommEx* m_context = nullptr;
    ManagerFactory m_factory;
    std::map<int, Entry> m_entries;
};
