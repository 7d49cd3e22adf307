/*
 * Adapts device core A's classes to the faces the kit's parts and the printer control work with,
 * and hands the results out as plain pointers or unique_ptrs. A leading :: picks the core's class,
 * while the same name without it is the kit's, so COposEvent and ::COposEvent are two types here.
 * State, statistics and relay functions wrap a core object or class in a binding template from
 * printerkit/devcore. The shared-info and creator functions forward straight to the core's static
 * calls. BindCoreA has to run before the kit's port parts open ports on this core.
 */
#include "posprinter/devcore/CoreA.h"

#include "outside/FirmwareLib2/FirmwareLib2.h"
#include "outside/IoCoreA/include/DevicePreparation.h"
#include "outside/IoCoreA/include/G9kState.h"
#include "outside/IoCoreA/include/PtrCommonState.h"
#include "outside/IoCoreA/include/PtrInputData.h"
#include "outside/IoCoreA/include/PtrStatistics.h"
#include "outside/IoCoreA/include/QVInfo.h"
#include "outside/IoCoreA/include/ShareInfo.h"
#include "outside/IoCoreA/include/SoBase.h"
#include "outside/IoCoreA/include/SoPort.h"
#include "outside/IoCoreA/include/V13State.h"
#include "platform/base/Module.h"
#include "posprinter/control/CPtrUpdateProgress.h"
#include "printerkit/devcore/CoreFactoryCalls.inl"
#include "printerkit/devcore/PortBinding.h"
#include "printerkit/devcore/ServiceBinding.h"
#include "printerkit/devcore/StateBinding.h"

#include <new>
#include <type_traits>

namespace posprinter::devcore {

namespace {

using StateA = BoundState<::CPtrCommonState, ::CPtrStateProperty, ::CPtrStateOwner>;
using StateC463 = BoundState<::CPtrC463State, ::CPtrStateProperty, ::CPtrStateOwner>;
using F17StateA = BoundState<::CPtrF17State, ::CPtrStateProperty, ::CPtrStateOwner>;
using StateV13 = BoundState<::CPtrV13State, ::CPtrStateProperty, ::CPtrStateOwner>;
using StateV13LinerFree = BoundState<::CPtrV13LinerFreeState, ::CPtrStateProperty, ::CPtrStateOwner>;
using StateG9k = BoundState<::CPtrG9kState, ::CPtrStateProperty, ::CPtrStateOwner>;
using StateY8k = BoundState<::CPtrY8kState, ::CPtrStateProperty, ::CPtrStateOwner>;
using StateY8k2 = BoundState<::CPtrY8k2State, ::CPtrStateProperty, ::CPtrStateOwner>;
using StateY8k3 = BoundState<::CPtrY8k3State, ::CPtrStateProperty, ::CPtrStateOwner>;
using StateY3k = BoundState<::CPtrY3kState, ::CPtrStateProperty, ::CPtrStateOwner>;

// One object for the whole module: BindCoreA hands out its address, so it needs static lifetime,
// and repeated calls pass the same object.
CoreBinding<::CSoPort, ::CPortEvents, ::CPtrInputData> g_coreA;

// The control's progress object as the core's progress base the firmware library reports to.
class ProgressRelay : public ::CSetProgressBase {
public:
    // Holds only a reference, so the progress object must outlive the relay.
    explicit ProgressRelay(CPtrUpdateProgress& progress) : m_progress(progress) {}
    void SetProgress(LONG perMille) override { m_progress.SetProgress(perMille); }

private:
    CPtrUpdateProgress& m_progress;
};

}   // namespace

void BindCoreA() { BindDeviceCore(&g_coreA); }

CPtrBaseState* MakeState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner)
{
    // The nothrow form answers null when there is no memory for the state, so callers check the
    // result. The other Make...State functions do the same with their own classes.
    return new (std::nothrow) StateA(property, events, owner);
}

CPtrBaseState* MakeC463State(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner)
{
    return new (std::nothrow) StateC463(property, events, owner);
}

CPtrBaseState* MakeF17State(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner)
{
    return new (std::nothrow) F17StateA(property, events, owner);
}

CPtrBaseState* MakeV13State(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner,
                            bool linerFree)
{
    // The two label classes are separate bindings chosen once here; a state can't change from one
    // to the other later.
    if (linerFree) return new (std::nothrow) StateV13LinerFree(property, events, owner);
    return new (std::nothrow) StateV13(property, events, owner);
}

CPtrBaseState* MakeG9kState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner)
{
    return new (std::nothrow) StateG9k(property, events, owner);
}

CPtrBaseState* MakeY8kState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner,
                            int generation)
{
    // Only 3 and 2 are tested, so any other number, such as 0 or 4, gets the first generation's
    // class instead of null.
    if (generation == 3) return new (std::nothrow) StateY8k3(property, events, owner);
    if (generation == 2) return new (std::nothrow) StateY8k2(property, events, owner);
    return new (std::nothrow) StateY8k(property, events, owner);
}

CPtrBaseState* MakeY3kState(CPtrBaseProperty** property, ::COposEvent* events, CPtrStateOwner* owner)
{
    return new (std::nothrow) StateY3k(property, events, owner);
}

std::unique_ptr<COposEvent> BindEvents(::COposEvent* events)
{
    // Null in gives null out. Unlike the nothrow functions above, make_unique throws
    // std::bad_alloc when memory runs out, so null here only means that there was no queue.
    return events ? std::make_unique<EventsRelay<::COposEvent>>(events) : nullptr;
}

std::unique_ptr<CSoProperty> BindProperty(::CSoProperty* property)
{
    return property ? std::make_unique<SoPropertyRelay<::CSoProperty>>(property) : nullptr;
}

CPtrStatistics* MakeStatistics(const std::u16string& deviceKey)
{
    return new (std::nothrow) BoundStatistics<::CPtrStatistics>(deviceKey);
}

IEJPtrShareAccessPtr* BindShare(const ::IEJPtrShareAccessPtr* share)
{
    // Two things can be missing: the holder itself, or the object inside an empty shared_ptr. Both
    // answer null, so a relay is never built over nothing.
    if (!share || !*share) return nullptr;
    // Two allocations: the relay, shared through make_shared, and the outer holder, which the
    // caller deletes. Only the outer one is nothrow; make_shared can still throw.
    return new (std::nothrow) IEJPtrShareAccessPtr(std::make_shared<ShareRelay<::IEJPtrShareInfo>>(*share));
}

IEJPtrStoreAccessPtr* BindStore(const ::IEJPtrStoreAccessPtr* store)
{
    if (!store || !*store) return nullptr;
    // Built like BindShare, but the relay also needs the core's transaction data type.
    return new (std::nothrow)
        IEJPtrStoreAccessPtr(std::make_shared<StoreRelay<::IEJPtrStoreQueue, ::CEJTransactionData>>(*store));
}

std::unique_ptr<CBaseDevicePreparation> BindPreparation(::CBaseDevicePreparation* preparation)
{
    using Bound =
        BoundPreparation<::CBaseDevicePreparation, ::CBaseDevicePreparationParts, ::CPtrCommonState>;
    return preparation ? std::make_unique<Bound>(preparation) : nullptr;
}

std::unique_ptr<CBaseDevicePreparation> BindPreparation(::CDevicePreparationFactory* factory,
                                                        const std::u16string& deviceKey)
{
    // The factory is used unchecked and must not be null. A null preparation from CreateInstance
    // passes through the overload above and comes out as null.
    return BindPreparation(factory->CreateInstance(deviceKey));
}

// CoreA.h spells the creator type out by hand because it doesn't include the core's headers. This
// stops the build if the core's own type ever differs.
static_assert(std::is_same_v<PreparationCreator, ::CDevicePreparationFactory::Creator>);

void RegisterPreparationCreators(std::span<const PreparationCreator> creators)
{
    for (auto create : creators) ::CDevicePreparationFactory::RegisterCreator(create);
}

void UnregisterPreparationCreators(std::span<const PreparationCreator> creators)
{
    // Takes the creators out in the order they were registered, so pass the same list as to
    // RegisterPreparationCreators. They are bare function pointers, and one left behind would
    // dangle once its module is unloaded.
    for (auto create : creators) ::CDevicePreparationFactory::UnregisterCreator(create);
}

::CQVInfo* AcquireSharedInfo(const std::u16string& deviceName) { return ::CQVInfo::Instance(deviceName); }

// The hold is given back by name, not by pointer, so use the name that was passed to
// AcquireSharedInfo.
void ReleaseSharedInfo(const std::u16string& deviceName) { ::CQVInfo::ReleaseInstance(deviceName); }

// Dereferences info directly; callers must first rule out the null that AcquireSharedInfo can
// return.
LONG SetSharedFlag(::CQVInfo* info, LONG mask, LONG on) { return info->SetFlag(mask, on); }

bool MakeFirmwareObject(HMODULE library, CPtrUpdateProgress& progress, ::CFirmwareObject** object,
                        const char16_t* deviceName)
{
    const auto init = plat::symbol<InitFirmwareFunction>(library, "InitFirmware");
    // The relay lives on the stack and is gone on return, though the object made with it lives on.
    // Nothing may make that object report progress afterwards.
    ProgressRelay relay(progress);
    return ::MakeFirmwareObject<::CSetProgressBase>(init, relay, object, deviceName);
}

LONG UpdateFirmware(HMODULE library, CPtrUpdateProgress& progress, const char16_t* deviceName,
                    const char16_t* fileName, LONG* ext)
{
    // Skips the lookup when there is no library, so that case reaches UpdateFirmwareWith as a null
    // entry and needs no error path of its own.
    const auto init = library ? plat::symbol<InitFirmwareFunction>(library, "InitFirmware") : nullptr;
    ProgressRelay relay(progress);
    return UpdateFirmwareWith<::CSetProgressBase>(init, relay, deviceName, fileName, ext);
}

}   // namespace posprinter::devcore

// Explicit instantiation: the member definitions come from CoreFactoryCalls.inl, included above,
// while users of CoreA.h include only the declarations. The arguments must stay the same as in the
// FactoryCalls alias there, or its calls won't link. It stands outside posprinter::devcore because
// a template can only be instantiated explicitly from a namespace that encloses its own.
template struct printerkit::CoreFactoryCalls<::CShareInfoFactory, ::IEJPtrShareAccessPtr,
                                             ::IEJPtrStoreAccessPtr, ::CDevicePreparationFactory>;
