/*
 * gvFont.cpp --
 *
 *	The portable half of fonts: an application's font cache and named fonts, the font
 *	command, the description formats (named fonts, native names, XLFD names, option lists,
 *	family/size/style lists), allocation and release, metrics, underlining and PostScript
 *	names. Measuring, drawing and the screen fonts themselves are in platform/gvWinFont.cpp.
 */
#include "gvFont.h"
#include <ctype.h>
#include <stdio.h>

/* The words of the attributes. */
static const GvStateMapEntry weightMap[] = {
    {GV_FW_NORMAL, "normal"}, {GV_FW_BOLD, "bold"}, {-1, NULL}};
// The closing -1 is what a failed lookup gives. It lies outside the valid values, so callers can
// tell an unknown word from a real slant or weight.
static const GvStateMapEntry slantMap[] = {
    {GV_FS_ROMAN, "roman"}, {GV_FS_ITALIC, "italic"}, {-1, NULL}};
// Here and in overstrikeMap a failed lookup gives 0, so callers test for a value other than 0
// instead of -1.
static const GvStateMapEntry underlineMap[] = {{1, "underline"}, {0, NULL}};
static const GvStateMapEntry overstrikeMap[] = {{1, "overstrike"}, {0, NULL}};

/* XLFD words. */
static const GvStateMapEntry xlfdWeightMap[] = {{GV_FW_NORMAL, "normal"}, {GV_FW_NORMAL, "medium"},
                                                {GV_FW_NORMAL, "book"},   {GV_FW_NORMAL, "light"},
                                                {GV_FW_BOLD, "bold"},     {GV_FW_BOLD, "demi"},
                                                {GV_FW_BOLD, "demibold"}, {GV_FW_NORMAL, NULL}};
// An unknown slant letter falls back to 0, the value of "r". Both "i" and "o" become italic in the
// general attributes; only the XLFD attributes keep them apart.
static const GvStateMapEntry xlfdSlantMap[] = {{0, "r"}, {1, "i"}, {2, "o"}, {0, NULL}};
// The three narrow words share the value 1, and a word not in the table gives 3.
static const GvStateMapEntry xlfdSetwidthMap[] = {
    {0, "normal"}, {1, "narrow"}, {1, "semicondensed"}, {1, "condensed"}, {3, NULL}};

/* Attribute options, in reporting order. */
static const char *const fontOpt[] = {"-family",    "-size",       "-weight", "-slant",
                                      "-underline", "-overstrike", NULL};
// The order must match fontOpt, because the index found in fontOpt is used directly in the
// switches below. FONT_NUMFIELDS also bounds the reporting loop, so a new option needs an entry in
// both places.
enum {
    FONT_FAMILY,
    FONT_SIZE,
    FONT_WEIGHT,
    FONT_SLANT,
    FONT_UNDERLINE,
    FONT_OVERSTRIKE,
    FONT_NUMFIELDS
};

/* Alias, fallback and class tables. */
static const char *const timesAliases[] = {"Times", "Times New Roman", "New York", NULL};
static const char *const helveticaAliases[] = {"Helvetica", "Arial", "Geneva", NULL};
static const char *const courierAliases[] = {"Courier", "Courier New", NULL};
static const char *const minchoAliases[] = {
    "mincho", "\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d",
    "\xe6\x9c\xac\xe6\x98\x8e\xe6\x9c\x9d\xe2\x88\x92\xef\xbc\xad", NULL};
static const char *const gothicAliases[] = {
    "gothic", "\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf",
    "\xe4\xb8\xb8\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf\xe2\x88\x92\xef\xbc\xad", NULL};
static const char *const dingbatsAliases[] = {"dingbats", "zapfdingbats", "itc zapfdingbats",
                                              "zapf dingbats", NULL};
// Each group ends with NULL, and so does the list of groups. The first group containing a name
// wins, so a name placed in two groups would only ever give the earlier one.
static const char *const *const fontAliases[] = {timesAliases,  helveticaAliases, courierAliases,
                                                 minchoAliases, gothicAliases,    dingbatsAliases,
                                                 NULL};

static const char *const systemFallbacks[] = {"fixed", "chicago", "osaka", "sistemny", NULL};
static const char *const serifFallbacks[] = {"times",    "palatino",          "mincho",   "song ti",
                                             "ms serif", "simplified arabic", "latinski", NULL};
static const char *const sansFallbacks[] = {"helvetica",          "gothic",  "ms sans serif",
                                            "traditional arabic", "bastion", NULL};
static const char *const monoFallbacks[] = {
    "courier", "gothic", "fangsong ti", "simplified arabic fixed", "monaco", "pryamoy", NULL};
static const char *const symbolFallbacks[] = {"symbol", "dingbats", "wingdings", NULL};
// Lists of face names, ended by NULL at both levels. Code walking them needs both end marks.
static const char *const *const fontFallbacks[] = {systemFallbacks, serifFallbacks,  sansFallbacks,
                                                   monoFallbacks,   symbolFallbacks, NULL};
static const char *const globalFontClass[] = {"symbol", "lucida sans unicode", "bitstream cyberbit",
                                              "chicago", NULL};
static const char *const symbolClass[] = {"symbol", "dingbats", "wingdings", NULL};

/* The "font" object type: internal representation = the GvFontRec, or NULL. */
GV_LOCAL void GvFreeFontObjProc(Tcl_Obj *objPtr);
GV_LOCAL void GvDupFontObjProc(Tcl_Obj *srcObjPtr, Tcl_Obj *dupObjPtr);
GV_LOCAL int GvSetFontFromAny(Tcl_Interp *interp, Tcl_Obj *objPtr);
// There is no update-string procedure, so an object must have its string before it becomes a
// "font". GvSetFontFromAny sees to that.
static Tcl_ObjType gvFontObjType = {(char *)"font", GvFreeFontObjProc, GvDupFontObjProc, NULL,
                                    GvSetFontFromAny};

// Valid only for objects of type gvFontObjType; for others the same bytes belong to another type.
// Callers therefore check the type or convert the object first.
#define GV_FONTREP(objPtr) ((GvFontRec *)(objPtr)->internalRep.twoPtrValue.ptr1)

/*
 * GvSetFontFromAny --
 *	Makes an object a "font" that points at no font yet. Always succeeds.
 */
GV_LOCAL int GvSetFontFromAny(Tcl_Interp *, Tcl_Obj *objPtr)
{
    // Forces the string into being while the old representation can still supply it. After the
    // type change nothing could regenerate it, and the string is the key for every later cache
    // lookup.
    Tcl_GetString(objPtr);
    const Tcl_ObjType *typePtr = objPtr->typePtr;
    if (typePtr != NULL && typePtr->freeIntRepProc != NULL) {
        typePtr->freeIntRepProc(objPtr);
    }
    objPtr->typePtr = &gvFontObjType;
    // The NULL means that no font has been looked up yet. Gv_AllocFontFromObj and
    // Gv_GetFontFromObj fill it in later.
    objPtr->internalRep.twoPtrValue.ptr1 = NULL;
    return TCL_OK;
}

/*
 * GvFreeFontObjProc --
 *	Lets an object go of its font; frees the record when nothing else holds it.
 */
GV_LOCAL void GvFreeFontObjProc(Tcl_Obj *objPtr)
{
    GvFontRec *fontPtr = GV_FONTREP(objPtr);
    if (fontPtr != NULL) {
        // The object count alone does not decide. While resourceRefCount is above zero the font is
        // in use and in the cache, and Gv_FreeFont frees the record later.
        fontPtr->objRefCount--;
        if (fontPtr->resourceRefCount == 0 && fontPtr->objRefCount == 0) {
            Tcl_Free((char *)fontPtr);
        }
        // The type stays "font", so functions that call this directly can store another record in
        // the object straight away. Clearing the pointer also makes a second call harmless to the
        // counts.
        objPtr->internalRep.twoPtrValue.ptr1 = NULL;
    }
}

// The copy points at the same record and adds to objRefCount only. It does not hold the font
// itself, so the font may be released while the copy exists; the copy then finds resourceRefCount
// 0 and looks its string up again.
GV_LOCAL void GvDupFontObjProc(Tcl_Obj *srcObjPtr, Tcl_Obj *dupObjPtr)
{
    GvFontRec *fontPtr = GV_FONTREP(srcObjPtr);
    dupObjPtr->typePtr = srcObjPtr->typePtr;
    dupObjPtr->internalRep.twoPtrValue.ptr1 = fontPtr;
    if (fontPtr != NULL) {
        fontPtr->objRefCount++;
    }
}

/*
 * GvFontPkgInit --
 *	Creates an application's font state and initialises the platform layer.
 */
void GvFontPkgInit(GvAppInfo *mainPtr)
{
    GvFontState *fiPtr = (GvFontState *)Tcl_Alloc(sizeof(GvFontState));
    Tcl_InitHashTable(&fiPtr->fontCache, TCL_STRING_KEYS);
    Tcl_InitHashTable(&fiPtr->namedTable, TCL_STRING_KEYS);
    fiPtr->mainPtr = mainPtr;
    fiPtr->updatePending = 0;
    // The state is attached before the platform layer starts, so that layer already finds it
    // through mainPtr.
    mainPtr->fontState = fiPtr;
    GvpFontPkgInit(mainPtr);
}

GV_LOCAL void GvTheWorldHasChanged(ClientData clientData);

/*
 * GvFontPkgFree --
 *	Frees an application's font state. Every font must have been released already: any
 *	still cached is reported on standard error and the process panics.
 */
void GvFontPkgFree(GvAppInfo *mainPtr)
{
    GvFontState *fiPtr = mainPtr->fontState;
    if (fiPtr == NULL) {
        return;
    }
    int found = 0;
    Tcl_HashSearch search;
    // The whole cache is walked before the panic, so that each leaked description is reported and
    // not just the first.
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&fiPtr->fontCache, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        found = 1;
        fprintf(stderr, "Font %s still in cache.\n",
                (const char *)Tcl_GetHashKey(&fiPtr->fontCache, h));
    }
    if (found) {
        Tcl_Panic("GvFontPkgFree: all fonts should have been freed already");
    }
    Tcl_DeleteHashTable(&fiPtr->fontCache);
    // With the cache empty, no font refers to a named font any more, so the records can go
    // whatever their refCount or deletePending says.
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&fiPtr->namedTable, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        Tcl_Free((char *)Tcl_GetHashValue(h));
    }
    Tcl_DeleteHashTable(&fiPtr->namedTable);
    // The idle call has fiPtr as its client data. It must be cancelled before the memory is freed,
    // or it would later run on a dead pointer.
    if (fiPtr->updatePending) {
        Tcl_CancelIdleCall(GvTheWorldHasChanged, (ClientData)fiPtr);
    }
    Tcl_Free((char *)fiPtr);
    // Makes a second call return at the top.
    mainPtr->fontState = NULL;
}

/* ---------------------------------------------------------------------------------------- */
/* Description parsing.                                                                      */

/*
 * GvConfigAttributesObj --
 *	Applies option/value pairs ("-size 12 ...") to *faPtr. TCL_ERROR with a message on a
 *	bad option or value; attributes set before the error stay set.
 */
GV_LOCAL int GvConfigAttributesObj(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                                   GvFontAttributes *faPtr)
{
    for (int i = 0; i < objc; i += 2) {
        Tcl_Obj *optionPtr = objv[i];
        int index;
        if (Tcl_GetIndexFromObj(interp, optionPtr, fontOpt, "option", TCL_EXACT, &index) !=
            TCL_OK) {
            return TCL_ERROR;
        }
        // The check comes after the option lookup, so an unknown last word is reported as a bad
        // option and not as a missing value.
        if (i + 1 >= objc) {
            if (interp != NULL) {
                Tcl_ResetResult(interp);
                Tcl_AppendResult(interp, "value for \"", Tcl_GetString(optionPtr),
                                 "\" option missing", (char *)NULL);
            }
            return TCL_ERROR;
        }
        Tcl_Obj *valuePtr = objv[i + 1];
        int n;
        switch (index) {
        case FONT_FAMILY:
            faPtr->family = Gv_GetUid(Tcl_GetString(valuePtr));
            break;
        case FONT_SIZE:
            // The value is read into n and stored only on success, so a bad size leaves the former
            // one in place.
            if (Tcl_GetIntFromObj(interp, valuePtr, &n) != TCL_OK) {
                return TCL_ERROR;
            }
            faPtr->size = n;
            break;
        case FONT_WEIGHT:
            // The map ends with -1, so a negative result means the word is unknown. The option
            // name is passed along for the message.
            n = GvFindStateNum(interp, Tcl_GetString(optionPtr), weightMap,
                               Tcl_GetString(valuePtr));
            if (n < 0) {
                return TCL_ERROR;
            }
            faPtr->weight = n;
            break;
        case FONT_SLANT:
            n = GvFindStateNum(interp, Tcl_GetString(optionPtr), slantMap, Tcl_GetString(valuePtr));
            if (n < 0) {
                return TCL_ERROR;
            }
            faPtr->slant = n;
            break;
        case FONT_UNDERLINE:
            if (Tcl_GetBooleanFromObj(interp, valuePtr, &n) != TCL_OK) {
                return TCL_ERROR;
            }
            faPtr->underline = n;
            break;
        case FONT_OVERSTRIKE:
            if (Tcl_GetBooleanFromObj(interp, valuePtr, &n) != TCL_OK) {
                return TCL_ERROR;
            }
            faPtr->overstrike = n;
            break;
        }
    }
    return TCL_OK;
}

/*
 * GvAttributeValueObj --
 *	One attribute as an object, in the reporting form.
 */
GV_LOCAL Tcl_Obj *GvAttributeValueObj(const GvFontAttributes *faPtr, int index)
{
    switch (index) {
    case FONT_FAMILY:
        // The family is NULL if it was never set, for instance in a named font created without
        // -family. It is reported as an empty string.
        return Tcl_NewStringObj(faPtr->family ? faPtr->family : "", -1);
    case FONT_SIZE:
        return Tcl_NewIntObj(faPtr->size);
    case FONT_WEIGHT:
        return Tcl_NewStringObj(GvFindStateString(weightMap, faPtr->weight), -1);
    case FONT_SLANT:
        return Tcl_NewStringObj(GvFindStateString(slantMap, faPtr->slant), -1);
    case FONT_UNDERLINE:
        return Tcl_NewBooleanObj(faPtr->underline);
    default:
        return Tcl_NewBooleanObj(faPtr->overstrike);
    }
}

/*
 * GvGetAttributeInfoObj --
 *	Leaves all attributes (as an option/value list) or the one named by optionPtr in the
 *	interpreter result.
 */
GV_LOCAL int GvGetAttributeInfoObj(Tcl_Interp *interp, const GvFontAttributes *faPtr,
                                   Tcl_Obj *optionPtr)
{
    // With an option the result is the bare value; without one it is the full list of option and
    // value pairs, in a form GvConfigAttributesObj can read back.
    if (optionPtr != NULL) {
        int index;
        if (Tcl_GetIndexFromObj(interp, optionPtr, fontOpt, "option", TCL_EXACT, &index) !=
            TCL_OK) {
            return TCL_ERROR;
        }
        Tcl_SetObjResult(interp, GvAttributeValueObj(faPtr, index));
        return TCL_OK;
    }
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    for (int i = 0; i < FONT_NUMFIELDS; i++) {
        Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(fontOpt[i], -1));
        Tcl_ListObjAppendElement(NULL, listPtr, GvAttributeValueObj(faPtr, i));
    }
    Tcl_SetObjResult(interp, listPtr);
    return TCL_OK;
}

/*
 * GvFieldPresent --
 *	Whether an XLFD field carries a value (it is there and neither "*" nor "?").
 */
GV_LOCAL int GvFieldPresent(const char *field)
{
    return field != NULL && field[0] != '\0' && strcmp(field, "*") != 0 && strcmp(field, "?") != 0;
}

/*
 * GvFieldSize --
 *	Reads an XLFD size field: "[N ..." gives N, otherwise an integer. 0 on failure with
 *	*okPtr cleared.
 */
GV_LOCAL int GvFieldSize(const char *field, int *okPtr)
{
    // In the bracketed form only the first number counts: "[12 0 0 12]" gives 12. atoi reports no
    // error, so this form succeeds with 0 if no number follows.
    if (field[0] == '[') {
        *okPtr = 1;
        return atoi(field + 1);
    }
    int n;
    if (Tcl_GetInt(NULL, field, &n) != TCL_OK) {
        *okPtr = 0;
        return 0;
    }
    *okPtr = 1;
    return n;
}

/*
 * GvFontParseXLFD --
 *	Parses an X logical font description into attributes (and XLFD attributes when xaPtr is
 *	not NULL). TCL_ERROR when the string is no XLFD name.
 */
int GvFontParseXLFD(const char *string, GvFontAttributes *faPtr, GvXLFDAttributes *xaPtr)
{
    enum {
        FOUNDRY,
        FAMILY,
        WEIGHT,
        SLANT,
        SETWIDTH,
        ADDSTYLE,
        PIXELS,
        POINTS,
        RESX,
        RESY,
        SPACING,
        AVGWIDTH,
        CHARSET,
        ENCODING,
        NUMFIELDS
    };
    GvXLFDAttributes xa;
    if (xaPtr == NULL) {
        // Lets the rest of the function write XLFD attributes without asking each time whether the
        // caller wants them.
        xaPtr = &xa;
    }
    memset(faPtr, 0, sizeof(*faPtr));
    memset(xaPtr, 0, sizeof(*xaPtr));

    const char *src = string;
    // The leading dash is optional. Skipping it makes field[0] the foundry in both forms.
    if (*src == '-') {
        src++;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    // Work on a copy: the fields are cut apart in place, and the caller's string must stay as it
    // is.
    Tcl_DStringAppend(&ds, src, -1);
    char *str = Tcl_DStringValue(&ds);
    for (char *p = str; *p; p++) {
        // Only ASCII capitals are changed, so the bytes of multi-byte UTF-8 characters pass
        // through untouched. The word tables are in lower case and need this.
        if (*p >= 'A' && *p <= 'Z') {
            *p = (char)(*p - 'A' + 'a');
        }
    }

    char *field[NUMFIELDS + 2];
    // Fields that the name does not reach stay NULL, which GvFieldPresent treats as absent. Short
    // names therefore need no special handling below.
    memset(field, 0, sizeof(field));
    int i = 0;
    field[0] = str;
    int dashes = 0;
    for (char *p = str; *p != '\0'; p++) {
        if (*p == '-') {
            dashes++;
            // For a full name ending in "-iso8859-1" field[CHARSET] becomes "iso8859-1", since
            // this dash is not replaced by NUL. field[ENCODING] stays NULL. A further dash ends
            // the charset and the loop.
            if (i == CHARSET) {
                /* The dash between registry and encoding is part of the charset. */
                i++;
                continue;
            }
            *p = '\0';
            i++;
            if (i > ENCODING) {
                break;
            }
            field[i] = p + 1;
        }
    }
    // At least one dash after the optional first one is required, so that a family field exists.
    // "times" is refused, "-adobe-times" is accepted.
    if (dashes < 1) {
        Tcl_DStringFree(&ds);
        return TCL_ERROR;
    }

    /* A name without the add-style field: shift the fields up by one. */
    if (dashes > 5 && GvFieldPresent(field[ADDSTYLE]) && atoi(field[ADDSTYLE]) != 0) {
        // Runs from the top down, so each field is copied before it is overwritten.
        for (int j = CHARSET; j > ADDSTYLE; j--) {
            field[j] = field[j - 1];
        }
        field[ADDSTYLE] = NULL;
    }

    if (GvFieldPresent(field[FOUNDRY])) {
        xaPtr->foundry = Gv_GetUid(field[FOUNDRY]);
    }
    if (GvFieldPresent(field[FAMILY])) {
        faPtr->family = Gv_GetUid(field[FAMILY]);
    }
    if (GvFieldPresent(field[WEIGHT])) {
        faPtr->weight = GvFindStateNum(NULL, NULL, xlfdWeightMap, field[WEIGHT]);
    }
    if (GvFieldPresent(field[SLANT])) {
        xaPtr->slant = GvFindStateNum(NULL, NULL, xlfdSlantMap, field[SLANT]);
        // Anything but "r" counts as italic here, even a slant word that xlfdSlantMap does not
        // know.
        faPtr->slant = (strcmp(field[SLANT], "r") == 0) ? GV_FS_ROMAN : GV_FS_ITALIC;
    }
    if (GvFieldPresent(field[SETWIDTH])) {
        xaPtr->setwidth = GvFindStateNum(NULL, NULL, xlfdSetwidthMap, field[SETWIDTH]);
    }
    // Used when the name gives neither points nor pixels. With the change of sign below, such a
    // name ends up at size -12.
    faPtr->size = 12;
    int ok;
    if (GvFieldPresent(field[POINTS])) {
        int n = GvFieldSize(field[POINTS], &ok);
        if (!ok) {
            Tcl_DStringFree(&ds);
            return TCL_ERROR;
        }
        // A plain number in this field is in tenths: "120" gives 12. A bracketed number is taken
        // as it is.
        faPtr->size = (field[POINTS][0] == '[') ? n : n / 10;
    }
    // Read after the points, so a pixel size wins when both are present.
    if (GvFieldPresent(field[PIXELS])) {
        int n = GvFieldSize(field[PIXELS], &ok);
        if (!ok) {
            Tcl_DStringFree(&ds);
            return TCL_ERROR;
        }
        faPtr->size = n;
    }
    // A negative size means pixels to GvFontGetPixels and GvFontGetPoints, so the result counts as
    // a pixel size even if it came from the points field.
    faPtr->size = -faPtr->size;
    // Gv_GetUid must run before the DString is freed, because the field points into it.
    xaPtr->charset = Gv_GetUid(GvFieldPresent(field[CHARSET]) ? field[CHARSET] : "iso8859-1");
    Tcl_DStringFree(&ds);
    return TCL_OK;
}

/*
 * GvParseFontNameObj --
 *	Turns a description that is neither a named font nor a native name into attributes.
 *	TCL_ERROR with a message when it is none of the known forms.
 */
GV_LOCAL int GvParseFontNameObj(Tcl_Interp *interp, Tcl_Obj *objPtr, GvFontAttributes *faPtr)
{
    // Attributes that the description leaves out stay 0, including the size of a lone family name.
    memset(faPtr, 0, sizeof(*faPtr));
    const char *string = Tcl_GetString(objPtr);
    int objc;
    Tcl_Obj **objv;
    if (string[0] == '-' && string[1] != '*') {
        const char *dash = strchr(string + 1, '-');
        // Tells options from XLFD names by what stands before the second dash. In "-size 12
        // -weight bold" it is a space, and in "-size 12" there is no second dash, so both are
        // option lists. In "-adobe-times-*" it is a letter, so the XLFD parser gets it.
        if (dash == NULL || isspace((unsigned char)dash[-1])) {
            if (Tcl_ListObjGetElements(interp, objPtr, &objc, &objv) != TCL_OK) {
                return TCL_ERROR;
            }
            return GvConfigAttributesObj(interp, objc, objv, faPtr);
        }
        if (GvFontParseXLFD(string, faPtr, NULL) == TCL_OK) {
            return TCL_OK;
        }
        // A failed XLFD attempt may have filled in some attributes. Clear them before the string
        // is tried as a family, size and style list.
        memset(faPtr, 0, sizeof(*faPtr));
    } else if (string[0] == '*' || (string[0] == '-' && string[1] == '*')) {
        if (GvFontParseXLFD(string, faPtr, NULL) == TCL_OK) {
            return TCL_OK;
        }
        memset(faPtr, 0, sizeof(*faPtr));
    }

    // The list parser gets no interpreter, so the user sees the message about the font and not one
    // about list syntax. An empty description ends here too.
    if (Tcl_ListObjGetElements(NULL, objPtr, &objc, &objv) != TCL_OK || objc < 1) {
        if (interp != NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "font \"", string, "\" doesn't exist", (char *)NULL);
        }
        return TCL_ERROR;
    }
    faPtr->family = Gv_GetUid(Tcl_GetString(objv[0]));
    // The size is optional, but a second element that is not an integer is an error.
    if (objc > 1 && Tcl_GetIntFromObj(interp, objv[1], &faPtr->size) != TCL_OK) {
        return TCL_ERROR;
    }
    int first = 2;
    // With exactly three elements the third is itself a list of styles, as in "Times 12 {bold
    // italic}". objc and objv then describe that inner list and reading starts at 0. "Times 12
    // bold italic" has four elements, and its styles are read from index 2.
    if (objc == 3) {
        if (Tcl_ListObjGetElements(interp, objv[2], &objc, &objv) != TCL_OK) {
            return TCL_ERROR;
        }
        first = 0;
    }
    for (int i = first; i < objc; i++) {
        const char *word = Tcl_GetString(objv[i]);
        // Each word is tried against the tables in turn; the first table that knows it decides.
        // Repeated words are allowed, and of "bold normal" the later one holds.
        int n = GvFindStateNum(NULL, NULL, weightMap, word);
        if (n != -1) {
            faPtr->weight = n;
            continue;
        }
        n = GvFindStateNum(NULL, NULL, slantMap, word);
        if (n != -1) {
            faPtr->slant = n;
            continue;
        }
        if (GvFindStateNum(NULL, NULL, underlineMap, word) != 0) {
            faPtr->underline = 1;
            continue;
        }
        if (GvFindStateNum(NULL, NULL, overstrikeMap, word) != 0) {
            faPtr->overstrike = 1;
            continue;
        }
        if (interp != NULL) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "unknown font style \"", word, "\"", (char *)NULL);
        }
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------- */
/* Allocation and release.                                                                   */

/*
 * GvFinishFont --
 *	Fills the shared fields of a newly made font and its derived metrics.
 */
GV_LOCAL void GvFinishFont(GvFontRec *fontPtr, Gv_Window gvwin, Tcl_HashEntry *cacheHashPtr,
                           Tcl_HashEntry *namedHashPtr)
{
    // One holder for the caller and one object, the one whose pointer Gv_AllocFontFromObj sets
    // right after this call.
    fontPtr->resourceRefCount = 1;
    fontPtr->objRefCount = 1;
    fontPtr->cacheEntry = cacheHashPtr;
    fontPtr->namedEntry = namedHashPtr;
    fontPtr->screen = Gv_Screen(gvwin);
    // The record becomes the head of the entry's list, which holds the fonts of one description
    // for different screens. The hash value must be valid or NULL here, which is why a new entry
    // is set to NULL when it is created.
    fontPtr->next = (GvFontRec *)Tcl_GetHashValue(cacheHashPtr);
    Tcl_SetHashValue(cacheHashPtr, fontPtr);

    int width;
    // A tab is eight times the width of "0", for example 56 pixels for a digit 7 pixels wide. If
    // that width is 0 the font's maximum width is used, and the last step keeps the result from
    // being 0.
    Gv_MeasureChars((Gv_Font)fontPtr, "0", 1, -1, 0, &width);
    if (width == 0) {
        width = fontPtr->fm.maxWidth;
    }
    fontPtr->tabWidth = width * 8;
    if (fontPtr->tabWidth == 0) {
        fontPtr->tabWidth = 1;
    }
    int descent = fontPtr->fm.descent;
    // The bar starts halfway down the descent and is a tenth of the pixel size high, at least 1.
    // For descent 4 and size 16 it starts at 2 and is 1 high.
    fontPtr->underlinePos = descent / 2;
    fontPtr->underlineHeight = GvFontGetPixels(gvwin, fontPtr->fa.size) / 10;
    if (fontPtr->underlineHeight == 0) {
        fontPtr->underlineHeight = 1;
    }
    // Keeps the bar within the descent. For descent 3 and size 48 it starts at 1 and would be 4
    // high, so the height becomes 2. For descent 0 no room is left, and the bar moves up to -1
    // with height 1.
    if (fontPtr->underlinePos + fontPtr->underlineHeight > descent) {
        fontPtr->underlineHeight = descent - fontPtr->underlinePos;
        if (fontPtr->underlineHeight == 0) {
            fontPtr->underlinePos--;
            fontPtr->underlineHeight = 1;
        }
    }
}

/*
 * Gv_AllocFontFromObj --
 *	The font an object describes, for gvwin's screen, with one more holder. NULL with a
 *	message when the description is not valid (nothing is then left in the cache).
 */
Gv_Font Gv_AllocFontFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr)
{
    GvFontState *fiPtr = gvwin->app->fontState;
    if (objPtr->typePtr != &gvFontObjType) {
        GvSetFontFromAny(interp, objPtr);
    }
    GvFontRec *oldFontPtr = GV_FONTREP(objPtr);
    if (oldFontPtr != NULL) {
        if (oldFontPtr->resourceRefCount == 0) {
            /* A stale font: forget it and look the string up afresh. */
            GvFreeFontObjProc(objPtr);
            oldFontPtr = NULL;
        } else if (oldFontPtr->screen == Gv_Screen(gvwin)) {
            // The quickest path: the object already points at a live font for this screen. The
            // object count stays as it is, because the object was counted when the pointer was
            // set.
            oldFontPtr->resourceRefCount++;
            return (Gv_Font)oldFontPtr;
        }
    }

    int isNew = 0;
    Tcl_HashEntry *cacheHashPtr;
    if (oldFontPtr != NULL) {
        // The font is live but made for another screen. Its cache entry belongs to the same
        // description, so the search below can start there without hashing the string again.
        cacheHashPtr = oldFontPtr->cacheEntry;
        GvFreeFontObjProc(objPtr);
    } else {
        cacheHashPtr = Tcl_CreateHashEntry(&fiPtr->fontCache, Tcl_GetString(objPtr), &isNew);
        if (isNew) {
            // Marks the list as empty for the loop below and for GvFinishFont.
            Tcl_SetHashValue(cacheHashPtr, NULL);
        }
    }
    for (GvFontRec *fontPtr = (GvFontRec *)Tcl_GetHashValue(cacheHashPtr); fontPtr != NULL;
         fontPtr = fontPtr->next) {
        if (fontPtr->screen == Gv_Screen(gvwin)) {
            fontPtr->resourceRefCount++;
            fontPtr->objRefCount++;
            // The object had no counted record at this point, so setting the pointer goes with one
            // more objRefCount.
            objPtr->internalRep.twoPtrValue.ptr1 = fontPtr;
            return (Gv_Font)fontPtr;
        }
    }

    GvFontRec *fontPtr;
    // Named fonts come before native names, and native names before parsed descriptions, so a
    // named font hides a native font of the same name.
    Tcl_HashEntry *namedHashPtr = Tcl_FindHashEntry(&fiPtr->namedTable, Tcl_GetString(objPtr));
    if (namedHashPtr != NULL) {
        GvNamedFont *nfPtr = (GvNamedFont *)Tcl_GetHashValue(namedHashPtr);
        // Counts cached fonts made from the named font, not their holders. Gv_FreeFont takes it
        // back when the font is released, and a count above zero makes "font delete" wait.
        nfPtr->refCount++;
        fontPtr = GvpGetFontFromAttributes(NULL, gvwin, &nfPtr->fa);
    } else {
        fontPtr = GvpGetNativeFont(gvwin, Tcl_GetString(objPtr));
        if (fontPtr == NULL) {
            GvFontAttributes fa;
            // Parsing can turn an object into a list, which would throw away the "font"
            // representation that is written to below. The parser therefore gets a copy, held by
            // one reference for the length of the call.
            Tcl_Obj *dupObjPtr = Tcl_DuplicateObj(objPtr);
            Tcl_IncrRefCount(dupObjPtr);
            int code = GvParseFontNameObj(interp, dupObjPtr, &fa);
            Tcl_DecrRefCount(dupObjPtr);
            if (code != TCL_OK) {
                // If the entry is older it still holds fonts for other screens and must stay. A
                // new one would be an empty entry, which GvFontPkgFree would report as a leaked
                // font.
                if (isNew) {
                    Tcl_DeleteHashEntry(cacheHashPtr);
                }
                return NULL;
            }
            fontPtr = GvpGetFontFromAttributes(NULL, gvwin, &fa);
        }
    }
    // namedHashPtr is NULL for fonts that do not come from a named font. GvUpdateDependentFonts
    // picks the fonts to rebuild by this field.
    GvFinishFont(fontPtr, gvwin, cacheHashPtr, namedHashPtr);
    objPtr->internalRep.twoPtrValue.ptr1 = fontPtr;
    return (Gv_Font)fontPtr;
}

/*
 * Gv_GetFont --
 *	Gv_AllocFontFromObj for a description string.
 */
Gv_Font Gv_GetFont(Tcl_Interp *interp, Gv_Window gvwin, const char *string)
{
    Tcl_Obj *strPtr = Tcl_NewStringObj(string, -1);
    Tcl_IncrRefCount(strPtr);
    Gv_Font gvfont = Gv_AllocFontFromObj(interp, gvwin, strPtr);
    // The temporary object goes and takes its objRefCount along. The font stays, since the
    // caller's holder is counted in resourceRefCount.
    Tcl_DecrRefCount(strPtr);
    return gvfont;
}

/*
 * Gv_GetFontFromObj --
 *	The font previously allocated from an object for gvwin's screen (no holder is added).
 *	Panics when there is none.
 */
Gv_Font Gv_GetFontFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    GvFontState *fiPtr = gvwin->app->fontState;
    if (objPtr->typePtr != &gvFontObjType) {
        GvSetFontFromAny(NULL, objPtr);
    }
    GvFontRec *fontPtr = GV_FONTREP(objPtr);
    Tcl_HashEntry *hashPtr = NULL;
    if (fontPtr != NULL) {
        // The record is dead: it is out of the cache and its cacheEntry is NULL. Drop it and
        // search by string, as the description may have been allocated again since.
        if (fontPtr->resourceRefCount == 0) {
            GvFreeFontObjProc(objPtr);
            fontPtr = NULL;
        } else if (fontPtr->screen == Gv_Screen(gvwin)) {
            return (Gv_Font)fontPtr;
        } else {
            // Saves a lookup by string, as in Gv_AllocFontFromObj.
            hashPtr = fontPtr->cacheEntry;
            GvFreeFontObjProc(objPtr);
        }
    }
    if (hashPtr == NULL) {
        hashPtr = Tcl_FindHashEntry(&fiPtr->fontCache, Tcl_GetString(objPtr));
    }
    if (hashPtr != NULL) {
        for (fontPtr = (GvFontRec *)Tcl_GetHashValue(hashPtr); fontPtr != NULL;
             fontPtr = fontPtr->next) {
            if (fontPtr->screen == Gv_Screen(gvwin)) {
                // Only the object is counted. The returned font lives as long as the holder that
                // allocated it.
                fontPtr->objRefCount++;
                objPtr->internalRep.twoPtrValue.ptr1 = fontPtr;
                return (Gv_Font)fontPtr;
            }
        }
    }
    Tcl_Panic("Gv_GetFontFromObj called with non-existent font!");
    return NULL;
}

/*
 * Gv_FreeFont --
 *	Drops one holder of a font (NULL is ignored); the last one releases it.
 */
void Gv_FreeFont(Gv_Font gvfont)
{
    GvFontRec *fontPtr = (GvFontRec *)gvfont;
    if (fontPtr == NULL) {
        return;
    }
    // While other holders remain, nothing else changes. The steps below run once, for the last
    // holder.
    fontPtr->resourceRefCount--;
    if (fontPtr->resourceRefCount > 0) {
        return;
    }
    if (fontPtr->namedEntry != NULL) {
        GvNamedFont *nfPtr = (GvNamedFont *)Tcl_GetHashValue(fontPtr->namedEntry);
        nfPtr->refCount--;
        // "font delete" was called while the font was in use and left the removal to the last
        // user, which is this one.
        if (nfPtr->refCount == 0 && nfPtr->deletePending) {
            Tcl_DeleteHashEntry(fontPtr->namedEntry);
            Tcl_Free((char *)nfPtr);
        }
        fontPtr->namedEntry = NULL;
    }
    // Takes the font out of its entry's list. The entry itself goes with the last font, so an
    // entry in the cache always means that some font of that description is still held.
    GvFontRec *prevPtr = (GvFontRec *)Tcl_GetHashValue(fontPtr->cacheEntry);
    if (prevPtr == fontPtr) {
        if (fontPtr->next == NULL) {
            Tcl_DeleteHashEntry(fontPtr->cacheEntry);
        } else {
            Tcl_SetHashValue(fontPtr->cacheEntry, fontPtr->next);
        }
    } else {
        while (prevPtr->next != fontPtr) {
            prevPtr = prevPtr->next;
        }
        prevPtr->next = fontPtr->next;
    }
    // Together with resourceRefCount 0 this marks the record as dead; Gv_NameOfFont returns an
    // empty string for it.
    fontPtr->cacheEntry = NULL;
    GvpDeleteFont(fontPtr);
    // If objects still point at the record, only the platform part is gone. The last such object
    // frees the memory in GvFreeFontObjProc.
    if (fontPtr->objRefCount == 0) {
        Tcl_Free((char *)fontPtr);
    }
}

// Undoes one Gv_AllocFontFromObj. The object keeps its pointer even if the font is released here;
// the next use sees resourceRefCount 0 and drops it. Panics if no font was allocated for this
// object and screen.
void Gv_FreeFontFromObj(Gv_Window gvwin, Tcl_Obj *objPtr)
{
    Gv_FreeFont(Gv_GetFontFromObj(gvwin, objPtr));
}

// Gives the description under which the font is cached. The string is the hash key, so it must not
// be changed or kept beyond the release of the font.
const char *Gv_NameOfFont(Gv_Font gvfont)
{
    GvFontRec *fontPtr = (GvFontRec *)gvfont;
    if (fontPtr->cacheEntry == NULL) {
        return "";
    }
    return fontPtr->cacheEntry->key.string;
}

Font Gv_FontId(Gv_Font gvfont)
{
    return ((GvFontRec *)gvfont)->fid;
}

// linespace is not stored but always the sum of ascent and descent, for example 13 and 3 give 16.
void Gv_GetFontMetrics(Gv_Font gvfont, GvFontMetrics *fmPtr)
{
    GvFontRec *fontPtr = (GvFontRec *)gvfont;
    fmPtr->ascent = fontPtr->fm.ascent;
    fmPtr->descent = fontPtr->fm.descent;
    fmPtr->linespace = fontPtr->fm.ascent + fontPtr->fm.descent;
}

/*
 * Gv_TextWidth --
 *	Width in pixels of the first numBytes bytes of a string (-1: all of it).
 */
int Gv_TextWidth(Gv_Font gvfont, const char *string, int numBytes)
{
    if (numBytes < 0) {
        numBytes = (int)strlen(string);
    }
    int width;
    Gv_MeasureChars(gvfont, string, numBytes, -1, 0, &width);
    return width;
}

/*
 * Gv_UnderlineChars --
 *	Fills the underline below the bytes firstByte..lastByte of a string drawn at (x, y).
 */
void Gv_UnderlineChars(Display *display, Drawable drawable, GC gc, Gv_Font gvfont,
                       const char *string, int x, int y, int firstByte, int lastByte)
{
    GvFontRec *fontPtr = (GvFontRec *)gvfont;
    int startX, endX;
    // Both ends are measured from the start of the string, and the bar covers the difference.
    // lastByte is the offset just past the last underlined byte: 2 and 5 underline bytes 2 to 4.
    Gv_MeasureChars(gvfont, string, firstByte, -1, 0, &startX);
    Gv_MeasureChars(gvfont, string, lastByte, -1, 0, &endX);
    // An empty range draws nothing. It also keeps a negative width from becoming a huge unsigned
    // one.
    if (endX > startX) {
        XFillRectangle(display, drawable, gc, x + startX, y + fontPtr->underlinePos,
                       (unsigned int)(endX - startX), (unsigned int)fontPtr->underlineHeight);
    }
}

/*
 * GvFontGetPixels, GvFontGetPoints --
 *	Size conversions between points (positive) and pixels (negative) on gvwin's screen.
 */
int GvFontGetPixels(Gv_Window gvwin, int size)
{
    if (size < 0) {
        return -size;
    }
    Screen *s = Gv_Screen(gvwin);
    // Points to millimetres, then to pixels by the screen's own width. For 12 points on a screen
    // 1920 pixels and 508 mm wide: 4.233 mm, times 1920, divided by 508, gives 16.
    double d = size * 25.4 / 72.0;
    d *= WidthOfScreen(s);
    d /= WidthMMOfScreen(s);
    // Adding 0.5 before the cast rounds to the nearest integer; the value is not negative here.
    return (int)(d + 0.5);
}

// The reverse of GvFontGetPixels. On a screen 1920 pixels and 508 mm wide, -16 gives 12. Zero and
// positive sizes are points already and come back unchanged.
int GvFontGetPoints(Gv_Window gvwin, int size)
{
    if (size >= 0) {
        return size;
    }
    Screen *s = Gv_Screen(gvwin);
    double d = -size * 72.0 / 25.4;
    d *= WidthMMOfScreen(s);
    d /= WidthOfScreen(s);
    return (int)(d + 0.5);
}

/*
 * Gv_PostscriptFontName --
 *	Appends the PostScript name of a font to dsPtr; returns its size attribute.
 */
int Gv_PostscriptFontName(Gv_Font gvfont, Tcl_DString *dsPtr)
{
    GvFontRec *fontPtr = (GvFontRec *)gvfont;
    const char *family = fontPtr->fa.family ? fontPtr->fa.family : "";
    // The foundry prefix is not part of the PostScript name, so "itc bookman" is treated as
    // "bookman".
    if (strncasecmp(family, "itc ", 4) == 0) {
        family += 4;
    }
    // dsPtr may already hold text from the caller. The name begins at this offset, and the
    // comparisons below must look only at what comes after it.
    int start = Tcl_DStringLength(dsPtr);
    if (strcasecmp(family, "Arial") == 0 || strcasecmp(family, "Geneva") == 0) {
        family = "Helvetica";
    } else if (strcasecmp(family, "Times New Roman") == 0 || strcasecmp(family, "New York") == 0) {
        family = "Times";
    } else if (strcasecmp(family, "Courier New") == 0 || strcasecmp(family, "Monaco") == 0) {
        family = "Courier";
    } else if (strcasecmp(family, "AvantGarde") == 0) {
        family = "AvantGarde";
    } else if (strcasecmp(family, "ZapfChancery") == 0) {
        family = "ZapfChancery";
    } else if (strcasecmp(family, "ZapfDingbats") == 0) {
        family = "ZapfDingbats";
    } else {
        /* Capitalise each word, drop the white space. */
        int upper = 1;
        for (const char *p = family; *p; p++) {
            unsigned char c = (unsigned char)*p;
            if (isspace(c)) {
                upper = 1;
                continue;
            }
            char ch = (char)(upper ? toupper(c) : tolower(c));
            Tcl_DStringAppend(dsPtr, &ch, 1);
            upper = 0;
        }
        // The name is already in dsPtr, so nothing is to be appended below unless the next test
        // replaces it.
        family = NULL;
        if (strcasecmp(Tcl_DStringValue(dsPtr) + start, "NewCenturySchoolbook") == 0) {
            // Cut back to where the name began, so the short form takes the place of the long one
            // and the caller's earlier text stays.
            Tcl_DStringSetLength(dsPtr, start);
            family = "NewCenturySchlbk";
        }
    }
    if (family != NULL) {
        Tcl_DStringAppend(dsPtr, family, -1);
    }
    // Taken again from the buffer, because appending may have moved it. The weight and slant tests
    // below rely on this pointer, so they must be finished before the next append.
    family = Tcl_DStringValue(dsPtr) + start;

    const char *weightString = NULL;
    // Bold is "Demi" for two families and "Bold" for the rest. A normal weight has a word only for
    // the three families named below; for others it stays NULL and adds nothing.
    if (fontPtr->fa.weight == GV_FW_BOLD) {
        weightString =
            (strcmp(family, "Bookman") == 0 || strcmp(family, "AvantGarde") == 0) ? "Demi" : "Bold";
    } else if (strcmp(family, "Bookman") == 0) {
        weightString = "Light";
    } else if (strcmp(family, "AvantGarde") == 0) {
        weightString = "Book";
    } else if (strcmp(family, "ZapfChancery") == 0) {
        weightString = "Medium";
    }
    const char *slantString = NULL;
    if (fontPtr->fa.slant == GV_FS_ITALIC) {
        slantString = (strcmp(family, "Helvetica") == 0 || strcmp(family, "Courier") == 0 ||
                       strcmp(family, "AvantGarde") == 0)
                          ? "Oblique"
                          : "Italic";
    }
    // One dash, then weight and slant without a gap: bold italic Times gives "Times-BoldItalic",
    // and bold italic Helvetica gives "Helvetica-BoldOblique".
    if (weightString != NULL || slantString != NULL) {
        Tcl_DStringAppend(dsPtr, "-", 1);
        if (weightString != NULL) {
            Tcl_DStringAppend(dsPtr, weightString, -1);
        }
        if (slantString != NULL) {
            Tcl_DStringAppend(dsPtr, slantString, -1);
        }
    } else if (strcmp(family, "Times") == 0 || strcmp(family, "NewCenturySchlbk") == 0 ||
               strcmp(family, "Palatino") == 0) {
        // These families carry a suffix even when they are plain, so "Times" becomes
        // "Times-Roman". Plain Helvetica or Courier keeps the bare name.
        Tcl_DStringAppend(dsPtr, "-Roman", -1);
    }
    return fontPtr->fa.size;
}

/* Tables of the font package. */
const char *const *GvFontGetAliasList(const char *faceName)
{
    // Returns the whole group, including the name asked for, so a caller trying the aliases meets
    // that name again. The comparison ignores case. The group is a static table and must not be
    // freed.
    for (int i = 0; fontAliases[i] != NULL; i++) {
        for (int j = 0; fontAliases[i][j] != NULL; j++) {
            if (strcasecmp(faceName, fontAliases[i][j]) == 0) {
                return fontAliases[i];
            }
        }
    }
    return NULL;
}

const char *const *const *GvFontGetFallbacks(void)
{
    return fontFallbacks;
}

const char *const *GvFontGetGlobalClass(void)
{
    return globalFontClass;
}

const char *const *GvFontGetSymbolClass(void)
{
    return symbolClass;
}

/*
 * GvDebugFont --
 *	A list of (resourceRefCount, objRefCount) pairs of the cached fonts of a description.
 */
Tcl_Obj *GvDebugFont(Gv_Window gvwin, const char *name)
{
    Tcl_Obj *resultPtr = Tcl_NewListObj(0, NULL);
    GvFontState *fiPtr = gvwin->app->fontState;
    Tcl_HashEntry *hashPtr = Tcl_FindHashEntry(&fiPtr->fontCache, name);
    if (hashPtr != NULL) {
        // One pair for each screen that has a font of this description. The result is empty if the
        // description is not cached.
        for (GvFontRec *f = (GvFontRec *)Tcl_GetHashValue(hashPtr); f != NULL; f = f->next) {
            Tcl_Obj *pair = Tcl_NewListObj(0, NULL);
            Tcl_ListObjAppendElement(NULL, pair, Tcl_NewIntObj(f->resourceRefCount));
            Tcl_ListObjAppendElement(NULL, pair, Tcl_NewIntObj(f->objRefCount));
            Tcl_ListObjAppendElement(NULL, resultPtr, pair);
        }
    }
    return resultPtr;
}

/* ---------------------------------------------------------------------------------------- */
/* Named fonts.                                                                              */

/*
 * GvRecomputeWidgets --
 *	Calls the world-changed procedure of a window and then of its descendants.
 */
GV_LOCAL void GvRecomputeWidgets(GvWindowRec *winPtr)
{
    // The window itself comes before its children, so a parent has already adapted to the new font
    // when its descendants are called.
    if (winPtr->classProcs != NULL && winPtr->classProcs->worldChangedProc != NULL) {
        winPtr->classProcs->worldChangedProc(winPtr->classData);
    }
    for (GvWindowRec *c = winPtr->firstChild; c != NULL; c = c->nextSibling) {
        GvRecomputeWidgets(c);
    }
}

GV_LOCAL void GvTheWorldHasChanged(ClientData clientData)
{
    GvFontState *fiPtr = (GvFontState *)clientData;
    // Cleared before the windows are called, so that a font change made by one of them can
    // schedule another pass.
    fiPtr->updatePending = 0;
    // The main window may be gone by the time the idle call runs.
    if (fiPtr->mainPtr->mainWindow != NULL) {
        GvRecomputeWidgets(fiPtr->mainPtr->mainWindow);
    }
}

/*
 * GvUpdateDependentFonts --
 *	Rebuilds in place every cached font made from a named font and schedules one
 *	world-changed pass over the application's windows.
 */
GV_LOCAL void GvUpdateDependentFonts(GvFontState *fiPtr, Gv_Window gvwin,
                                     Tcl_HashEntry *namedHashPtr)
{
    GvNamedFont *nfPtr = (GvNamedFont *)Tcl_GetHashValue(namedHashPtr);
    // No cached font was made from this named font, so there is nothing to rebuild and no window
    // to tell.
    if (nfPtr->refCount == 0) {
        return;
    }
    Tcl_HashSearch search;
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&fiPtr->fontCache, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        for (GvFontRec *f = (GvFontRec *)Tcl_GetHashValue(h); f != NULL; f = f->next) {
            // The cache is keyed by description and not by named font, so the whole of it has to
            // be searched. The entry pointer identifies the named font.
            if (f->namedEntry == namedHashPtr) {
                // Passing the existing record makes the platform layer refill it instead of making
                // a new one. Gv_Font values held by windows and objects therefore stay valid.
                GvpGetFontFromAttributes(f, gvwin, &nfPtr->fa);
            }
        }
    }
    // Several changes before the next idle time lead to a single pass over the windows.
    if (!fiPtr->updatePending) {
        fiPtr->updatePending = 1;
        Tcl_DoWhenIdle(GvTheWorldHasChanged, (ClientData)fiPtr);
    }
}

/*
 * GvCreateNamedFont --
 *	Creates a named font, or revives one pending deletion. TCL_ERROR with a message when a
 *	live font of that name exists.
 */
GV_LOCAL int GvCreateNamedFont(Tcl_Interp *interp, Gv_Window gvwin, const char *name,
                               const GvFontAttributes *faPtr)
{
    GvFontState *fiPtr = gvwin->app->fontState;
    int isNew;
    Tcl_HashEntry *namedHashPtr = Tcl_CreateHashEntry(&fiPtr->namedTable, name, &isNew);
    if (!isNew) {
        GvNamedFont *nfPtr = (GvNamedFont *)Tcl_GetHashValue(namedHashPtr);
        if (!nfPtr->deletePending) {
            Tcl_ResetResult(interp);
            Tcl_AppendResult(interp, "named font \"", name, "\" already exists", (char *)NULL);
            return TCL_ERROR;
        }
        // Fonts made from the deleted one are still in use. They take on the new attributes, and
        // their refCount carries over, which is why it is not reset here.
        nfPtr->fa = *faPtr;
        nfPtr->deletePending = 0;
        GvUpdateDependentFonts(fiPtr, gvwin, namedHashPtr);
        return TCL_OK;
    }
    GvNamedFont *nfPtr = (GvNamedFont *)Tcl_Alloc(sizeof(GvNamedFont));
    // Counts cached fonts only. Creating the name does not count as a use, so an unused named font
    // can be deleted at once.
    nfPtr->refCount = 0;
    nfPtr->deletePending = 0;
    nfPtr->fa = *faPtr;
    Tcl_SetHashValue(namedHashPtr, nfPtr);
    return TCL_OK;
}

/*
 * GvFindNamedFont --
 *	The live named font of a name, or NULL with "named font "NAME" doesn't exist".
 */
GV_LOCAL Tcl_HashEntry *GvFindNamedFont(Tcl_Interp *interp, GvFontState *fiPtr, const char *name)
{
    Tcl_HashEntry *h = Tcl_FindHashEntry(&fiPtr->namedTable, name);
    // A font waiting for deletion is still in the table, but commands must treat it as gone.
    if (h == NULL || ((GvNamedFont *)Tcl_GetHashValue(h))->deletePending) {
        Tcl_AppendResult(interp, "named font \"", name, "\" doesn't exist", (char *)NULL);
        return NULL;
    }
    return h;
}

/* ---------------------------------------------------------------------------------------- */
/* The font command.                                                                         */

/*
 * FontOptionArgs --
 *	Reads the words "font ?-displayof window? ?option?" of font actual and font metrics
 *	(objv[2] on). Returns the font (for Gv_FreeFont) and sets *optionPtr to the option word
 *	or NULL; NULL with the message in interp on bad words or an unknown font.
 */
GV_LOCAL Gv_Font FontOptionArgs(Tcl_Interp *interp, Gv_Window gvwin, int objc,
                                Tcl_Obj *const objv[], Tcl_Obj **optionPtr)
{
    // On success gvwin may have become the window named after -displayof, and skip is the number
    // of words that took up. The option word then stands at index 3 + skip.
    int skip = (objc > 3) ? GvGetDisplayOf(interp, objc - 3, objv + 3, &gvwin) : 0;
    if (skip < 0) {
        return NULL;
    }
    // After the skipped words, three or four words may remain: "font actual Times" has three, and
    // with "-size" it has four.
    if (objc < 3 || objc - skip > 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "font ?-displayof window? ?option?");
        return NULL;
    }
    Gv_Font gvfont = Gv_AllocFontFromObj(interp, gvwin, objv[2]);
    *optionPtr = (gvfont != NULL && objc - skip > 3) ? objv[3 + skip] : NULL;
    return gvfont;
}

// Allocates the font just to read the attributes the platform layer settled on, which may differ
// from those asked for, and releases it again on both outcomes.
GV_LOCAL int GvFontActualCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    Tcl_Obj *optionPtr;
    Gv_Font gvfont = FontOptionArgs(interp, gvwin, objc, objv, &optionPtr);
    if (gvfont == NULL) {
        return TCL_ERROR;
    }
    int result = GvGetAttributeInfoObj(interp, &((GvFontRec *)gvfont)->fa, optionPtr);
    Gv_FreeFont(gvfont);
    return result;
}

GV_LOCAL int GvFontConfigureCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc,
                                Tcl_Obj *const objv[])
{
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "fontname ?options?");
        return TCL_ERROR;
    }
    GvFontState *fiPtr = gvwin->app->fontState;
    Tcl_HashEntry *h = GvFindNamedFont(interp, fiPtr, Tcl_GetString(objv[2]));
    if (h == NULL) {
        return TCL_ERROR;
    }
    GvNamedFont *nfPtr = (GvNamedFont *)Tcl_GetHashValue(h);
    // Three words ask for the full list and four for one option; from five on the words are
    // settings. An option without a value is thus a query when it stands alone.
    if (objc == 3) {
        return GvGetAttributeInfoObj(interp, &nfPtr->fa, NULL);
    }
    if (objc == 4) {
        return GvGetAttributeInfoObj(interp, &nfPtr->fa, objv[3]);
    }
    // Writes straight into the named font. Options before a bad one are already in effect, so the
    // dependent fonts are updated even when the result is an error.
    int result = GvConfigAttributesObj(interp, objc - 3, objv + 3, &nfPtr->fa);
    GvUpdateDependentFonts(fiPtr, gvwin, h);
    return result;
}

GV_LOCAL int GvFontCreateCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    GvFontState *fiPtr = gvwin->app->fontState;
    int skip = 3;
    const char *name = NULL;
    char buf[32];
    if (objc >= 3) {
        name = Tcl_GetString(objv[2]);
        // A word starting with a dash is an option and not a name, so a name is made up. The
        // options then start at index 2 instead of 3.
        if (name[0] == '-') {
            name = NULL;
        }
    }
    if (name == NULL) {
        for (int i = 1;; i++) {
            snprintf(buf, sizeof(buf), "font%d", i);
            // Takes the lowest free number. Names waiting for deletion are still in the table and
            // are passed over, so a generated name does not revive an old font.
            if (Tcl_FindHashEntry(&fiPtr->namedTable, buf) == NULL) {
                break;
            }
        }
        name = buf;
        skip = 2;
    }
    GvFontAttributes fa;
    memset(&fa, 0, sizeof(fa));
    // The attributes are parsed into a local copy first, so a bad option leaves no half-made named
    // font behind.
    if (GvConfigAttributesObj(interp, objc - skip, objv + skip, &fa) != TCL_OK) {
        return TCL_ERROR;
    }
    if (GvCreateNamedFont(interp, gvwin, name, &fa) != TCL_OK) {
        return TCL_ERROR;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(name, -1));
    return TCL_OK;
}

// Works through the names in order and stops at the first unknown one; those before it stay
// deleted. Repeating a name in one call fails at the second mention, as it no longer exists by
// then.
GV_LOCAL int GvFontDeleteCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    if (objc < 3) {
        Tcl_WrongNumArgs(interp, 2, objv, "fontname ?fontname ...?");
        return TCL_ERROR;
    }
    GvFontState *fiPtr = gvwin->app->fontState;
    for (int i = 2; i < objc; i++) {
        Tcl_HashEntry *h = GvFindNamedFont(interp, fiPtr, Tcl_GetString(objv[i]));
        if (h == NULL) {
            return TCL_ERROR;
        }
        GvNamedFont *nfPtr = (GvNamedFont *)Tcl_GetHashValue(h);
        if (nfPtr->refCount != 0) {
            // Cached fonts still point at this entry. Gv_FreeFont removes it with the last of
            // them, unless GvCreateNamedFont revives the name before that.
            nfPtr->deletePending = 1;
        } else {
            Tcl_DeleteHashEntry(h);
            Tcl_Free((char *)nfPtr);
        }
    }
    return TCL_OK;
}

// Takes no font, so -displayof is looked for from index 2 on, and nothing else may follow it.
GV_LOCAL int GvFontFamiliesCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    int skip = GvGetDisplayOf(interp, objc - 2, objv + 2, &gvwin);
    if (skip < 0) {
        return TCL_ERROR;
    }
    if (objc - skip != 2) {
        Tcl_WrongNumArgs(interp, 2, objv, "?-displayof window?");
        return TCL_ERROR;
    }
    GvpGetFontFamilies(interp, gvwin);
    return TCL_OK;
}

GV_LOCAL int GvFontMeasureCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    // With exactly four words the last is the text, even if it reads "-displayof". The option is
    // looked for only when there are more.
    int skip = (objc > 4) ? GvGetDisplayOf(interp, objc - 3, objv + 3, &gvwin) : 0;
    if (skip < 0) {
        return TCL_ERROR;
    }
    if (objc - skip != 4) {
        Tcl_WrongNumArgs(interp, 2, objv, "font ?-displayof window? text");
        return TCL_ERROR;
    }
    Gv_Font gvfont = Gv_AllocFontFromObj(interp, gvwin, objv[2]);
    if (gvfont == NULL) {
        return TCL_ERROR;
    }
    int length;
    // The length is passed on in bytes, so the text is measured in full and not just up to a NUL.
    const char *string = Tcl_GetStringFromObj(objv[3 + skip], &length);
    Tcl_SetObjResult(interp, Tcl_NewIntObj(Gv_TextWidth(gvfont, string, length)));
    Gv_FreeFont(gvfont);
    return TCL_OK;
}

GV_LOCAL int GvFontMetricsCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    // The order must match the case numbers below. The lookup is made without TCL_EXACT, so unique
    // abbreviations such as "-a" are accepted here, unlike in the attribute options.
    static const char *const switches[] = {"-ascent", "-descent", "-linespace", "-fixed", NULL};
    Tcl_Obj *optionPtr;
    Gv_Font gvfont = FontOptionArgs(interp, gvwin, objc, objv, &optionPtr);
    if (gvfont == NULL) {
        return TCL_ERROR;
    }
    GvFontRec *fontPtr = (GvFontRec *)gvfont;
    if (optionPtr == NULL) {
        char buf[128];
        snprintf(buf, sizeof(buf), "-ascent %d -descent %d -linespace %d -fixed %d",
                 fontPtr->fm.ascent, fontPtr->fm.descent, fontPtr->fm.ascent + fontPtr->fm.descent,
                 fontPtr->fm.fixed);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    } else {
        int index;
        if (Tcl_GetIndexFromObj(interp, optionPtr, switches, "metric", 0, &index) != TCL_OK) {
            // The font was allocated by FontOptionArgs and must be given back on this path too, or
            // it would stay in the cache and make GvFontPkgFree panic.
            Gv_FreeFont(gvfont);
            return TCL_ERROR;
        }
        int value = 0;
        switch (index) {
        case 0:
            value = fontPtr->fm.ascent;
            break;
        case 1:
            value = fontPtr->fm.descent;
            break;
        case 2:
            value = fontPtr->fm.ascent + fontPtr->fm.descent;
            break;
        case 3:
            value = fontPtr->fm.fixed;
            break;
        }
        Tcl_SetObjResult(interp, Tcl_NewIntObj(value));
    }
    Gv_FreeFont(gvfont);
    return TCL_OK;
}

// Lists named fonts in hash table order, which is not sorted. Those waiting for deletion are left
// out, in line with GvFindNamedFont.
GV_LOCAL int GvFontNamesCmd(Tcl_Interp *interp, Gv_Window gvwin, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "names");
        return TCL_ERROR;
    }
    GvFontState *fiPtr = gvwin->app->fontState;
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    Tcl_HashSearch search;
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&fiPtr->namedTable, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        GvNamedFont *nfPtr = (GvNamedFont *)Tcl_GetHashValue(h);
        if (!nfPtr->deletePending) {
            Tcl_ListObjAppendElement(
                NULL, listPtr,
                Tcl_NewStringObj((const char *)Tcl_GetHashKey(&fiPtr->namedTable, h), -1));
        }
    }
    Tcl_SetObjResult(interp, listPtr);
    return TCL_OK;
}

/*
 * Gv_FontObjCmd --
 *	The font command. Client data is the main window.
 */
int Gv_FontObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    static const char *const optionStrings[] = {
        "actual", "configure", "create", "delete", "families", "measure", "metrics", "names", NULL};
    // Must stay in the order of optionStrings, since the index found there selects the case.
    // Subcommands may be abbreviated as long as they are unique: "cr" is create, while "c" is
    // refused.
    enum { F_ACTUAL, F_CONFIGURE, F_CREATE, F_DELETE, F_FAMILIES, F_MEASURE, F_METRICS, F_NAMES };
    Gv_Window gvwin = (Gv_Window)clientData;
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], optionStrings, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    switch (index) {
    case F_ACTUAL:
        return GvFontActualCmd(interp, gvwin, objc, objv);
    case F_CONFIGURE:
        return GvFontConfigureCmd(interp, gvwin, objc, objv);
    case F_CREATE:
        return GvFontCreateCmd(interp, gvwin, objc, objv);
    case F_DELETE:
        return GvFontDeleteCmd(interp, gvwin, objc, objv);
    case F_FAMILIES:
        return GvFontFamiliesCmd(interp, gvwin, objc, objv);
    case F_MEASURE:
        return GvFontMeasureCmd(interp, gvwin, objc, objv);
    case F_METRICS:
        return GvFontMetricsCmd(interp, gvwin, objc, objv);
    case F_NAMES:
        return GvFontNamesCmd(interp, gvwin, objc, objv);
    }
    return TCL_OK;
}
