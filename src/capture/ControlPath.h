#pragma once
// Names for the controls of a snapshot that a script can write down and use again: a path of
// tree item texts ("caption":class) from the root's first level down, joined by '/', with
// "[n]" after a text that n-1 earlier siblings share; "#N", the control's preorder index
// (its index in the snapshot's items, the root being #0); or an identifier path
// ("id=1/id=1001": the control identifiers of its ancestors and itself), which stays the same
// in every language of the program that owns the window. A caption may be written without its
// access-key markers ("Save As" for "Save &As"), and class names match regardless of ASCII
// case.
//
// Captions are other programs' texts and may themselves contain '/', '"' or "[2]", so a path is
// matched against the tree rather than split: every way the path's text can be read as a
// chain of item texts is followed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "capture/ControlSnapshot.h"

// The path of every item, in item order; the root's is empty. An item whose path would also
// name another item (possible only with captions built to collide) gets "#N" instead, so each
// path given here names exactly its own item.
std::vector<std::u16string> ControlPaths(const ControlSnapshot& snapshot);

// The items `path` names, in preorder: none when it names nothing, several when a text without
// "[n]" is shared by siblings or captions make the path ambiguous. The empty path names the
// root; "#N" names item N when there is one.
std::vector<uint32_t> ResolveControlPath(const ControlSnapshot& snapshot, std::u16string_view path);

// The identifier path of every item, in item order: empty for the root, and for an item whose
// chain holds a window without identifier (0, or -1 / 0xFFFF, the identifier of labels) or
// whose identifier path would also name another item.
std::vector<std::u16string> ControlIdPaths(const ControlSnapshot& snapshot);

// Nesting depth of every item (0 for the root). Items whose parent index does not precede them
// count as depth 0.
std::vector<uint32_t> ControlDepths(const ControlSnapshot& snapshot);
