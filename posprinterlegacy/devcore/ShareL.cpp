#include "posprinterlegacy/devcore/ShareL.h"

#include "platform/base/Sync.h"
#include "posprinterlegacy/devcore/ShareLibraryL.h"
#include "posprinterlegacy/devcore/ShareStateView.h"
#include "posprinterlegacy/service/CPtrDevicePreparationParts.h"
#include "printerkit/devcore/CPtrBaseState.h"
#include "printerkit/devcore/ServiceBinding.h"

namespace posprinterlegacy::devcore {

namespace {

constexpr LONG kEveryCategory = -1;
static_assert(posprinterlegacy::CPtrDevicePreparationParts::kCategoryPrinter == CDevicePreparationParts::CategoryPrinter);

// The printer's parts (the kit's parts face) as the library runs them.
using PartsRelay = printerkit::PartsRelay<CDevicePreparationParts>;

// One factory per module: it counts the preparations of each printer.
CDevicePreparationFactory& factory()
{
    static CDevicePreparationFactory f;
    return f;
}

}   // namespace

struct SharedPreparation::Impl {
    std::u16string key;
    CDevicePreparation* preparation = nullptr;
    // The printer category's parts: the library's base parts bring the category up at once.
    CDevicePreparationParts parts{CDevicePreparationParts::CategoryPrinter};
    // The relay of the printer's own parts the running category holds (replaced only by a Prepare
    // after End).
    std::unique_ptr<PartsRelay> relay;
    // The state the running category reads (replaced only by a Prepare after End).
    std::unique_ptr<devicesharel::CPtrBaseState> stateView;
    plat::UniqueHandle done{plat::makeEvent(plat::ManualReset::Yes, plat::InitiallySet::No)};
    bool started = false;
};

SharedPreparation::SharedPreparation(std::u16string deviceKey) : m_impl(std::make_unique<Impl>())
{
    m_impl->key = std::move(deviceKey);
}

SharedPreparation::~SharedPreparation()
{
    End();
    if (m_impl->preparation) factory().ReleaseInstance(m_impl->key);
}

LONG SharedPreparation::Prepare(DWORD limitMs, posprinterlegacy::CPtrDevicePreparationParts* parts,
                                printerkit::CPtrBaseState* state)
{
    if (!parts) return Prepare(limitMs, static_cast<CDevicePreparationParts*>(nullptr), state);
    if (m_impl->started) return 0;
    m_impl->relay = std::make_unique<PartsRelay>(parts);
    return Prepare(limitMs, m_impl->relay.get(), state);
}

LONG SharedPreparation::Prepare(DWORD limitMs, CDevicePreparationParts* parts, printerkit::CPtrBaseState* state)
{
    if (!m_impl->preparation) m_impl->preparation = factory().CreateInstance(m_impl->key);
    if (!m_impl->preparation) return 0;
    if (m_impl->started) return 0;
    ResetEvent(m_impl->done.get());
    m_impl->stateView = StateView(state);
    if (m_impl->preparation->StartWithParts(CDevicePreparationParts::CategoryPrinter, m_impl->done.get(),
                                            parts ? parts : &m_impl->parts, m_impl->stateView.get()) != 0)
        return 0;
    m_impl->started = true;
    if (WaitForSingleObject(m_impl->done.get(), limitMs) != WAIT_OBJECT_0) {
        End();
        return 0;
    }
    // The done event also comes after a failed Initialize.
    LONG ext = 0;
    if (parts && m_impl->preparation->GetLastResult(CDevicePreparationParts::CategoryPrinter, &ext) != 1) {
        End();
        return 0;
    }
    return 1;
}

void SharedPreparation::End()
{
    if (!m_impl->started || !m_impl->preparation) return;
    m_impl->preparation->Stop(CDevicePreparationParts::CategoryPrinter);
    m_impl->started = false;
}

void SharedPreparation::Suspend()
{
    if (m_impl->preparation) m_impl->preparation->Suspend(kEveryCategory);
}

void SharedPreparation::Resume()
{
    if (m_impl->preparation) m_impl->preparation->Resume(kEveryCategory);
}

}   // namespace posprinterlegacy::devcore
