#pragma once
// Text-file output as the program's log needs it: bind a file to a path, open it for
// appending (creating it if needed) or create it anew, write strings and CR LF line ends,
// take back what was written, close it. Every failure raises EInOutError (see
// exception.h) carrying the I/O code: the operating system's errno for open, write and
// close failures (2: the file does not exist), or kIoFileNotOpen (103) for writing to or
// closing a file that is not open.
#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>

// One text file, open or closed. Not copyable; the destructor closes a file that is
// still open without reporting anything and drops text not yet handed over by WriteLn:
// a caller that cares about the result calls Close.
//
// Sharing: while open, the file holds an advisory write lock (fcntl F_WRLCK over the
// whole file). Other programs may read the file meanwhile. Opening waits up to LockWait
// for another writer that holds the lock (as every TextFile does while open), then fails
// with the lock's errno (EAGAIN or EACCES) and the text "Locked by another program".
// Programs that write without asking for a lock are not stopped: POSIX locks are
// advisory.
//
// Writes are collected until the line ends (WriteLn) or the file is closed, then handed
// to the system at once; a short write, a full disk (ENOSPC) or a file-size limit
// (EFBIG) raises at that point, and the bytes written before the failing line stay
// until TakeBack removes them.
class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    // Binds the file to path; the file must be closed. The path is used as given.
    void Assign(std::string path);
    const std::string& Path() const { return FPath; }
    bool IsOpen() const { return FFd >= 0; }

    // How long opening waits for another writer's lock; 5 seconds unless set.
    void SetLockWait(std::chrono::milliseconds wait) { FLockWait = wait; }

    // Opens the existing file for reading and writing, positioned at its end. If a
    // Ctrl+Z (0x1A) occurs within the file's last 128 bytes, the file is first cut at
    // the first such byte and writing starts there. Raises EInOutError (2 when the file
    // does not exist; the lock's errno when another writer still holds the file).
    void Append();
    // Append, but a missing file is created empty first. Creating never empties: a file
    // that another writer created meanwhile is appended to like any other.
    void AppendOrCreate();
    // Creates the file, or empties an existing one, and opens it for writing.
    // Raises EInOutError.
    void Rewrite();

    // Raise EInOutError(kIoFileNotOpen) when the file is not open.
    void Write(std::string_view text);
    void WriteLn(); // CR LF, then hands the line to the system
    // Drops everything written since the file was opened: the pending text, and the
    // file is cut back to the length it had where writing began. The file stays open.
    // Raises EInOutError when the file cannot be cut.
    void TakeBack();
    // Writes what is pending, releases the lock and closes. The file counts as closed
    // afterwards even when this raises.
    void Close();

private:
    void OpenLocked(int flags);
    void Lock();
    void SeekEndBeforeCtrlZ();
    void Flush();
    void CloseFd() noexcept;

    std::string FPath;
    std::string FPending;
    int FFd = -1;
    off_t FStart = 0; // where writing began: what TakeBack cuts back to
    std::chrono::milliseconds FLockWait = std::chrono::seconds(5);
};
