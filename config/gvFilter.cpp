/*
 * gvFilter.cpp --
 *
 *	The parser of file-type lists ("-filetypes" of the file dialogs) and the filter text the
 *	Windows file dialogs take: pairs of a label and a pattern list, each ended by a NUL, with
 *	one more NUL after the last pair.
 */
#include "gvFilter.h"

/* A copy of a string, allocated with Tcl_Alloc. */
GV_LOCAL char *CopyString(const char *s, int length)
{
    char *copy = Tcl_Alloc(length + 1);
    memcpy(copy, s, length);
    copy[length] = '\0';
    return copy;
}

/*
 * GvInitFileFilters --
 *	Makes a list empty (it holds nothing that needs freeing afterwards).
 */
extern "C" void GvInitFileFilters(GvFileTypeList *listPtr)
{
    listPtr->first = listPtr->last = NULL;
    listPtr->count = 0;
}

/*
 * GvFreeFileFilters --
 *	Frees every type, clause, pattern and code of a list and leaves it empty.
 */
extern "C" void GvFreeFileFilters(GvFileTypeList *listPtr)
{
    GvFileType *typePtr = listPtr->first;
    while (typePtr != NULL) {
        GvFileType *nextType = typePtr->next;
        GvFileTypeClause *clausePtr = typePtr->firstClause;
        while (clausePtr != NULL) {
            GvFileTypeClause *nextClause = clausePtr->next;
            for (GvFilePattern *p = clausePtr->firstPattern; p != NULL;) {
                GvFilePattern *next = p->next;
                Tcl_Free(p->pattern);
                Tcl_Free((char *)p);
                p = next;
            }
            for (GvMacTypeCode *m = clausePtr->firstMacType; m != NULL;) {
                GvMacTypeCode *next = m->next;
                Tcl_Free((char *)m);
                m = next;
            }
            Tcl_Free((char *)clausePtr);
            clausePtr = nextClause;
        }
        Tcl_Free(typePtr->name);
        Tcl_Free((char *)typePtr);
        typePtr = nextType;
    }
    GvInitFileFilters(listPtr);
}

/*
 * FindOrAddType --
 *	The type of exactly that name in the list, or a new one appended to it.
 */
GV_LOCAL GvFileType *FindOrAddType(GvFileTypeList *listPtr, const char *name)
{
    for (GvFileType *typePtr = listPtr->first; typePtr != NULL; typePtr = typePtr->next) {
        if (strcmp(typePtr->name, name) == 0) {
            return typePtr;
        }
    }
    GvFileType *typePtr = (GvFileType *)Tcl_Alloc(sizeof(GvFileType));
    typePtr->next = NULL;
    typePtr->name = CopyString(name, (int)strlen(name));
    typePtr->firstClause = typePtr->lastClause = NULL;
    if (listPtr->last == NULL) {
        listPtr->first = typePtr;
    } else {
        listPtr->last->next = typePtr;
    }
    listPtr->last = typePtr;
    listPtr->count++;
    return typePtr;
}

/*
 * PatternOf --
 *	The glob pattern of one extension: ".txt" -> "*.txt", "txt" -> "*txt"; with isWindows
 *	"*" -> "*.*" and "" -> "*."; other patterns beginning with "*" stay as they are.
 */
GV_LOCAL char *PatternOf(const char *ext, int isWindows)
{
    int length = (int)strlen(ext);
    if (length > 0 && ext[0] != '*') {
        char *p = Tcl_Alloc(length + 2);
        p[0] = '*';
        memcpy(p + 1, ext, length + 1);
        return p;
    }
    if (isWindows) {
        if (strcmp(ext, "*") == 0) {
            return CopyString("*.*", 3);
        }
        if (length == 0) {
            return CopyString("*.", 2);
        }
    }
    return CopyString(ext, length);
}

/*
 * AddClause --
 *	Parses one element {name {ext ...} ?{mac ...}?} and adds its clause to the list.
 *	TCL_ERROR with a message when the element is malformed; the list keeps what came before.
 */
GV_LOCAL int AddClause(Tcl_Interp *interp, GvFileTypeList *listPtr, const char *element,
                       int isWindows)
{
    int argc = 0, extc = 0, macc = 0;
    const char **argv = NULL, **extv = NULL, **macv = NULL;
    int code = TCL_ERROR;

    if (Tcl_SplitList(interp, element, &argc, &argv) != TCL_OK) {
        return TCL_ERROR;
    }
    if (argc != 2 && argc != 3) {
        Tcl_AppendResult(interp, "bad file type \"", element, "\", ",
                         "should be \"typeName {extension ?extensions ...?} ",
                         "?{macType ?macTypes ...?}?\"", (char *)NULL);
        goto done;
    }
    if (Tcl_SplitList(interp, argv[1], &extc, &extv) != TCL_OK) {
        goto done;
    }
    if (argc == 3) {
        if (Tcl_SplitList(interp, argv[2], &macc, &macv) != TCL_OK) {
            goto done;
        }
        for (int i = 0; i < macc; i++) {
            if (strlen(macv[i]) != 4) {
                Tcl_AppendResult(interp, "bad Macintosh file type \"", macv[i], "\"", (char *)NULL);
                goto done;
            }
        }
    }
    {
        GvFileType *typePtr = FindOrAddType(listPtr, argv[0]);
        GvFileTypeClause *clausePtr = (GvFileTypeClause *)Tcl_Alloc(sizeof(GvFileTypeClause));
        memset(clausePtr, 0, sizeof(GvFileTypeClause));
        if (typePtr->lastClause == NULL) {
            typePtr->firstClause = clausePtr;
        } else {
            typePtr->lastClause->next = clausePtr;
        }
        typePtr->lastClause = clausePtr;
        for (int i = 0; i < extc; i++) {
            GvFilePattern *p = (GvFilePattern *)Tcl_Alloc(sizeof(GvFilePattern));
            p->next = NULL;
            p->pattern = PatternOf(extv[i], isWindows);
            if (clausePtr->lastPattern == NULL) {
                clausePtr->firstPattern = p;
            } else {
                clausePtr->lastPattern->next = p;
            }
            clausePtr->lastPattern = p;
        }
        for (int i = 0; i < macc; i++) {
            GvMacTypeCode *m = (GvMacTypeCode *)Tcl_Alloc(sizeof(GvMacTypeCode));
            m->next = NULL;
            memcpy(m->code, macv[i], 4);
            if (clausePtr->lastMacType == NULL) {
                clausePtr->firstMacType = m;
            } else {
                clausePtr->lastMacType->next = m;
            }
            clausePtr->lastMacType = m;
        }
    }
    code = TCL_OK;

done:
    Tcl_Free((char *)argv);
    if (extv != NULL) {
        Tcl_Free((char *)extv);
    }
    if (macv != NULL) {
        Tcl_Free((char *)macv);
    }
    return code;
}

/*
 * GvGetFileFilters --
 *	Parses a file-type list into listPtr. A non-empty list replaces what listPtr held; an empty
 *	one leaves it alone. TCL_ERROR with a message for a malformed list or element; the types
 *	parsed before it stay, and the caller frees the list on every path.
 */
extern "C" int GvGetFileFilters(Tcl_Interp *interp, GvFileTypeList *listPtr, const char *string,
                                int isWindows)
{
    int listArgc;
    const char **listArgv;
    if (Tcl_SplitList(interp, string, &listArgc, &listArgv) != TCL_OK) {
        return TCL_ERROR;
    }
    if (listArgc > 0) {
        GvFreeFileFilters(listPtr);
    }
    int code = TCL_OK;
    for (int i = 0; i < listArgc && code == TCL_OK; i++) {
        code = AddClause(interp, listPtr, listArgv[i], isWindows);
    }
    Tcl_Free((char *)listArgv);
    return code;
}

/* Appends every pattern of a type, joined by sep. */
GV_LOCAL void AppendPatterns(GvFileType *typePtr, char sep, Tcl_DString *dsPtr)
{
    int first = 1;
    for (GvFileTypeClause *c = typePtr->firstClause; c != NULL; c = c->next) {
        for (GvFilePattern *p = c->firstPattern; p != NULL; p = p->next) {
            if (!first) {
                Tcl_DStringAppend(dsPtr, &sep, 1);
            }
            Tcl_DStringAppend(dsPtr, p->pattern, -1);
            first = 0;
        }
    }
}

/*
 * GvMakeFilterText --
 *	Appends the file dialogs' filter text of a type list to dsPtr (UTF-8, with embedded NULs):
 *	"NAME (p1,p2)" NUL "p1;p2" NUL for each type, one more NUL at the end; for an empty list
 *	"All Files (*.*)" NUL "*.*" NUL NUL.
 */
extern "C" void GvMakeFilterText(GvFileTypeList *listPtr, Tcl_DString *dsPtr)
{
    static const char nul = '\0';
    if (listPtr->first == NULL) {
        Tcl_DStringAppend(dsPtr, "All Files (*.*)", -1);
        Tcl_DStringAppend(dsPtr, &nul, 1);
        Tcl_DStringAppend(dsPtr, "*.*", -1);
        Tcl_DStringAppend(dsPtr, &nul, 1);
        Tcl_DStringAppend(dsPtr, &nul, 1);
        return;
    }
    for (GvFileType *t = listPtr->first; t != NULL; t = t->next) {
        Tcl_DStringAppend(dsPtr, t->name, -1);
        Tcl_DStringAppend(dsPtr, " (", 2);
        AppendPatterns(t, ',', dsPtr);
        Tcl_DStringAppend(dsPtr, ")", 1);
        Tcl_DStringAppend(dsPtr, &nul, 1);
        AppendPatterns(t, ';', dsPtr);
        Tcl_DStringAppend(dsPtr, &nul, 1);
    }
    Tcl_DStringAppend(dsPtr, &nul, 1);
}
