/*
 * Runs SplitPath over a table of paths and compares the four pieces it returns. In each row the
 * pieces joined in order give the path again: the colon stays with the drive, the last separator
 * with the directory and the dot with the extension.
 */
#include "text/PathSplit.h"

#include <gtest/gtest.h>

#include <string>

#include "support/CaseNames.h"

namespace vosta {
namespace {

// Rows are filled by position, so the order of these fields matters.
struct SplitCase {
    std::string path, drive, directory, name, extension;
};

class PathSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PathSplitTest, SplitsLikeTheRuntime) {
    const SplitCase& c = GetParam();
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.drive, c.drive);
    EXPECT_EQ(parts.directory, c.directory);
    EXPECT_EQ(parts.name, c.name);
    EXPECT_EQ(parts.extension, c.extension);
}

// Slash and backslash both end a directory. In "x/y.tar.gz" the directory ends at the slash, then
// the last dot splits the rest into "y.tar" and ".gz". A bytewise search for a backslash would cut
// "d/\x83\x5cx.as" inside its double-byte character.
INSTANTIATE_TEST_SUITE_P(Paths, PathSplitTest,
                         ::testing::Values(SplitCase{"C:\\robot\\prog1", "C:", "\\robot\\", "prog1", ""},
                                           SplitCase{"prog1.as", "", "", "prog1", ".as"},
                                           SplitCase{"D:", "D:", "", "", ""},
                                           SplitCase{"C:work\\p.as", "C:", "work\\", "p", ".as"},
                                           SplitCase{"/home/op/robot/prog1", "", "/home/op/robot/", "prog1", ""},
                                           SplitCase{"a.b/c", "", "a.b/", "c", ""},  // a dot before the directory's end
                                           SplitCase{"x/y.tar.gz", "", "x/", "y.tar", ".gz"},  // the last dot
                                           SplitCase{".profile", "", "", "", ".profile"},
                                           SplitCase{"dir/", "", "dir/", "", ""},
                                           // "\x83\x5c" is one character whose trail byte is a backslash.
                                           SplitCase{"d/\x83\x5cx.as", "", "d/", "\x83\x5cx", ".as"},
                                           // a lead byte ends the walk of a character, never the name
                                           SplitCase{"\x93\xfa.txt", "", "", "\x93\xfa", ".txt"}),
                         [](const auto& info) { return test::CaseName(info.index, info.param.path); });

}  // namespace
}  // namespace vosta
