#pragma once
// What keeps the other tabs going while one tab's terminal waits for its
// controller: the echo of a command line it rewrote, a send the controller
// holds up, a connect. The waits call ServeOthers again and again (every
// pause between two reads, every slice of a socket wait); it runs the event
// loop once for what is pending, without the operator's input, while this
// tab's own socket notifications and timers are held back: the tab is in
// the middle of an exchange that nothing of its own may enter. What was held
// back is delivered as soon as the wait is over. The operator's keys and
// clicks wait in the event queue until then, in their order. With one tab
// there is nothing to serve and nothing runs.

#include <functional>
#include <vector>

#include "os/Pause.h"

namespace vosta::qt {

class TabHold {
public:
    // tabCount: the window's count of tabs, read at each call.
    explicit TabHold(const int& tabCount) : tabCount_(tabCount) {}

    bool Held() const { return depth_ > 0; }
    void ServeOthers();
    // Held back while the tab waits: called once the wait has ended.
    void OnRelease(std::function<void()> resume) { resumes_.push_back(std::move(resume)); }

    // Holds the tab for the scope's life (nested holds count).
    class Scope {
    public:
        explicit Scope(TabHold& hold) : hold_(hold) { ++hold_.depth_; }
        ~Scope() { hold_.Release(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TabHold& hold_;
    };

private:
    void Release();

    const int& tabCount_;
    int depth_ = 0;
    std::vector<std::function<void()>> resumes_;
};

// A tab's pause between two reads of its controller: the other tabs are
// served, then the program's own pause sleeps.
class TabPause : public Pause {
public:
    TabPause(TabHold& hold, Pause& pause) : hold_(hold), pause_(pause) {}
    void Sleep(int milliseconds) override {
        hold_.ServeOthers();
        pause_.Sleep(milliseconds);
    }
    void Yield() override { pause_.Yield(); }

private:
    TabHold& hold_;
    Pause& pause_;
};

}  // namespace vosta::qt
