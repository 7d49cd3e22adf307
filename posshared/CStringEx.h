// The byte string of every printer interface: command bytes, print data, replies, bitmap rows and
// DirectIO data. Unlike a text string it holds any byte, zero included; its length is a byte
// count. It is a growable array of unsigned bytes, so the parts use the array's own operations
// (size, indexing, push_back, insert, erase, resize, reserve, clear) beside the ones below.
#pragma once

#include "platform/base/Types.h"

#include <string>
#include <vector>

namespace posshared {

class CStringEx : public std::vector<BYTE> {
public:
    static constexpr size_t kMaxLength = 0xFFFFFFFFu;

    CStringEx() = default;
    CStringEx(const void* data, int length);
    CStringEx(const char& byte, int count);
    explicit CStringEx(const char& byte);
    CStringEx(const CStringEx&) = default;
    CStringEx(CStringEx&&) noexcept = default;
    CStringEx& operator=(const CStringEx&) = default;
    CStringEx& operator=(CStringEx&&) noexcept = default;

    void Clear() { clear(); }
    void Assign(const CStringEx& other);
    // The text string's bytes as many as its length, zeros included, without a terminator.
    void AssignString(const std::string& text);
    void AssignByte(char byte);
    void Append(const CStringEx& other);
    void AppendText(const char* text);

    CStringEx operator+(const CStringEx& other) const;
    CStringEx operator+(const char* text) const;
    CStringEx operator+(char byte) const;
    CStringEx Left(int count) const;
    CStringEx Right(int count) const;
    CStringEx Mid(int position) const;
    CStringEx Mid(int position, int count) const;
    std::string ToCString() const { return std::string(begin(), end()); }

    bool operator==(const CStringEx& other) const;
    int Find(char byte) const;
    int FindString(const char* text) const;

    int InsertByte(int position, char byte);
    int Insert(int position, const CStringEx& other);
    // Each search starts again at the beginning, so an occurrence that a replacement makes across
    // its boundary is replaced too. That repetition is kept only while the new text is shorter than
    // the old, where it must end; otherwise each occurrence is replaced once, from the left. An
    // empty old text replaces nothing.
    int Replace(const char* oldText, const char* newText);

    const char* bytes() const { return reinterpret_cast<const char*>(data()); }

private:
    // Makes room for `needed` bytes with one-and-a-half growth.
    void grow(size_t needed);
    void appendBytes(const BYTE* p, size_t n);
};

}   // namespace posshared
