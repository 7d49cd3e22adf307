// The families' device preparations (printerkit::CPtrFamilyPreparation, in their families'
// folders) inside device core A's preparation thread: BoundPreparationA is the core's
// CDevicePreparation with a family's object inside, as the core's factory and the families' tests
// make it. FamilyPreparationsA.cpp defines the module's creators (CoreA.h's PreparationCreator)
// over the families' choosers; CPtrFamilyApps.cpp lists them.
#pragma once

#include "posprinter/devcore/PreparationA.h"
#include "printerkit/devcore/PreparationBinding.h"

#include <string>

namespace posprinter {

using BoundPreparationA = printerkit::BoundFamilyPreparation<::CDevicePreparation, ::CDevicePreparationIO, ::CPtrCommonState>;

// The families' creators (the caller owns the object; null for a model name not the family's).
::CDevicePreparation* CreateG9444DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateC46DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateC38DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateF17DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateF25IIDevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateF47DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateN613DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateN613IIDevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateN576DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateC13DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateV13DevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateY8kDevicePreparation(const std::u16string& deviceName);
::CDevicePreparation* CreateSlipDevicePreparation(const std::u16string& deviceName);

}   // namespace posprinter
