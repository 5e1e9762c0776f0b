// SPDX-License-Identifier: GPL-3.0-or-later
#include "outlook/ExplorerWindows.h"

#include "outlook/CalendarFolder.h"
#include "platform/runtime/Failure.h"

namespace outlook {

namespace {

// Holds the list only weakly: the list owns each explorer, so a strong pointer back would keep
// both alive.
class MemoryExplorer : public Explorer {
  public:
    explicit MemoryExplorer(std::weak_ptr<ExplorerWindows> windows)
        : windows_(std::move(windows)) {}
    void Activate() override {
        auto windows = windows_.lock();
        // The list is gone, so there is nothing to bring forward.
        if (!windows)
            throw rt::Failure(rt::kObjectNotSet);
        windows->Activate(this);
    }

  private:
    std::weak_ptr<ExplorerWindows> windows_;
};

}  // namespace

int32_t ExplorerWindows::Count() {
    return static_cast<int32_t>(windows_.size());
}

// One-based: index 1 is windows_[0], and both 0 and Count()+1 fail.
std::shared_ptr<Explorer> ExplorerWindows::Item(int32_t index) {
    if (index < 1 || index > Count())
        throw rt::Failure(rt::kSubscriptOutOfRange);
    return windows_[index - 1].explorer;
}

// displayMode is ignored, and the caption is taken once, when the window opens.
std::shared_ptr<Explorer> ExplorerWindows::Add(std::shared_ptr<Folder> folder,
                                               int32_t /*displayMode*/) {
    auto shown = std::dynamic_pointer_cast<CalendarFolder>(folder);
    if (!shown)
        throw rt::Failure(rt::kTypeMismatch, "Not a folder of this application");
    // weak_from_this is empty unless this list is owned by a shared_ptr, and then Activate on the
    // new explorer fails.
    auto explorer = std::make_shared<MemoryExplorer>(weak_from_this());
    windows_.push_back(Window{explorer, shown->WindowCaption()});
    return explorer;
}

std::string ExplorerWindows::FrontCaption() const {
    if (windows_.empty())
        throw rt::Failure(rt::kObjectNotSet, "The application has no window");
    for (const Window& window : windows_)
        if (window.explorer == active_)
            return window.caption;
    return windows_.front().caption;
}

// A pointer the list does not hold leaves the front window unchanged.
void ExplorerWindows::Activate(const Explorer* window) {
    for (const Window& known : windows_)
        if (known.explorer.get() == window)
            active_ = known.explorer;
}

}  // namespace outlook
