#pragma once
// The controller's file commands typed with a path on this computer.
// The keyword is recognised by its abbreviation, the path's directory is kept
// for the transfer, and the command goes to the controller again with the bare
// file name; the three disk commands of the controller are refused.
//
// Linux in place of drive letters: a directory left empty names the working
// directory (there is no default drive to add). A word that begins with "/"
// and holds a further "/" (/home/op/robot/prog1) is a path and can be the file
// argument; a word with only its leading "/" (/a, /x) is an option. A file
// argument beginning with "~/" stands for the operator's home directory.

#include <string_view>

#include "messages/MessageCodes.h"
#include "os/SecondsClock.h"
#include "transfer/ControllerIo.h"
#include "transfer/TransferSession.h"

namespace vosta {

struct CommandEntry {
    int id;               // -1 ends the table
    const char* keyword;  // lower-case ASCII
    int minimumLength;    // the fewest leading characters the operator must type
};

// The 14 file commands in their order (the first row that accepts a word
// wins), then the end row.
extern const CommandEntry kCommandTable[15];

inline constexpr int kCommandZbsave = 4;       // arguments after the first joined by ","
inline constexpr int kCommandFdirectory = 10;  // 10 to 12: refused with kUseFileManager
inline constexpr int kCommandFormat = 12;

// Working limits of one interception.
inline constexpr int kInterceptExaminedLength = 78;  // characters of the line looked at
inline constexpr int kFileDirectoryWidth = 63;       // the typed directory part
inline constexpr int kFileNameWidth = 15;
inline constexpr int kFileExtensionWidth = 15;  // its dot included

// The id of the first row that accepts the word, or -1. Only the part before
// the first "/" is the keyword; letters compare without regard to case.
int LookupCommand(std::string_view word);

// line: NUL-terminated (the keyboard handling passes the cursor row from column 1).
// outputDirectory: at least kTransferDirectorySize bytes.
// Returns 0 when a file command was rewritten and sent (CAN, the line, CR LF;
// its echo read away up to LF), with the directory of the file argument in
// outputDirectory (empty without one); -1 when the line is not a file command,
// is malformed or has a file argument wider than the limits (nothing sent);
// kUseFileManager when a refused command was answered (CR LF sent, read up
// to ">"). outputDirectory is empty on -1 and kUseFileManager.
// homeDirectory: what "~/" stands for; nullptr or "" when none is known (a
// "~/" argument is then not intercepted).
int InterceptCommandLine(const char* line, char* outputDirectory, ControllerIo& io, SecondsClock& clock,
                         const char* homeDirectory);

// Reads and discards the controller's bytes up to and including b. Gives up
// once nothing (or only bytes of 0x80 and above) came while the seconds clock
// moved on by more than 2: two to three seconds on a whole-second clock. And
// gives up, however many bytes still come, once the clock has moved on by
// kWaitForByteLimitSeconds: at most 5 seconds in all.
void WaitForByte(int b, ControllerIo& io, SecondsClock& clock);
inline constexpr int kWaitForByteLimitSeconds = 5;

}  // namespace vosta
