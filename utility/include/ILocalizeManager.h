// The language-file opener for pages (broker interface type 10).
#pragma once

#include <string>

class CLangResMgr;

// English (United States): the language every installation has, the fallback of every other one
// and the language of a block that names none.
constexpr int kEnglishLangId = 1033;

class ILocalizeManager {
public:
    // Opens the current language's file (or the fallback's) in reader and loads the family;
    // false when neither file exists, the family name is empty or reader is null.
    virtual bool Load(const std::u16string& section, CLangResMgr* reader) = 0;
    virtual void SetLanguage(int langId) = 0;
    virtual int GetLanguage() = 0;

protected:
    // Owned by the application; never deleted through this face.
    ~ILocalizeManager() = default;
};
