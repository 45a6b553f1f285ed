/*
 * Runs the exit sequence against a recorder that logs each step as text, once connected and once
 * not, and compares the whole log, so a missing, extra or reordered step fails.
 */
#include "window/ExitSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vosta {
namespace {

class RecordingParticipants : public ExitParticipants {
public:
    void WriteWindowPlacement() override { steps.push_back("placement"); }
    bool IsConnected() const override { return connected; }
    void DisconnectAndRedraw() override {
        steps.push_back("disconnect");
        connected = false;
    }
    // The text depends on the flag DisconnectAndRedraw clears, so a write made before the
    // disconnect breaks the comparison.
    void WriteFont() override { steps.push_back(connected ? "font while connected" : "font"); }
    void WriteCurrentHost() override { steps.push_back(connected ? "host while connected" : "host"); }
    void WriteLanguageAndPort() override { steps.push_back("language and port"); }

    bool connected = false;
    std::vector<std::string> steps;
};

TEST(ExitSequenceTest, FrameThenViewThenDocumentAndTheConnectionEndsFirst) {
    for (const bool connected : {true, false}) {
        RecordingParticipants p;
        p.connected = connected;
        RunExitSequence(p);
        std::vector<std::string> expected{"placement", "disconnect", "font", "host", "language and port"};
        // Index 1 is "disconnect"; without a connection four steps remain, "font" right after
        // "placement".
        if (!connected) expected.erase(expected.begin() + 1);
        EXPECT_EQ(p.steps, expected) << "connected " << connected;
    }
}

}  // namespace
}  // namespace vosta
