// The control object a service object fires its events at: held between the base's OpenInit and
// OpenExit, reached by method name ("SOError", "SOStatusUpdate", ...) through its IDispatch.
// Thread-safe; each firing holds its own reference, so closing meanwhile is safe.
#pragma once

#include "platform/com/Unknown.h"

#include <mutex>
#include <string>

namespace iocore {

class ControlLink {
public:
    ControlLink() = default;
    ~ControlLink();
    ControlLink(const ControlLink&) = delete;
    ControlLink& operator=(const ControlLink&) = delete;

    // Holds control (null lets go).
    void set(IDispatch* control);

    // OPOS_SUCCESS, OPOS_E_ILLEGAL without a control object, OPOS_E_FAILURE when the call failed.
    LONG error(LONG resultCode, LONG extended, LONG locus, LONG* response);
    LONG statusUpdate(LONG status);
    LONG data(LONG status);
    LONG directIO(LONG eventNumber, LONG* data, std::u16string* text);
    LONG outputComplete(LONG outputId);

private:
    IDispatch* take();
    std::mutex m_mutex;
    IDispatch* m_control = nullptr;
};

}   // namespace iocore
