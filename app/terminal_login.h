#pragma once
// The login of the command line: the password of a database whose data source names a
// user, from the first of
//  1. a password file (--password-file): its first line, without the line end; a file
//     that its group or others may read is refused, as the engines' clients refuse theirs;
//  2. the environment variable VEXTAL_PASSWORD;
//  3. the terminal (/dev/tty), asked without echo.
// With none of them the login is cancelled (the connection then fails). The user is the
// data source's own.
#include <atomic>
#include <optional>
#include <string>

#include "db/login_presenter.h"

// The environment variable that may hold the password.
extern const char* const kPasswordVariable;

class TTerminalLogin : public TLoginPresenter {
public:
    // --password-file's path, if given.
    void SetPasswordFile(std::optional<std::string> path) { FPasswordFile = std::move(path); }

    bool Login(const std::string& databaseName, std::string& userName, TSecret& password) override;

    // Makes a question on the terminal give up (the run is being cancelled). Safe from any
    // thread.
    void Cancel() { FCancelled = true; }
    // True while the terminal is being asked: nothing else should write to it meanwhile.
    bool Asking() const { return FAsking; }

private:
    bool ReadPasswordFile(TSecret& password) const;
    bool AskTerminal(const std::string& databaseName, const std::string& userName, TSecret& password);

    std::optional<std::string> FPasswordFile;
    std::atomic<bool> FCancelled = false;
    std::atomic<bool> FAsking = false;
};

// The command line's login, the one its default session asks.
TTerminalLogin& TerminalLogin();
