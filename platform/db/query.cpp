#include "query.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "db/db_errors.h"
#include "db/param_check.h"
#include "db/session.h"

namespace {

// The engines take the text as a C string (SQLite stops parsing at a NUL, psqlODBC ends
// the text there): everything after one would be dropped without a word.
void RefuseNulBytes(const std::string& text) {
    const size_t at = text.find('\0');
    if (at == std::string::npos) return;
    const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
    throw EDatabaseError("The SQL text contains a NUL byte at offset " + std::to_string(at) + " (line " +
                         std::to_string(line) + ")");
}

} // namespace

TQuery::TQuery(TComponent* owner) : TComponent(owner) {}

TSession& TQuery::Session() const { return FSession ? *FSession : ::Session(); }

void TQuery::ExecSQL() {
    if (FSQL.Count() == 0) throw EDatabaseError("No SQL statement available");
    const std::string& text = FSQL.Text();
    FActive = true;
    const ScopeExit inactive([this] { FActive = false; });
    RefuseNulBytes(text);
    std::optional<std::string> escaped;
    if (FParamCheck) escaped = CheckParams(text);
    Session().Execute(FDatabaseName, escaped ? *escaped : text);
}
