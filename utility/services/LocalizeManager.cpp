#include "utility/services/LocalizeManager.h"

#include "pagekit/LangResMgr.h"

bool CLocalizeManager::Load(const std::u16string& section, CLangResMgr* reader)
{
    if (section.empty() || !reader) return false;
    if (reader->Open(m_strFolder, m_nLangId, m_nFallbackLangId) < 0) return false;
    return reader->LoadSection(section) == 0;
}
