#include "file_transaction.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "vcl/exception.h"

namespace fs = std::filesystem;

namespace {

// "I/O error 13: Cannot write /x/a.txt (Permission denied)".
[[noreturn]] void fail(int code, const std::string& what) {
    throw MakeInOutError(code, what + " (" + std::strerror(code) + ")");
}

// A link's target (relative to the link's folder), followed to the end; a link that
// leads nowhere yields the last name it names, which the save then creates.
fs::path followLinks(const fs::path& path) {
    fs::path current = path;
    for (int depth = 0; depth < 40; ++depth) {
        std::error_code error;
        if (!fs::is_symlink(current, error)) return current;
        const fs::path target = fs::read_symlink(current, error);
        if (error) return current;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    fail(ELOOP, "Cannot write " + path.string());
}

// A name beside path that no file has yet: path.PID-N.saving, N counting up.
fs::path nameBeside(const fs::path& path, const char* suffix) {
    static unsigned counter = 0;
    fs::path name = path;
    name += "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + suffix;
    return name;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, to see the error a delayed write reports there.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

void syncFolder(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The renames are done; a folder that cannot be flushed leaves them to the system.
    if (fd.get() >= 0) (void)::fsync(fd.get());
}

} // namespace

bool isReadOnlyFile(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
}

FileTransaction::~FileTransaction() {
    for (const Step& step : steps_) {
        if (!step.written.empty()) ::unlink(step.written.c_str());
        if (!step.previous.empty()) ::unlink(step.previous.c_str());
    }
}

void FileTransaction::write(const fs::path& path, std::string_view text) {
    const fs::path target = followLinks(path);
    if (isReadOnlyFile(target))
        throw MakeInOutError(EACCES, "Cannot write " + path.string() + " (the file is read-only)");
    struct stat old {};
    const bool replaces = ::stat(target.c_str(), &old) == 0;

    fs::path written;
    int created = -1;
    for (int attempt = 0; created < 0; ++attempt) {
        written = nameBeside(target, ".saving");
        created = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (created < 0 && (errno != EEXIST || attempt == 100)) fail(errno, "Cannot write " + path.string());
    }
    Descriptor fd(created);
    steps_.push_back({target, written, {}});
    if (replaces) {
        // The owner first: changing it clears the set-ID bits that the mode then puts back.
        // Only a privileged process can give a file to another user; the group, when this
        // process is a member of it, is kept in any case.
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0 &&
            ::fchown(fd.get(), static_cast<uid_t>(-1), old.st_gid) != 0) {
            // Neither: the new file keeps this process's owner and group, as any new file.
        }
        if (::fchmod(fd.get(), old.st_mode & 07777) != 0) fail(errno, "Cannot write " + path.string());
    }
    while (!text.empty()) {
        const ssize_t n = ::write(fd.get(), text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno, "Cannot write " + path.string());
        text.remove_prefix(static_cast<size_t>(n));
    }
    if (::fsync(fd.get()) != 0 || fd.close() != 0) fail(errno, "Cannot write " + path.string());
}

void FileTransaction::remove(const fs::path& path) { steps_.push_back({path, {}, {}}); }

void FileTransaction::commit() {
    size_t done = 0;
    // Undoes the steps before done, newest first, and throws what stopped the commit.
    auto undo = [&](int code, const std::string& what) {
        while (done > 0) {
            Step& step = steps_[--done];
            if (!step.previous.empty()) {
                ::rename(step.previous.c_str(), step.target.c_str());
                step.previous.clear();
            } else if (!step.written.empty()) {
                ::unlink(step.target.c_str());
            }
        }
        fail(code, what);
    };
    for (; done < steps_.size(); ++done) {
        Step& step = steps_[done];
        const std::string what =
            (step.written.empty() ? "Cannot remove " : "Cannot write ") + step.target.string();
        struct stat info {};
        if (::lstat(step.target.c_str(), &info) == 0) {
            // The replaced file keeps a second name until every step has succeeded: a hard
            // link where the file system has them, else a copy; a file to remove just moves.
            step.previous = nameBeside(step.target, ".previous");
            const bool kept = step.written.empty() ? ::rename(step.target.c_str(), step.previous.c_str()) == 0
                                                   : ::link(step.target.c_str(), step.previous.c_str()) == 0;
            if (!kept) {
                const int code = S_ISDIR(info.st_mode) ? EISDIR : errno;
                std::error_code error;
                if (step.written.empty() || !S_ISREG(info.st_mode) ||
                    !fs::copy_file(step.target, step.previous, error)) {
                    step.previous.clear();
                    undo(error ? error.value() : code, what);
                }
            }
        }
        if (!step.written.empty()) {
            if (::rename(step.written.c_str(), step.target.c_str()) != 0) {
                const int code = errno;
                if (!step.previous.empty()) ::unlink(step.previous.c_str());
                step.previous.clear();
                undo(code, what);
            }
            step.written.clear();
        }
    }
    for (Step& step : steps_) {
        if (!step.previous.empty()) ::unlink(step.previous.c_str());
        step.previous.clear();
        syncFolder(step.target);
    }
    steps_.clear();
}
