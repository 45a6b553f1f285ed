#include "files/DocumentSave.h"

namespace vosta {
namespace {

// The Save command's own texts (not in the message table), in code page 932.
const char* SaveAsTitle(Language language) {
    return language == Language::Japanese
               ? "\x96\xbc\x91\x4f\x82\xf0\x95\x74\x82\xaf\x82\xc4\x95\xdb\x91\xb6"  // 名前を付けて保存
               : "Save As";
}

const char* SaveFailedText(Language language) {
    return language == Language::Japanese
               // ドキュメントを保存できませんでした。
               ? "\x83\x68\x83\x4c\x83\x85\x83\x81\x83\x93\x83\x67\x82\xf0\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc"
                 "\x82\xb9\x82\xf1\x82\xc5\x82\xb5\x82\xbd\x81\x42"
               : "Failed to save document.";
}

}  // namespace

DocumentSave::DocumentSave(FileSystem& files, Directories& directories)
    : directories_(directories), file_(files.NewFile()) {}

void DocumentSave::OnFileSave(SaveFileDialog& dialog, MessageCatalog& messages) {
    std::string path = pathName_;
    if (path.empty()) {
        SaveFileDialogOptions options;
        options.initialName = "Vosta";  // the document's name
        options.filter = "*|*||";
        options.overwritePrompt = true;  // unlike the log file, an existing file is asked about
        options.title = SaveAsTitle(messages.currentLanguage);
        if (!ChooseFileToSave(dialog, options, directories_, path)) return;
    }
    if (!WriteSavedForm(path)) {
        ShowMessageBox(messages.Boxes(), SaveFailedText(messages.currentLanguage), BoxStyle::Ok);
        return;
    }
    pathName_ = path;
}

// The saved form of the document is empty: the file is created, or emptied
// when it exists, and closed. A file that another opener holds (the open log
// file, say) is refused and keeps its contents.
bool DocumentSave::WriteSavedForm(const std::string& path) {
    FileCause cause = FileCause::None;
    if (!file_->Open(path.c_str(), OsFile::Mode::WriteCreate, cause)) return false;
    return file_->Close(cause);
}

}  // namespace vosta
