// The program's message box (broker interface type 3): its own caption and a few box kinds.
#pragma once

#include "platform/window/Messages.h"

#include <string>

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    // The answer of the box (IDOK, IDYES, ...); a null caption means the program's own.
    virtual int Show(HWND owner, unsigned kind, const std::u16string& text,
                     const std::u16string* caption) = 0;
};

namespace msgbox {
constexpr unsigned kInformation = 0x10000;   // information icon, OK
constexpr unsigned kWarning = 0x20000;       // warning icon, OK
constexpr unsigned kQuestionYesNoCancel = 0x30000;
constexpr unsigned kQuestionYesNo = 0x40000;
constexpr unsigned kInformationOkCancel = 0x60000;
constexpr unsigned kInformation2 = 0x70000;   // as kInformation
constexpr unsigned kWarning2 = 0x80000;       // as kWarning
}   // namespace msgbox
