// What the printer service asks the service control manager. While no query is installed, every
// question is answered as when the manager cannot be opened.
#pragma once

#include <string_view>

namespace printerkit {

class ServiceManagerQuery {
public:
    virtual ~ServiceManagerQuery() = default;
    // false when the manager cannot be opened for connecting.
    virtual bool Connect() = 0;
    // Whether the service can be opened with the query-status right.
    virtual bool OpenService(std::u16string_view name) = 0;
};

// The process's query; null when there is none. The caller keeps the object alive while it is set.
void SetServiceManagerQuery(ServiceManagerQuery* query);
ServiceManagerQuery* GetServiceManagerQuery();

}   // namespace printerkit
