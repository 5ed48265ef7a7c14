/*
 * gvOption.cpp --
 *
 *	The option database: (pattern, value, priority) triples kept per application as a tree of
 *	pattern fields, looked up per window through per-thread search stacks that cache the
 *	parts of the tree that can still match the window last asked about and its ancestors.
 *	Also the option command, option files and the per-user defaults file.
 */
#include "gvInt.h"
#include "gvConfig.h"
#include <X11/Xatom.h>
#include <ctype.h>
#include <errno.h>
#include <stdio.h>

/* Element flags; an element's flags are also the index of the search stack it goes on. */
#define GV_OPTEL_CLASS 0x1
#define GV_OPTEL_NODE 0x2
#define GV_OPTEL_WILDCARD 0x4

#define GV_EXACT_LEAF_NAME 0x0
#define GV_EXACT_LEAF_CLASS 0x1
#define GV_EXACT_NODE_NAME 0x2
#define GV_EXACT_NODE_CLASS 0x3
#define GV_WILDCARD_LEAF_NAME 0x4
#define GV_WILDCARD_LEAF_CLASS 0x5
#define GV_WILDCARD_NODE_NAME 0x6
#define GV_WILDCARD_NODE_CLASS 0x7
#define GV_NUM_STACKS 8

/* Priorities of the option command's keywords. */
#define GV_PRIO_WIDGET_DEFAULT 20
#define GV_PRIO_STARTUP_FILE 40
#define GV_PRIO_USER_DEFAULT 60
#define GV_PRIO_INTERACTIVE 80

/* Longest pattern field kept; longer fields are cut. */
#define GV_MAX_FIELD 100

struct GvElArray;

/*
 * GvOptionElement: one pattern field in the tree, or one entry copied onto a search stack.
 * Lives inside a GvOptionArray; never allocated on its own.
 */
typedef struct GvOptionElement {
    Gv_Uid nameKey; /* the field's text */
    union {
        struct GvElArray *arrayPtr; /* inner node: the fields that follow (owned by the node) */
        Gv_Uid valueUid;            /* leaf: the value */
    } child;
    int priority; /* combined priority: (priority << 24) + serial */
    int flags;    /* GV_OPTEL_* */
} GvOptionElement;

/*
 * GvOptionArray: a growable array of elements. Allocated by GvNewArray (Tcl_Alloc), replaced
 * by a copy of twice the size when full (GvExtendArray frees the old one), freed by
 * GvClearOptionTree (tree arrays) or never (the per-thread stacks). NULL in an application's
 * optionRoot means: no tree yet.
 */
typedef struct GvElArray {
    int arraySize;              /* capacity */
    int numUsed;                /* elements in use */
    GvOptionElement *nextToUse; /* &els[numUsed] */
    GvOptionElement els[1];     /* arraySize elements */
} GvOptionArray;

/* One window level of the search stacks. Part of the levels array of GvOptionCache. */
typedef struct GvOptionStackLevel {
    GvWindowRec *winPtr;      /* the window of this level */
    int bases[GV_NUM_STACKS]; /* numUsed of each stack before this level's additions */
} GvOptionStackLevel;

/*
 * GvOptionCache: the per-thread search state (Tcl thread-specific data, zeroed by Tcl; the
 * arrays are allocated at first use and live as long as the thread).
 */
typedef struct GvOptionCache {
    int initialised;
    GvOptionArray *stacks[GV_NUM_STACKS];
    GvWindowRec *cachedWindow;  /* window the stacks are set up for, or NULL */
    GvOptionStackLevel *levels; /* index 1 = a main window */
    int numLevels;
    int curLevel;                 /* deepest level in use, -1 when empty */
    int serial;                   /* for combined priorities */
    GvOptionElement defaultMatch; /* answered when nothing matches */
} GvOptionCache;

static Tcl_ThreadDataKey optionDataKey;

/* Order in which the node stacks are searched when setting up a level. */
static const int searchOrder[] = {GV_WILDCARD_NODE_CLASS, GV_WILDCARD_NODE_NAME,
                                  GV_EXACT_NODE_CLASS, GV_EXACT_NODE_NAME, -1};

GV_LOCAL void GvOptionInit(GvAppInfo *mainPtr);

/*
 * GvOptionState --
 *	This thread's search state, set up on first use.
 */
GV_LOCAL GvOptionCache *GvOptionState(void)
{
    GvOptionCache *tsdPtr =
        (GvOptionCache *)Tcl_GetThreadData(&optionDataKey, sizeof(GvOptionCache));
    if (!tsdPtr->initialised) {
        tsdPtr->initialised = 1;
        tsdPtr->cachedWindow = NULL;
        tsdPtr->numLevels = 5;
        tsdPtr->curLevel = -1;
        tsdPtr->serial = 0;
        tsdPtr->levels = (GvOptionStackLevel *)Tcl_Alloc(
            (unsigned)(tsdPtr->numLevels * sizeof(GvOptionStackLevel)));
        for (int i = 0; i < GV_NUM_STACKS; i++) {
            int size = 10;
            GvOptionArray *a = (GvOptionArray *)Tcl_Alloc(
                (unsigned)(sizeof(GvOptionArray) + (size - 1) * sizeof(GvOptionElement)));
            a->arraySize = size;
            a->numUsed = 0;
            a->nextToUse = a->els;
            tsdPtr->stacks[i] = a;
            tsdPtr->levels[0].bases[i] = 0;
        }
        tsdPtr->levels[0].winPtr = NULL;
        tsdPtr->defaultMatch.nameKey = NULL;
        tsdPtr->defaultMatch.child.valueUid = NULL;
        tsdPtr->defaultMatch.priority = -1;
        tsdPtr->defaultMatch.flags = 0;
    }
    return tsdPtr;
}

/*
 * GvNewArray --
 *	A new empty element array with room for numEls elements.
 */
GV_LOCAL GvOptionArray *GvNewArray(int numEls)
{
    GvOptionArray *a = (GvOptionArray *)Tcl_Alloc(
        (unsigned)(sizeof(GvOptionArray) + (numEls - 1) * sizeof(GvOptionElement)));
    a->arraySize = numEls;
    a->numUsed = 0;
    a->nextToUse = a->els;
    return a;
}

/*
 * GvExtendArray --
 *	Appends a copy of *elPtr to the array held at *arrayPtrPtr, doubling the array (and
 *	updating the holder) when it is full. Returns the element in the array.
 */
GV_LOCAL GvOptionElement *GvExtendArray(GvOptionArray **arrayPtrPtr, const GvOptionElement *elPtr)
{
    GvOptionArray *a = *arrayPtrPtr;
    if (a->numUsed >= a->arraySize) {
        int newSize = 2 * a->arraySize;
        GvOptionArray *n = (GvOptionArray *)Tcl_Alloc(
            (unsigned)(sizeof(GvOptionArray) + (newSize - 1) * sizeof(GvOptionElement)));
        n->arraySize = newSize;
        n->numUsed = a->numUsed;
        memcpy(n->els, a->els, (size_t)a->numUsed * sizeof(GvOptionElement));
        Tcl_Free((char *)a);
        a = n;
        *arrayPtrPtr = a;
    }
    GvOptionElement *dst = &a->els[a->numUsed];
    *dst = *elPtr;
    a->numUsed++;
    a->nextToUse = &a->els[a->numUsed];
    return dst;
}

/*
 * GvClearOptionTree --
 *	Frees an array of the tree with all the arrays below it.
 */
GV_LOCAL void GvClearOptionTree(GvOptionArray *arrayPtr)
{
    for (int i = 0; i < arrayPtr->numUsed; i++) {
        if (arrayPtr->els[i].flags & GV_OPTEL_NODE) {
            GvClearOptionTree(arrayPtr->els[i].child.arrayPtr);
        }
    }
    Tcl_Free((char *)arrayPtr);
}

/*
 * GvClearAppOptions --
 *	Deletes an application's whole tree and forgets the cached window.
 */
GV_LOCAL void GvClearAppOptions(GvAppInfo *mainPtr)
{
    GvOptionCache *tsdPtr = GvOptionState();
    if (mainPtr->optionRoot != NULL) {
        GvClearOptionTree(mainPtr->optionRoot);
        mainPtr->optionRoot = NULL;
    }
    tsdPtr->cachedWindow = NULL;
}

/*
 * Gv_AddOption --
 *	Adds one (pattern, value, priority) triple to the tree of gvwin's application, or
 *	updates the value of an existing pattern when the new priority is higher. A pattern whose
 *	first field can never match the application is dropped silently.
 */
void Gv_AddOption(Gv_Window gvwin, const char *name, const char *value, int priority)
{
    GvAppInfo *mainPtr = gvwin->app;
    GvWindowRec *mainWin = mainPtr->mainWindow;
    GvOptionCache *tsdPtr = GvOptionState();
    if (mainPtr->optionRoot == NULL) {
        GvOptionInit(mainPtr);
    }
    tsdPtr->cachedWindow = NULL;
    if (priority < 0) {
        priority = 0;
    } else if (priority > 100) {
        priority = 100;
    }
    priority = (priority << 24) + (tsdPtr->serial & 0xffffff);
    tsdPtr->serial++;

    GvOptionArray **arrayPtrPtr = &mainPtr->optionRoot;
    const char *p = name;
    char tmp[GV_MAX_FIELD + 1];
    for (int firstField = 1;; firstField = 0) {
        GvOptionElement newEl;
        newEl.flags = 0;
        if (*p == '*') {
            newEl.flags |= GV_OPTEL_WILDCARD;
            p++;
        }
        const char *field = p;
        while (*p != '\0' && *p != '.' && *p != '*') {
            p++;
        }
        size_t count = (size_t)(p - field);
        if (count > GV_MAX_FIELD) {
            count = GV_MAX_FIELD;
        }
        memcpy(tmp, field, count);
        tmp[count] = '\0';
        newEl.nameKey = Gv_GetUid(tmp);
        if (isupper((unsigned char)*field)) {
            newEl.flags |= GV_OPTEL_CLASS;
        }
        GvOptionArray *arrayPtr = *arrayPtrPtr;
        if (*p == '\0') {
            /* The leaf: set or update the value. */
            newEl.child.valueUid = Gv_GetUid(value);
            newEl.priority = priority;
            for (int i = 0; i < arrayPtr->numUsed; i++) {
                GvOptionElement *elPtr = &arrayPtr->els[i];
                if (elPtr->nameKey == newEl.nameKey && elPtr->flags == newEl.flags) {
                    if (elPtr->priority < priority) {
                        elPtr->priority = priority;
                        elPtr->child.valueUid = newEl.child.valueUid;
                    }
                    return;
                }
            }
            GvExtendArray(arrayPtrPtr, &newEl);
            return;
        }

        /* An inner node: find or make it and descend. */
        newEl.flags |= GV_OPTEL_NODE;
        if (firstField && !(newEl.flags & GV_OPTEL_WILDCARD) && newEl.nameKey != mainWin->name &&
            newEl.nameKey != mainWin->className) {
            return;
        }
        GvOptionElement *found = NULL;
        for (int i = 0; i < arrayPtr->numUsed; i++) {
            GvOptionElement *elPtr = &arrayPtr->els[i];
            if (elPtr->nameKey == newEl.nameKey && elPtr->flags == newEl.flags) {
                found = elPtr;
                break;
            }
        }
        if (found == NULL) {
            newEl.child.arrayPtr = GvNewArray(5);
            newEl.priority = priority;
            found = GvExtendArray(arrayPtrPtr, &newEl);
        }
        arrayPtrPtr = &found->child.arrayPtr;
        if (*p == '.') {
            p++;
        }
    }
}

/*
 * GvExtendStacks --
 *	Pushes the elements of a tree array onto the search stacks: nodes and wildcard elements
 *	always, exact leaves only when leaf is set (the window asked about).
 */
GV_LOCAL void GvExtendStacks(GvOptionCache *tsdPtr, GvOptionArray *arrayPtr, int leaf)
{
    for (int i = 0; i < arrayPtr->numUsed; i++) {
        GvOptionElement *elPtr = &arrayPtr->els[i];
        if (leaf || (elPtr->flags & (GV_OPTEL_NODE | GV_OPTEL_WILDCARD))) {
            GvExtendArray(&tsdPtr->stacks[elPtr->flags], elPtr);
        }
    }
}

/*
 * GvResetStacks --
 *	Sets every stack's fill to the given bases.
 */
GV_LOCAL void GvResetStacks(GvOptionCache *tsdPtr, const int *bases)
{
    for (int i = 0; i < GV_NUM_STACKS; i++) {
        GvOptionArray *a = tsdPtr->stacks[i];
        a->numUsed = bases ? bases[i] : 0;
        a->nextToUse = &a->els[a->numUsed];
    }
}

/*
 * GvSetupStacks --
 *	Makes the search stacks hold what can match options of winPtr (as the window asked about
 *	when leaf is set, else as an ancestor), reusing the levels of common ancestors.
 */
GV_LOCAL void GvSetupStacks(GvOptionCache *tsdPtr, GvWindowRec *winPtr, int leaf)
{
    if (winPtr->app->optionRoot == NULL) {
        GvOptionInit(winPtr->app);
    }
    int level;
    if (winPtr == winPtr->app->mainWindow || winPtr->parent == NULL) {
        level = 1;
    } else {
        if (winPtr->parent->optionLevel == -1 || tsdPtr->cachedWindow == NULL) {
            GvSetupStacks(tsdPtr, winPtr->parent, 0);
        }
        level = winPtr->parent->optionLevel + 1;
    }

    if (tsdPtr->curLevel >= level) {
        while (tsdPtr->curLevel >= level) {
            tsdPtr->levels[tsdPtr->curLevel].winPtr->optionLevel = -1;
            tsdPtr->curLevel--;
        }
        GvResetStacks(tsdPtr, tsdPtr->levels[level].bases);
    }
    tsdPtr->curLevel = level;
    winPtr->optionLevel = level;

    if (level == 1 && (tsdPtr->cachedWindow == NULL || tsdPtr->cachedWindow->app != winPtr->app)) {
        GvResetStacks(tsdPtr, NULL);
        GvExtendStacks(tsdPtr, winPtr->app->optionRoot, 0);
    }

    if (tsdPtr->curLevel >= tsdPtr->numLevels) {
        int newNum = 2 * tsdPtr->numLevels;
        GvOptionStackLevel *n =
            (GvOptionStackLevel *)Tcl_Alloc((unsigned)(newNum * sizeof(GvOptionStackLevel)));
        memcpy(n, tsdPtr->levels, (size_t)tsdPtr->numLevels * sizeof(GvOptionStackLevel));
        Tcl_Free((char *)tsdPtr->levels);
        tsdPtr->levels = n;
        tsdPtr->numLevels = newNum;
    }
    GvOptionStackLevel *levelPtr = &tsdPtr->levels[tsdPtr->curLevel];
    levelPtr->winPtr = winPtr;
    tsdPtr->stacks[GV_EXACT_LEAF_NAME]->numUsed = 0;
    tsdPtr->stacks[GV_EXACT_LEAF_NAME]->nextToUse = tsdPtr->stacks[GV_EXACT_LEAF_NAME]->els;
    tsdPtr->stacks[GV_EXACT_LEAF_CLASS]->numUsed = 0;
    tsdPtr->stacks[GV_EXACT_LEAF_CLASS]->nextToUse = tsdPtr->stacks[GV_EXACT_LEAF_CLASS]->els;
    for (int i = 0; i < GV_NUM_STACKS; i++) {
        levelPtr->bases[i] = tsdPtr->stacks[i]->numUsed;
    }

    /*
     * Walk by index: pushing children may grow (and move) the very stack being scanned.
     * Only the entries present before this level count.
     */
    for (const int *iPtr = searchOrder; *iPtr != -1; iPtr++) {
        int i = *iPtr;
        Gv_Uid id = (i & GV_OPTEL_CLASS) ? winPtr->className : winPtr->name;
        int first = 0;
        int last = tsdPtr->levels[level].bases[i];
        if (!(i & GV_OPTEL_WILDCARD)) {
            first = tsdPtr->levels[level - 1].bases[i];
        }
        for (int k = first; k < last; k++) {
            GvOptionElement *elPtr = &tsdPtr->stacks[i]->els[k];
            if (elPtr->nameKey != id) {
                continue;
            }
            GvExtendStacks(tsdPtr, elPtr->child.arrayPtr, leaf);
        }
    }
    tsdPtr->cachedWindow = winPtr;
}

/*
 * Gv_GetOption --
 *	The value (a uid) of the best-matching option for gvwin by name and class (class may be
 *	NULL), or NULL when nothing matches.
 */
Gv_Uid Gv_GetOption(Gv_Window gvwin, const char *name, const char *className)
{
    GvOptionCache *tsdPtr = GvOptionState();
    if (gvwin != tsdPtr->cachedWindow) {
        GvSetupStacks(tsdPtr, gvwin, 1);
    }
    const GvOptionElement *bestPtr = &tsdPtr->defaultMatch;
    Gv_Uid nameId = Gv_GetUid(name);
    static const int nameStacks[] = {GV_EXACT_LEAF_NAME, GV_WILDCARD_LEAF_NAME};
    static const int classStacks[] = {GV_EXACT_LEAF_CLASS, GV_WILDCARD_LEAF_CLASS};
    for (int s = 0; s < 2; s++) {
        GvOptionArray *a = tsdPtr->stacks[nameStacks[s]];
        for (int k = 0; k < a->numUsed; k++) {
            if (a->els[k].nameKey == nameId && a->els[k].priority > bestPtr->priority) {
                bestPtr = &a->els[k];
            }
        }
    }
    if (className != NULL) {
        Gv_Uid classId = Gv_GetUid(className);
        for (int s = 0; s < 2; s++) {
            GvOptionArray *a = tsdPtr->stacks[classStacks[s]];
            for (int k = 0; k < a->numUsed; k++) {
                if (a->els[k].nameKey == classId && a->els[k].priority > bestPtr->priority) {
                    bestPtr = &a->els[k];
                }
            }
        }
    }
    return bestPtr->child.valueUid;
}

/*
 * GvAddFromString --
 *	Adds every "pattern: value" line of an option text at the given priority. Lines before a
 *	faulty one stay added. The text is edited in place. TCL_ERROR with a message naming the
 *	line on a malformed line.
 */
GV_LOCAL int GvAddFromString(Tcl_Interp *interp, Gv_Window gvwin, char *string, int priority)
{
    char *src = string;
    int lineNum = 1;
    char msg[80];
    for (;;) {
        while (*src == ' ' || *src == '\t') {
            src++;
        }
        if (*src == '#' || *src == '!') {
            do {
                src++;
                if (src[0] == '\\' && src[1] == '\n') {
                    src += 2;
                    lineNum++;
                }
            } while (*src != '\n' && *src != '\0');
        }
        if (*src == '\n') {
            src++;
            lineNum++;
            continue;
        }
        if (*src == '\0') {
            break;
        }

        char *name = src;
        char *dst = src;
        while (*src != ':') {
            if (*src == '\0' || *src == '\n') {
                snprintf(msg, sizeof(msg), "missing colon on line %d", lineNum);
                goto error;
            }
            if (src[0] == '\\' && src[1] == '\n') {
                src += 2;
                lineNum++;
            } else {
                *dst++ = *src++;
            }
        }
        while (dst != name && (dst[-1] == ' ' || dst[-1] == '\t')) {
            dst--;
        }
        *dst = '\0';

        src++;
        while (*src == ' ' || *src == '\t') {
            src++;
        }
        if (*src == '\0') {
            snprintf(msg, sizeof(msg), "missing value on line %d", lineNum);
            goto error;
        }
        char *value = src;
        dst = src;
        while (*src != '\n') {
            if (*src == '\0') {
                snprintf(msg, sizeof(msg), "missing newline on line %d", lineNum);
                goto error;
            }
            if (src[0] == '\\' && src[1] == '\n') {
                src += 2;
                lineNum++;
            } else {
                *dst++ = *src++;
            }
        }
        *dst = '\0';
        Gv_AddOption(gvwin, name, value, priority);
        src++;
        lineNum++;
    }
    return TCL_OK;

error:
    if (interp != NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(msg, -1));
    }
    return TCL_ERROR;
}

/*
 * GvReadOptionFile --
 *	Reads an option file and adds its lines at the given priority. TCL_ERROR with a message
 *	when the file cannot be read or a line is malformed; refused in a safe interpreter.
 */
GV_LOCAL int GvReadOptionFile(Tcl_Interp *interp, Gv_Window gvwin, const char *fileName,
                              int priority)
{
    if (Tcl_IsSafe(interp)) {
        Tcl_AppendResult(interp, "can't read options from a file in a", " safe interpreter",
                         (char *)NULL);
        return TCL_ERROR;
    }
    Tcl_DString ds;
    const char *realName = Tcl_TranslateFileName(interp, fileName, &ds);
    if (realName == NULL) {
        return TCL_ERROR;
    }
    Tcl_Channel chan = Tcl_OpenFileChannel(interp, realName, "r", 0);
    Tcl_DStringFree(&ds);
    if (chan == NULL) {
        Tcl_ResetResult(interp);
        Tcl_AppendResult(interp, "couldn't open \"", fileName, "\": ", Tcl_PosixError(interp),
                         (char *)NULL);
        return TCL_ERROR;
    }
    Tcl_WideInt size = Tcl_Seek(chan, 0, SEEK_END);
    if (size < 0) {
        Tcl_AppendResult(interp, "error seeking to end of file \"", fileName,
                         "\":", Tcl_PosixError(interp), (char *)NULL);
        Tcl_Close(NULL, chan);
        return TCL_ERROR;
    }
    Tcl_Seek(chan, 0, SEEK_SET);
    char *buffer = Tcl_Alloc((unsigned)size + 1);
    int bufferSize = Tcl_Read(chan, buffer, (int)size);
    if (bufferSize < 0) {
        Tcl_AppendResult(interp, "error reading file \"", fileName, "\":", Tcl_PosixError(interp),
                         (char *)NULL);
        Tcl_Free(buffer);
        Tcl_Close(NULL, chan);
        return TCL_ERROR;
    }
    Tcl_Close(NULL, chan);
    buffer[bufferSize] = '\0';
    int result = GvAddFromString(interp, gvwin, buffer, priority);
    Tcl_Free(buffer);
    return result;
}

/*
 * GvOptionInit --
 *	Gives an application an empty tree and loads the user's defaults into it (the display's
 *	resource property, else the file ~/.Xdefaults) at the user-default priority. Errors
 *	while loading are discarded: they go to a scratch interpreter, made only when there is
 *	something to load (most starts have neither, and an interpreter is not cheap to make).
 */
GV_LOCAL void GvOptionInit(GvAppInfo *mainPtr)
{
    GvOptionState();
    mainPtr->optionRoot = GvNewArray(20);

    Tcl_Interp *interp = NULL;
    GvWindowRec *mainWin = mainPtr->mainWindow;
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long numItems = 0, bytesAfter = 0;
    unsigned char *property = NULL;
    int got = 0;
    if (mainWin != NULL && mainWin->xDisplay != NULL) {
        int status = XGetWindowProperty(
            mainWin->xDisplay, RootWindow(mainWin->xDisplay, 0), XA_RESOURCE_MANAGER, 0, 100000,
            False, XA_STRING, &actualType, &actualFormat, &numItems, &bytesAfter, &property);
        if (status == Success && actualType == XA_STRING && actualFormat == 8 && property != NULL) {
            char *copy = Tcl_Alloc((unsigned)numItems + 1);
            memcpy(copy, property, numItems);
            copy[numItems] = '\0';
            interp = Tcl_CreateInterp();
            GvAddFromString(interp, mainWin, copy, GV_PRIO_USER_DEFAULT);
            Tcl_Free(copy);
            got = 1;
        }
        if (property != NULL) {
            XFree(property);
        }
    }
    if (!got && mainWin != NULL) {
        Tcl_DString ds;
        const char *realName = Tcl_TranslateFileName(NULL, "~/.Xdefaults", &ds);
        if (realName != NULL && Tcl_Access(realName, 0) == 0) {
            interp = Tcl_CreateInterp();
            GvReadOptionFile(interp, mainWin, "~/.Xdefaults", GV_PRIO_USER_DEFAULT);
        }
        if (realName != NULL) {
            Tcl_DStringFree(&ds);
        }
    }
    if (interp != NULL) {
        Tcl_DeleteInterp(interp);
    }
}

/*
 * GvParsePriority --
 *	Reads a priority word (a keyword or a number 0..100). -1 with a message when invalid.
 */
GV_LOCAL int GvParsePriority(Tcl_Interp *interp, const char *string)
{
    size_t length = strlen(string);
    char c = string[0];
    if (length > 0) {
        if (c == 'w' && strncmp(string, "widgetDefault", length) == 0) {
            return GV_PRIO_WIDGET_DEFAULT;
        } else if (c == 's' && strncmp(string, "startupFile", length) == 0) {
            return GV_PRIO_STARTUP_FILE;
        } else if (c == 'u' && strncmp(string, "userDefault", length) == 0) {
            return GV_PRIO_USER_DEFAULT;
        } else if (c == 'i' && strncmp(string, "interactive", length) == 0) {
            return GV_PRIO_INTERACTIVE;
        }
    }
    char *end;
    errno = 0;
    unsigned long value = strtoul(string, &end, 0);
    if (end == string || *end != '\0' || errno != 0 || value > 100) {
        Tcl_AppendResult(interp, "bad priority level \"", string,
                         "\": must be widgetDefault, startupFile, userDefault, ",
                         "interactive, or a number between 0 and 100", (char *)NULL);
        return -1;
    }
    return (int)value;
}

/* The subcommands of the option command. */
GV_LOCAL int GvOptionAddCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    if (objc != 4 && objc != 5) {
        Tcl_WrongNumArgs(interp, 2, objv, "pattern value ?priority?");
        return TCL_ERROR;
    }
    int priority = GV_PRIO_INTERACTIVE;
    if (objc == 5) {
        priority = GvParsePriority(interp, Tcl_GetString(objv[4]));
        if (priority < 0) {
            return TCL_ERROR;
        }
    }
    Gv_AddOption(gvwin, Tcl_GetString(objv[2]), Tcl_GetString(objv[3]), priority);
    return TCL_OK;
}

GV_LOCAL int GvOptionClearCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 2, objv, "");
        return TCL_ERROR;
    }
    GvClearAppOptions(gvwin->app);
    return TCL_OK;
}

GV_LOCAL int GvOptionGetCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    if (objc != 5) {
        Tcl_WrongNumArgs(interp, 2, objv, "window name class");
        return TCL_ERROR;
    }
    Gv_Window window = Gv_NameToWindow(interp, Tcl_GetString(objv[2]), gvwin);
    if (window == NULL) {
        return TCL_ERROR;
    }
    Gv_Uid value = Gv_GetOption(window, Tcl_GetString(objv[3]), Tcl_GetString(objv[4]));
    if (value != NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(value, -1));
    }
    return TCL_OK;
}

GV_LOCAL int GvOptionReadfileCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc,
                                 Tcl_Obj *const objv[])
{
    if (objc != 3 && objc != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "fileName ?priority?");
        return TCL_ERROR;
    }
    int priority = GV_PRIO_INTERACTIVE;
    if (objc == 4) {
        priority = GvParsePriority(interp, Tcl_GetString(objv[3]));
        if (priority < 0) {
            return TCL_ERROR;
        }
    }
    return GvReadOptionFile(interp, gvwin, Tcl_GetString(objv[2]), priority);
}

/*
 * Gv_OptionObjCmd --
 *	The option command: add, clear, get, readfile. Client data is the main window.
 */
int Gv_OptionObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const optionCmds[] = {"add", "clear", "get", "readfile", NULL};
    enum { OPT_ADD, OPT_CLEAR, OPT_GET, OPT_READFILE };
    Gv_Window gvwin = (Gv_Window)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "cmd arg ?arg ...?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], optionCmds, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    switch (index) {
    case OPT_ADD:
        return GvOptionAddCmd(interp, gvwin, objc, objv);
    case OPT_CLEAR:
        return GvOptionClearCmd(interp, gvwin, objc, objv);
    case OPT_GET:
        return GvOptionGetCmd(interp, gvwin, objc, objv);
    case OPT_READFILE:
        return GvOptionReadfileCmd(interp, gvwin, objc, objv);
    }
    return TCL_OK;
}

/*
 * GvOptionDeadWindow --
 *	Called for a window being destroyed: drops the cached stacks when the window is on them,
 *	and clears the application's tree when the window is its main window.
 */
void GvOptionDeadWindow(GvWindowRec *winPtr)
{
    if (winPtr->optionLevel != -1) {
        GvOptionCache *tsdPtr = GvOptionState();
        for (int i = 1; i <= tsdPtr->curLevel; i++) {
            tsdPtr->levels[i].winPtr->optionLevel = -1;
        }
        tsdPtr->curLevel = -1;
        tsdPtr->cachedWindow = NULL;
    }
    if (winPtr->app != NULL && winPtr->app->mainWindow == winPtr &&
        winPtr->app->optionRoot != NULL) {
        GvClearAppOptions(winPtr->app);
    }
}

/*
 * GvOptionClassChanged --
 *	Called when a window's class changed: drops the cached levels from that window down.
 *	The next lookup rebuilds the stacks, since the remaining levels were set up for
 *	ancestors and lack the exact entries a lookup on them needs.
 */
void GvOptionClassChanged(GvWindowRec *winPtr)
{
    if (winPtr->optionLevel == -1) {
        return;
    }
    GvOptionCache *tsdPtr = GvOptionState();
    for (int i = 1; i <= tsdPtr->curLevel; i++) {
        if (tsdPtr->levels[i].winPtr == winPtr) {
            for (int j = i; j <= tsdPtr->curLevel; j++) {
                tsdPtr->levels[j].winPtr->optionLevel = -1;
            }
            tsdPtr->curLevel = i - 1;
            GvResetStacks(tsdPtr, tsdPtr->levels[i].bases);
            tsdPtr->cachedWindow = NULL;
            break;
        }
    }
}
