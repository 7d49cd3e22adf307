// One object per name in the process, whichever module asks. Static part libraries are linked into
// several shared objects; what they keep per process (open connections, for example) is found here
// by name, so every copy of their code reaches the same object.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace plat {

// The object named name, made by make on first use and kept until the process ends. Every caller
// of one name must agree on the object's type (put a version in the name when it changes).
std::shared_ptr<void> processObject(const std::string& name,
                                    const std::function<std::shared_ptr<void>()>& make);

template <typename T> std::shared_ptr<T> processObject(const std::string& name)
{
    return std::static_pointer_cast<T>(
        processObject(name, [] { return std::static_pointer_cast<void>(std::make_shared<T>()); }));
}

}   // namespace plat
