#pragma once
// The seconds clock (the C runtime's time()) behind an interface, so that the
// waits of the command interception and the exit probe can be tested without
// sleeping.

#include <ctime>

namespace vosta {

class SecondsClock {
public:
    virtual ~SecondsClock() = default;
    virtual long long Now() = 0;  // whole seconds
};

class SystemSecondsClock : public SecondsClock {
public:
    long long Now() override { return static_cast<long long>(std::time(nullptr)); }
};

}  // namespace vosta
