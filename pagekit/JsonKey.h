// The settings keys of the pages as classes: each names its key path and converts between the
// setting's value and the word the printer data hold. Words compare exactly, letter case included.
// A page's key classes live with the page, one nested namespace per group
// (JSONKey::Setting::<Group>::<Key>).
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace JSONKey {

class ISetting {
public:
    virtual ~ISetting() = default;
    // The class's segments joined with "/".
    virtual void GetKeyPath(std::string& path) const = 0;
    virtual void ToText(int value, std::string& text) const = 0;
    virtual int FromText(std::string_view text) const = 0;
    // The text of the key's default value.
    virtual void GetDefaultText(std::string& text) const = 0;
};

// One word of a key's vocabulary.
struct Word {
    int value;
    const char* text;
};

// A key whose values are a fixed list of words: a text outside the list reads as
// valueOfUnknownText, a value outside it writes as textOfUnknownValue (empty by default).
class CWordSetting : public ISetting {
public:
    void GetKeyPath(std::string& path) const override { path = m_path; }
    void ToText(int value, std::string& text) const override;
    int FromText(std::string_view text) const override;
    void GetDefaultText(std::string& text) const override { text = m_defaultText; }

protected:
    CWordSetting(std::initializer_list<const char*> segments, std::span<const Word> words,
                 int valueOfUnknownText, const char* defaultText, const char* textOfUnknownValue = "");

private:
    std::string m_path;
    std::span<const Word> m_words;
    int m_valueOfUnknownText;
    const char* m_defaultText;
    const char* m_textOfUnknownValue;
};

inline CWordSetting::CWordSetting(std::initializer_list<const char*> segments, std::span<const Word> words,
                                  int valueOfUnknownText, const char* defaultText,
                                  const char* textOfUnknownValue)
    : m_words(words), m_valueOfUnknownText(valueOfUnknownText), m_defaultText(defaultText),
      m_textOfUnknownValue(textOfUnknownValue)
{
    for (const char* segment : segments) {
        if (!m_path.empty()) m_path += '/';
        m_path += segment;
    }
}

inline void CWordSetting::ToText(int value, std::string& text) const
{
    for (const Word& w : m_words)
        if (w.value == value) {
            text = w.text;
            return;
        }
    text = m_textOfUnknownValue;
}

inline int CWordSetting::FromText(std::string_view text) const
{
    for (const Word& w : m_words)
        if (text == w.text) return w.value;
    return m_valueOfUnknownText;
}

}   // namespace JSONKey
