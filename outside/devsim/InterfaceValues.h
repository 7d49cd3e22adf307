// The interface settings a printer keeps in two forms: the words of its settings tree (hosts that
// exchange the tree) and customize values 10, 20, 21 and memory switch 5 (hosts that use the
// setting commands). A change of either form is carried to the other, so that a host reads back
// what any host wrote. A setting takes part when the model has both its forms. The Bluetooth
// security level follows its switches (SecuritySwitch/R to X) in the same way.
#pragma once

#include "outside/devsim/Printer.h"

namespace devsim::detail {

// After a write of one value, with the state lock held. The first two raise SettingsChanged when
// they changed the tree.
void customizeValueWritten(Printer::Impl& s, int number);
void memorySwitchWritten(Printer::Impl& s, int number);
void settingWritten(Printer::Impl& s, const std::string& path);

}   // namespace devsim::detail
