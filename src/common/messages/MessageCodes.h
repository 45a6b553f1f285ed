#pragma once
// The codes of the message table, each named once. Negative codes report
// failures; the positive ones are texts of the window and its questions.

#include <cstdint>

namespace vosta {

using MessageCode = int32_t;

// Texts.
inline constexpr MessageCode kTextProgramName = 10;       // the title's first part
inline constexpr MessageCode kTextOpenLogFileTitle = 20;  // the save dialog's title
inline constexpr MessageCode kTextCloseQuestion = 30;     // exit while the controller is idle
inline constexpr MessageCode kTextNone = 40;
inline constexpr MessageCode kTextOdd = 50;
inline constexpr MessageCode kTextEven = 60;
inline constexpr MessageCode kTextLoggingMarker = 70;  // the title's last part while logging
inline constexpr MessageCode kTextAbortQuestion = 80;  // exit while the controller is busy
// A save that failed, in the grid: %1 the file's name, %2 the bytes that
// came, %3 the name of the part that holds them.
inline constexpr MessageCode kTextSaveFailed = 90;
// The questions before a paste: %1 the count of control bytes in it; %1
// its size in bytes; the question itself when the paste is one line.
inline constexpr MessageCode kTextPasteControlBytes = 100;
inline constexpr MessageCode kTextPasteLarge = 110;
inline constexpr MessageCode kTextPasteQuestion = 120;
// Before a tab whose controller is connected closes.
inline constexpr MessageCode kTextCloseTabQuestion = 130;

// Failures shown in boxes or printed into the grid.
inline constexpr MessageCode kLogFileNotOpened = -20;
inline constexpr MessageCode kPortNotOpened = -10;
inline constexpr MessageCode kCommunicationError = -100;  // also the text of any code without a row
inline constexpr MessageCode kUseFileManager = -110;      // a refused disk command
inline constexpr MessageCode kUndefinedError = -9999;
inline constexpr MessageCode kTerminalTypeNotSent = -200;
inline constexpr MessageCode kNoIpAddress = -210;
inline constexpr MessageCode kNoPortNumber = -220;
inline constexpr MessageCode kSocketNotCreated = -230;
inline constexpr MessageCode kConnectFailedRetry = -240;
inline constexpr MessageCode kTerminalTypeOfferNotSent = -250;
inline constexpr MessageCode kConnectionClosed = -1198;
inline constexpr MessageCode kSettingsFileTooLarge = -300;  // at start: the file is left alone for the run

// The transfer file's results.
inline constexpr MessageCode kNoTransferFile = -1014;
inline constexpr MessageCode kIllegalFileName = -1046;
inline constexpr MessageCode kDiskNotReady = -1062;
inline constexpr MessageCode kWrongDisk = -1066;
inline constexpr MessageCode kWriteProtected = -1070;
inline constexpr MessageCode kDiskFull = -1072;
inline constexpr MessageCode kTooManyFiles = -1074;
inline constexpr MessageCode kDataReadError = -1086;
inline constexpr MessageCode kDataWriteError = -1088;
inline constexpr MessageCode kFddError = -1092;

// Protocol faults of the transfer protocol: shown in a box, never printed.
inline constexpr MessageCode kFirstProtocolFault = -599;
inline constexpr MessageCode kLastProtocolFault = -500;
inline constexpr MessageCode kSubAfterEnq = -507;
inline constexpr MessageCode kBadByteAfterEnq = -510;

inline constexpr bool IsProtocolFault(MessageCode code) {
    return code >= kFirstProtocolFault && code <= kLastProtocolFault;
}

}  // namespace vosta
