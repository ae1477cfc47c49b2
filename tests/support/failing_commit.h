// tests/support/failing_commit.h — a file being written whose commit fails as a full disk fails
// it, for tests of what a failed save leaves behind and says.
#pragma once

#include "files/outcome.h"
#include "pc/disk.h"

#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace test {

// Writes go through to the file it wraps; the commit fails with "No space left on device" when
// it was made to fail, and commits the wrapped file otherwise. Whether it fails is fixed when the
// file is made, as a disk that fills up fails the saves begun on it.
class FailingCommit : public pc::WritableFile {
  public:
    FailingCommit(std::unique_ptr<pc::WritableFile> inner, bool fail)
        : inner_(std::move(inner)), fail_(fail) {}
    files::Outcome write(std::span<const uint8_t> bytes) override { return inner_->write(bytes); }
    files::Outcome commit() override {
        if (fail_) {
            return "cannot write it: No space left on device";
        }
        return inner_->commit();
    }

  private:
    std::unique_ptr<pc::WritableFile> inner_;
    bool fail_;
};

// The file `made` wrapped so that its commit fails when `fail` is set.
inline pc::NewFile failing_commit(pc::NewFile made, bool fail) {
    return {std::make_unique<FailingCommit>(std::move(made.file), fail), {}};
}

} // namespace test
