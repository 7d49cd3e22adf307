// The journal share objects of this process by share name: a share object (flags) and a store
// queue (print data) per device. The first request for a name creates the object, each further one
// counts a user, and the release of the last user deletes it. The registries belong to the module
// and are guarded by one lock of this process: they are this process's own, so no other process
// takes part in their guard.
#pragma once

#include "posshared/share/CEJPtrShareInfo.h"
#include "posshared/share/CEJPtrStoreQueue.h"

#include <string>

namespace posshared {

class CShareInfoFactory {
public:
    CShareInfoFactory() = default;
    virtual ~CShareInfoFactory() = default;
    CShareInfoFactory(const CShareInfoFactory&) = delete;
    CShareInfoFactory& operator=(const CShareInfoFactory&) = delete;

    // The printer side's face of the object of that name (names compare exactly, case kept),
    // created when there is none; null when it cannot be made.
    IEJPtrShareAccessPtr* CreateEJPtrShareInfoPtr(std::string name);
    IEJPtrStoreAccessPtr* CreateEJPtrStoreQueuePtr(std::string name);
    // One use of the object of that name given up; the last deletes it. An unknown name does
    // nothing.
    void ReleaseEJPtrShareInfoPtr(std::string name);
    void ReleaseEJPtrStoreQueuePtr(std::string name);

    // The journal side's faces of the same objects (the electronic journal's service and the
    // tests), counted like the printer side's and given up by the same releases.
    IEJPtrShareAccessEJ* CreateEJPtrShareInfoEJ(std::string name);
    IEJPtrStoreAccessEJ* CreateEJPtrStoreQueueEJ(std::string name);

    // The number of objects each registry holds now.
    static size_t ShareInfoCount();
    static size_t StoreQueueCount();
};

}   // namespace posshared
