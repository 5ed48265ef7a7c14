/*
 * gvFont.cpp --
 *
 *	The font package's per-application state. Named fonts and the font command arrive with
 *	the font subsystem; until then an application keeps no font state.
 */
#include "gvInt.h"

void GvFontPkgInit(GvAppInfo *mainPtr)
{
    mainPtr->fontState = NULL;
}

void GvFontPkgFree(GvAppInfo *mainPtr)
{
    mainPtr->fontState = NULL;
}
