/*
 * Keeps the one selection on its entry while rows are inserted and deleted around it.
 */
#include "hosts/HostRows.h"

#include <utility>

namespace vosta {

int HostRows::Insert(int index, std::string text) {
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return -1;
    entries_.insert(entries_.begin() + index, std::move(text));
    // Inserting at 2 with 2 selected moves the selection to 3; -1 stays, as index is at least 0.
    if (selected_ >= index) ++selected_;
    return index;
}

void HostRows::Delete(int index) {
    if (!Has(index)) return;
    entries_.erase(entries_.begin() + index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
}

}  // namespace vosta
