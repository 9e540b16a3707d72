#pragma once
// Places that go wrong, for tests of the files the game keeps: a small tmpfs (a full disk, or one
// made read-only), mounted on a fresh folder. Only root can mount one; whyNot() says why there is
// none, for GTEST_SKIP().

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "TempFolder.h"

namespace mb::test {

class SmallFilesystem {
public:
    explicit SmallFilesystem(const std::string& size = "512k") {
        if (geteuid() != 0) {
            why_ = "not running as root, so no small filesystem can be mounted";
            return;
        }
        if (::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0) {
            why_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~SmallFilesystem() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    const std::string& whyNot() const { return why_; }
    const std::filesystem::path& path() const { return folder_.path(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

    // Fills what is left with a file.
    void fill() {
        std::ofstream out(folder_ / "filler", std::ios::binary);
        std::string block(4096, 'x');
        for (int i = 0; i < 1 << 20 && out; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    void free() { std::filesystem::remove(folder_ / "filler"); }

    // Mounts it again read-only; false with the reason in whyNot() when that fails.
    bool makeReadOnly() {
        if (::mount(nullptr, folder_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) return true;
        why_ = std::string("remounting the tmpfs read-only failed: ") + std::strerror(errno);
        return false;
    }

private:
    TempFolder folder_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace mb::test
