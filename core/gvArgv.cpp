/*
 * gvArgv.cpp --
 *
 *	Gv_ParseArgv: the argument-table parser used for the start-up options and by
 *	applications for their own command lines, with its help text.
 */
#include "gvInt.h"
#include <errno.h>
#include <stdint.h>
#include <stdio.h>

/* Searched after the caller's table. */
static const Gv_ArgvInfo defaultTable[] = {
    {"-help", GV_ARGV_HELP, NULL, NULL, "Print summary of command-line options and abort"},
    {NULL, GV_ARGV_END, NULL, NULL, NULL},
};

GV_LOCAL void PrintUsage(Tcl_Interp *interp, const Gv_ArgvInfo *argTable, int flags);

/*
 * FindEntry --
 *	Looks the argument up in the caller's table, then the default table. Returns the entry,
 *	NULL when nothing matches, or sets *ambiguousPtr (and returns NULL) when two keys are
 *	prefixed by the argument and abbreviations are allowed.
 */
GV_LOCAL const Gv_ArgvInfo *FindEntry(const Gv_ArgvInfo *argTable, Gv_Window gvwin, const char *arg,
                                      int flags, int *ambiguousPtr)
{
    size_t length = strlen(arg);
    // Reading the second character needs a non-empty argument, which Gv_ParseArgv ensures. For a
    // one-character argument this is the terminating null, so "-" does not match "-help" as an
    // abbreviation.
    char c = arg[1];
    const Gv_ArgvInfo *matchPtr = NULL;
    const Gv_ArgvInfo *tables[2] = {argTable, defaultTable};
    *ambiguousPtr = 0;
    for (int i = 0; i < 2; i++) {
        if (tables[i] == NULL) {
            continue;
        }
        for (const Gv_ArgvInfo *p = tables[i]; p->type != GV_ARGV_END; p++) {
            // Comparing just the length of the argument accepts it as a prefix of the key. Entries
            // without a key carry help text and cannot be matched.
            if (p->key == NULL || p->key[1] != c || strncmp(arg, p->key, length) != 0) {
                continue;
            }
            // These types store into the option database through the window. Without one they are
            // passed over, and the argument is treated as unknown if nothing else matches.
            if (gvwin == NULL &&
                (p->type == GV_ARGV_CONST_OPTION || p->type == GV_ARGV_OPTION_VALUE ||
                 p->type == GV_ARGV_OPTION_NAME_VALUE)) {
                continue;
            }
            // A full match wins over an abbreviation noted earlier: with the keys "-fontsize" and
            // "-font" in that order, "-font" picks the second.
            if (p->key[length] == '\0') {
                return p;
            }
            if (flags & GV_ARGV_NO_ABBREV) {
                continue;
            }
            // matchPtr carries over from the caller's table to the default one, so a caller's
            // "-height" makes "-h" ambiguous with "-help".
            if (matchPtr != NULL) {
                *ambiguousPtr = 1;
                return NULL;
            }
            matchPtr = p;
        }
    }
    return matchPtr;
}

/*
 * Gv_ParseArgv --
 *	Processes *argcPtr arguments of argv against argTable (see gv.h for the entry types and
 *	flags). On success argv holds the unconsumed arguments followed by NULL and *argcPtr
 *	their number. Returns TCL_OK, or TCL_ERROR with a message; matched entries may have
 *	stored their values already.
 */
int Gv_ParseArgv(Tcl_Interp *interp, Gv_Window gvwin, int *argcPtr, const char **argv,
                 const Gv_ArgvInfo *argTable, int flags)
{
    // srcIndex is the next argument to read, dstIndex the slot for the next one to keep, and argc
    // the number still unread. Leftovers are packed down in the same array; dstIndex does not pass
    // srcIndex, so no unread argument is overwritten.
    int srcIndex, dstIndex, argc;
    if (flags & GV_ARGV_DONT_SKIP_FIRST_ARG) {
        srcIndex = dstIndex = 0;
        argc = *argcPtr;
    } else {
        // The first argument, usually the program name, stays in place and is included in the
        // final count.
        srcIndex = dstIndex = 1;
        argc = *argcPtr - 1;
    }

    while (argc > 0) {
        const char *curArg = argv[srcIndex];
        srcIndex++;
        argc--;
        int ambiguous;
        const Gv_ArgvInfo *infoPtr =
            (curArg[0] == '\0') ? NULL : FindEntry(argTable, gvwin, curArg, flags, &ambiguous);
        // FindEntry was not called for an empty argument, so the flag has no value until it is set
        // here.
        if (curArg[0] == '\0') {
            ambiguous = 0;
        }
        // On this and the other error returns *argcPtr keeps its old value, although leftovers may
        // already have been moved within argv.
        if (ambiguous) {
            Tcl_AppendResult(interp, "ambiguous option \"", curArg, "\"", (char *)NULL);
            return TCL_ERROR;
        }
        if (infoPtr == NULL) {
            if (flags & GV_ARGV_NO_LEFTOVERS) {
                Tcl_AppendResult(interp, "unrecognized argument \"", curArg, "\"", (char *)NULL);
                return TCL_ERROR;
            }
            argv[dstIndex++] = curArg;
            continue;
        }

        switch (infoPtr->type) {
        // Writes a whole intptr_t, so dst must point to a variable of that width.
        case GV_ARGV_CONSTANT:
            *((intptr_t *)infoPtr->dst) = (intptr_t)infoPtr->src;
            break;
        case GV_ARGV_INT: {
            if (argc == 0) {
                goto missingArg;
            }
            char *endPtr;
            errno = 0;
            // Base 0 lets the prefix choose the base: "0x10" stores 16 and "010" stores 8.
            long value = strtol(argv[srcIndex], &endPtr, 0);
            // The first test catches text with no number at all, the second trailing characters,
            // as in "12x".
            if (endPtr == argv[srcIndex] || *endPtr != '\0') {
                Tcl_AppendResult(interp, "expected integer argument ", "for \"", infoPtr->key,
                                 "\" but got \"", argv[srcIndex], "\"", (char *)NULL);
                return TCL_ERROR;
            }
            *((int *)infoPtr->dst) = (int)value;
            srcIndex++;
            argc--;
            break;
        }
        // Stores the pointer from argv without copying, so the text must live as long as the
        // variable is used.
        case GV_ARGV_STRING:
            if (argc == 0) {
                goto missingArg;
            }
            *((const char **)infoPtr->dst) = argv[srcIndex];
            srcIndex++;
            argc--;
            break;
        case GV_ARGV_UID:
            if (argc == 0) {
                goto missingArg;
            }
            *((Gv_Uid *)infoPtr->dst) = Gv_GetUid(argv[srcIndex]);
            srcIndex++;
            argc--;
            break;
        // Stores the index the remaining arguments will have after packing. For "prog a -rest b
        // c", where "-rest" is such an entry, dstIndex is 2, and argsDone moves b to index 2 and c
        // to 3.
        case GV_ARGV_REST:
            *((int *)infoPtr->dst) = dstIndex;
            goto argsDone;
        case GV_ARGV_FLOAT: {
            if (argc == 0) {
                goto missingArg;
            }
            char *endPtr;
            double value = strtod(argv[srcIndex], &endPtr);
            if (endPtr == argv[srcIndex] || *endPtr != '\0') {
                Tcl_AppendResult(interp, "expected floating-point ", "argument for \"",
                                 infoPtr->key, "\" but got \"", argv[srcIndex], "\"", (char *)NULL);
                return TCL_ERROR;
            }
            *((double *)infoPtr->dst) = value;
            srcIndex++;
            argc--;
            break;
        }
        case GV_ARGV_FUNC: {
            // The handler sees the next argument, or NULL when there is none, and returns nonzero
            // if it used it.
            Gv_ArgvFuncProc *handlerProc = (Gv_ArgvFuncProc *)infoPtr->src;
            if (handlerProc((char *)infoPtr->dst, (char *)infoPtr->key,
                            (char *)(argc > 0 ? argv[srcIndex] : NULL))) {
                srcIndex++;
                argc--;
            }
            break;
        }
        case GV_ARGV_GENFUNC: {
            Gv_ArgvGenFuncProc *handlerProc = (Gv_ArgvGenFuncProc *)infoPtr->src;
            // The handler returns how many arguments are left. srcIndex does not move, so the
            // handler must shift the unused ones to the front of the array it was given. A
            // negative count means failure, and the message is left to the handler.
            argc = handlerProc((char *)infoPtr->dst, interp, (char *)infoPtr->key, argc,
                               (char **)argv + srcIndex);
            if (argc < 0) {
                return TCL_ERROR;
            }
            break;
        }
        // Help ends the parse as an error, with the usage text as the result, so that the caller
        // does not carry on.
        case GV_ARGV_HELP:
            PrintUsage(interp, argTable, flags);
            return TCL_ERROR;
        case GV_ARGV_CONST_OPTION:
            Gv_AddOption(gvwin, (const char *)infoPtr->dst, (const char *)infoPtr->src, 80);
            break;
        case GV_ARGV_OPTION_VALUE:
            if (argc == 0) {
                goto missingArg;
            }
            Gv_AddOption(gvwin, (const char *)infoPtr->dst, argv[srcIndex], 80);
            srcIndex++;
            argc--;
            break;
        case GV_ARGV_OPTION_NAME_VALUE:
            if (argc < 2) {
                Tcl_AppendResult(interp, "\"", curArg, "\" option requires two following arguments",
                                 (char *)NULL);
                return TCL_ERROR;
            }
            Gv_AddOption(gvwin, argv[srcIndex], argv[srcIndex + 1], 80);
            srcIndex += 2;
            argc -= 2;
            break;
        default: {
            char buf[64];
            snprintf(buf, sizeof(buf), "bad argument type %d in Gv_ArgvInfo", infoPtr->type);
            Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
            return TCL_ERROR;
        }
        }
        // Keeps handled arguments out of the error code below, which is reached by goto alone.
        continue;

    missingArg:
        Tcl_AppendResult(interp, "\"", curArg, "\" option requires an additional argument",
                         (char *)NULL);
        return TCL_ERROR;
    }

argsDone:
    // Arguments remain here just after a GV_ARGV_REST entry; they are kept without being looked
    // up.
    while (argc > 0) {
        argv[dstIndex++] = argv[srcIndex++];
        argc--;
    }
    // If nothing was consumed this writes one past the last argument, so argv needs room for the
    // count plus one.
    argv[dstIndex] = NULL;
    *argcPtr = dstIndex;
    return TCL_OK;
}

/*
 * PrintUsage --
 *	Leaves the help text of argTable (and, unless GV_ARGV_NO_DEFAULTS, of the default table)
 *	in the interpreter result.
 */
GV_LOCAL void PrintUsage(Tcl_Interp *interp, const Gv_ArgvInfo *argTable, int flags)
{
    static const char spaces[] = "                    ";
    int width = 4;
    const Gv_ArgvInfo *tables[2] = {argTable, defaultTable};
    for (int i = 0; i < 2; i++) {
        if (tables[i] == NULL) {
            continue;
        }
        // Both tables are measured so that the help texts line up in one column.
        for (const Gv_ArgvInfo *p = tables[i]; p->type != GV_ARGV_END; p++) {
            if (p->key != NULL && (int)strlen(p->key) > width) {
                width = (int)strlen(p->key);
            }
        }
    }

    Tcl_Obj *resultPtr = Tcl_NewStringObj("Command-specific options:", -1);
    for (int i = 0; i < 2; i++) {
        if (tables[i] == NULL) {
            continue;
        }
        if (i == 1) {
            if (flags & GV_ARGV_NO_DEFAULTS) {
                break;
            }
            Tcl_AppendToObj(resultPtr, "\nGeneric options for all commands:", -1);
        }
        for (const Gv_ArgvInfo *p = tables[i]; p->type != GV_ARGV_END; p++) {
            // An entry without a key prints its help text as a line of its own, useful for
            // headings.
            if (p->type == GV_ARGV_HELP && p->key == NULL) {
                Tcl_AppendStringsToObj(resultPtr, "\n", p->help, (char *)NULL);
                continue;
            }
            const char *key = p->key ? p->key : "";
            Tcl_AppendStringsToObj(resultPtr, "\n ", key, ":", (char *)NULL);
            // With a longest key of 9 characters, "-help" gets 9 + 1 - 5 = 5 blanks after its
            // colon.
            int numSpaces = width + 1 - (int)strlen(key);
            while (numSpaces > 0) {
                // No more than the length of spaces can be added at once; a gap of 25 takes two
                // rounds, 20 and then 5.
                int n = numSpaces < 20 ? numSpaces : 20;
                Tcl_AppendToObj(resultPtr, spaces, n);
                numSpaces -= n;
            }
            Tcl_AppendToObj(resultPtr, p->help ? p->help : "", -1);
            char buf[TCL_DOUBLE_SPACE + 32];
            // The value shown is what the variable holds now, so an option stored earlier on the
            // same command line appears with its new value. dst must be readable for these three
            // types.
            switch (p->type) {
            case GV_ARGV_INT:
                snprintf(buf, sizeof(buf), "%d", *((int *)p->dst));
                Tcl_AppendStringsToObj(resultPtr, "\n\t\tDefault value: ", buf, (char *)NULL);
                break;
            case GV_ARGV_FLOAT:
                snprintf(buf, sizeof(buf), "%g", *((double *)p->dst));
                Tcl_AppendStringsToObj(resultPtr, "\n\t\tDefault value: ", buf, (char *)NULL);
                break;
            case GV_ARGV_STRING: {
                const char *string = *((const char **)p->dst);
                if (string != NULL) {
                    Tcl_AppendStringsToObj(resultPtr, "\n\t\tDefault value: \"", string, "\"",
                                           (char *)NULL);
                }
                break;
            }
            default:
                break;
            }
        }
    }
    Tcl_SetObjResult(interp, resultPtr);
}
