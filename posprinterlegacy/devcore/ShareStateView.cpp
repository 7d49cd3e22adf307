/*
 * Instantiates the kit's state view template for the device-sharing library's state class, here
 * where that class is complete.
 */
#include "posprinterlegacy/devcore/ShareStateView.h"

#include "posprinterlegacy/devcore/ShareLibraryL.h"
#include "printerkit/legacystate/ShareStateView.h"

namespace posprinterlegacy {

std::unique_ptr<devicesharel::CPtrBaseState> StateView(printerkit::CPtrBaseState* state)
{
    return printerkit::legacystate::StateView<devicesharel::CPtrBaseState>(state);
}

}   // namespace posprinterlegacy
