#pragma once
// The transfer's observer: notes each answer the terminal sent the
// controller. An answer whose send failed is not noted: it never reached
// the controller, and the connection's end tells the rest.

#include "Observations.h"
#include "transfer/TransferObserver.h"

namespace vosta::backup {

class SentAnswers : public TransferObserver {
public:
    explicit SentAnswers(Observations& seen) : seen_(seen) {}

    void OnTransferStarted() override {}
    void OnAnswered(char command, int code) override {
        if (seen_.lastSendDelivered) seen_.answers.push_back({command, code});
    }

private:
    Observations& seen_;
};

}  // namespace vosta::backup
