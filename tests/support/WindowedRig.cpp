#include "support/WindowedRig.h"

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
    form = BlankHostForm{};
    dialog.OnInitDialog(form);
    dialog.OnOK();
}

bool RecordingDialogs::Run(const SaveFileDialogOptions& options, std::string&) {
    shown.push_back(std::string("save ") + options.title);
    return false;
}

void RecordingDialogs::ShowContents(const char* fileName) { shown.push_back(std::string("help ") + fileName); }

void RecordingDialogs::RunAbout(const AboutDialogTemplate& box) {
    shown.push_back("about " + std::to_string(box.id) + " " + box.versionLine);
}

WindowedRig::WindowedRig(const std::string& settings, Timers* timers) : headless(dir.Path(), timers) {
    if (!settings.empty()) dir.Write(kSettingsFileName, settings);
}

void WindowedRig::Paint(int clientWidth, int clientHeight) {
    NoRows rows;
    shell.OnPaint(clientWidth, clientHeight, rows);
}

}  // namespace vosta::test
