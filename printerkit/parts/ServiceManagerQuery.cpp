/*
 * Keeps one process-wide query pointer in an atomic, so threads may set and read it without a
 * lock.
 */
#include "printerkit/parts/ServiceManagerQuery.h"

#include <atomic>

namespace printerkit {

namespace {
std::atomic<ServiceManagerQuery*> g_query{nullptr};
}

void SetServiceManagerQuery(ServiceManagerQuery* query) { g_query.store(query); }
ServiceManagerQuery* GetServiceManagerQuery() { return g_query.load(); }

}   // namespace printerkit
