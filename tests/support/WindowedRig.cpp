/*
 * Stands in for the user at the terminal's dialogs: each call adds a line to shown and then
 * answers at once from the fields the test has set. The rig joins these dialogs to a headless
 * terminal, and painting runs through the shell with a painter that draws nothing.
 */
#include "support/WindowedRig.h"

#include <iconv.h>

#include <cstring>

#include "headless/SettingsFileName.h"
#include "hosts/HostListDialog.h"
#include "hosts/SelConnectDialog.h"

namespace vosta::test {

void RecordingDialogs::RunHostListDialog(HostListDialog& dialog) {
    shown.push_back("editor " + std::to_string(dialog.TemplateId()));
    if (okHostDialogs) Answer(dialog);
}

void RecordingDialogs::RunSelConnectDialog(SelConnectDialog& dialog) {
    shown.push_back("selconnect " + std::to_string(dialog.TemplateId()));
    if (okHostDialogs) Answer(dialog);
}

void RecordingDialogs::Answer(HostDialog& dialog) {
    // A new form each time, so nothing from the last dialog remains.
    form = BlankHostForm{};
    dialog.OnInitDialog(form);
    dialog.OnOK();
}

bool RecordingDialogs::Run(const SaveFileDialogOptions& options, std::string& chosenPath) {
    shown.push_back(std::string("save ") + options.title);
    if (savePath.empty()) return false;
    chosenPath = savePath;
    return true;
}

void RecordingDialogs::Run(HistoryLinesDialog& dialog) {
    shown.push_back("history lines " + dialog.Text() + (okEnabled ? " ok" : " no ok"));
    if (!historyLinesTyped) {
        dialog.OnCancel();
        return;
    }
    dialog.OnEdited(*historyLinesTyped);
    dialog.OnOk();
    if (!dialog.IsEnded()) dialog.OnCancel();  // OK was disabled
}

std::string IconvTextConversion::Utf8FromCodePage932(std::string_view bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // Three bytes of UTF-8 for each input byte is enough, also when every byte turns into U+FFFD.
    std::string out(bytes.size() * 3 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* at = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        // On failure iconv leaves in and at where it stopped, so the loop replaces one byte and
        // goes on from there.
        if (iconv(cd, &in, &inLeft, &at, &outLeft) != static_cast<size_t>(-1)) break;
        ++in;  // a byte that begins no character: U+FFFD
        --inLeft;
        std::memcpy(at, "\xef\xbf\xbd", 3);
        at += 3;
        outLeft -= 3;
    }
    iconv_close(cd);
    out.resize(static_cast<size_t>(at - out.data()));
    return out;
}

void RecordingDialogs::ShowContents(const char* fileName) { shown.push_back(std::string("help ") + fileName); }

void RecordingDialogs::RunAbout(const AboutDialogTemplate& box) {
    shown.push_back("about " + std::to_string(box.id) + " " + box.versionLine);
}

// The body runs after all members are constructed, so their constructors can't have seen this
// file.
WindowedRig::WindowedRig(const std::string& settings, Timers* timers) : headless(dir.Path(), timers) {
    if (!settings.empty()) dir.Write(kSettingsFileName, settings);
}

void WindowedRig::Paint(int clientWidth, int clientHeight) {
    NoRows rows;
    shell.OnPaint(clientWidth, clientHeight, rows);
}

}  // namespace vosta::test
