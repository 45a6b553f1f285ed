#pragma once
// The entries of a host dialog's list box and its one selection, as the
// dialog owns them: unsorted, in the order of the slots and of the operator's
// edits. The form only shows them.

#include <string>
#include <vector>

namespace vosta {

class HostRows {
public:
    const std::vector<std::string>& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& Entry(int index) const { return entries_[static_cast<size_t>(index)]; }
    bool Has(int index) const { return index >= 0 && index < Count(); }

    // Inserts before the entry at index; -1 or the count appends. Returns the
    // new entry's position, or -1 (nothing inserted) for any other index.
    // A selected entry stays selected where it moves.
    int Insert(int index, std::string text);
    // Removes the entry; nothing happens when there is no such entry. The
    // selection goes with its entry; one behind it moves up with it.
    void Delete(int index);

    // The selected position, -1 when nothing is selected.
    int Selected() const { return selected_; }
    // Selects the entry at index; an index without an entry, -1 included,
    // leaves nothing selected.
    void Select(int index) { selected_ = Has(index) ? index : -1; }

private:
    std::vector<std::string> entries_;
    int selected_ = -1;
};

}  // namespace vosta
