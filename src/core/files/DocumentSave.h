#pragma once
// The document's Save (Alt+S) and New (Alt+N), for a document whose saved
// form is empty. The first Save asks for a file name
// with the Save As dialog and writes an empty file there; a later Save
// writes the same file again without asking. New forgets the name, so the
// next Save asks again. Nothing else of the document changes: the grid, the
// history and the cursor stay as they are.

#include <memory>
#include <string>

#include "files/SaveFileDialog.h"
#include "messages/MessageTable.h"
#include "os/Directories.h"
#include "os/FileSystem.h"

namespace vosta {

class DocumentSave {
public:
    DocumentSave(FileSystem& files, Directories& directories);

    // Alt+S. A file that cannot be written is reported in a box; the name
    // is kept only once a write has succeeded.
    void OnFileSave(SaveFileDialog& dialog, MessageCatalog& messages);
    // Alt+N: the document has no file any more.
    void OnFileNew() { pathName_.clear(); }

    // The file the document was last saved to; empty for none.
    const std::string& PathName() const { return pathName_; }

private:
    bool WriteSavedForm(const std::string& path);

    Directories& directories_;
    std::unique_ptr<OsFile> file_;
    std::string pathName_;
};

}  // namespace vosta
