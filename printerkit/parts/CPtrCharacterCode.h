// One-byte code tables and the converter that runs print data through them: Thai text arrives in
// code page 874 and is printed with the printer's character table 121, which has the same letters
// at the same values but none of the code page's additions.
#pragma once

#include "printerkit/parts/PtrBaseInterfaces.h"

namespace printerkit {

class CPtrConvertCodeTable {
public:
    virtual ~CPtrConvertCodeTable() = default;
    // Only the low 8 bits of the byte count.
    virtual BYTE ConvertByte(LONG byte) const = 0;
};

// Code page 874 to printer table 121: what the table lacks becomes a space.
class CPtr874To121CodeTable : public CPtrConvertCodeTable {
public:
    BYTE ConvertByte(LONG byte) const override;
};

class CPtrCharacterCode {
public:
    virtual ~CPtrCharacterCode() = default;

    // The converter does not own the table.
    void SetCodeTable(const CPtrConvertCodeTable* table) { m_table = table; }
    // 106 without a table, the output left as it was. Input and output may be one string.
    LONG Convert(const CStringEx& input, CStringEx& output) const;
    // The same over bytes that need not be a string of their own.
    LONG Convert(const BYTE* input, size_t length, CStringEx& output) const;
    BYTE MapByte(LONG byte) const { return m_table ? m_table->ConvertByte(byte) : static_cast<BYTE>(byte); }

private:
    const CPtrConvertCodeTable* m_table = nullptr;
};

}   // namespace printerkit
