#pragma once
// The timer of a paste's steps for the windowed rig: it only counts its
// starts; the test runs the steps itself (WindowedTerminal::OnPasteStep).

#include "view/ClipboardServices.h"

namespace vosta::test {

class RecordingPasteTimer : public PasteTimer {
public:
    void StartPasteSteps() override { ++starts; }
    int starts = 0;
};

}  // namespace vosta::test
