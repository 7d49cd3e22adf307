// Texts of the printer's settings as the security pages keep them: choices stored as one of a
// fixed list of words (compared exactly, the value being the word's position), single keys read
// and written through a parser, and secrets sealed as base64 of the envelope under the built-in
// pass phrase.
#pragma once

#include "pagekit/FrameworkUtil.h"
#include "platform/crypto/Certificate.h"

#include <array>
#include <cstddef>
#include <string>

namespace pagekit {

// The position of a word in its list; -1 for a text that is none of them.
template <std::size_t N> int WordIndex(const std::array<const char*, N>& words, const std::string& text)
{
    for (std::size_t i = 0; i < N; ++i)
        if (text == words[i]) return int(i);
    return -1;
}
// The word at a position; empty for a value outside the list.
template <std::size_t N> std::string WordAt(const std::array<const char*, N>& words, int value)
{
    return value >= 0 && std::size_t(value) < N ? words[std::size_t(value)] : "";
}

// A key's text; false when it cannot be read.
inline bool ReadKeyText(const JsonParserRef& data, const std::string& key, std::string& out)
{
    return data.GetText(key, out) == util::Ok;
}
// A key's text, empty when it cannot be read.
inline std::string KeyText(const JsonParserRef& data, const std::string& key)
{
    std::string text;
    data.GetText(key, text);
    return text;
}
// Writes a choice's word; an empty one (a value not known) leaves the key out.
inline void WriteChoiceText(const JsonParserRef& data, const std::string& key, const std::string& word)
{
    if (!word.empty()) data.SetText(key, word);
}

// The sealed form of a secret and back; false (and an empty output) when sealing fails or the
// stored text does not open.
bool SealSecretText(const plat::crypto::SecretBytes& text, std::string& out);
bool OpenSecretText(const std::string& stored, plat::crypto::SecretBytes& out);

}   // namespace pagekit
