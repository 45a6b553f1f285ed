#pragma once
// The message boxes of a backup's terminal: the retry question of a failed
// connect is answered Yes while attempts are left and time remains (after a
// pause, as an operator would), No after; every other box is noted and
// closed.

#include "ExchangeDeadline.h"
#include "Observations.h"
#include "messages/MessageBox.h"

namespace vosta::backup {

class OperatorBoxes : public MessageBoxDisplay {
public:
    OperatorBoxes(int retries, const Deadline& deadline, Observations& seen)
        : retriesLeft_(retries), deadline_(deadline), seen_(seen) {}

    BoxAnswer Show(const char* title, const char* text, BoxStyle style, BoxIcon icon) override;

private:
    BoxAnswer AnswerRetry();

    int retriesLeft_;
    const Deadline& deadline_;
    Observations& seen_;
};

}  // namespace vosta::backup
