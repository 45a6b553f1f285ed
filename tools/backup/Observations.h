#pragma once
// What one controller's terminal did, as its stand-ins for the operating
// system and its transfer's observer saw it; read by the exchange to tell
// how the backup went.

#include <string>
#include <vector>

namespace vosta::backup {

struct Observations {
    struct Answer {
        char command;
        int code;
    };
    std::vector<Answer> answers;     // the transfer answers sent, in order
    bool lastSendDelivered = false;  // the socket's latest send went out whole
    bool peerClosed = false;
    long long received = 0;  // bytes read from the controller
    int attempts = 0;
    long long bytesWritten = 0;
    std::string refusedPath;           // a file the terminal tried to use outside the folder
    std::vector<std::string> unended;  // files opened in the folder and not closed, by name
    std::vector<std::string> boxes;    // the message boxes other than the retry question
    bool sendStalled = false;          // the controller took nothing of a send for the stall limit
    std::string capReached;            // why a write or a file was refused at the backup's cap
    bool diskFull = false;             // a write failed for want of room
    int filesOpened = 0;               // files of the save opened for writing
};

}  // namespace vosta::backup
