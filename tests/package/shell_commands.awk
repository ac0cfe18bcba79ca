# The commands a Markdown text tells its reader to run: reads Markdown, prints the first
# word of every simple command inside its ```sh (or shell, bash, console) blocks, one a
# line. Quotes are followed across lines (a quoted SQL text holds ; and | that separate
# nothing), "sudo" and variable assignments before a command are skipped, a "$ " prompt
# at a line's start is dropped, comments end at the line's end, here-documents' bodies are
# skipped, and a command substituted with $( ) or started after ( is a command too.

function flush() {
    if (word != "") {
        if (expect && word != "sudo" && word !~ /^[A-Za-z_][A-Za-z0-9_]*=/) {
            gsub(/["']/, "", word)
            print word
            expect = 0
        }
        word = ""
    }
}

/^ *```/ {
    if (inblock) { inblock = 0; next }
    if ($0 ~ /^ *```(sh|shell|bash|console)[ \t]*$/) { inblock = 1; quote = ""; word = ""; expect = 1; heredoc = "" }
    next
}
!inblock { next }
heredoc != "" { if ($0 == heredoc) heredoc = ""; next }
{
    line = $0
    if (quote == "" && expect) sub(/^[ \t]*\$ /, "", line)
    if (quote == "" && match(line, /<<-?[ \t]*["']?[A-Za-z_][A-Za-z0-9_]*/)) {
        heredoc = substr(line, RSTART, RLENGTH)
        sub(/^<<-?[ \t]*["']?/, "", heredoc)
    }
    continued = 0
    for (i = 1; i <= length(line); i++) {
        c = substr(line, i, 1)
        if (quote != "") {
            if (c == quote) quote = ""
            else if (quote == "\"" && c == "\\") i++
            word = word c
            continue
        }
        if (c == "'" || c == "\"") { quote = c; word = word c; continue }
        if (c == "\\") {
            if (i == length(line)) { continued = 1; break }
            i++; word = word substr(line, i, 1); continue
        }
        if (c == "#" && word == "") break
        if (c == " " || c == "\t") { flush(); continue }
        # >&2 and <&0 are redirections, not a command's end.
        if (c == "&" && (substr(line, i - 1, 1) == ">" || substr(line, i - 1, 1) == "<")) { word = word c; continue }
        if (c == ")") { flush(); expect = 0; continue } # back among the outer command's words
        if (c ~ /[|;&(]/) { flush(); expect = 1; continue }
        word = word c
    }
    if (quote != "") { word = word "\n"; next }
    if (continued) { flush(); next }
    flush()
    expect = 1
}
