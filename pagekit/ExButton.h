// The framework's owner-drawn push button with a fixed colour set; the caption is the window text.
#pragma once

#include "platform/ui/Ctrl.h"

class CExButton : public CButton {
public:
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Sizes the button to its caption as its own device context measures it, keeping its left and
    // top; a button whose client area has no height is left as it is.
    void FitToText();
    // The caption's colour while enabled (black, or red for a setting that is not complete); the
    // button is redrawn when it changes.
    void SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const { return m_clrCaption; }

    COLORREF m_clrCaption = RGB(0, 0, 0);
    const COLORREF m_clrCaptionDisabled = RGB(131, 131, 131);
    const COLORREF m_clrFace = RGB(225, 225, 225);
    const COLORREF m_clrFaceDisabled = RGB(204, 204, 204);
    const COLORREF m_clrFacePressed = RGB(204, 228, 247);
    const COLORREF m_clrBorder = RGB(173, 173, 173);
    const COLORREF m_clrBorderPressed = RGB(0, 84, 153);
};
