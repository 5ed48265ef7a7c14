/*
 * gvTextEmbed.cpp --
 *
 *	The "window" and "image" subcommands of the text widget and the lookups of embedded
 *	items by name. Embedded items are not available yet: the subcommands report that, and
 *	no segment of those kinds is ever made.
 */
#include "gvText.h"

static int NotYet(Tcl_Interp *interp, const char *what)
{
    Tcl_AppendResult(interp, "embedded ", what, "s are not supported by this text widget",
                     (char *)NULL);
    return TCL_ERROR;
}

int GvTextWindowCmd(GvText *, Tcl_Interp *interp, int, const char **)
{
    return NotYet(interp, "window");
}

int GvTextImageCmd(GvText *, Tcl_Interp *interp, int, const char **)
{
    return NotYet(interp, "image");
}

/* 1 with the position of the embedded window name, 0 when there is none. */
int GvTextWindowIndex(GvText *text, const char *name, GvTextIndex *indexPtr)
{
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->windowTable, name);
    if (e == NULL) {
        return 0;
    }
    GvTextSegment *s = (GvTextSegment *)Tcl_GetHashValue(e);
    indexPtr->tree = text->tree;
    indexPtr->linePtr = s->body.embedded.linePtr;
    indexPtr->byteIndex = GvTextSegToOffset(s, s->body.embedded.linePtr);
    return 1;
}

int GvTextImageIndex(GvText *text, const char *name, GvTextIndex *indexPtr)
{
    Tcl_HashEntry *e = Tcl_FindHashEntry(&text->imageTable, name);
    if (e == NULL) {
        return 0;
    }
    GvTextSegment *s = (GvTextSegment *)Tcl_GetHashValue(e);
    indexPtr->tree = text->tree;
    indexPtr->linePtr = s->body.embedded.linePtr;
    indexPtr->byteIndex = GvTextSegToOffset(s, s->body.embedded.linePtr);
    return 1;
}

/* The name an embedded item is dumped with. */
const char *GvTextEmbeddedName(GvText *, GvTextSegment *)
{
    return "";
}
