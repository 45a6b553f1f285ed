#pragma once
// The status bar's texts in both languages, code page 932, made from what
// the terminal knows at the moment: the connection, the log file, and the
// transfer in progress with its bytes, rate, share done and a turning mark
// that shows it is busy.

#include <string>

#include "messages/MessageTable.h"
#include "os/WallClock.h"
#include "transfer/TransferSession.h"

namespace vosta {

enum class ConnectionPhase { NotConnected, Connecting, Connected, Reconnecting };

struct ConnectionStatus {
    ConnectionPhase phase = ConnectionPhase::NotConnected;
    std::string address;       // of the connection or the attempt
    std::string name;          // the current host's name, shown while connected
    LocalTime since;           // when the connection was made
    int attempt = 0;           // the reconnection's attempt due
    int secondsToAttempt = 0;  // the pause before it, counted down; 0 while it runs or is due
};

struct TransferStatus {
    TransferDirection direction = TransferDirection::Reading;  // Reading: a load; Writing: a save
    std::string name;
    long long bytes = 0;
    long long size = -1;      // a load's file size; -1 when not known
    long long elapsedMs = 0;  // since the file was opened
    int busyStep = 0;         // the mark turns one step per update
};

// What the status bar shows: three fields, and a load's share done.
struct StatusLine {
    std::string connection;
    std::string logging;
    std::string transfer;  // empty while none is in progress
    std::string paste;     // empty while none runs
    int percent = -1;      // 0 to 100 during a load of known size; -1 otherwise
    bool operator==(const StatusLine&) const = default;
};

// "Not connected", "Connecting to ADDR…", "Connected to ADDR (NAME) since
// HH:MM:SS", "Reconnecting to ADDR (attempt N in S s)…" while the pause
// before an attempt goes on, "Reconnecting to ADDR (attempt N)…" once it
// is due.
std::string ConnectionStatusText(Language language, const ConnectionStatus& status);
// "Log: off", or "Log: " and the log file's name.
std::string LoggingStatusText(Language language, bool logging, const std::string& name);
// "Saving "NAME": 12,288 bytes, 45.1 KB/s |" or "Loading "NAME": 1,024 of
// 2,048 bytes (50%), 1.2 MB/s /"; the rate once a tenth of a second has
// passed. NAME, the controller's, as QuotedPeerText shows it.
std::string TransferStatusText(Language language, const TransferStatus& status);
// "Save failed: NAME unchanged, 12,288 bytes in NAME.part": the mark of a
// save that failed.
std::string FailedSaveStatusText(Language language, const std::string& name, long long bytes);
// "Pasting 12 of 2,000 lines (Esc stops)": the lines of a paste typed so far.
std::string PasteStatusText(Language language, int sent, int lines);
// A load's share done, 0 to 100; -1 for a save or an unknown size.
int TransferPercent(const TransferStatus& status);

// The pause before a reconnection's attempt in whole seconds, rounded up:
// the figure a countdown shows.
int CountdownSeconds(int waitMs);

// 2097152 as "2,097,152".
std::string GroupedDigits(long long value);
// Bytes per second as "512 B/s", "45.1 KB/s" or "1.2 MB/s" (units of 1024).
std::string RateText(long long bytes, long long elapsedMs);

}  // namespace vosta
