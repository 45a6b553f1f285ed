#pragma once
// The commands of the menu items and of the main frame's shortcuts. The
// numbers are the ids of the menu resource the bars were drawn from; the
// front end keeps them on its menu items. The items added since have
// numbers of their own above the resource's.

namespace vosta {

enum class CommandId : int {
    None = 0,  // popups and separators; keys that are no shortcut
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    EditCopy = 57634,
    EditCut = 57635,
    EditPaste = 57637,
    EditUndo = 57643,
    NextPane = 57680,      // F6, Ctrl+Page Down: the next tab
    PreviousPane = 57681,  // Shift+F6, Ctrl+Page Up: the tab before
    OpenLogFile = 32776,
    CloseLogFile = 32777,
    Exit = 57665,
    Connect = 32773,
    SelConnect = 32785,
    Disconnect = 32774,
    Options = 32775,
    Font = 32782,
    HelpContents = 32781,
    About = 57664,
    LogTimestamps = 32800,             // File > Log Timestamps
    AutoReconnect = 32801,             // Com > Reconnect Automatically
    StatusBar = 32802,                 // View > Status Bar
    Find = 32803,                      // View > Find...
    ZoomIn = 32820,                    // View > Zoom In
    ZoomOut = 32821,                   // View > Zoom Out
    ActualSize = 32822,                // View > Actual Size
    HistoryLines = 32810,              // View > History Lines...
    SaveHistoryAs = 32811,             // File > Save History As... (UTF-8)
    SaveHistoryAsCodePage932 = 32812,  // File > Save History As Shift-JIS...
    ConnectInNewTab = 32830,           // Com > Connect in New Tab...
    CloseTab = 32831,                  // Com > Close Tab
    Placeholder = 65535,               // the one item of the bar the frame is created with
    // The window's own shortcuts, no item of the menu resource.
    HistoryPageBack = 33024,     // Shift+Page Up
    HistoryPageForward = 33025,  // Shift+Page Down
    FindNext = 33026,            // F3
    FindPrevious = 33027,        // Shift+F3
    StopPaste = 33028,           // the right button's menu, while a paste runs
};

}  // namespace vosta
