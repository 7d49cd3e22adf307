/*
 * Shares one query pointer across threads, null until set. The atomic covers the pointer, not the
 * object's lifetime.
 */
#include "posprinter/parts/ServiceManagerQuery.h"

#include <atomic>

namespace posprinter {

namespace {
std::atomic<ServiceManagerQuery*> g_query{nullptr};
}

void SetServiceManagerQuery(ServiceManagerQuery* query) { g_query.store(query); }
ServiceManagerQuery* GetServiceManagerQuery() { return g_query.load(); }

}   // namespace posprinter
