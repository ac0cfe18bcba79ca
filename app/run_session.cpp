// The default session of the command line: its logins come from the terminal's side
// (a password file, the environment, the terminal).
#include "db/session.h"
#include "terminal_login.h"

TTerminalLogin& TerminalLogin() {
    static TTerminalLogin login;
    return login;
}

TSession& Session() {
    TTerminalLogin& login = TerminalLogin(); // made first, so it outlives the session
    static TSession session(TEngineLibraries{}, &login);
    return session;
}
