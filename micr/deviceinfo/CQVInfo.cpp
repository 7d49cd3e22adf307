/*
 * Hands out one shared flag record per device and port: Instance reads the port from the registry
 * and acquires the record under the combined key, and ReleaseInstance gives it back.
 */
#include "micr/deviceinfo/CQVInfo.h"

#include "posshared/COposRegistry.h"
#include "posshared/SharedByKey.h"

#include <new>

namespace micr {

namespace {

posshared::SharedByKey<CQVInfo>& records()
{
    static posshared::SharedByKey<CQVInfo> all;
    return all;
}

}   // namespace

void CQVInfo::SetFlag(DWORD mask, int on)
{
    // Each change is one atomic step, so threads that change different bits do not undo each
    // other.
    if (on)
        m_flags.fetch_or(mask);
    else
        m_flags.fetch_and(~mask);
}

CQVInfo* CQVInfo::Instance(const std::string& keyPath)
{
    std::string port;
    {
        posshared::COposRegistry key;
        if (key.OpenKey("\\ServiceOPOS", keyPath.c_str(), 0) != posshared::kRegOk) return nullptr;
        if (key.QueryString("Port", port) != posshared::kRegOk) port.clear();
    }
    return records().Acquire(posshared::SharedDeviceKey(keyPath, port), [&]() -> CQVInfo* {
        auto* made = new (std::nothrow) CQVInfo;
        if (made) made->m_port = port;
        return made;
    });
}

void CQVInfo::ReleaseInstance(const std::string& keyPath)
{
    // The key uses the port kept at creation, so a later change of the registry value still finds
    // this record.
    records().Release(posshared::SharedDeviceKey(keyPath, m_port), this);
}

size_t CQVInfo::InstanceCount() { return records().Count(); }

}   // namespace micr
