// Message boxes asked for by a worker thread. A box belongs to the thread of its owner window:
// the worker sends the request to a window of that thread, which shows the box from whatever loop
// it is running (the communication dialog's, as a rule) and hands the answer back.
#pragma once

#include "platform/ui/Wnd.h"

#include <string>

class IMessageBox;

namespace pagekit {

// The private message that carries a request; lParam is the request, the result the box's answer.
constexpr UINT WM_PAGEKIT_SHOW_BOX = WM_APP + 0x2F1;

// Lets a window answer box requests of workers (its thread shows the box).
void AnswerBoxRequests(CWnd& window);

// Shows the box on the thread of `answerer` (a window that answers box requests), owned by
// `owner`; on that thread itself the box is shown directly. 0 without a box or when the answerer
// is gone.
int ShowBoxOnOwnerThread(HWND answerer, IMessageBox* box, HWND owner, unsigned kind,
                         const std::u16string& text, const std::u16string* caption = nullptr);

}   // namespace pagekit
