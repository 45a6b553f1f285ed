#pragma once
// Every message box of the terminal goes through ShowMessageBox: the caption is
// the application title and a style that names no icon gets the exclamation icon.
// Texts are code page 932 bytes.

namespace vosta {

enum class BoxStyle { Ok, YesNo, YesNoQuestion };
enum class BoxIcon { Exclamation, Question };
enum class BoxAnswer { Ok, Yes, No };

inline constexpr const char* kApplicationTitle = "VostaTCP";

// The platform's modal box. The front end shows it; tests record it.
class MessageBoxDisplay {
public:
    virtual ~MessageBoxDisplay() = default;
    virtual BoxAnswer Show(const char* caption, const char* text, BoxStyle style, BoxIcon icon) = 0;
};

inline BoxAnswer ShowMessageBox(MessageBoxDisplay& display, const char* text, BoxStyle style) {
    const BoxIcon icon = style == BoxStyle::YesNoQuestion ? BoxIcon::Question : BoxIcon::Exclamation;
    return display.Show(kApplicationTitle, text, style, icon);
}

}  // namespace vosta
