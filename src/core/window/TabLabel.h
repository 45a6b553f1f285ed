#pragma once
// A tab's label: its host's name (its address when the name is empty) and
// how its terminal stands: connecting, connected, reconnecting, saving or
// loading (with a load's share done), and a mark for output that came while
// the tab was not shown. It follows the view's connection and the end of
// each receive pass, and tells the window only when the text changed, so
// nothing runs for an idle tab.

#include <string>

#include "app/VostaTerminal.h"
#include "connection/ConnectionObserver.h"
#include "window/StatusBar.h"

namespace vosta {

struct TabState {
    ConnectionPhase phase = ConnectionPhase::NotConnected;
    bool transferring = false;
    TransferDirection direction = TransferDirection::Reading;  // Reading: a load; Writing: a save
    int percent = -1;                                          // a load's share done; -1 when not known
    bool newOutput = false;
    bool operator==(const TabState&) const = default;
};

// "R1", "R1 (connected)", "R1 (loading 42%)", "R1 (saving) *" ...
std::string TabLabelText(Language language, const std::string& host, const TabState& state);

class TabLabel;

// Where a changed label goes: the window, which finds the tab's place.
class TabLabelDisplay {
public:
    virtual ~TabLabelDisplay() = default;
    virtual void OnTabLabelChanged(const TabLabel& label) = 0;
};

class TabLabel : public ConnectionObserver {
public:
    explicit TabLabel(VostaTerminal& terminal);
    ~TabLabel() override;
    TabLabel(const TabLabel&) = delete;
    TabLabel& operator=(const TabLabel&) = delete;

    void SetDisplay(TabLabelDisplay* display) { display_ = display; }
    // Shown, the mark of new output goes.
    void SetShown(bool shown);
    // Composes the label now and tells the display when it changed (a host
    // chosen, a tab made).
    void Refresh();
    const std::string& Text() const { return text_; }

    void OnConnectionStateChanged() override { Refresh(); }
    void OnReceivePassEnded() override;

private:
    TabState Compose() const;

    VostaTerminal& terminal_;
    TabLabelDisplay* display_ = nullptr;
    bool shown_ = true;
    bool newOutput_ = false;
    bool composed_ = false;
    TabState state_;
    std::string host_;
    std::string text_;
};

}  // namespace vosta
