#pragma once
// Files of this computer that a MariaDB server may read. LOAD DATA LOCAL INFILE makes the
// server ask the client for a file, and the protocol lets a server ask for any file at
// any time — a server that is not what it seems could read the user's keys. A file is
// sent only when the request that is running names it itself: its name, as the server
// asks for it, stands in the request's text between quotes ('...' or "..."). A name that
// the script writes with escapes does not match and is refused with a message that says
// so.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class TMariaDbLocalFiles {
public:
    // True when text holds fileName between single or double quotes.
    static bool Names(std::string_view text, std::string_view fileName);

    // The request now running (empty between requests: nothing is sent then).
    void SetRequest(std::string_view text) { FRequest = text; }

    // The client library's four callbacks, with this object as their user data.
    static int Init(void** state, const char* fileName, void* self);
    static int Read(void* state, char* buffer, unsigned length);
    static void End(void* state);
    static int Error(void* state, char* message, unsigned length);

private:
    struct TCloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::string_view FRequest;
    std::unique_ptr<std::FILE, TCloseFile> FFile;
    std::string FError;
    int FErrorCode = 0;
};
