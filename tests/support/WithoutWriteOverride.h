#pragma once
// Folder permissions that bind this process too. Root writes into a mode-0555 folder anyway; a test that needs
// a read-only folder drops the capability that allows it for its own duration (each test runs in a process of
// its own under ctest, and the capability comes back at the end of the scope).

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace test {

class WithoutWriteOverride {
public:
    WithoutWriteOverride() {
        if (::geteuid() != 0) return;
        if (::syscall(SYS_capget, &header_, data_) != 0) return;
        saved_[0] = data_[0];
        saved_[1] = data_[1];
        data_[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        dropped_ = ::syscall(SYS_capset, &header_, data_) == 0;
    }
    ~WithoutWriteOverride() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    WithoutWriteOverride(const WithoutWriteOverride&) = delete;
    WithoutWriteOverride& operator=(const WithoutWriteOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data_[2]{}, saved_[2]{};
    bool dropped_ = false;
};

}  // namespace test
