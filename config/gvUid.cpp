/*
 * gvUid.cpp --
 *
 *	Interned strings ("uids"). Equal strings give the same address, so uids are compared with
 *	== and can serve as hash keys. Each thread has its own table, created on first use; a uid
 *	is the key storage of its table entry and therefore stays valid until the thread ends.
 */
#include "gvInt.h"

/*
 * GvUidThreadData: the uid table of one thread. Allocated and zeroed by Tcl's thread-data
 * allocator on the thread's first request; the table is set up on first use
 * (initialized != 0 afterwards) and never freed, because uids handed out must outlive every
 * other module's thread-exit work.
 */
typedef struct GvUidThreadData {
    int initialized;        /* uidTable has been set up */
    Tcl_HashTable uidTable; /* string -> (unused value); the keys are the uids */
} GvUidThreadData;

GV_LOCAL Tcl_ThreadDataKey gvUidDataKey;

/*
 * Gv_GetUid --
 *
 *	Returns the unique address of a string equal to `string` for the calling thread, making
 *	a table entry on first request. The entry's value is not used.
 */
extern "C" Gv_Uid Gv_GetUid(const char *string)
{
    GvUidThreadData *tsdPtr =
        (GvUidThreadData *)Tcl_GetThreadData(&gvUidDataKey, sizeof(GvUidThreadData));
    int isNew;

    if (!tsdPtr->initialized) {
        Tcl_InitHashTable(&tsdPtr->uidTable, TCL_STRING_KEYS);
        tsdPtr->initialized = 1;
    }
    Tcl_HashEntry *entryPtr = Tcl_CreateHashEntry(&tsdPtr->uidTable, string, &isNew);
    return (Gv_Uid)Tcl_GetHashKey(&tsdPtr->uidTable, entryPtr);
}
