/*
 * Keeps a text within one field's input mode and length range; every accepted edit ends in Check,
 * the only place that changes the OK state after construction.
 */
#include "pages/InterfacePage/BTInput.h"

#include <algorithm>
#include <utility>

namespace interfacepage {

const BtInputField* BtInputFieldOf(int buttonId)
{
    for (const BtInputField* f : {&kDeviceNameInput, &kPasskeyInput})
        if (f->buttonId == buttonId) return f;
    return nullptr;
}

CBTInputRules::CBTInputRules(const BtInputField& field, std::u16string first)
    : m_field(field), m_text(std::move(first))
{}

CBTInputRules::~CBTInputRules() { std::fill(m_text.begin(), m_text.end(), u'\0'); }

bool CBTInputRules::Type(UINT ch)
{
    if (m_text.size() >= static_cast<size_t>(m_field.maxLength)) return false;
    if (!FilterInputChar(m_field.mode, ch)) return false;
    m_text.push_back(static_cast<char16_t>(ch));
    Check();
    return true;
}

void CBTInputRules::Backspace()
{
    if (!m_text.empty()) m_text.pop_back();
    Check();
}

void CBTInputRules::Change(std::u16string text)
{
    // The old characters are zeroed first, since the move may release their buffer unchanged.
    std::fill(m_text.begin(), m_text.end(), u'\0');
    m_text = std::move(text);
    Check();
}

void CBTInputRules::Check()
{
    // For the passkey's range 4 to 16, going back from 4 characters to 3 turns OK off.
    const size_t n = m_text.size();
    m_ok = n >= static_cast<size_t>(m_field.minLength) && n <= static_cast<size_t>(m_field.maxLength);
}

}   // namespace interfacepage
