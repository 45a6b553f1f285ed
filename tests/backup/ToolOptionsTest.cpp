// The tools' command-line reader (tools/common) over getopt_long: each name
// only as written in full, operands where they stand, a missing value told
// from an unknown option, and a fresh scan for each reader; and the bounded
// numbers of every tool.

#include "ToolOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vosta::test {
namespace {

using tools::ParsedArgument;

enum : int { kJobs = 256, kJson, kQuiet };
const option kTable[] = {
    {"jobs", required_argument, nullptr, kJobs},
    {"json", required_argument, nullptr, kJson},
    {"quiet", no_argument, nullptr, kQuiet},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// Every argument read, one line each: "option ID [VALUE]", "operand VALUE",
// "unknown TEXT", "missing TEXT"; reading stops at the first problem.
std::vector<std::string> ReadAll(std::vector<std::string> words) {
    words.insert(words.begin(), "tool");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    tools::OptionReader reader(static_cast<int>(words.size()), argv.data(), "h", kTable);
    std::vector<std::string> read;
    for (ParsedArgument parsed = reader.Next(); parsed.kind != ParsedArgument::Kind::End; parsed = reader.Next()) {
        switch (parsed.kind) {
            case ParsedArgument::Kind::Option:
                read.push_back("option " + std::to_string(parsed.id) +
                               (parsed.value ? " " + std::string(parsed.value) : std::string()));
                break;
            case ParsedArgument::Kind::Operand:
                read.push_back("operand " + std::string(parsed.value));
                break;
            case ParsedArgument::Kind::Unknown:
                read.push_back("unknown " + parsed.text);
                return read;
            case ParsedArgument::Kind::MissingValue:
                read.push_back("missing " + parsed.text);
                return read;
            case ParsedArgument::Kind::End:
                break;
        }
    }
    return read;
}

TEST(ToolOptionsTest, NamesAreTakenOnlyAsWrittenInFull) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> read;
    };
    const std::string jobs = std::to_string(kJobs), json = std::to_string(kJson), quiet = std::to_string(kQuiet);
    const std::string help = std::to_string('h');
    const Case cases[] = {
        {{"--jobs", "3", "--quiet", "--json", "r.json"},
         {"option " + jobs + " 3", "option " + quiet, "option " + json + " r.json"}},
        {{"--jobs", "--quiet"}, {"option " + jobs + " --quiet"}},  // a value may look like an option
        {{"--jobs", ""}, {"option " + jobs + " "}},
        {{"-h"}, {"option " + help}},
        {{"--help"}, {"option " + help}},
        {{"--job", "3"}, {"unknown --job"}},  // unambiguous, still refused
        {{"--j", "3"}, {"unknown --j"}},      // ambiguous
        {{"--qu"}, {"unknown --qu"}},
        {{"--jobs=3"}, {"unknown --jobs=3"}},
        {{"--quiet=1"}, {"unknown --quiet=1"}},
        {{"-hh"}, {"unknown -hh"}},
        {{"-xh"}, {"unknown -xh"}},
        {{"-q"}, {"unknown -q"}},
        {{"--"}, {"unknown --"}},
        {{"--quiet", "--", "x"}, {"option " + quiet, "unknown --"}},
        {{"--jobs"}, {"missing --jobs"}},
        {{"--quiet", "--json"}, {"option " + quiet, "missing --json"}},
        {{"--jo"}, {"unknown --jo"}},  // an abbreviation without its value is no option either
        {{"a", "--quiet", "-", "", "b"}, {"operand a", "option " + quiet, "operand -", "operand ", "operand b"}},
        {{"--bogus", "--help"}, {"unknown --bogus"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& word : c.arguments) shown += "[" + word + "]";
        EXPECT_EQ(ReadAll(c.arguments), c.read) << shown;
    }
}

// A second reader starts over, also after one that stopped in a cluster of
// short options or before the end.
TEST(ToolOptionsTest, EachReaderScansFromTheStart) {
    EXPECT_EQ(ReadAll({"-hx"}), (std::vector<std::string>{"unknown -hx"}));
    EXPECT_EQ(ReadAll({"--bogus", "--quiet"}), (std::vector<std::string>{"unknown --bogus"}));
    EXPECT_EQ(ReadAll({"-h"}), (std::vector<std::string>{"option " + std::to_string('h')}));
    EXPECT_EQ(ReadAll({"x", "--quiet"}), (std::vector<std::string>{"operand x", "option " + std::to_string(kQuiet)}));
}

TEST(ToolOptionsTest, BoundedNumbersAreWholeAndWithinTheirBounds) {
    struct Case {
        const char* text;
        long low, high;
        bool taken;
        long value;
    };
    const Case cases[] = {
        {"0", 0, 50, true, 0},
        {"50", 0, 50, true, 50},
        {"51", 0, 50, false, 0},
        {"-1", 0, 50, false, 0},
        {"-99999", -99999, 99999, true, -99999},
        {"+7", 0, 50, true, 7},
        {"007", 0, 50, true, 7},
        {"", 0, 50, false, 0},
        {"-", -5, 5, false, 0},
        {"5x", 0, 50, false, 0},
        {"5 ", 0, 50, false, 0},
        {"x", 0, 50, false, 0},
        {"0x10", 0, 50, false, 0},
        {"99999999999999999999", 0, 1L << 30, false, 0},
        {"1073741824", 0, 1L << 30, true, 1L << 30},
    };
    for (const Case& c : cases) {
        long value = -12345;
        EXPECT_EQ(tools::ParseBoundedNumber(c.text, c.low, c.high, value), c.taken) << "\"" << c.text << "\"";
        EXPECT_EQ(value, c.taken ? c.value : -12345) << "\"" << c.text << "\": untouched unless taken";
    }
}

}  // namespace
}  // namespace vosta::test
