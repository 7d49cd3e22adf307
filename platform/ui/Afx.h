// The class-library stand-in in one include: windows, dialogs, controls, frames, property sheets,
// the application object, message boxes, strings and resources.
#pragma once

#include "platform/ui/App.h"
#include "platform/ui/CString.h"
#include "platform/ui/Ctrl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Drop.h"
#include "platform/ui/FolderChooser.h"
#include "platform/ui/Frame.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Presentation.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/UserInput.h"
#include "platform/ui/Wnd.h"
