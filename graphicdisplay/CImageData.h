// The display's pictures: one PNG or JPEG picture cut to the display's size and encoded again in its
// own format (CImageData), the commands that download, show and delete pictures, and the service's
// picture list by number (CDispImage).
#pragma once

#include "posshared/CStringEx.h"

#include <memory>
#include <string>
#include <vector>

namespace graphicdisplay {

using posshared::CStringEx;

class CImageData {
public:
    enum : LONG { Portrait = 1, Landscape = 2 };
    enum : LONG { FormatPng = 1, FormatJpeg = 2 };
    // LoadFromFile's results.
    enum : LONG { Loaded = 0, CannotOpen = 2, Refused = 3 };

    CImageData() = default;
    virtual ~CImageData() = default;

    // Picture n's key: the two lower-case hexadecimal digits of n - 1 ("00" for picture 1).
    void SetKeyCode(LONG pictureNumber);
    // Layouts 1..15, 20, 22..25 landscape; 21, 26..31 portrait; any other keeps it.
    void SetOrientation(LONG layout);
    // Reads the file and keeps its picture cut to 800 x 480 (landscape) or 480 x 800; a JPEG's kept
    // width is even. The bytes stay as they were on failure.
    LONG LoadFromFile(const std::string& fileName);
    LONG LoadFromBytes(const CStringEx& file);
    void DropBytes() { m_bytes.clear(); }

    LONG BuildDownload(CStringEx& out) const;
    LONG BuildShowDownloaded(CStringEx& out, LONG x, LONG y, LONG width, LONG height) const;
    static LONG BuildShowStored(CStringEx& out, LONG key1, LONG key2, LONG x, LONG y, LONG width, LONG height);
    static LONG BuildDeleteAll(CStringEx& out);

    const CStringEx& Bytes() const { return m_bytes; }
    std::string KeyCode() const { return std::string(m_key, 2); }
    LONG Orientation() const { return m_orientation; }
    LONG Format() const { return m_format; }

private:
    CStringEx m_bytes;
    char m_key[2] = {0, 0};
    LONG m_orientation = 0;
    LONG m_format = 0;
};

class CDispImage {
public:
    CDispImage() = default;
    virtual ~CDispImage() = default;

    void SetLayout(LONG layout) { m_layout = layout; }
    // 0, 1 (a number above the count + 1) or LoadFromFile's result; number count + 1 appends.
    LONG SetPicture(LONG number, const std::string& fileName);
    void AppendPicture(std::unique_ptr<CImageData> picture) { m_pictures.push_back(std::move(picture)); }
    void RemovePicture(LONG number);
    // Picture n (from 1), or null.
    CImageData* Picture(LONG number) const;
    LONG Count() const { return static_cast<LONG>(m_pictures.size()); }
    void Clear() { m_pictures.clear(); }

private:
    std::vector<std::unique_ptr<CImageData>> m_pictures;
    LONG m_layout = 0;
};

}   // namespace graphicdisplay
