#include "query.h"

#include "base/scope_exit.h"
#include "db/db_errors.h"
#include "db/param_check.h"
#include "db/session.h"
#include "db/text_position.h"

namespace {

// The engines take the text as a C string (SQLite stops parsing at a NUL, psqlODBC ends
// the text there): everything after one would be dropped without a word.
void RefuseNulBytes(const std::string& text) {
    const size_t at = text.find('\0');
    if (at == std::string::npos) return;
    throw EDatabaseError("The SQL text contains a NUL byte at " + TextPosition(text, at));
}

} // namespace

TQuery::TQuery(TComponent* owner) : TComponent(owner) {}

TSession& TQuery::Session() const { return FSession ? *FSession : ::Session(); }

void TQuery::ExecSQL() {
    // A file whose bytes are not the text they claim to be fails here, as the script's own
    // failure, like any other text that cannot be sent.
    if (!FSQL.EncodingError().empty()) throw EDatabaseError(FSQL.EncodingError());
    if (FSQL.Count() == 0) throw EDatabaseError("No SQL statement available");
    const std::string& text = FSQL.Text();
    FActive = true;
    const ScopeExit inactive([this] { FActive = false; });
    RefuseNulBytes(text);
    std::optional<std::string> escaped;
    if (FParamCheck) escaped = CheckParams(text);
    Session().Execute(FDatabaseName, escaped ? *escaped : text);
}
