// The body of CSoBase::ConvertToASCII, alike in the legacy service base and device core A: data
// handed to the application per BinaryConversion. Included by each base's SoBase.cpp inside its
// namespace; the base's property object answers GetNumber.

LONG CSoBase::ConvertToASCII(const CoreBytes& bytes, std::u16string& text)
{
    text.clear();
    LONG mode = m_property ? m_property->GetNumber(plat::opos::PIDX_BinaryConversion) : 0;
    for (unsigned char b : bytes) {
        switch (mode) {
        case 0: text += static_cast<char16_t>(b); break;
        case 1:
            text += static_cast<char16_t>(0x30 + (b >> 4));
            text += static_cast<char16_t>(0x30 + (b & 0x0F));
            break;
        case 2:
            text += static_cast<char16_t>(u'0' + b / 100);
            text += static_cast<char16_t>(u'0' + b / 10 % 10);
            text += static_cast<char16_t>(u'0' + b % 10);
            break;
        default: text.clear(); return plat::opos::OPOS_E_ILLEGAL;
        }
    }
    return plat::opos::OPOS_SUCCESS;
}
