#include "pages/KeyInputPage/DeviceControlScriptManager.h"

#include "pagekit/FrameworkUtil.h"

namespace {

void appendMatching(const std::vector<DeviceControlScriptEntry>& from, const ScriptQuery& query)
{
    for (const DeviceControlScriptEntry& s : from)
        if (s.deviceGroup == query.deviceGroup && s.deviceType == query.deviceType)
            query.scripts->push_back(s);
}

}   // namespace

bool CDeviceControlScriptManager::Load()
{
    if (!m_pInfo) return false;
    LoadDefaultScripts();
    LoadUserScripts();
    return true;
}

bool CDeviceControlScriptManager::LoadList(const char* list, bool own,
                                           std::vector<DeviceControlScriptEntry>& scripts)
{
    scripts.clear();
    if (!m_pInfo) return false;
    for (int n = 1; n <= kLastScriptNumber; ++n) {
        const std::string prefix =
            std::string("Setting/") + list + "/DeviceControlScript" + std::to_string(n) + "/";
        DeviceControlScriptEntry e;
        std::string deleteCapable;
        const auto read = [&](const char* leaf, std::string& into) {
            return pagekit::GetDeviceJsonText(m_pInfo, prefix + leaf, into) == pagekit::util::Ok;
        };
        if (!read("FileName", e.fileName) || !read("DeviceType", e.deviceType) ||
            !read("DeviceGroup", e.deviceGroup) || (own && !read("DeleteCapable", deleteCapable)))
            break;
        if (e.fileName.empty()) continue;
        e.deleteCapable = own && deleteCapable == "YES";
        scripts.push_back(e);
    }
    return true;
}

bool CDeviceControlScriptManager::LoadDefaultScripts()
{
    return LoadList("DefaultDeviceControlScriptList", false, m_defaults);
}

bool CDeviceControlScriptManager::LoadUserScripts()
{
    return LoadList("DeviceControlScriptList", true, m_own);
}

void CDeviceControlScriptManager::GetScripts(ScriptQuery query)
{
    if (!query.scripts) return;
    query.scripts->clear();
    std::vector<DeviceControlScriptEntry> part;
    GetDefaultScripts({query.deviceGroup, query.deviceType, &part});
    query.scripts->insert(query.scripts->end(), part.begin(), part.end());
    GetUserScripts({query.deviceGroup, query.deviceType, &part});
    query.scripts->insert(query.scripts->end(), part.begin(), part.end());
}

void CDeviceControlScriptManager::GetDefaultScripts(ScriptQuery query)
{
    if (!query.scripts) return;
    query.scripts->clear();
    appendMatching(m_defaults, query);
}

void CDeviceControlScriptManager::GetUserScripts(ScriptQuery query)
{
    if (!query.scripts) return;
    query.scripts->clear();
    appendMatching(m_own, query);
}
