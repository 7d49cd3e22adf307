// A small record of flag bits about one physical device, shared by every model object of the
// process that reaches the device through the same port: the records are kept by the base device
// name (the logical name up to its first "_") and the device key's "Port". One lock of the
// process guards them, so service objects may open and close on several threads at once.
#pragma once

#include "platform/base/Types.h"

#include <atomic>
#include <string>

namespace micr {

class CQVInfo {
public:
    virtual DWORD GetFlags() const { return m_flags.load(); }
    // Sets the mask's bits when on is non-zero, clears them otherwise.
    virtual void SetFlag(DWORD mask, int on);
    virtual ~CQVInfo() = default;
    CQVInfo(const CQVInfo&) = delete;
    CQVInfo& operator=(const CQVInfo&) = delete;

    // keyPath: the device class, a backslash and the device name. The record of the device, made
    // for its first user and counted for each further one; null when the device key cannot be
    // opened.
    static CQVInfo* Instance(const std::string& keyPath);
    // One user given up; the last deletes the record.
    void ReleaseInstance(const std::string& keyPath);

    const std::string& port() const { return m_port; }
    // The records the process holds now (tests).
    static size_t InstanceCount();

private:
    CQVInfo() = default;

    std::string m_port;
    std::atomic<DWORD> m_flags{0};
};

}   // namespace micr
