// The module's preparation creators for the families whose preparations are the kit's
// (CPtrFamilyPreparation): each makes the chooser's class inside the core's preparation thread
// (BoundPreparationA), none when the chooser names none. CPtrFamilyApps.cpp declares and lists them.
#include "posprinter/devcore/FamilyPreparationA.h"
#include "posprinter/models/inkjet/g9444/CDevicePreparationG9444.h"
#include "posprinter/models/standard/common/CDevicePreparationC46x.h"
#include "posprinter/models/standard/c38/CDevicePreparationC38.h"
#include "posprinter/models/mobile/common/CDevicePreparationF17.h"
#include "posprinter/models/mobile/f25ii/CDevicePreparationF25II.h"
#include "posprinter/models/mobile/f47/CDevicePreparationF47.h"
#include "posprinter/models/impact/common/CDevicePreparationN613.h"
#include "posprinter/models/impact/n613ii/CDevicePreparationN613II.h"
#include "posprinter/models/impact/n576/CDevicePreparationN576.h"
#include "posprinter/models/wide/c13/CDevicePreparationC13.h"
#include "posprinter/models/wide/v13/CDevicePreparationV13.h"
#include "posprinter/models/slip/common/CDevicePreparationY8k.h"
#include "posprinter/models/slip/common/CDevicePreparationY8k5.h"

namespace posprinter {

::CDevicePreparation* CreateG9444DevicePreparation(const std::u16string& deviceName)
{
    // The chooser is a template argument, not a run-time one, so each creator is its own
    // instantiation and remains a plain function that fits PreparationCreator. The creator looks
    // at nothing itself: the device name goes on unchanged, and the chooser alone decides whether
    // it belongs to the family. The result is returned as the core's base type, so callers don't
    // see which family class is inside.
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseG9444DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateC46DevicePreparation(const std::u16string& deviceName)
{
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseC46DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateC38DevicePreparation(const std::u16string& deviceName)
{
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseC38DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateF17DevicePreparation(const std::u16string& deviceName)
{
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseF17DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateF25IIDevicePreparation(const std::u16string& deviceName)
{
    // Has its own chooser, apart from the F17 one; a null from either is final for that creator,
    // and neither tries the other.
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseF25IIDevicePreparation>(deviceName);
}

::CDevicePreparation* CreateF47DevicePreparation(const std::u16string& deviceName)
{
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseF47DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateN613DevicePreparation(const std::u16string& deviceName)
{
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseN613DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateN613IIDevicePreparation(const std::u16string& deviceName)
{
    // Kept apart from the N613 creator although the names share a beginning. Which of the two
    // accepts a given name rests on their two choosers, so change those together.
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseN613IIDevicePreparation>(deviceName);
}

::CDevicePreparation* CreateN576DevicePreparation(const std::u16string& deviceName)
{
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseN576DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateC13DevicePreparation(const std::u16string& deviceName)
{
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseC13DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateV13DevicePreparation(const std::u16string& deviceName)
{
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseV13DevicePreparation>(deviceName);
}

::CDevicePreparation* CreateY8kDevicePreparation(const std::u16string& deviceName)
{
    // Differs from the slip creator below only in its chooser; a name refused here is not passed
    // on to that one.
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseY8kDevicePreparation>(deviceName);
}

::CDevicePreparation* CreateSlipDevicePreparation(const std::u16string& deviceName)
{
    // A further family needs a creator like this one, its declaration in FamilyPreparationA.h and
    // an entry in the list in CPtrFamilyApps.cpp. Without the entry it compiles but is not among
    // the creators that list supplies.
    return printerkit::CreateFamilyPreparation<BoundPreparationA, &ChooseSlipDevicePreparation>(deviceName);
}

}   // namespace posprinter
