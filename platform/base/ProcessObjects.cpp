#include "platform/base/ProcessObjects.h"

#include <map>
#include <mutex>

namespace plat {

std::shared_ptr<void> processObject(const std::string& name,
                                    const std::function<std::shared_ptr<void>()>& make)
{
    static std::mutex mutex;
    static auto* objects = new std::map<std::string, std::shared_ptr<void>>();   // kept past exit handlers
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = (*objects)[name];
    if (!slot) slot = make();
    return slot;
}

}   // namespace plat
