/*
 * gvFilter.h --
 *
 *	File-type lists of the file dialogs: the "-filetypes" value parsed into named types, each
 *	with clauses of glob patterns (and Macintosh type codes, kept but unused here).
 */
#ifndef GV_FILTER_H
#define GV_FILTER_H

#include "gvInt.h"

/*
 * The records of a type list. All of them, and every string in them, are allocated by
 * GvGetFileFilters and freed by GvFreeFileFilters; a NULL link ends its chain. The list head
 * itself is the caller's (usually on the stack) and is made empty by GvInitFileFilters.
 */
typedef struct GvFilePattern {
    struct GvFilePattern *next;
    char *pattern; /* e.g. "*.txt" */
} GvFilePattern;

typedef struct GvMacTypeCode {
    struct GvMacTypeCode *next;
    char code[4]; /* four bytes, not terminated */
} GvMacTypeCode;

typedef struct GvFileTypeClause {
    struct GvFileTypeClause *next;
    GvFilePattern *firstPattern, *lastPattern;
    GvMacTypeCode *firstMacType, *lastMacType;
} GvFileTypeClause;

typedef struct GvFileType {
    struct GvFileType *next;
    char *name; /* the type's name as given */
    GvFileTypeClause *firstClause, *lastClause;
} GvFileType;

typedef struct GvFileTypeList {
    GvFileType *first, *last;
    int count; /* number of types added */
} GvFileTypeList;

GV_INTERN void GvInitFileFilters(GvFileTypeList *listPtr);
GV_INTERN int GvGetFileFilters(Tcl_Interp *interp, GvFileTypeList *listPtr, const char *string,
                               int isWindows);
GV_INTERN void GvFreeFileFilters(GvFileTypeList *listPtr);
GV_INTERN void GvMakeFilterText(GvFileTypeList *listPtr, Tcl_DString *dsPtr);

#endif /* GV_FILTER_H */
