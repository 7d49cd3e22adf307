// The font page's settings keys: the default code table ("Page<n>") and the default international
// character set (a word per set). A text outside a key's words reads as 0; a number outside them
// writes as an empty text.
#pragma once

#include "pagekit/JsonKey.h"

namespace JSONKey::Setting::Font {

class DefaultCodetable : public ISetting {
public:
    void GetKeyPath(std::string& path) const override { path = "Setting/Font/DefaultCodetable"; }
    void ToText(int value, std::string& text) const override;
    int FromText(std::string_view text) const override;
    void GetDefaultText(std::string& text) const override { ToText(0, text); }
    // The code tables the printer data can name.
    static bool IsNamed(int page);
};

class DefaultInternationalCharacter : public CWordSetting {
public:
    DefaultInternationalCharacter();
};

}   // namespace JSONKey::Setting::Font
