// Who the registry thinks the caller is.
#include "platform/registry/RegInternal.h"

#include "platform/base/Path.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <optional>

namespace plat::reg {
namespace {

// Works out who the registry takes the caller to be, on first demand, and keeps the answer under
// one mutex. An identity that was set is marked explicit, so forgetProcessIdentity leaves it in
// place while resetRegistryIdentity drops it and its mark.
std::mutex g_identityMutex;
std::optional<RegIdentity> g_identity;
bool g_identityExplicit = false;

RegIdentity processIdentity()
{
    RegIdentity id;
    id.user = userName();
    if (struct passwd* pw = getpwuid(geteuid())) {
        int count = 64;
        std::vector<gid_t> gids(static_cast<size_t>(count));
        // When the array is too small, the call fails and puts the number needed in count: a user
        // in 100 groups gets a second call with room for 100.
        if (getgrouplist(pw->pw_name, pw->pw_gid, gids.data(), &count) < 0 && count > 64) {
            gids.resize(static_cast<size_t>(count));
            getgrouplist(pw->pw_name, pw->pw_gid, gids.data(), &count);
        }
        // Cuts off the unused entries, which are zero and would otherwise be looked up as group 0.
        gids.resize(static_cast<size_t>(count > 0 ? count : 0));
        for (gid_t g : gids)
            if (struct group* gr = getgrgid(g)) id.groups.emplace_back(gr->gr_name);
    }
    // A machine root that belongs to the user is that user's own machine.
    struct stat st {};
    // A machine root that cannot be examined counts as not owned.
    bool ownsMachine = ::stat(machineRoot().c_str(), &st) == 0 && st.st_uid == geteuid();
    id.administrator = isAdministrator() || ownsMachine;
    return id;
}

}   // namespace

RegIdentity identity()
{
    std::lock_guard<std::mutex> g(g_identityMutex);
    // The lock is held while the identity is worked out, so threads arriving together do this
    // once.
    if (!g_identity) g_identity = processIdentity();
    return *g_identity;
}

void forgetProcessIdentity()
{
    std::lock_guard<std::mutex> g(g_identityMutex);
    if (!g_identityExplicit) g_identity.reset();
}

}   // namespace plat::reg

namespace plat {

RegIdentity registryIdentity() { return reg::identity(); }

void setRegistryIdentity(const RegIdentity& id)
{
    std::lock_guard<std::mutex> g(reg::g_identityMutex);
    reg::g_identity = id;
    reg::g_identityExplicit = true;
}

void resetRegistryIdentity()
{
    std::lock_guard<std::mutex> g(reg::g_identityMutex);
    reg::g_identity.reset();
    reg::g_identityExplicit = false;
}

}   // namespace plat
