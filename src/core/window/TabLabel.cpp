/*
 * Keeps a tab's label in step with its terminal: the host, then what the transfer or connection is
 * doing, then a star for output that came while the tab was hidden. SetShown and the end of a
 * receive pass both go to Refresh, which has Compose read the state, rebuilds the text through
 * TabLabelText if state or host changed, and tells the display. Of that state newOutput_ alone is
 * kept here between events; the rest is read afresh from the terminal.
 */
#include "window/TabLabel.h"

#include <cstdio>

namespace vosta {

std::string TabLabelText(Language language, const std::string& host, const TabState& state) {
    const bool japanese = language == Language::Japanese;
    std::string label = host;
    // A running transfer takes the place of the connection words, so a label has one bracketed
    // part at most: host A, loading at 50 percent with new output, gives "A (loading 50%) *".
    if (state.transferring) {
        const bool load = state.direction == TransferDirection::Reading;
        // 読込中 / 保存中
        std::string words =
            japanese ? (load ? "\x93\xc7\x8d\x9e\x92\x86" : "\x95\xdb\x91\xb6\x92\x86") : (load ? "loading" : "saving");
        // A save, or a load of unknown size, comes with -1 and shows its word without a figure.
        if (state.percent >= 0) {
            char share[16];
            std::snprintf(share, sizeof share, " %d%%", state.percent);
            words += share;
        }
        label += " (" + words + ")";
    } else {
        switch (state.phase) {
            case ConnectionPhase::Connecting:
                label += japanese
                             ? " (\x90\xda\x91\xb1\x82\xb5\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81\x63)"  // 接続しています…
                             : " (connecting\x81\x63)";
                break;
            case ConnectionPhase::Connected:
                label += japanese ? " (\x90\xda\x91\xb1\x92\x86)" : " (connected)";  // 接続中
                break;
            case ConnectionPhase::Reconnecting:
                label += japanese ? " (\x8d\xc4\x90\xda\x91\xb1\x92\x86)" : " (reconnecting)";  // 再接続中
                break;
            // Adds no words: the bare host stands for a tab without a connection.
            case ConnectionPhase::NotConnected:
                break;
        }
    }
    if (state.newOutput) label += " *";
    return label;
}

TabLabel::TabLabel(VostaTerminal& terminal) : terminal_(terminal) { terminal_.view.AddObserver(*this); }

// Ends the registration made in the constructor; the terminal must outlive the label.
TabLabel::~TabLabel() { terminal_.view.RemoveObserver(*this); }

void TabLabel::SetShown(bool shown) {
    shown_ = shown;
    // Cleared before Refresh, so that the star leaves the label in the same call. Hiding the tab
    // leaves the flag as it is.
    if (shown_) newOutput_ = false;
    Refresh();
}

void TabLabel::OnReceivePassEnded() {
    if (!shown_) newOutput_ = true;
    // Needed for a shown tab too, since the pass may have moved a transfer's share.
    Refresh();
}

TabState TabLabel::Compose() const {
    const VostaTerminal& t = terminal_;
    TabState state;
    state.phase = ConnectionPhaseOf(t);
    if (t.transfer.File().IsOpen()) {
        const TransferSession& session = t.transfer.Session();
        state.transferring = true;
        state.direction = session.direction;
        // Filled with just the three fields TransferPercent reads, so the label's share follows
        // the same rule as the status bar's.
        TransferStatus transfer;
        transfer.direction = session.direction;
        transfer.bytes = session.progress.bytes;
        transfer.size = session.progress.size;
        state.percent = TransferPercent(transfer);
    }
    state.newOutput = newOutput_;
    return state;
}

void TabLabel::Refresh() {
    const TabState state = Compose();
    // A name of spaces alone (the settings' stand-in for none) is no name.
    const std::string& name = terminal_.view.hostName;
    const bool named = name.find_first_not_of(' ') != std::string::npos;
    // Without a usable name the address stands in, so a name of three spaces gives the address.
    const std::string& host = named ? name : terminal_.view.hostAddress;
    // The composed_ flag lets the first call through even if state and host equal what the members
    // start with.
    if (composed_ && state == state_ && host == host_) return;
    composed_ = true;
    state_ = state;
    host_ = host;
    text_ = TabLabelText(terminal_.messages.currentLanguage, host_, state_);
    // Told last, once state, host and text are stored, so a display that reads the label during
    // the call finds the new text. Without a display the text is still kept.
    if (display_) display_->OnTabLabelChanged(*this);
}

}  // namespace vosta
