#include "Report.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "JsonWriter.h"

namespace vosta::backup {
namespace {

const char* StageName(ExchangeStage stage) {
    switch (stage) {
        case ExchangeStage::Connecting: return "connecting";
        case ExchangeStage::WaitingForPrompt: return "waiting for the prompt";
        case ExchangeStage::Typing: return "typing the command";
        case ExchangeStage::Saving: return "saving";
    }
    return "";
}

std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string Address(const Controller& controller) {
    return controller.address + ":" + std::to_string(controller.port);
}

std::string Plural(long long count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

int TerminalWidth(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 20) return size.ws_col;
    return 80;
}

}  // namespace

Progress::Progress(const std::vector<Controller>& controllers, Mode mode, std::FILE* out)
    : controllers_(controllers), mode_(mode), out_(out), rows_(controllers.size()) {}

std::string Progress::Label(size_t index) const {
    const Controller& controller = controllers_[index];
    return controller.folder + " (" + Address(controller) + ")";
}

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
    std::string screen;
    // Back to the table's first line, and everything from there cleared.
    if (drawnLines_ > 0) screen += "\x1b[" + std::to_string(drawnLines_) + "F";
    screen += "\x1b[J";
    for (const std::string& line : pending_) screen += line + "\n";
    pending_.clear();
    drawnLines_ = 0;
    if (!last) {
        const size_t width = static_cast<size_t>(TerminalWidth(out_)) - 1;  // no line may wrap
        const auto now = std::chrono::steady_clock::now();
        auto add = [&](std::string line) {
            if (line.size() > width) line.resize(width);
            screen += line + "\n";
            ++drawnLines_;
        };
        char row[256];
        std::snprintf(row, sizeof row, "%-32s %-21s %-22s %12s %7s", "CONTROLLER", "ADDRESS", "STATE", "BYTES", "TIME");
        add(row);
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (!rows_[i].active) continue;
            const double seconds = std::chrono::duration<double>(now - rows_[i].started).count();
            std::snprintf(row, sizeof row, "%-32s %-21s %-22s %12lld %6ss", controllers_[i].folder.c_str(),
                          Address(controllers_[i]).c_str(), StageName(rows_[i].stage), rows_[i].bytes,
                          Fixed(seconds, 1).c_str());
            add(row);
        }
        add(std::to_string(finished_) + " of " + std::to_string(rows_.size()) + " done, " +
            std::to_string(failed_) + " failed");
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
    line += !result.changed ? "first backup" : *result.changed ? "changed" : "unchanged";
    return line;
}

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
                       ", " + std::to_string(succeeded) + " succeeded, " +
                       std::to_string(results.size() - succeeded) + " failed; " + std::to_string(changed) +
                       " changed, " + std::to_string(unchanged) + " unchanged, " +
                       Plural(static_cast<long long>(first), "first backup", "first backups") + "\n";
    if (!failures.empty()) text += "Failed:\n" + failures;
    if (!changes.empty()) text += "Changed since the previous backup:\n" + changes;
    return text;
}

std::string JsonReport(const std::vector<ControllerResult>& results) {
    JsonWriter json;
    size_t succeeded = 0;
    json.BeginObject();
    json.Key("controllers");
    json.BeginArray();
    for (const ControllerResult& result : results) {
        if (result.ok) ++succeeded;
        json.BeginObject();
        json.Key("name");
        if (result.controller.name.empty()) {
            json.Null();
        } else {
            json.String(result.controller.name);
        }
        json.Key("address");
        json.String(result.controller.address);
        json.Key("port");
        json.Integer(result.controller.port);
        json.Key("status");
        json.String(result.ok ? "ok" : "failed");
        json.Key("reason");
        if (result.ok) {
            json.Null();
        } else {
            json.String(result.reason);
        }
        json.Key("folder");
        if (result.folder.empty()) {
            json.Null();
        } else {
            json.String(result.folder);
        }
        json.Key("files");
        json.Integer(result.files);
        json.Key("bytes");
        json.Integer(result.bytes);
        json.Key("seconds");
        json.Decimal(result.seconds, 3);
        json.Key("changed");
        if (result.changed) {
            json.Bool(*result.changed);
        } else {
            json.Null();
        }
        json.EndObject();
    }
    json.EndArray();
    json.Key("succeeded");
    json.Integer(static_cast<long long>(succeeded));
    json.Key("failed");
    json.Integer(static_cast<long long>(results.size() - succeeded));
    json.EndObject();
    return json.Text();
}

}  // namespace vosta::backup
