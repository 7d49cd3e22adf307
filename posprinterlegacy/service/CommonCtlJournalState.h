// What the common control keeps of its share with the electronic-journal service
// (CPtrCommonCtlJournal.cpp): the factory, the share object and the store queue of the share name,
// the store queue as the port part pushes the journal copies into it, and the journal-state event
// the journal service sets. CPtrCommonCtl derives from it, so that these are its own members.
#pragma once

#include "platform/base/Sync.h"
#include "posshared/share/CShareInfoFactory.h"
#include "printerkit/devcore/JournalShare.h"

#include <memory>
#include <string>

namespace posprinterlegacy {

class CommonCtlJournalState {
public:
    posshared::IEJPtrShareAccessPtr* ShareInfo() const { return m_shareInfo; }
    posshared::IEJPtrStoreAccessPtr* StoreQueue() const { return m_storeQueue; }

protected:
    CommonCtlJournalState() = default;
    ~CommonCtlJournalState() = default;

    std::unique_ptr<posshared::CShareInfoFactory> m_shareFactory;
    std::string m_shareName;
    posshared::IEJPtrShareAccessPtr* m_shareInfo = nullptr;
    posshared::IEJPtrStoreAccessPtr* m_storeQueue = nullptr;
    // The store queue as the port part pushes the journal copies into it.
    printerkit::IEJPtrStoreAccessPtr m_journalStore;
    printerkit::IEJPtrStoreAccessPtr* m_journalStoreHolder = nullptr;
    // "<name>:EJState", signalled while the electronic-journal service holds the printer (made by
    // InitClass).
    plat::UniqueHandle m_journalState;
};

}   // namespace posprinterlegacy
