#include "posshared/CStringEx.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace posshared {

CStringEx::CStringEx(const void* data, int length)
{
    if (data && length > 0) appendBytes(static_cast<const BYTE*>(data), static_cast<size_t>(length));
}

CStringEx::CStringEx(const char& byte, int count)
{
    if (count > 0) assign(static_cast<size_t>(count), static_cast<BYTE>(byte));
}

CStringEx::CStringEx(const char& byte) { push_back(static_cast<BYTE>(byte)); }

void CStringEx::grow(size_t needed)
{
    if (needed > kMaxLength) throw std::length_error("CStringEx too long");
    if (needed <= capacity()) return;
    size_t next = capacity() + capacity() / 2;
    reserve(std::max(next, needed));
}

void CStringEx::appendBytes(const BYTE* p, size_t n)
{
    if (n == 0) return;
    grow(size() + n);
    insert(end(), p, p + n);
}

void CStringEx::Assign(const CStringEx& other)
{
    if (this == &other) return;
    clear();
    appendBytes(other.data(), other.size());
}

void CStringEx::AssignString(const std::string& text)
{
    clear();
    appendBytes(reinterpret_cast<const BYTE*>(text.data()), text.size());
}

void CStringEx::AssignByte(char byte)
{
    clear();
    push_back(static_cast<BYTE>(byte));
}

void CStringEx::Append(const CStringEx& other)
{
    if (this == &other) {
        CStringEx copy(other);
        appendBytes(copy.data(), copy.size());
        return;
    }
    appendBytes(other.data(), other.size());
}

void CStringEx::AppendText(const char* text)
{
    if (text) appendBytes(reinterpret_cast<const BYTE*>(text), std::strlen(text));
}

CStringEx CStringEx::operator+(const CStringEx& other) const
{
    CStringEx r(*this);
    r.Append(other);
    return r;
}

CStringEx CStringEx::operator+(const char* text) const
{
    CStringEx r(*this);
    r.AppendText(text);
    return r;
}

CStringEx CStringEx::operator+(char byte) const
{
    CStringEx r(*this);
    r.grow(r.size() + 1);
    r.push_back(static_cast<BYTE>(byte));
    return r;
}

CStringEx CStringEx::Left(int count) const
{
    if (count <= 0) return {};
    size_t n = std::min(static_cast<size_t>(count), size());
    return CStringEx(data(), static_cast<int>(n));
}

CStringEx CStringEx::Right(int count) const
{
    if (count <= 0) return {};
    size_t n = std::min(static_cast<size_t>(count), size());
    return CStringEx(data() + size() - n, static_cast<int>(n));
}

CStringEx CStringEx::Mid(int position) const
{
    if (position < 0) position = 0;
    if (static_cast<size_t>(position) >= size()) return {};
    return CStringEx(data() + position, static_cast<int>(size() - static_cast<size_t>(position)));
}

CStringEx CStringEx::Mid(int position, int count) const
{
    if (position < 0) position = 0;
    if (count <= 0 || static_cast<size_t>(position) >= size()) return {};
    size_t n = std::min(static_cast<size_t>(count), size() - static_cast<size_t>(position));
    return CStringEx(data() + position, static_cast<int>(n));
}

bool CStringEx::operator==(const CStringEx& other) const
{
    return size() == other.size() && std::equal(begin(), end(), other.begin());
}

int CStringEx::Find(char byte) const
{
    auto it = std::find(begin(), end(), static_cast<BYTE>(byte));
    return it == end() ? -1 : static_cast<int>(it - begin());
}

int CStringEx::FindString(const char* text) const
{
    size_t n = text ? std::strlen(text) : 0;
    if (n == 0) return 0;
    auto it = std::search(begin(), end(), reinterpret_cast<const BYTE*>(text),
                          reinterpret_cast<const BYTE*>(text) + n);
    return it == end() ? -1 : static_cast<int>(it - begin());
}

int CStringEx::InsertByte(int position, char byte)
{
    if (position < 0 || static_cast<size_t>(position) > size()) return -1;
    grow(size() + 1);
    insert(begin() + position, static_cast<BYTE>(byte));
    return 0;
}

int CStringEx::Insert(int position, const CStringEx& other)
{
    if (position < 0 || static_cast<size_t>(position) > size()) return -1;
    CStringEx copy(other);
    grow(size() + copy.size());
    insert(begin() + position, copy.begin(), copy.end());
    return 0;
}

int CStringEx::Replace(const char* oldText, const char* newText)
{
    const std::string from = oldText ? oldText : "";
    const std::string to = newText ? newText : "";
    std::string work(begin(), end());
    int count = 0;
    if (from.empty()) return 0;
    if (to.size() >= from.size()) {
        // Restarting at the beginning is sure to end only while every replacement shortens the
        // text (a new text holding the old one would be found again for ever): one pass instead.
        std::string out;
        size_t pos = 0;
        for (size_t hit; (hit = work.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
            out.append(work, pos, hit - pos);
            out += to;
            ++count;
        }
        out.append(work, pos, std::string::npos);
        work.swap(out);
    } else {
        // Each replacement shortens the text, so this ends.
        for (size_t hit; (hit = work.find(from)) != std::string::npos;) {
            work.replace(hit, from.size(), to);
            ++count;
        }
    }
    AssignString(work);
    return count;
}

}   // namespace posshared
