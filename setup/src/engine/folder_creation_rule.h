// How the installer judges a failed folder creation, apart from the system calls.
#pragma once

namespace gloamrift {

// What is at a path after CreateDirectoryW refused to make a folder there.
enum class PathContent { kNothing, kFolder, kOther };

enum class CreationNext {
    kDone,             // the folder is there
    kMakeParentFirst,  // then try once more
    kFail,             // with the create call's error
};

// An existing folder is fine whatever the create call answered: Windows answers "access
// denied" for an existing drive root, not "already exists". Otherwise a missing parent is
// made first, and anything else fails.
constexpr CreationNext after_refused_creation(bool parent_missing, PathContent there) {
    if (there == PathContent::kFolder) return CreationNext::kDone;
    return parent_missing ? CreationNext::kMakeParentFirst : CreationNext::kFail;
}

}  // namespace gloamrift
