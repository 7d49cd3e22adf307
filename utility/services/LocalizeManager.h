// Opens the language files for the host's windows and the pages, in the current language with a
// fallback.
#pragma once

#include "utility/include/ILocalizeManager.h"

#include <string>

class CLocalizeManager : public ILocalizeManager {
public:
    bool Load(const std::u16string& section, CLangResMgr* reader) override;
    void SetLanguage(int langId) override { m_nLangId = langId; }
    int GetLanguage() override { return m_nLangId; }
    virtual ~CLocalizeManager() = default;

    void SetFolder(const std::u16string& folder) { m_strFolder = folder; }
    const std::u16string& GetFolder() const { return m_strFolder; }
    void SetFallbackLanguage(int langId) { m_nFallbackLangId = langId; }
    int GetFallbackLanguage() const { return m_nFallbackLangId; }

private:
    std::u16string m_strFolder;
    int m_nLangId = kEnglishLangId;
    int m_nFallbackLangId = kEnglishLangId;
};
