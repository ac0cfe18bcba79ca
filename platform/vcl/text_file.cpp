#include "text_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "exception.h"

namespace {

constexpr char kCtrlZ = '\x1A';
// Only this many bytes at the end of a file are searched for Ctrl+Z when appending.
constexpr off_t kCtrlZWindow = 128;

[[noreturn]] void RaiseErrno(int code) { throw MakeInOutError(code); }

} // namespace

TextFile::~TextFile() { CloseFd(); }

void TextFile::Assign(std::string path) {
    if (IsOpen()) Close();
    FPath = std::move(path);
}

void TextFile::OpenLocked(int flags) {
    if (IsOpen()) Close();
    FPending.clear();
    FStart = 0;
    int fd = ::open(FPath.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) RaiseErrno(errno);
    FFd = fd;
    try {
        Lock();
    } catch (...) {
        CloseFd();
        throw;
    }
}

void TextFile::Lock() {
    // POSIX has no timed wait for a lock, and a timer signal would be process-wide
    // state: poll instead, briefly at first, since a writer like us holds the lock only
    // for the moment one report takes.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET; // l_start 0, l_len 0: the whole file, however long it grows
    const auto deadline = std::chrono::steady_clock::now() + FLockWait;
    std::chrono::steady_clock::duration pause = std::chrono::milliseconds(1);
    while (::fcntl(FFd, F_SETLK, &lock) != 0) {
        const int code = errno;
        if (code == EINTR) continue;
        if (code != EAGAIN && code != EACCES) RaiseErrno(code);
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) throw MakeInOutError(code, "Locked by another program");
        std::this_thread::sleep_for(std::min(pause, deadline - now));
        pause = std::min<std::chrono::steady_clock::duration>(pause * 2, std::chrono::milliseconds(50));
    }
}

void TextFile::Append() {
    OpenLocked(O_RDWR);
    SeekEndBeforeCtrlZ();
}

void TextFile::AppendOrCreate() {
    // One open that creates without truncating: no moment exists at which a file that
    // another writer has just created and written could be emptied.
    OpenLocked(O_RDWR | O_CREAT);
    SeekEndBeforeCtrlZ();
}

void TextFile::SeekEndBeforeCtrlZ() {
    try {
        struct stat st {};
        if (::fstat(FFd, &st) != 0) RaiseErrno(errno);
        off_t end = st.st_size;
        off_t windowStart = end > kCtrlZWindow ? end - kCtrlZWindow : 0;
        char tail[kCtrlZWindow];
        ssize_t got = ::pread(FFd, tail, static_cast<size_t>(end - windowStart), windowStart);
        if (got < 0) RaiseErrno(errno);
        if (const void* hit = std::memchr(tail, kCtrlZ, static_cast<size_t>(got))) {
            end = windowStart + (static_cast<const char*>(hit) - tail);
            if (::ftruncate(FFd, end) != 0) RaiseErrno(errno);
        }
        if (::lseek(FFd, end, SEEK_SET) < 0) RaiseErrno(errno);
        FStart = end;
    } catch (...) {
        CloseFd();
        throw;
    }
}

void TextFile::Rewrite() {
    // Emptied only once the lock is held, so a file another writer holds is left intact.
    OpenLocked(O_WRONLY | O_CREAT);
    if (::ftruncate(FFd, 0) != 0) {
        int code = errno;
        CloseFd();
        RaiseErrno(code);
    }
}

void TextFile::Write(std::string_view text) {
    if (!IsOpen()) RaiseErrno(kIoFileNotOpen);
    FPending.append(text);
}

void TextFile::WriteLn() {
    Write("\r\n");
    Flush();
}

void TextFile::Flush() {
    size_t done = 0;
    while (done < FPending.size()) {
        ssize_t n = ::write(FFd, FPending.data() + done, FPending.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that makes no progress and names no error would loop forever.
            int code = n < 0 ? errno : EIO;
            FPending.clear();
            RaiseErrno(code);
        }
        done += static_cast<size_t>(n);
    }
    FPending.clear();
}

void TextFile::TakeBack() {
    if (!IsOpen()) RaiseErrno(kIoFileNotOpen);
    FPending.clear();
    if (::ftruncate(FFd, FStart) != 0 || ::lseek(FFd, FStart, SEEK_SET) < 0) RaiseErrno(errno);
}

void TextFile::Close() {
    if (!IsOpen()) RaiseErrno(kIoFileNotOpen);
    try {
        Flush();
    } catch (...) {
        CloseFd();
        throw;
    }
    int fd = FFd;
    FFd = -1;
    // Closing the descriptor also releases the lock.
    if (::close(fd) != 0 && errno != EINTR) RaiseErrno(errno);
}

void TextFile::CloseFd() noexcept {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    FPending.clear();
}
