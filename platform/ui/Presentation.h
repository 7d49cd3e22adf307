// How a screen presentation sits on the headless model, without changing it:
// - It watches every window through plat::win::WindowObserver (platform/window/Window.h): Created,
//   Destroyed, Text, Enabled, Visible, Geometry, Style, Parent, ZOrder, Focus, Foreground,
//   Invalidated, Painted, State, ModalBegin, ModalEnd. On each it reads the model: the window's
//   text, style and rectangle from the window layer, a control's state from ControlState.h, an
//   owner-drawn window's pixels from plat::ui::paintSurface.
// - A person's actions come back through plat::ui::user (UserInput.h), which sends the same
//   messages a person's input would.
// - Its own event loop runs inside the message waits through plat::win::EventPump.
// - Message boxes and file dialogs reach a person through the callbacks of MessageBox.h; modal
//   dialogs are announced by ModalBegin and by plat::ui::setModalHandler.
#pragma once

#include "platform/ui/ControlState.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UserInput.h"
#include "platform/window/Window.h"

namespace plat::ui {

using Presentation = plat::win::WindowObserver;
// Installs the presentation for every window of the process (null: headless).
inline void setPresentation(Presentation* p) { plat::win::setWindowObserver(p); }

}   // namespace plat::ui
