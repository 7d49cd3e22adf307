// The background of a band of the main frame (the status pane above, the batch-save band below):
// the presentation draws a dialog's own surface only through a window of its own, so a band shows
// its background through a child window that lies below the band's controls.
#pragma once

#include "platform/ui/Frame.h"

#include <functional>
#include <memory>

class CBandBackground {
public:
    // Makes the window over the band's client area, the band's controls shown above it; paint
    // draws the background.
    void Place(CWnd& band, std::function<void(CDC*)> paint);
    // Follows the band's size.
    void Resize(int cx, int cy);

    // A band's look: the window colour with one coloured line.
    static void Paint(CWnd& band, CDC* dc, const RECT& line, COLORREF lineColour);

private:
    std::unique_ptr<CWnd> m_window;
};
