/*
 * Answers the terminal's message boxes with nobody present. The style alone decides: a yes/no
 * question goes to AnswerRetry, any other box is noted in the shared observations.
 */
#include "OperatorBoxes.h"

#include <chrono>
#include <thread>

#include "ExchangeText.h"

namespace vosta::backup {
namespace {

constexpr auto kRetryPause = std::chrono::seconds(1);  // before a connect is tried again

}  // namespace

BoxAnswer OperatorBoxes::Show(const char*, const char* text, BoxStyle style, BoxIcon) {
    if (style == BoxStyle::YesNoQuestion) return AnswerRetry();
    seen_.boxes.push_back(Printable(WithoutLineEnds(text)));
    return style == BoxStyle::Ok ? BoxAnswer::Ok : BoxAnswer::No;
}

BoxAnswer OperatorBoxes::AnswerRetry() {
    if (retriesLeft_ <= 0) return BoxAnswer::No;
    const auto until = Clock::now() + kRetryPause;
    while (Clock::now() < until && !deadline_.Passed()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The deadline may have passed during the pause, so it is asked again; only a Yes uses up a
    // retry.
    if (deadline_.Passed()) return BoxAnswer::No;
    --retriesLeft_;
    return BoxAnswer::Yes;
}

}  // namespace vosta::backup
