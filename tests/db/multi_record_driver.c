/* A minimal ODBC driver for the tests: it connects to nothing, and every request fails
 * with three diagnostic records, the second with a message longer than 512 bytes and a
 * negative native code. The real driver manager loads it like any driver. */
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* One struct serves for environment, connection and statement handles alike, so the diagnostic
   functions can cast whatever handle they are given. */
struct handle {
    SQLSMALLINT type;
    int failed; /* the last call failed: the records below are posted */
};

SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT type, SQLHANDLE parent, SQLHANDLE* out) {
    /* calloc leaves failed at 0, so a new handle has no records until SQLExecDirect sets the flag. */
    struct handle* h = calloc(1, sizeof *h);
    (void)parent;
    if (!h) return SQL_ERROR;
    h->type = type;
    *out = h;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT type, SQLHANDLE handle) {
    (void)type;
    free(handle);
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLSetEnvAttr(SQLHENV env, SQLINTEGER attr, SQLPOINTER value, SQLINTEGER len) {
    (void)env;
    (void)attr;
    (void)value;
    (void)len;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDriverConnect(SQLHDBC dbc, SQLHWND window, SQLCHAR* in, SQLSMALLINT inLength,
                                   SQLCHAR* out, SQLSMALLINT outMax, SQLSMALLINT* outLength,
                                   SQLUSMALLINT completion) {
    (void)dbc;
    (void)window;
    (void)in;
    (void)inLength;
    (void)completion;
    /* The terminator needs one byte, so a null or zero-length buffer is left untouched. */
    if (out && outMax > 0) out[0] = '\0';
    if (outLength) *outLength = 0;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLDisconnect(SQLHDBC dbc) {
    (void)dbc;
    return SQL_SUCCESS;
}

/* Marks only the statement, so its connection and environment still answer SQL_NO_DATA. The flag
   is not cleared afterwards. */
SQLRETURN SQL_API SQLExecDirect(SQLHSTMT stmt, SQLCHAR* text, SQLINTEGER length) {
    (void)text;
    (void)length;
    ((struct handle*)stmt)->failed = 1;
    return SQL_ERROR;
}

SQLRETURN SQL_API SQLGetDiagRec(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLCHAR* state,
                                SQLINTEGER* native, SQLCHAR* message, SQLSMALLINT messageMax,
                                SQLSMALLINT* messageLength) {
    static const char* states[] = {"01000", "23505", "HY000"};
    static const SQLINTEGER natives[] = {7, -904, 2147483647};
    char text[700];
    size_t n;
    (void)type;
    /* Records count from 1. SQL_NO_DATA at record 4 is what ends a caller's loop over them. */
    if (!handle || !((struct handle*)handle)->failed || record < 1 || record > 3) return SQL_NO_DATA;
    /* 600 bytes of x, the first 14 then overwritten by the prefix, and " end" with its terminator
       at offset 600 give a length of 604. The ending shows whether a reader got the whole message. */
    if (record == 2) {
        memset(text, 'x', 600);
        memcpy(text, "second record ", 14);
        strcpy(text + 600, " end");
    } else {
        snprintf(text, sizeof text, "record %d", record);
    }
    n = strlen(text);
    /* Five characters of state and the terminator. */
    if (state) memcpy(state, states[record - 1], 6);
    if (native) *native = natives[record - 1];
    /* The full length is reported even when the message is cut, so a caller can size a second
       read. */
    if (messageLength) *messageLength = (SQLSMALLINT)n;
    if (message && messageMax > 0) {
        /* One byte is kept for the terminator: with messageMax 512, 511 of the 604 bytes are
           copied and SQL_SUCCESS_WITH_INFO reports the cut; from 605 on the message fits. */
        size_t copy = n < (size_t)messageMax - 1 ? n : (size_t)messageMax - 1;
        memcpy(message, text, copy);
        message[copy] = '\0';
        return copy < n ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetInfo(SQLHDBC dbc, SQLUSMALLINT type, SQLPOINTER value, SQLSMALLINT max,
                             SQLSMALLINT* length) {
    (void)dbc;
    (void)type;
    /* "03.00" takes six bytes with its terminator, hence more than 5. */
    if (value && max > 5) strcpy(value, "03.00");
    if (length) *length = 5;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagField(SQLSMALLINT type, SQLHANDLE handle, SQLSMALLINT record, SQLSMALLINT field,
                                  SQLPOINTER value, SQLSMALLINT max, SQLSMALLINT* length) {
    (void)type;
    (void)max;
    (void)length;
    if (!handle || !((struct handle*)handle)->failed) return SQL_NO_DATA;
    /* Record 0 is the header, which holds the record count. The 3 must agree with the tables and
       the upper bound in SQLGetDiagRec. */
    if (record == 0 && field == SQL_DIAG_NUMBER) {
        *(SQLINTEGER*)value = 3;
        return SQL_SUCCESS;
    }
    return SQL_ERROR;
}
