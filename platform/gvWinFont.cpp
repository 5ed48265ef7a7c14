/*
 * gvWinFont.cpp --
 *
 *	The Windows half of fonts: screen fonts made with GDI from font attributes or stock font
 *	names, their metrics, the installed families, and measuring and drawing characters.
 *	Text is converted from UTF-8 to UTF-16 and handled with the wide GDI calls.
 */
#include "gvWin.h"
#include "gvFont.h"
#include "gvConfig.h"
#include <ctype.h>

/*
 * GvWinFont: a font on this platform. Allocated here (Tcl_Alloc, zeroed) by
 * GvpGetFontFromAttributes or GvpGetNativeFont; the generic record is its first member, so
 * config/gvFont.cpp frees the whole block after GvpDeleteFont released the HFONT.
 */
typedef struct GvWinFont {
    GvFontRec font;  /* the generic part */
    HFONT hFont;     /* the screen font; NULL after GvpDeleteFont */
    int stock;       /* a stock object: never deleted */
    int pixelSize;   /* tmHeight - tmInternalLeading */
    Gv_Uid faceName; /* the face actually used */
    int widths[128]; /* advance widths of characters 0..127 in the base face */
    int asciiExact;  /* 1: a run of printable ASCII measures as the sum of its widths[] */
} GvWinFont;

/* The stock font names. */
static const struct {
    const char *name;
    int object;
} nativeFonts[] = {{"ansifixed", ANSI_FIXED_FONT},
                   {"ansi", ANSI_VAR_FONT},
                   {"device", DEVICE_DEFAULT_FONT},
                   {"oemfixed", OEM_FIXED_FONT},
                   {"systemfixed", SYSTEM_FIXED_FONT},
                   {"system", SYSTEM_FONT},
                   {NULL, 0}};

/* RAII guard for the screen DC used to read metrics. */
struct GvScreenDC {
    HDC dc;
    GvScreenDC() : dc(GetDC(NULL)) {}
    ~GvScreenDC()
    {
        ReleaseDC(NULL, dc);
    }
};

/*
 * GvMeasureState: the thread's memory DC used for every font measurement, and the font now
 * selected into it. Zeroed by Tcl_GetThreadData; the DC is made on first use and deleted by
 * GvMeasureExit when the thread ends. selected == NULL: the DC holds its original font.
 */
typedef struct GvMeasureState {
    HDC dc;          /* the memory DC, or NULL before first use or when it could not be made */
    HFONT original;  /* the DC's own font, selected back before a selected font is deleted */
    HFONT selected;  /* the font selected by GvMeasureDC, or NULL */
    int exitHandler; /* 1 once GvMeasureExit is registered */
} GvMeasureState;
static Tcl_ThreadDataKey measureKey;

/* Thread exit handler: deletes the thread's measuring DC. */
static void GvMeasureExit(ClientData)
{
    GvMeasureState *m = (GvMeasureState *)Tcl_GetThreadData(&measureKey, sizeof(GvMeasureState));
    if (m->dc != NULL) {
        if (m->selected != NULL) {
            SelectObject(m->dc, m->original);
        }
        DeleteDC(m->dc);
    }
    m->dc = NULL;
    m->selected = NULL;
}

/*
 * GvMeasureDC --
 *	The thread's measuring DC with hFont selected into it. The DC is kept for the life of the
 *	thread and a font stays selected until another one is asked for, so a measurement costs no
 *	DC and, for the same font, no selection. Falls back to a screen DC when no memory DC can be
 *	made; NULL only when neither exists.
 */
GV_LOCAL HDC GvMeasureDC(HFONT hFont)
{
    GvMeasureState *m = (GvMeasureState *)Tcl_GetThreadData(&measureKey, sizeof(GvMeasureState));
    if (m->dc == NULL) {
        HDC screen = GetDC(NULL);
        m->dc = CreateCompatibleDC(screen);
        ReleaseDC(NULL, screen);
        if (m->dc == NULL) {
            return NULL;
        }
        m->original = (HFONT)GetCurrentObject(m->dc, OBJ_FONT);
        m->selected = NULL;
        if (!m->exitHandler) {
            Tcl_CreateThreadExitHandler(GvMeasureExit, NULL);
            m->exitHandler = 1;
        }
    }
    if (m->selected != hFont) {
        SelectObject(m->dc, hFont);
        m->selected = hFont;
    }
    return m->dc;
}

/*
 * GvMeasureForget --
 *	Selects the measuring DC's own font back if hFont is selected in it, so that hFont can be
 *	deleted.
 */
GV_LOCAL void GvMeasureForget(HFONT hFont)
{
    GvMeasureState *m = (GvMeasureState *)Tcl_GetThreadData(&measureKey, sizeof(GvMeasureState));
    if (m->dc != NULL && m->selected == hFont) {
        SelectObject(m->dc, m->original);
        m->selected = NULL;
    }
}

/*
 * GvpFontPkgInit --
 *	Platform set-up of an application's fonts: nothing beyond the generic state, since the
 *	wide-character calls are used throughout.
 */
void GvpFontPkgInit(GvAppInfo *) {}

/*
 * GvUtfToWide --
 *	Converts numBytes of UTF-8 into UTF-16 in *dsPtr (initialised here); returns the number
 *	of UTF-16 units.
 */
GV_LOCAL int GvUtfToWide(const char *source, int numBytes, Tcl_DString *dsPtr)
{
    Tcl_DStringInit(dsPtr);
    Tcl_DStringSetLength(dsPtr, (numBytes + 1) * (int)sizeof(WCHAR));
    WCHAR *w = (WCHAR *)Tcl_DStringValue(dsPtr);
    int n = 0;
    const char *end = source + numBytes;
    while (source < end) {
        Tcl_UniChar ch;
        source += Tcl_UtfToUniChar(source, &ch);
        w[n++] = (WCHAR)ch;
    }
    w[n] = 0;
    return n;
}

/* Callback of EnumFontFamiliesW: records that the family exists. */
static int CALLBACK GvWinFamilyExistsProc(const LOGFONTW *, const TEXTMETRICW *, DWORD,
                                          LPARAM lParam)
{
    *(int *)lParam = 1;
    return 0;
}

/*
 * GvFamilyExists --
 *	Whether a face is installed. "Courier", "Times" and "Helvetica" count as absent so that
 *	their aliases are used.
 */
GV_LOCAL int GvFamilyExists(HDC dc, const char *faceName)
{
    if (strcasecmp(faceName, "Courier") == 0 || strcasecmp(faceName, "Times") == 0 ||
        strcasecmp(faceName, "Helvetica") == 0) {
        return 0;
    }
    Tcl_DString ds;
    GvUtfToWide(faceName, (int)strlen(faceName), &ds);
    int found = 0;
    EnumFontFamiliesW(dc, (const WCHAR *)Tcl_DStringValue(&ds),
                      (FONTENUMPROCW)GvWinFamilyExistsProc, (LPARAM)&found);
    Tcl_DStringFree(&ds);
    return found;
}

/*
 * GvFamilyOrAliasExists --
 *	The face to use for a name: the name itself when installed, else the first installed
 *	alias of it, else NULL.
 */
GV_LOCAL const char *GvFamilyOrAliasExists(HDC dc, const char *faceName)
{
    if (GvFamilyExists(dc, faceName)) {
        return faceName;
    }
    const char *const *aliases = GvFontGetAliasList(faceName);
    if (aliases != NULL) {
        for (int i = 0; aliases[i] != NULL; i++) {
            if (GvFamilyExists(dc, aliases[i])) {
                return aliases[i];
            }
        }
    }
    return NULL;
}

/* The printable ASCII range measured from a font's widths[]. */
enum { GV_ASCII_FIRST = 32, GV_ASCII_LAST = 126 };

/*
 * GvInitFont --
 *	Fills a platform font record from a screen font: the attributes actually obtained, the
 *	metrics and the widths of the ASCII characters.
 */
GV_LOCAL void GvInitFont(Gv_Window gvwin, HFONT hFont, int overstrike, int stock,
                         GvWinFont *fontPtr)
{
    HDC dc = GvMeasureDC(hFont);
    TEXTMETRICW tm;
    memset(&tm, 0, sizeof(tm));
    GetTextMetricsW(dc, &tm);
    WCHAR face[LF_FACESIZE + 1];
    int n = GetTextFaceW(dc, LF_FACESIZE, face);
    face[n > 0 ? (n < LF_FACESIZE ? n : LF_FACESIZE) : 0] = 0;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    for (int i = 0; face[i] != 0; i++) {
        char buf[TCL_UTF_MAX];
        int len = Tcl_UniCharToUtf(face[i], buf);
        Tcl_DStringAppend(&ds, buf, len);
    }
    fontPtr->faceName = Gv_GetUid(Tcl_DStringValue(&ds));
    Tcl_DStringFree(&ds);

    fontPtr->hFont = hFont;
    fontPtr->stock = stock;
    fontPtr->pixelSize = tm.tmHeight - tm.tmInternalLeading;
    GvFontRec *f = &fontPtr->font;
    f->fid = (Font)fontPtr;
    f->fa.family = fontPtr->faceName;
    f->fa.size = GvFontGetPoints(gvwin, (int)(tm.tmInternalLeading - tm.tmHeight));
    f->fa.weight = (tm.tmWeight > FW_MEDIUM) ? GV_FW_BOLD : GV_FW_NORMAL;
    f->fa.slant = tm.tmItalic ? GV_FS_ITALIC : GV_FS_ROMAN;
    f->fa.underline = tm.tmUnderlined ? 1 : 0;
    f->fa.overstrike = overstrike;
    f->fm.ascent = tm.tmAscent;
    f->fm.descent = tm.tmDescent;
    f->fm.maxWidth = tm.tmMaxCharWidth;
    f->fm.fixed = (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) ? 0 : 1;
    if (!GetCharWidthW(dc, 0, 127, fontPtr->widths)) {
        for (int i = 0; i < 128; i++) {
            WCHAR c = (WCHAR)i;
            SIZE size;
            size.cx = 0;
            GetTextExtentPoint32W(dc, &c, 1, &size);
            fontPtr->widths[i] = size.cx;
        }
    }

    /*
     * GDI measures a run without kerning as the sum of the glyphs' advance widths; check that
     * on the whole printable range once, and measure in GDI from then on if this font differs.
     */
    WCHAR ascii[GV_ASCII_LAST - GV_ASCII_FIRST + 1];
    int sum = 0;
    for (int i = GV_ASCII_FIRST; i <= GV_ASCII_LAST; i++) {
        ascii[i - GV_ASCII_FIRST] = (WCHAR)i;
        sum += fontPtr->widths[i];
    }
    SIZE size;
    size.cx = -1;
    fontPtr->asciiExact =
        GetTextExtentPoint32W(dc, ascii, GV_ASCII_LAST - GV_ASCII_FIRST + 1, &size) &&
        size.cx == sum;
}

/*
 * GvpGetNativeFont --
 *	A font for a stock font name, or NULL when the name is no stock font.
 */
GvFontRec *GvpGetNativeFont(Gv_Window gvwin, const char *name)
{
    for (int i = 0; nativeFonts[i].name != NULL; i++) {
        if (strcmp(name, nativeFonts[i].name) == 0) {
            HFONT hFont = (HFONT)GetStockObject(nativeFonts[i].object);
            if (hFont == NULL) {
                return NULL;
            }
            GvWinFont *fontPtr = (GvWinFont *)Tcl_Alloc(sizeof(GvWinFont));
            memset(fontPtr, 0, sizeof(GvWinFont));
            GvInitFont(gvwin, hFont, 0, 1, fontPtr);
            return &fontPtr->font;
        }
    }
    return NULL;
}

/*
 * GvpGetFontFromAttributes --
 *	A screen font as close to the attributes as the installed faces allow. With an existing
 *	record (a named font changed) the record is rebuilt in place; otherwise a new one is
 *	allocated. Never NULL.
 */
GvFontRec *GvpGetFontFromAttributes(GvFontRec *gvFontPtr, Gv_Window gvwin,
                                    const GvFontAttributes *faPtr)
{
    GvScreenDC sdc;
    const char *faceName = NULL;
    if (faPtr->family != NULL) {
        faceName = GvFamilyOrAliasExists(sdc.dc, faPtr->family);
        if (faceName == NULL) {
            const char *const *const *fallbacks = GvFontGetFallbacks();
            for (int i = 0; faceName == NULL && fallbacks[i] != NULL; i++) {
                int inRow = 0;
                for (int j = 0; fallbacks[i][j] != NULL; j++) {
                    if (strcasecmp(fallbacks[i][j], faPtr->family) == 0) {
                        inRow = 1;
                        break;
                    }
                }
                if (!inRow) {
                    continue;
                }
                for (int j = 0; faceName == NULL && fallbacks[i][j] != NULL; j++) {
                    faceName = GvFamilyOrAliasExists(sdc.dc, fallbacks[i][j]);
                }
            }
        }
    }

    LOGFONTW lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = -GvFontGetPixels(gvwin, faPtr->size);
    lf.lfWeight = (faPtr->weight == GV_FW_BOLD) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (BYTE)faPtr->slant;
    lf.lfUnderline = (BYTE)faPtr->underline;
    lf.lfStrikeOut = (BYTE)faPtr->overstrike;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    if (faceName != NULL) {
        Tcl_DString ds;
        int n = GvUtfToWide(faceName, (int)strlen(faceName), &ds);
        if (n > LF_FACESIZE - 1) {
            n = LF_FACESIZE - 1;
        }
        memcpy(lf.lfFaceName, Tcl_DStringValue(&ds), (size_t)n * sizeof(WCHAR));
        lf.lfFaceName[n] = 0;
        Tcl_DStringFree(&ds);
    }
    HFONT hFont = CreateFontIndirectW(&lf);
    int stock = 0;
    if (hFont == NULL) {
        hFont = (HFONT)GetStockObject(DEFAULT_GUI_FONT);
        stock = 1;
    }

    GvWinFont *fontPtr = (GvWinFont *)gvFontPtr;
    if (fontPtr == NULL) {
        fontPtr = (GvWinFont *)Tcl_Alloc(sizeof(GvWinFont));
        memset(fontPtr, 0, sizeof(GvWinFont));
    } else {
        GvpDeleteFont(gvFontPtr);
    }
    GvInitFont(gvwin, hFont, faPtr->overstrike, stock, fontPtr);
    return &fontPtr->font;
}

/*
 * GvpDeleteFont --
 *	Releases the screen font of a record (the record itself stays).
 */
void GvpDeleteFont(GvFontRec *gvFontPtr)
{
    GvWinFont *fontPtr = (GvWinFont *)gvFontPtr;
    if (fontPtr->hFont != NULL) {
        GvMeasureForget(fontPtr->hFont);
    }
    if (fontPtr->hFont != NULL && !fontPtr->stock) {
        DeleteObject(fontPtr->hFont);
    }
    fontPtr->hFont = NULL;
}

/* Callback of EnumFontFamiliesW: appends the family name to the list in lParam. */
static int CALLBACK GvWinFamilyListProc(const LOGFONTW *lfPtr, const TEXTMETRICW *, DWORD,
                                        LPARAM lParam)
{
    Tcl_Obj *listPtr = (Tcl_Obj *)lParam;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    for (int i = 0; i < LF_FACESIZE && lfPtr->lfFaceName[i] != 0; i++) {
        char buf[TCL_UTF_MAX];
        int len = Tcl_UniCharToUtf(lfPtr->lfFaceName[i], buf);
        Tcl_DStringAppend(&ds, buf, len);
    }
    Tcl_ListObjAppendElement(NULL, listPtr,
                             Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds)));
    Tcl_DStringFree(&ds);
    return 1;
}

/*
 * GvpGetFontFamilies --
 *	Leaves the list of installed font families in the interpreter result.
 */
void GvpGetFontFamilies(Tcl_Interp *interp, Gv_Window)
{
    GvScreenDC sdc;
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    EnumFontFamiliesW(sdc.dc, NULL, (FONTENUMPROCW)GvWinFamilyListProc, (LPARAM)listPtr);
    Tcl_SetObjResult(interp, listPtr);
}

/*
 * GvpGetSubFonts --
 *	Leaves the face names used by a font in the interpreter result.
 */
void GvpGetSubFonts(Tcl_Interp *interp, Gv_Font gvfont)
{
    GvWinFont *fontPtr = (GvWinFont *)gvfont;
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(fontPtr->faceName, -1));
    Tcl_SetObjResult(interp, listPtr);
}

/*
 * GvCharWidth --
 *	Advance width of one character in the font: ASCII from the widths table, others from GDI.
 */
GV_LOCAL int GvCharWidth(GvWinFont *fontPtr, Tcl_UniChar ch)
{
    if (ch < 128) {
        return fontPtr->widths[ch];
    }
    HDC dc = GvMeasureDC(fontPtr->hFont);
    WCHAR w = (WCHAR)ch;
    SIZE size;
    size.cx = 0;
    if (dc != NULL) {
        GetTextExtentPoint32W(dc, &w, 1, &size);
    }
    return size.cx;
}

/*
 * GvAsciiRunWidth --
 *	Width of numBytes of printable ASCII summed from the widths table, or -1 when the run holds
 *	another byte or the font's table is not known to match GDI.
 */
GV_LOCAL int GvAsciiRunWidth(const GvWinFont *fontPtr, const char *source, int numBytes)
{
    if (!fontPtr->asciiExact) {
        return -1;
    }
    int width = 0;
    for (int i = 0; i < numBytes; i++) {
        unsigned char c = (unsigned char)source[i];
        if (c < GV_ASCII_FIRST || c > GV_ASCII_LAST) {
            return -1;
        }
        width += fontPtr->widths[c];
    }
    return width;
}

/*
 * GvGdiRunWidth --
 *	Width of numBytes of a UTF-8 string as GDI measures it in the font.
 */
GV_LOCAL int GvGdiRunWidth(GvWinFont *fontPtr, const char *source, int numBytes)
{
    HDC dc = GvMeasureDC(fontPtr->hFont);
    if (dc == NULL) {
        return 0;
    }
    Tcl_DString ds;
    int n = GvUtfToWide(source, numBytes, &ds);
    SIZE size;
    size.cx = 0;
    GetTextExtentPoint32W(dc, (const WCHAR *)Tcl_DStringValue(&ds), n, &size);
    Tcl_DStringFree(&ds);
    return size.cx;
}

/*
 * Gv_MeasureChars --
 *	How many of the first numBytes bytes of a string fit in maxLength pixels (-1: no limit)
 *	under the GV_WHOLE_WORDS, GV_AT_LEAST_ONE and GV_PARTIAL_OK rules; the width of those
 *	bytes is stored in *lengthPtr. Returns the bytes taken.
 */
int Gv_MeasureChars(Gv_Font gvfont, const char *source, int numBytes, int maxLength, int flags,
                    int *lengthPtr)
{
    GvWinFont *fontPtr = (GvWinFont *)gvfont;
    if (numBytes <= 0) {
        *lengthPtr = 0;
        return 0;
    }
    int curX = 0;
    int curByte = 0;
    if (maxLength < 0) {
        curX = GvAsciiRunWidth(fontPtr, source, numBytes);
        if (curX < 0) {
            curX = GvGdiRunWidth(fontPtr, source, numBytes);
        }
        curByte = numBytes;
    } else {
        const char *p = source;
        const char *end = source + numBytes;
        const char *term = source; /* end of the last whole word */
        int termX = 0;
        int sawNonSpace = 0;
        int prevSpace = 1;
        int firstWidth = -1;
        const char *firstEnd = NULL;
        while (p < end) {
            Tcl_UniChar ch;
            int len = Tcl_UtfToUniChar(p, &ch);
            int w = GvCharWidth(fontPtr, ch);
            if (firstEnd == NULL) {
                firstWidth = w;
                firstEnd = p + len;
            }
            int isSpace = (ch < 256 && isspace((int)ch));
            if (isSpace && !prevSpace && sawNonSpace) {
                term = p;
                termX = curX;
            }
            if (!isSpace) {
                sawNonSpace = 1;
            }
            prevSpace = isSpace;
            if (curX + w > maxLength) {
                break;
            }
            curX += w;
            p += len;
        }
        int allFit = (p >= end);
        if ((flags & GV_PARTIAL_OK) && !allFit && curX < maxLength) {
            Tcl_UniChar ch;
            int len = Tcl_UtfToUniChar(p, &ch);
            curX += GvCharWidth(fontPtr, ch);
            p += len;
            curByte = (int)(p - source);
        } else if ((flags & GV_AT_LEAST_ONE) && term == source && !allFit) {
            if (p == source) {
                p = firstEnd;
                curX = firstWidth;
            }
            curByte = (int)(p - source);
        } else if (allFit || !(flags & GV_WHOLE_WORDS)) {
            curByte = (int)(p - source);
        } else {
            curX = termX;
            curByte = (int)(term - source);
        }
    }
    *lengthPtr = curX;
    return curByte;
}

/*
 * GvWinGetFontHandle --
 *	The screen font behind a font, for code that draws or measures with GDI itself.
 */
HFONT GvWinGetFontHandle(Gv_Font gvfont)
{
    return (gvfont == NULL) ? NULL : ((GvWinFont *)gvfont)->hFont;
}

/* Raster operations of the GC functions, in GXclear..GXset order. */
static const int gvWinRop2[] = {R2_BLACK,       R2_MASKPEN,     R2_MASKPENNOT, R2_COPYPEN,
                                R2_MASKNOTPEN,  R2_NOP,         R2_XORPEN,     R2_MERGEPEN,
                                R2_NOTMERGEPEN, R2_NOTXORPEN,   R2_NOT,        R2_MERGEPENNOT,
                                R2_NOTCOPYPEN,  R2_MERGENOTPEN, R2_NOTMASKPEN, R2_WHITE};

/*
 * Gv_DrawChars --
 *	Draws numBytes of a string with its baseline at (x, y) in the GC's foreground.
 */
void Gv_DrawChars(Display *display, Drawable drawable, GC gc, Gv_Font gvfont, const char *source,
                  int numBytes, int x, int y)
{
    if (display != NULL) {
        display->request++;
    }
    if (drawable == None || numBytes <= 0) {
        return;
    }
    GvWinFont *fontPtr = (GvWinFont *)gvfont;
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(display, drawable, &state);
    if (dc == NULL) {
        return;
    }
    int rop = (gc->function >= 0 && gc->function < 16) ? gvWinRop2[gc->function] : R2_COPYPEN;
    int oldRop = SetROP2(dc, rop);
    UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    COLORREF oldColor = SetTextColor(dc, (COLORREF)(gc->foreground & 0xffffff));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    HFONT oldFont = (HFONT)SelectObject(dc, fontPtr->hFont);
    Tcl_DString ds;
    int n = GvUtfToWide(source, numBytes, &ds);
    TextOutW(dc, x, y, (const WCHAR *)Tcl_DStringValue(&ds), n);
    Tcl_DStringFree(&ds);
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SetTextAlign(dc, oldAlign);
    SetROP2(dc, oldRop);
    GvWinReleaseDrawableDC(drawable, dc, &state);
}

/*
 * GvpGetSystemDefault --
 *	A platform default for an option, or NULL. Only menus have system defaults here; until
 *	the native menus supply them no window has any.
 */
Tcl_Obj *GvpGetSystemDefault(Gv_Window, const char *, const char *)
{
    return NULL;
}
