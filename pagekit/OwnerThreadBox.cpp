/*
 * Carries a message box call from a worker to the thread of a window prepared by
 * AnswerBoxRequests, and brings the answer back as the message result.
 */
#include "pagekit/OwnerThreadBox.h"

#include "utility/include/IMessageBox.h"

#include "platform/base/Thread.h"
#include "platform/window/Window.h"

namespace pagekit {

namespace {
struct BoxRequest {
    IMessageBox* box;
    HWND owner;
    unsigned kind;
    const std::u16string* text;
    const std::u16string* caption;
};
}   // namespace

void AnswerBoxRequests(CWnd& window)
{
    window.on(WM_PAGEKIT_SHOW_BOX, [](WPARAM, LPARAM l) -> LRESULT {
        auto* r = reinterpret_cast<BoxRequest*>(l);
        if (!r || !r->box) return 0;
        return r->box->Show(r->owner, r->kind, *r->text, r->caption);
    });
}

int ShowBoxOnOwnerThread(HWND answerer, IMessageBox* box, HWND owner, unsigned kind,
                         const std::u16string& text, const std::u16string* caption)
{
    if (!box) return 0;
    if (!answerer || GetWindowThreadProcessId(answerer, nullptr) == GetCurrentThreadId())
        return box->Show(owner, kind, text, caption);
    // A destroyed window yields thread id 0, which gets past the comparison above, so it is caught
    // here.
    if (!IsWindow(answerer)) return 0;
    // The request can live on the worker's stack, and point to the caller's strings, because
    // SendMessageW returns only after the handler has finished.
    BoxRequest request{box, owner, kind, &text, caption};
    return static_cast<int>(
        SendMessageW(answerer, WM_PAGEKIT_SHOW_BOX, 0, reinterpret_cast<LPARAM>(&request)));
}

}   // namespace pagekit
