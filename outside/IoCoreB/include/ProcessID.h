// Process ids of the printer service's output: each job that wants to know when the printer has
// done it registers an id; the printer's process-id reply names the last id it completed.
#pragma once

#include "outside/IoCoreB/include/IoCoreBExport.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace iocoreb {

class IOCOREB_EXPORT CDeviceProcessIDManager {
public:
    CDeviceProcessIDManager();
    virtual ~CDeviceProcessIDManager();
    CDeviceProcessIDManager(const CDeviceProcessIDManager&) = delete;
    CDeviceProcessIDManager& operator=(const CDeviceProcessIDManager&) = delete;

    // Held around a request and its registration, so that ids stay in sending order.
    virtual void Lock();
    virtual void Unlock();
    virtual void BeginRequest();
    virtual void EndRequest();
    // Registers id as its text "%4.4X" (id 0x11: "0011"); returns that text.
    virtual std::u16string RegisterID(LONG id);
    // Registers an id text as it stands (four characters, as the reply will name it: "KD0A");
    // returns it, or an empty text (nothing registered) when it is not four printable characters.
    virtual std::u16string RegisterID(const std::u16string& text);
    // reply: the four id bytes of a process-id reply, compared as text: a text registered as it
    // stands matches exactly, a number's "%4.4X" in either letter case. Fills ids with every
    // registered text up to and including the one named, oldest first; none when it is unknown.
    // Returns the count.
    virtual LONG GetCompletedIDs(const BYTE* reply, LONG length, std::vector<std::u16string>& ids);
    // Forgets one registered text: 0, or OPOS_E_ILLEGAL when it is unknown.
    virtual LONG ReleaseID(const std::u16string& id);
    size_t Registered() const;

private:
    std::recursive_mutex m_lock;
    mutable std::mutex m_mutex;
    std::vector<std::u16string> m_ids;
    LONG m_requests = 0;
};

// One manager per logical device, counted.
class IOCOREB_EXPORT CDeviceProcessIDManagerFactory {
public:
    CDeviceProcessIDManagerFactory();
    virtual ~CDeviceProcessIDManagerFactory();
    CDeviceProcessIDManager* CreateInstance(const std::u16string& deviceName);
    void ReleaseInstance(const std::u16string& deviceName);
};

}   // namespace iocoreb

using iocoreb::CDeviceProcessIDManager;
using iocoreb::CDeviceProcessIDManagerFactory;
