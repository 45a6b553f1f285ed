/*
 * Turns what a backup run reports into output: live or plain progress while it goes on, then
 * result lines, a text summary and a JSON document. Stage, Bytes and Finished write into one Row
 * per controller under a single lock, and Line prints at once or queues the text for the next
 * Redraw. Redraw takes the same lock, puts the queued lines above the table and keeps in
 * drawnLines_ how far to go back next time. The functions after it hold no state and work from
 * finished results.
 */
#include "Report.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace vosta::backup {

const char* const kToolVersion = VOSTA_BACKUP_VERSION;

namespace {

const char* StageName(ExchangeStage stage) {
    switch (stage) {
        case ExchangeStage::Connecting:
            return "connecting";
        case ExchangeStage::WaitingForPrompt:
            return "waiting for the prompt";
        case ExchangeStage::Typing:
            return "typing the command";
        case ExchangeStage::Saving:
            return "saving";
    }
    return "";
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Address(const Controller& controller) { return controller.address + ":" + std::to_string(controller.port); }

std::string Plural(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

struct ScreenSize {
    int columns = 80;
    int rows = 24;
};

// An output that is no terminal fails the ioctl and keeps 80 by 24. A reported width of 20 or
// less, 0 included, keeps 80 too, so Redraw can divide by the width and take 1 off it.
ScreenSize SizeOf(std::FILE* out) {
    ScreenSize screen;
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0) {
        if (size.ws_col > 20) screen.columns = size.ws_col;
        if (size.ws_row > 0) screen.rows = size.ws_row;
    }
    return screen;
}

}  // namespace

// Only a reference to the controllers is kept, so their vector must outlive this object and keep
// its size and order: an index means the same controller in controllers_ and in rows_.
Progress::Progress(const std::vector<Controller>& controllers, Mode mode, std::FILE* out)
    : controllers_(controllers), mode_(mode), out_(out), rows_(controllers.size()) {}

std::string Progress::Label(size_t index) const {
    const Controller& controller = controllers_[index];
    return controller.folder + " (" + Address(controller) + ")";
}

// The caller already holds lock_, as Stage and Finished do; the mutex is not recursive, so it must
// not be locked again here. In Live mode the text waits, because printed now it would land in the
// table.
void Progress::Line(const std::string& text) {
    if (mode_ == Mode::Quiet) return;
    if (mode_ == Mode::Live) {
        pending_.push_back(text);
        return;
    }
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

void Progress::Stage(size_t index, ExchangeStage stage) {
    std::lock_guard<std::mutex> hold(lock_);
    Row& row = rows_[index];
    // The clock starts at a controller's first stage and runs on through the later ones, so TIME
    // covers the whole exchange and not the current stage.
    if (!row.active) {
        row.active = true;
        row.started = std::chrono::steady_clock::now();
    }
    row.stage = stage;
    // The live table shows the stage itself; plain lines tell two of them.
    if (mode_ == Mode::Plain && (stage == ExchangeStage::Connecting || stage == ExchangeStage::Saving)) {
        Line(Label(index) + ": " + StageName(stage));
    }
}

void Progress::Bytes(size_t index, long long bytes) {
    std::lock_guard<std::mutex> hold(lock_);
    rows_[index].bytes = bytes;
}

void Progress::Finished(size_t index, const ControllerResult& result) {
    std::lock_guard<std::mutex> hold(lock_);
    rows_[index].active = false;
    rows_[index].done = true;
    ++finished_;
    if (!result.ok) ++failed_;
    Line(ResultLine(result));
}

void Progress::Redraw(bool last) {
    if (mode_ != Mode::Live) return;
    std::lock_guard<std::mutex> hold(lock_);
    const ScreenSize size = SizeOf(out_);
    const size_t columns = static_cast<size_t>(size.columns);
    // Back to the table's first line, and every line written over where it
    // stands: a clear of the whole screen from its top would put the table
    // into the scrollback of some terminals (tmux) at each redraw.
    std::string screen;
    const size_t before = drawnLines_;
    // Each redraw leaves the cursor on the line below the table, so going up drawnLines_ lines
    // reaches its first line. With nothing drawn the sequence is left out, since terminals take a
    // count of 0 as 1.
    if (before > 0) screen += "\x1b[" + std::to_string(before) + "F";
    size_t written = 0;  // screen lines from the table's old first line
    auto put = [&](const std::string& line) {
        screen += line + "\x1b[K\n";
        // Queued lines are not cut and may wrap, so the screen lines they take are rounded up: 200
        // bytes at 80 columns give (200 + 79) / 80 = 3. An empty line still takes one.
        written += line.empty() ? 1 : (line.size() + columns - 1) / columns;
    };
    for (const std::string& line : pending_) put(line);
    pending_.clear();
    // Counts the table alone, so that the next redraw leaves the queued lines just written
    // standing above it.
    drawnLines_ = 0;
    if (!last) {
        const size_t width = columns - 1;  // no line of the table may wrap
        // The cursor can go back only to the top of the screen: the table,
        // and the line below it, keep to it.
        const size_t room = static_cast<size_t>(std::max(size.rows - 1, 1));
        const auto now = std::chrono::steady_clock::now();
        auto add = [&](std::string line) {
            if (line.size() > width) line.resize(width);
            put(line);
            ++drawnLines_;
        };
        const size_t active =
            static_cast<size_t>(std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.active; }));
        // The header, the rows and the count below them; when the rows do
        // not all fit, as many as do and a line for the others.
        const bool header = room >= 3;
        const size_t fixed = header ? 2 : 1;
        size_t shown = active;
        bool more = false;
        // With 24 rows, room is 23 and fixed is 2. Thirty active controllers do not fit, so shown
        // becomes 23 - 2 - 1 = 20: header, 20 rows, the line for the other 10 and the count fill
        // the 23 lines. room is never below fixed, and more needs a line beyond it, so the
        // unsigned subtraction cannot wrap.
        if (fixed + active > room) {
            more = room > fixed;
            shown = room - fixed - (more ? 1 : 0);
        }
        char row[256];
        std::snprintf(row, sizeof row, "%-32s %-21s %-22s %12s %7s", "CONTROLLER", "ADDRESS", "STATE", "BYTES", "TIME");
        if (header) add(row);
        for (size_t i = 0, listed = 0; i < rows_.size() && listed < shown; ++i) {
            if (!rows_[i].active) continue;
            ++listed;
            const double seconds = std::chrono::duration<double>(now - rows_[i].started).count();
            // The strings made by Address and Fixed live until this call ends, so their pointers
            // hold. A folder name over 32 characters shifts the columns after it.
            std::snprintf(row, sizeof row, "%-32s %-21s %-22s %12lld %6ss", controllers_[i].folder.c_str(),
                          Address(controllers_[i]).c_str(), StageName(rows_[i].stage), rows_[i].bytes,
                          Fixed(seconds, 1).c_str());
            add(row);
        }
        if (more) add("and " + std::to_string(active - shown) + " more under way");
        add(std::to_string(finished_) + " of " + std::to_string(rows_.size()) + " done, " + std::to_string(failed_) +
            " failed");
    }
    // What is left of a taller table before, cleared line by line.
    if (written < before) {
        for (size_t i = written; i < before; ++i) screen += "\x1b[2K\n";
        screen += "\x1b[" + std::to_string(before - written) + "F";
    }
    std::fputs(screen.c_str(), out_);
    std::fflush(out_);
}

std::string ResultLine(const ControllerResult& result) {
    const Controller& controller = result.controller;
    std::string line = controller.folder + " (" + Address(controller) + "): ";
    if (!result.ok) return line + "failed: " + result.reason;
    line += "ok, " + Plural(result.files, "file", "files") + ", " + Plural(result.bytes, "byte", "bytes") + " in " +
            Fixed(result.seconds, 1) + " s, ";
    // changed is an optional: without a value there was no earlier backup to compare with, which
    // must be tested before the value is read.
    line += !result.changed ? "first backup" : *result.changed ? "changed" : "unchanged";
    return line;
}

// One pass counts and collects both lists, so the counts can stand before them. A failed
// controller is in none of the three change counts: 5 results with 1 failed, 1 first backup and 1
// changed read 4 succeeded, 1 failed, 1 changed, 2 unchanged.
std::string Summary(const std::vector<ControllerResult>& results) {
    size_t succeeded = 0, changed = 0, unchanged = 0, first = 0;
    std::string failures, changes;
    for (const ControllerResult& result : results) {
        const std::string label = "  " + result.controller.folder + " (" + Address(result.controller) + ")";
        if (!result.ok) {
            failures += label + ": " + result.reason + "\n";
            continue;
        }
        ++succeeded;
        if (!result.changed) {
            ++first;
        } else if (*result.changed) {
            ++changed;
            changes += label + "\n";
        } else {
            ++unchanged;
        }
    }
    std::string text = "Summary: " + Plural(static_cast<long long>(results.size()), "controller", "controllers") +
                       ", " + std::to_string(succeeded) + " succeeded, " + std::to_string(results.size() - succeeded) +
                       " failed; " + std::to_string(changed) + " changed, " + std::to_string(unchanged) +
                       " unchanged, " + Plural(static_cast<long long>(first), "first backup", "first backups") + "\n";
    if (!failures.empty()) text += "Failed:\n" + failures;
    if (!changes.empty()) text += "Changed since the previous backup:\n" + changes;
    return text;
}

std::string IsoTime(std::time_t when) {
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

std::string JsonReport(const std::vector<ControllerResult>& results, const RunInfo& run) {
    using nlohmann::json;
    auto textOrNull = [](const std::string& text) { return text.empty() ? json(nullptr) : json(text); };
    size_t succeeded = 0;
    json controllers = json::array();
    for (const ControllerResult& result : results) {
        if (result.ok) ++succeeded;
        json entry = json::object();
        entry["name"] = textOrNull(result.controller.name);
        entry["address"] = result.controller.address;
        entry["port"] = result.controller.port;
        entry["status"] = result.ok ? "ok" : "failed";
        entry["reason"] = result.ok ? json(nullptr) : json(result.reason);
        entry["folder"] = textOrNull(result.folder);
        entry["files"] = result.files;
        entry["bytes"] = result.bytes;
        // Milliseconds, as a number with three decimals at most.
        entry["seconds"] = std::round(result.seconds * 1000) / 1000;
        entry["changed"] = result.changed ? json(*result.changed) : json(nullptr);
        entry["failed_folder"] = textOrNull(result.failedFolder);
        // A controller without a content hash gets null here even when the run made a commit.
        entry["commit"] = result.content.empty() ? json(nullptr) : textOrNull(run.commit);
        entry["content"] = textOrNull(result.content);
        entry["previous_content"] = textOrNull(result.previousContent);
        controllers.push_back(std::move(entry));
    }
    json document = json::object();
    document["controllers"] = std::move(controllers);
    document["succeeded"] = succeeded;
    document["failed"] = results.size() - succeeded;
    // A run can fail as a whole though each controller succeeded, so both are asked, and the run's
    // own failure goes before the count in reason. With no results and no failure, 0 equals 0 and
    // the status is ok.
    const bool ok = run.failure.empty() && succeeded == results.size();
    document["status"] = ok ? "ok" : "failed";
    document["reason"] = !run.failure.empty() ? json(run.failure)
                         : ok                 ? json(nullptr)
                                              : json(std::to_string(results.size() - succeeded) + " of " +
                                                     std::to_string(results.size()) + " controllers failed");
    document["started"] = IsoTime(run.started);
    document["ended"] = IsoTime(run.ended);
    document["version"] = kToolVersion;
    document["repository"] = textOrNull(run.repository);
    document["commit"] = textOrNull(run.commit);
    // A name or reason that is no UTF-8 (code page 932 from a settings file) gets U+FFFD, never a throw.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace vosta::backup
