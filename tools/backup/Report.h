#pragma once
// What a run shows: while it goes on, a live table on a terminal (state,
// bytes and time of the controllers under way, a line for each one done)
// or a plain line per event otherwise; at the end the summary, and the
// same as a JSON document.

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

#include "BackupRun.h"

namespace vosta::backup {

class Progress : public RunEvents {
public:
    enum class Mode { Live, Plain, Quiet };

    Progress(const std::vector<Controller>& controllers, Mode mode, std::FILE* out);

    void Stage(size_t index, ExchangeStage stage) override;
    void Bytes(size_t index, long long bytes) override;
    void Finished(size_t index, const ControllerResult& result) override;

    // Redraws the live table (called by the run's own thread now and then,
    // and once at the end to take the table away).
    void Redraw(bool last);

private:
    struct Row {
        bool active = false;
        bool done = false;
        ExchangeStage stage = ExchangeStage::Connecting;
        long long bytes = 0;
        std::chrono::steady_clock::time_point started;
    };
    void Line(const std::string& text);  // a plain line, or one above the live table
    std::string Label(size_t index) const;

    const std::vector<Controller>& controllers_;
    Mode mode_;
    std::FILE* out_;
    std::mutex lock_;
    std::vector<Row> rows_;
    std::vector<std::string> pending_;  // lines to print above the table
    size_t drawnLines_ = 0;             // lines of the table on the screen
    size_t finished_ = 0, failed_ = 0;
};

// One line for a controller that finished: ok with its size, time and
// change, or failed with the reason.
std::string ResultLine(const ControllerResult& result);

// The summary printed at the end.
std::string Summary(const std::vector<ControllerResult>& results);

// The version of the tool, the package's.
extern const char* const kToolVersion;

// What the report tells of the run as a whole.
struct RunInfo {
    std::time_t started = 0;
    std::time_t ended = 0;
    std::string repository;  // the out folder
    std::string commit;      // the run's commit; empty when it made none
    std::string failure;     // why the run could not finish; empty when it did
};

// A time as UTC in ISO 8601: 2026-01-05T02:30:00Z.
std::string IsoTime(std::time_t when);

// The report as a JSON document.
std::string JsonReport(const std::vector<ControllerResult>& results, const RunInfo& run);

}  // namespace vosta::backup
