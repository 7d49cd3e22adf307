// The port part of the Y3k hybrid slip printers: the slip printers' port part (common/CPtrY8kIO)
// for a printer that shares its port with no other function:
//
// - no blocks of other functions to drop and no notifications 101 to 105 of their own (the kit's);
// - notification 1 (a form waits in the slip path) only marks the form (0x80007) and tells the
//   state (SetSelectMICR 0); a slip output while it is marked first reselects the form: ESC = 1 and
//   GS ( G 0x54 1 in reply mode 100, up to 2000 ms for slip item 11 to rise and 10000 ms for it to
//   fall; a reselection that cannot be sent fails the output with nothing sent and the mark kept;
// - header replies 'U' counted in reply mode 6 and 'M' dropped; 'N' clears the printer's buffers
//   (not while a send of this part is under way with FreezeEvents off);
// - the explicit setting groups of a queued job are built by the family's setting part
//   (CPtrY3kSetting);
// - the extended status as the kit handles it (the state, then the offline restart);
// - the slip printers' completion wait, notification 2 window and reply sorting.
#pragma once

#include "posprinter/KitNames.h"
#include "posprinter/models/slip/common/CPtrY8kIO.h"

namespace posprinter {

class CPtrY3kIO : public CPtrY8k3IO {
public:
    CPtrY3kIO(CPtrBaseProperty** propertyHolder, CPtrBaseState** stateHolder, CPtrCommonRcmd** rcmdHolder,
              CPtrOptions* options, COposEvent* events, IEJPtrStoreAccessPtr** storeHolder);
    ~CPtrY3kIO() override;

    CPtrBaseSetting* CreateSetting() override;

    static SlipPortVariant FamilyVariant();
};

}   // namespace posprinter
