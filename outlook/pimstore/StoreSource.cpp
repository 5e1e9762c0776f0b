// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/pimstore/StoreSource.h"

#include "outlook/ObjectModel.h"
#include "outlook/pimstore/StoreFolders.h"
#include "outlook/pimstore/StoreMail.h"
#include "platform/runtime/Failure.h"

namespace pimstore {

namespace fs = std::filesystem;

// The root is made absolute and lexically normal once, so Holds can compare ids with it as text
// alone. EnsureStore runs here at construction and again in Tree.
StoreSource::StoreSource(fs::path root) : root_(fs::absolute(root).lexically_normal()) {
    EnsureStore(root_);
}

std::string StoreSource::Name() {
    return kStoreName;
}

// Any other folder type gives null, not a failure.
std::shared_ptr<calendar::Calendar> StoreSource::DefaultFolder(int32_t folderType) {
    switch (folderType) {
        case outlook::olFolderInbox:
            return FolderAt("Inbox");
        case outlook::olFolderCalendar:
            return FolderAt("Calendar");
        case outlook::olFolderDrafts:
            return FolderAt("Drafts");
        default:
            return nullptr;
    }
}

std::vector<desktop::FolderNode> StoreSource::Tree() {
    EnsureStore(root_);
    return {FolderTree(root_)};
}

// This check is lexical only, so links are not followed. With root /s, "/s/Calendar/../Work"
// normalizes to "Work" and is held. "/s" gives "." and is held as the store's own id. "/t/x" gives
// "../t/x" and is not held.
bool StoreSource::Holds(const std::string& id) {
    fs::path path(id);
    if (!path.is_absolute())
        return false;
    fs::path below = path.lexically_normal().lexically_relative(root_);
    return !below.empty() && *below.begin() != "..";
}

std::shared_ptr<calendar::Calendar> StoreSource::Open(const std::string& id) {
    // Unlike Holds, fs::relative resolves links in both paths through weakly_canonical before
    // taking the part below the root. It throws std::filesystem::filesystem_error when the file
    // system cannot be queried.
    return FolderAt(fs::relative(fs::path(id), root_).string());
}

std::string StoreSource::NewCalendar(const std::string& name, const std::string& nearId) {
    return NewCalendarFolder(root_, name, nearId).string();
}

std::shared_ptr<StoreCalendar> StoreSource::FolderAt(const std::string& relative) {
    fs::path part(relative);
    // This check comes first because root_ / an absolute path would replace root_ entirely.
    if (part.is_absolute() || part.empty())
        throw rt::Failure(rt::kPathNotFound, "Not a folder of the store: " + relative);
    fs::path path = root_ / part;
    std::error_code error;
    // The error_code overload makes a missing or unreadable path answer false instead of throwing,
    // so it is reported as Path not found.
    if (!fs::is_directory(path, error))
        throw rt::Failure(rt::kPathNotFound, "Path not found: " + path.string());
    // This runs after the existence check. A climbing path such as "../x" fails as Path not found
    // when x is missing, and as not a folder of the store when x exists.
    if (!IsWithin(root_, path))
        throw rt::Failure(rt::kPathNotFound, "Not a folder of the store: " + relative);
    return std::make_shared<StoreCalendar>(path.lexically_normal());
}

std::shared_ptr<outlook::CalendarApplication> OpenStore(const fs::path& root,
                                                        outlook::Sources before) {
    // The store goes last, after `before`. The lambda holds the Drafts path by value and makes a
    // new StoreMail each time it is called.
    auto store = std::make_shared<StoreSource>(root);
    before.push_back(store);
    fs::path drafts = store->Root() / "Drafts";
    return std::make_shared<outlook::CalendarApplication>(
        std::move(before), [drafts] { return std::make_shared<StoreMail>(drafts); });
}

}  // namespace pimstore
