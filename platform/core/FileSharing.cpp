#include "core/FileSharing.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace core {

namespace {

using platform_detail::FileShare;

std::vector<std::unique_ptr<FileShare>>& OpenShares() {
    static auto* shares = new std::vector<std::unique_ptr<FileShare>>;
    return *shares;
}

bool Conflicts(const FileShare& a, const FileShare& b) {
    return (a.reads && !b.sharesRead) || (a.writes && !b.sharesWrite) || (b.reads && !a.sharesRead) ||
           (b.writes && !a.sharesWrite);
}

} // namespace

FileShare* AcquireFileShare(const FileShare& wanted) {
    auto& shares = OpenShares();
    for (const auto& open : shares)
        if (open->device == wanted.device && open->inode == wanted.inode && Conflicts(*open, wanted))
            return nullptr;
    shares.push_back(std::make_unique<FileShare>(wanted));
    return shares.back().get();
}

void ReleaseFileShare(FileShare* share) {
    std::erase_if(OpenShares(),
                  [share](const std::unique_ptr<FileShare>& open) { return open.get() == share; });
}

} // namespace core
