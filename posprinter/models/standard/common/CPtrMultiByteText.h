// The text parts of the multi-byte standard models (C463, C464, C38 and C382 with East-Asian
// fonts). They walk each text run character by character: single-byte characters, the double-byte
// characters of 932, 936, 949 and 950 and the two- and four-byte characters of GB18030, each
// measured with its own cell, the ruled-line helper kept in step. Everything else of the text
// part (escapes, attributes, images, Thai) is the kit's CPtrText.
//
// The two compositions are written once, in MultiByteTextOf, and bound into every class that
// prints multi-byte text; CPtrC382Text is the C382 family's plain text part and the base of its
// multi-byte one. Thread-safety as CPtrText: the composition entries run under its lock.
#pragma once

#include "posprinter/KitNames.h"
#include "printerkit/text/CPtrText.h"

namespace posprinter {

// The C382 family's text part: the kit's, under the family's name.
class CPtrC382Text : public CPtrText {
public:
    using CPtrText::CPtrText;
    ~CPtrC382Text() override;
};

// The multi-byte line composition over a text part Base (CPtrText or one derived from it).
// ComposeLine copies the run and measures it for the ruled line and the one-line column;
// ComposeLineEx (the line the service wraps itself) appends character by character, dropping
// control bytes and feeding one line before a character that would pass the line width.
// Both return 0, or 106 when the run held a control byte.
template <class Base> class MultiByteTextOf : public Base {
public:
    using Base::Base;

    LONG DispatchControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                         LONG& aux, ByteSpan attached, LONG pageMode) override;
    LONG ComposeLine(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr) override;
    LONG HandleControl(LONG code, LONG number, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                       LONG& aux, ByteSpan attached, LONG pageMode, PtrLineState& line) override;
    LONG ComposeLineEx(ByteSpan run, CStringEx& out, PTR_DATA_INFO& info, PtrTextAttributes& attr,
                       PtrLineState& line) override;

protected:
    // Bytes of the character at position (1, 2 or 4): by the GB18030 tail in GB18030 mode, else
    // a lead and trail byte of the code page (0: none) make a pair.
    size_t CharacterLength(ByteSpan run, size_t position, bool gb18030, LONG codePage);
};

class CPtrC463Text : public MultiByteTextOf<CPtrText> {
public:
    using MultiByteTextOf<CPtrText>::MultiByteTextOf;
    ~CPtrC463Text() override;
};

class CPtrC464Text : public CPtrC463Text {
public:
    using CPtrC463Text::CPtrC463Text;
    ~CPtrC464Text() override;
};

class CPtrC464MltText : public CPtrC464Text {
public:
    using CPtrC464Text::CPtrC464Text;
    ~CPtrC464MltText() override;
};

class CPtrC38MltText : public MultiByteTextOf<CPtrText> {
public:
    using MultiByteTextOf<CPtrText>::MultiByteTextOf;
    ~CPtrC38MltText() override;
};

class CPtrC382MltText : public MultiByteTextOf<CPtrC382Text> {
public:
    using MultiByteTextOf<CPtrC382Text>::MultiByteTextOf;
    ~CPtrC382MltText() override;
};

extern template class MultiByteTextOf<CPtrText>;
extern template class MultiByteTextOf<CPtrC382Text>;

}   // namespace posprinter
