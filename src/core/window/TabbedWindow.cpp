/*
 * Runs several terminals in one window: tabs_ lists them in the same order as the front end's
 * pages, and shown_ is the index of the one on view. Commands about tabs and the exit are handled
 * here; the rest go to the shown terminal, and FollowShown then carries the window's settings to
 * the others. The list is never empty, since the constructor adds the first tab and CloseTab
 * refuses the last, so Shown() can be called at any time.
 */
#include "window/TabbedWindow.h"

#include "window/Accelerators.h"

namespace vosta {

TabbedWindow::TabbedWindow(WindowedTerminal& first, TabPages& pages, Pause& pause) : pages_(pages), pause_(pause) {
    tabs_.push_back(&first);
    // The tab is in tabs_ before its label reports here, because OnTabLabelChanged searches that
    // list for the page's index.
    first.label.SetDisplay(this);
    first.label.Refresh();
}

void TabbedWindow::OnTabLabelChanged(const TabLabel& label) {
    for (int i = 0; i < Count(); ++i) {
        if (&tabs_[i]->label == &label) pages_.SetPageLabel(i, label.Text());
    }
}

FrameAction TabbedWindow::OnCommand(CommandId command) {
    switch (command) {
        case CommandId::NextPane:
            Step(1);
            return FrameAction::None;
        case CommandId::PreviousPane:
            Step(-1);
            return FrameAction::None;
        case CommandId::ConnectInNewTab:
            OnConnectInNewTab();
            return FrameAction::None;
        case CommandId::CloseTab:
            CloseTab(shown_);
            return FrameAction::None;
        // Not left to the shown terminal, whose own Exit asks about that terminal alone.
        case CommandId::Exit:
            return ConfirmClose() ? FrameAction::Close : FrameAction::None;
        default:
            break;
    }
    WindowedTerminal& shown = Shown();
    const FrameAction action = shown.OnCommand(command);
    FollowShown(command);
    return action;
}

void TabbedWindow::FollowShown(CommandId command) {
    const WindowedTerminal& shown = Shown();
    for (WindowedTerminal* tab : tabs_) {
        if (tab == &shown) continue;
        switch (command) {
            case CommandId::Font:
            case CommandId::ZoomIn:
            case CommandId::ZoomOut:
            case CommandId::ActualSize:
                // The command may have changed nothing, as when a dialog is cancelled, so only a
                // tab whose value differs is redone.
                if (tab->Terminal().font != shown.Terminal().font) tab->FollowFont(shown);
                break;
            case CommandId::HistoryLines: {
                const int lines = shown.Terminal().doc.HistoryLines();
                if (tab->Terminal().doc.HistoryLines() != lines) tab->rendering.ResizeHistory(lines);
                break;
            }
            case CommandId::StatusBar:
                tab->status.SetShown(shown.status.Shown());
                break;
            default:
                return;
        }
    }
}

bool TabbedWindow::OnUpdateCommand(CommandId command) const {
    switch (command) {
        case CommandId::NextPane:
        case CommandId::PreviousPane:
        case CommandId::CloseTab:
            return Count() > 1;
        case CommandId::ConnectInNewTab:
            return true;
        default:
            return Shown().OnUpdateCommand(command);
    }
}

bool TabbedWindow::OnUpdateCheck(CommandId command) const { return Shown().OnUpdateCheck(command); }

bool TabbedWindow::TranslateAccelerator(const KeyChord& keys) {
    // The namespace picks the free function that looks the keys up; the bare name would find this
    // member. The command then runs through OnCommand above, so shortcuts reach the tab commands
    // and FollowShown too.
    const CommandId command = vosta::TranslateAccelerator(keys);
    if (command == CommandId::None) return false;
    OnCommand(command);
    return true;
}

void TabbedWindow::Step(int steps) {
    if (Count() < 2) return;  // F6 and the rest do nothing with one tab
    // Wraps at both ends. With three tabs and the first shown, a step of -1 gives -1 % 3 = -1,
    // then -1 + 3 = 2, the last tab; without the added count the index would be negative.
    Show(((shown_ + steps) % Count() + Count()) % Count());
}

void TabbedWindow::Show(int index) {
    if (index < 0 || index >= Count() || index == shown_) return;
    WindowedTerminal& hidden = Shown();
    // The old tab lets go of the frame before the new one takes it, so two tabs never count as
    // shown at once.
    hidden.shownFrame.SetShown(false);
    hidden.label.SetShown(false);
    shown_ = index;
    WindowedTerminal& shown = Shown();
    pages_.ShowPage(index);
    shown.shownFrame.SetShown(true);
    shown.label.SetShown(true);
    shown.status.Update();
}

void TabbedWindow::OnConnectInNewTab() {
    const std::optional<HostEntry> host = Shown().ChooseHostForNewTab();
    if (host) OpenTab(*host);
}

WindowedTerminal& TabbedWindow::OpenTab(const HostEntry& host, std::optional<int> port) {
    WindowedTerminal& from = Shown();
    WindowedTerminal& tab = pages_.AddPage();
    tab.shownFrame.SetShown(false);
    tab.label.SetShown(false);
    // Listed before CreateViewBeside, which refreshes the label: the report must find the tab to
    // name its page.
    tabs_.push_back(&tab);
    tab.label.SetDisplay(this);
    tab.CreateViewBeside(from, host);
    // Set after CreateViewBeside has copied the shown tab's settings, so that the port given wins.
    if (port) tab.Terminal().view.hostPort = *port;
    Show(Count() - 1);
    tab.ConnectToCurrentHost();
    return tab;
}

void TabbedWindow::CloseTab(int index) {
    if (index < 0 || index >= Count() || Count() < 2) return;
    WindowedTerminal& tab = Tab(index);
    VostaTerminal& terminal = tab.Terminal();
    // A transfer open asks as the exit does; a connection asks its own question.
    if (TransferUnderway(terminal)) {
        if (terminal.messages.ShowMessage(kTextAbortQuestion, BoxStyle::YesNo) == BoxAnswer::No) return;
    } else if (terminal.doc.connected) {
        if (terminal.messages.ShowMessage(kTextCloseTabQuestion, BoxStyle::YesNo) == BoxAnswer::No) return;
    }
    // The box's wait may have let the operator close or switch meanwhile.
    index = -1;
    // Only the address is compared here; the terminal itself is not touched until it is found in
    // the list again.
    for (int i = 0; i < Count(); ++i) {
        if (tabs_[i] == &tab) index = i;
    }
    if (index < 0 || Count() < 2) return;
    terminal.reconnect.Stop();
    if (terminal.doc.connected) terminal.view.DisconnectAndRedraw();
    // A neighbour is shown first, as RemovePage must not get the page on view. Closing the middle
    // of three shows index 2, which becomes 1 once the entry is erased; closing the last shows
    // index 1, which stays.
    if (index == shown_) Show(index + 1 < Count() ? index + 1 : index - 1);
    tab.label.SetDisplay(nullptr);
    tabs_.erase(tabs_.begin() + index);
    if (shown_ > index) --shown_;
    // Last, because the terminal goes with its page and the references above end here.
    pages_.RemovePage(index);
}

bool TabbedWindow::ConfirmClose() {
    std::vector<VostaTerminal*> terminals;
    for (WindowedTerminal* tab : tabs_) terminals.push_back(&tab->Terminal());
    return AskBeforeExit(terminals, Shown().Terminal(), pause_);
}

void TabbedWindow::CloseFrame() {
    for (WindowedTerminal* tab : tabs_) {
        // Hidden tabs only stop and disconnect. Their own CloseFrame would write settings too, and
        // the file should get those of the shown tab, which closes last.
        if (tab == &Shown()) continue;
        VostaTerminal& terminal = tab->Terminal();
        terminal.reconnect.Stop();
        if (terminal.doc.connected) terminal.view.DisconnectAndRedraw();
    }
    Shown().CloseFrame();
}

}  // namespace vosta
