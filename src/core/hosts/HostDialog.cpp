#include "hosts/HostDialog.h"

#include <algorithm>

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

void HostDialog::OnInitDialog(HostDialogControls& controls) {
    controls_ = &controls;
    UpdateData(false);
}

void HostDialog::UpdateData(bool saveAndValidate) {
    if (saveAndValidate) {
        address = controls_->GetAddressText();
        name = controls_->GetNameText();
    } else {
        controls_->SetAddressText(address);
        controls_->SetNameText(name);
    }
    if (!listFilled_) FillList();
}

void HostDialog::FillList() {
    for (int n = 0; n < kHostSlots; ++n) {
        if (hosts_.SlotIsEmpty(n)) continue;
        // A slot behind a gap would lie past the end of the list: it is appended.
        controls_->InsertString(std::min(n, controls_->GetCount()), hosts_.Slot(n));
    }
    controls_->SetCurSel(hosts_.selectedHostIndex);
    listFilled_ = true;
}

void HostDialog::OnSelChangeHostList() {
    const int selected = controls_->GetCurSel();
    const HostEntry entry = ParseHostLine(controls_->GetText(selected));
    address = entry.address;
    name = entry.name;
    UpdateData(false);
    hosts_.selectedHostIndex = selected;
}

void HostDialog::OnCancel() {
    listFilled_ = false;
    EndDialog(false);
}

void HostDialog::EndDialog(bool ok) {
    ended_ = true;
    ok_ = ok;
}

}  // namespace vosta
