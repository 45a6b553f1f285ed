#include "hosts/HostDialog.h"

#include <utility>

#include "messages/DialogTemplates.h"

namespace vosta {

namespace {

// Decoded texts beside each code page 932 literal.
const HostDialogTemplate kTemplates[] = {
    {kHostListDialog.japanese,
     "\x92\xca\x90M\x82\xcc\x90\xdd\x92\xe8",  // 通信の設定
     "\x82h\x82o \x83\x41\x83h\x83\x8c\x83X",  // ＩＰ アドレス
     "\x96\xbc\x81@\x81@\x8f\xcc",             // 名　　称
     "\x92\xc7\x89\xc1",                       // 追加
     "\x91}\x93\xfc",                          // 挿入
     "\x95\xcf\x8dX",                          // 変更
     "\x8d\xed\x8f\x9c",                       // 削除
     "\x82n\x82j",                             // ＯＫ
     "\x83L\x83\x83\x83\x93\x83Z\x83\x8b"},    // キャンセル
    {kHostListDialog.english, "Option", "IP Address", "Name", "Add", "Insert", "Edit", "Delete", "OK", "Cancel"},
    {kSelConnectDialog.japanese,
     "\x91I\x91\xf0\x90\xda\x91\xb1",                                    // 選択接続
     "\x82h\x82o \x83\x41\x83h\x83\x8c\x83X",                            // ＩＰ アドレス
     "\x96\xbc\x81@\x81@\x8f\xcc",                                       // 名　　称
     nullptr, nullptr, nullptr, nullptr, "OK", "\xb7\xac\xdd\xbe\xd9"},  // ｷｬﾝｾﾙ
    {kSelConnectDialog.english, "Sel Connect", "IP Address", "Name", nullptr, nullptr, nullptr, nullptr, "OK",
     "Cancel"},
};

}  // namespace

const HostDialogTemplate* FindHostDialogTemplate(int id) {
    for (const HostDialogTemplate& t : kTemplates)
        if (t.id == id) return &t;
    return nullptr;
}

void HostDialog::SetFields(std::string address, std::string name) {
    address_ = std::move(address);
    name_ = std::move(name);
}

void HostDialog::OnInitDialog(HostDialogControls& controls) {
    controls_ = &controls;
    ShowFields();
    FillRows();
    ShowRows();
}

void HostDialog::FillRows() {
    // Each slot goes to the position of its index; a slot behind a gap would
    // lie past the end of the list, so it is appended: every slot is appended.
    for (int n = 0; n < kHostSlots; ++n) {
        if (!hosts_.SlotIsEmpty(n)) rows_.Insert(-1, hosts_.Slot(n));
    }
    rows_.Select(hosts_.selectedHostIndex);
}

void HostDialog::ShowFields() {
    controls_->ShowAddress(address_);
    controls_->ShowName(name_);
}

void HostDialog::ShowRows() {
    showingRows_ = true;
    controls_->ShowRows(rows_.Entries(), rows_.Selected());
    showingRows_ = false;
}

void HostDialog::OnSelChangeHostList(int row) {
    if (showingRows_) return;
    rows_.Select(row);
    const int selected = rows_.Selected();
    if (selected < 0) return;
    const HostEntry entry = ParseHostLine(rows_.Entry(selected));
    address_ = entry.address;
    name_ = entry.name;
    ShowFields();
    hosts_.selectedHostIndex = selected;
}

void HostDialog::OnCancel() { EndDialog(false); }

void HostDialog::EndDialog(bool ok) {
    ended_ = true;
    ok_ = ok;
}

}  // namespace vosta
