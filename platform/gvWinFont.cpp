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
#include <limits.h>

/* Characters per page of a character map, pages per map (the whole 16-bit range), bytes
 * per page. */
enum { GV_MAP_PAGE_CHARS = 1024, GV_MAP_PAGES = 64, GV_MAP_PAGE_BYTES = GV_MAP_PAGE_CHARS / 8 };

/*
 * GvFontFamily: an installed face as the sub-fonts see it: which characters it has (ranges
 * from its character-map table, expanded into bit pages on first use) and how text is
 * handed to GDI. One per face name per thread, in the thread's family list; allocated by
 * GvFindFamily (Tcl_Alloc) and freed by GvReleaseFamily with its last sub-font. encoding
 * NULL: text goes through the wide calls; else a symbol face whose name Tcl knows as an
 * encoding, drawn with the narrow calls in that encoding. pages[i] NULL: not built yet.
 */
typedef struct GvFontFamily {
    struct GvFontFamily *next;          /* next family of the thread */
    int refCount;                       /* sub-fonts using it */
    Gv_Uid faceName;                    /* the face's name */
    Tcl_Encoding encoding;              /* see above */
    int isSymbolFont;                   /* the face has a symbol character map */
    int numRanges;                      /* entries of startCodes and endCodes */
    unsigned short *startCodes;         /* first character of each range (Tcl_Alloc'd) or NULL */
    unsigned short *endCodes;           /* last character of each range, or NULL */
    unsigned char *pages[GV_MAP_PAGES]; /* bit b of byte i: character page*1024 + i*8 + b */
} GvFontFamily;

/* GvSubFont: one face a font draws with. A plain value inside GvWinFont; the font holds a
 * reference on the family and (except for the base, slot 0) owns the HFONT and the widths
 * table. widths NULL: not measured yet (GvSubFontTable measures it on first use); the base's
 * is the font's own widths[]. tableExact: the GV_TABLE_* ranges whose runs GDI measures as the
 * sum of their widths. */
typedef struct GvSubFont {
    HFONT hFont;
    GvFontFamily *family;
    int *widths;
    int tableExact;
    struct GvWidthPage **pages; /* see GvWidthPage; NULL until first use */
} GvSubFont;

/*
 * GvWidthPage: the advance widths of one page of 256 characters at and above U+0300 in one
 * sub-font, read from GDI at first use, for the characters of scripts that are drawn one
 * glyph after another (GvPagedChar). exact: GDI measures the run of the page's such
 * characters that the face has as the sum of their widths (only then are they summed).
 * GvSubFont.pages holds GV_WIDTH_PAGES pointers (NULL: page not read); the array and the
 * pages are allocated by GvPageWidth (Tcl_Alloc) and freed by GvpDeleteFont.
 */
typedef struct GvWidthPage {
    int exact;
    int widths[256];
} GvWidthPage;
enum { GV_WIDTH_PAGES = 256 };

/* Sub-font slots inside every font; more are allocated one at a time. */
enum { GV_SUBFONT_SLOTS = 3 };

/*
 * GvWinFont: a font on this platform. Allocated here (Tcl_Alloc, zeroed) by
 * GvpGetFontFromAttributes or GvpGetNativeFont; the generic record is its first member, so
 * config/gvFont.cpp frees the whole block after GvpDeleteFont released the HFONT and the
 * sub-fonts. subFonts points at staticSubFonts or at a Tcl_Alloc'd array (freed by
 * GvpDeleteFont); slot 0 is the base face (hFont itself).
 */
typedef struct GvWinFont {
    GvFontRec font;        /* the generic part */
    HFONT hFont;           /* the screen font; NULL after GvpDeleteFont */
    int stock;             /* a stock object: never deleted */
    int pixelSize;         /* tmHeight - tmInternalLeading */
    Gv_Uid faceName;       /* the face actually used */
    Gv_Uid requested;      /* the family asked for, or NULL */
    int weight;            /* tmWeight of the base face, given to the sub-fonts */
    int italic, underline; /* the same for slant and underline */
    GvSubFont staticSubFonts[GV_SUBFONT_SLOTS];
    GvSubFont *subFonts; /* the sub-fonts; NULL before GvInitFont */
    int numSubFonts;     /* sub-fonts in use */
    int maxSubFonts;     /* slots of subFonts */
    int widths[0x300];   /* advance widths of characters 0..U+02FF in the base face */
    int asciiExact;      /* 1: a run of printable ASCII measures as the sum of its widths[] */
} GvWinFont;

/*
 * The characters measured from widths tables instead of GDI: printable ASCII, and the Latin
 * letters and signs U+00A0..U+02FF (no combining marks among them), each in the sub-font that
 * draws it. GDI's cost per character is high, so long runs of these are summed from the
 * tables, where a check at first use showed that GDI measures such runs as the sum.
 */
enum {
    GV_ASCII_FIRST = 32,
    GV_ASCII_LAST = 126,
    GV_LATIN_FIRST = 0xa0,
    GV_LATIN_LAST = 0x2ff,
    GV_TABLE_CHARS = 0x300,
    GV_TABLE_ASCII = 1, /* tableExact: printable ASCII */
    GV_TABLE_LATIN = 2  /* tableExact: the face's characters U+00A0..U+02FF */
};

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
GV_LOCAL void GvMeasureExit(ClientData)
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
GV_LOCAL int CALLBACK GvWinFamilyExistsProc(const LOGFONTW *, const TEXTMETRICW *, DWORD,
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

/*
 * GvFamilyState: the thread's font families. Zeroed by Tcl_GetThreadData. A family lives while
 * sub-fonts use it or the face table holds it; the face table remembers, for each face name a
 * sub-font search asked about, its family (holding one reference) or NULL for a face that is
 * not installed, so that a search reads no face's tables twice. The table, the list of the
 * installed families and the families they hold are freed by GvFamilyExit when the thread
 * ends.
 */
typedef struct GvFamilyState {
    GvFontFamily *families; /* every family of the thread */
    int facesInit;          /* 1 once faces is initialised and the exit handler registered */
    Tcl_HashTable faces;    /* lower-case face name -> GvFontFamily* or NULL */
    Tcl_Obj *installed;     /* list of the installed families (one reference), or NULL */
} GvFamilyState;
static Tcl_ThreadDataKey familyKey;

/* Big-endian fields of a TrueType table. */
GV_LOCAL unsigned int GvBE16(const unsigned char *p)
{
    return ((unsigned int)p[0] << 8) | p[1];
}
GV_LOCAL unsigned long GvBE32(const unsigned char *p)
{
    return ((unsigned long)p[0] << 24) | ((unsigned long)p[1] << 16) | ((unsigned long)p[2] << 8) |
           p[3];
}

/*
 * GvParseCmap --
 *	Reads the character ranges of a face from its 'cmap' table (size bytes, as the font file
 *	holds them): the first subtable for platform 3 with encoding 1 (Unicode) or 0 (symbol) in
 *	format 4. A symbol map marks the family and moves its segments in 0xF000..0xF0FF down to
 *	0x00..0xFF, where callers address them. Every offset is checked against size, so a
 *	damaged table gives no ranges. Returns 1 when a subtable was read.
 */
GV_LOCAL int GvParseCmap(const unsigned char *buf, unsigned long size, GvFontFamily *familyPtr)
{
    if (size < 4) {
        return 0;
    }
    unsigned int numTables = GvBE16(buf + 2);
    if (4 + 8 * (unsigned long)numTables > size) {
        return 0;
    }
    for (unsigned int t = 0; t < numTables; t++) {
        const unsigned char *rec = buf + 4 + 8 * t;
        unsigned int platform = GvBE16(rec);
        unsigned int encoding = GvBE16(rec + 2);
        unsigned long offset = GvBE32(rec + 4);
        if (platform != 3 || (encoding != 0 && encoding != 1)) {
            continue;
        }
        if (offset > size || size - offset < 14 || GvBE16(buf + offset) != 4) {
            continue;
        }
        unsigned int segCount = GvBE16(buf + offset + 6) / 2;
        if (segCount == 0 || size - offset < 16 + 4 * (unsigned long)segCount) {
            continue;
        }
        const unsigned char *ends = buf + offset + 14;
        const unsigned char *starts = ends + 2 * segCount + 2;
        familyPtr->startCodes =
            (unsigned short *)Tcl_Alloc((unsigned)(segCount * sizeof(unsigned short)));
        familyPtr->endCodes =
            (unsigned short *)Tcl_Alloc((unsigned)(segCount * sizeof(unsigned short)));
        familyPtr->isSymbolFont = (encoding == 0);
        int n = 0;
        for (unsigned int i = 0; i < segCount; i++) {
            unsigned int start = GvBE16(starts + 2 * i);
            unsigned int end = GvBE16(ends + 2 * i);
            if (start > end || (start == 0xffff && end == 0xffff)) {
                continue; /* the closing segment, or a damaged one */
            }
            if (familyPtr->isSymbolFont && start >= 0xf000 && end <= 0xf0ff) {
                start -= 0xf000;
                end -= 0xf000;
            }
            familyPtr->startCodes[n] = (unsigned short)start;
            familyPtr->endCodes[n] = (unsigned short)end;
            n++;
        }
        familyPtr->numRanges = n;
        return 1;
    }
    return 0;
}

/*
 * GvWinCmapRanges --
 *	The character ranges that a face with the given 'cmap' table (size bytes) would get, as
 *	a list of {start end} pairs appended to listPtr; *isSymbolPtr tells whether the table is
 *	a symbol map. Returns 1 when a subtable was read. For checks of the table reader.
 */
int GvWinCmapRanges(const unsigned char *buf, unsigned long size, int *isSymbolPtr,
                    Tcl_Obj *listPtr)
{
    GvFontFamily f;
    memset(&f, 0, sizeof(f));
    int ok = GvParseCmap(buf, size, &f);
    for (int i = 0; i < f.numRanges; i++) {
        Tcl_Obj *pair[2] = {Tcl_NewIntObj(f.startCodes[i]), Tcl_NewIntObj(f.endCodes[i])};
        Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewListObj(2, pair));
    }
    if (f.startCodes != NULL) {
        Tcl_Free((char *)f.startCodes);
        Tcl_Free((char *)f.endCodes);
    }
    *isSymbolPtr = f.isSymbolFont;
    return ok;
}

/*
 * GvLoadRanges --
 *	Fills a new family's character ranges from the face selected into dc: its 'cmap' table,
 *	or, for a face without one (a bitmap font), the ranges GDI reports for it.
 */
GV_LOCAL void GvLoadRanges(HDC dc, GvFontFamily *familyPtr)
{
    const DWORD cmapTag = 0x70616d63; /* "cmap" in file byte order */
    DWORD size = GetFontData(dc, cmapTag, 0, NULL, 0);
    if (size != GDI_ERROR && size >= 4 && size < (1u << 24)) {
        unsigned char *buf = (unsigned char *)Tcl_AttemptAlloc((unsigned)size);
        if (buf != NULL) {
            int ok = (GetFontData(dc, cmapTag, 0, buf, size) == size) &&
                     GvParseCmap(buf, size, familyPtr);
            Tcl_Free((char *)buf);
            if (ok) {
                return;
            }
        }
    }
    DWORD gsSize = GetFontUnicodeRanges(dc, NULL);
    if (gsSize == 0 || gsSize > (1u << 20)) {
        return;
    }
    GLYPHSET *gs = (GLYPHSET *)Tcl_Alloc((unsigned)gsSize);
    if (GetFontUnicodeRanges(dc, gs) != 0 && gs->cRanges > 0 &&
        gs->cRanges <= (gsSize - sizeof(GLYPHSET)) / sizeof(WCRANGE) + 1) {
        familyPtr->startCodes = (unsigned short *)Tcl_Alloc(gs->cRanges * sizeof(unsigned short));
        familyPtr->endCodes = (unsigned short *)Tcl_Alloc(gs->cRanges * sizeof(unsigned short));
        int n = 0;
        for (DWORD i = 0; i < gs->cRanges; i++) {
            unsigned long last = (unsigned long)gs->ranges[i].wcLow + gs->ranges[i].cGlyphs;
            if (gs->ranges[i].cGlyphs == 0) {
                continue;
            }
            familyPtr->startCodes[n] = gs->ranges[i].wcLow;
            familyPtr->endCodes[n] = (unsigned short)((last - 1 > 0xffff) ? 0xffff : last - 1);
            n++;
        }
        familyPtr->numRanges = n;
    }
    Tcl_Free((char *)gs);
}

/*
 * GvFindFamily --
 *	The thread's family of the face selected into dc, with its reference count raised; a new
 *	one is made (ranges read, no pages built yet) the first time a face is seen.
 */
GV_LOCAL GvFontFamily *GvFindFamily(HDC dc, Gv_Uid faceName)
{
    GvFamilyState *st = (GvFamilyState *)Tcl_GetThreadData(&familyKey, sizeof(GvFamilyState));
    for (GvFontFamily *f = st->families; f != NULL; f = f->next) {
        if (f->faceName == faceName) {
            f->refCount++;
            return f;
        }
    }
    GvFontFamily *f = (GvFontFamily *)Tcl_Alloc(sizeof(GvFontFamily));
    memset(f, 0, sizeof(GvFontFamily));
    f->refCount = 1;
    f->faceName = faceName;
    GvLoadRanges(dc, f);
    if (f->isSymbolFont) {
        /* A symbol face Tcl has a table for ("Symbol") is drawn through that table. */
        Tcl_DString lower;
        Tcl_DStringInit(&lower);
        Tcl_DStringAppend(&lower, faceName, -1);
        Tcl_UtfToLower(Tcl_DStringValue(&lower));
        f->encoding = Tcl_GetEncoding(NULL, Tcl_DStringValue(&lower));
        Tcl_DStringFree(&lower);
    }
    f->next = st->families;
    st->families = f;
    return f;
}

/*
 * GvReleaseFamily --
 *	Drops one reference on a family; the last one frees it (pages, ranges, encoding).
 */
GV_LOCAL void GvReleaseFamily(GvFontFamily *familyPtr)
{
    if (familyPtr == NULL || --familyPtr->refCount > 0) {
        return;
    }
    GvFamilyState *st = (GvFamilyState *)Tcl_GetThreadData(&familyKey, sizeof(GvFamilyState));
    for (GvFontFamily **pp = &st->families; *pp != NULL; pp = &(*pp)->next) {
        if (*pp == familyPtr) {
            *pp = familyPtr->next;
            break;
        }
    }
    for (int i = 0; i < GV_MAP_PAGES; i++) {
        if (familyPtr->pages[i] != NULL) {
            Tcl_Free((char *)familyPtr->pages[i]);
        }
    }
    if (familyPtr->startCodes != NULL) {
        Tcl_Free((char *)familyPtr->startCodes);
        Tcl_Free((char *)familyPtr->endCodes);
    }
    if (familyPtr->encoding != NULL) {
        Tcl_FreeEncoding(familyPtr->encoding);
    }
    Tcl_Free((char *)familyPtr);
}

/*
 * GvFamilyPage --
 *	A page of a family's character map, built on first use: from the ranges, or, for a face
 *	drawn through an encoding, from the characters that encoding converts.
 */
GV_LOCAL unsigned char *GvFamilyPage(GvFontFamily *f, unsigned int page)
{
    if (f->pages[page] != NULL) {
        return f->pages[page];
    }
    unsigned char *bits = (unsigned char *)Tcl_Alloc(GV_MAP_PAGE_BYTES);
    memset(bits, 0, GV_MAP_PAGE_BYTES);
    unsigned int first = page * GV_MAP_PAGE_CHARS;
    unsigned int last = first + GV_MAP_PAGE_CHARS - 1;
    if (f->encoding == NULL) {
        for (int r = 0; r < f->numRanges; r++) {
            unsigned int lo = f->startCodes[r] > first ? f->startCodes[r] : first;
            unsigned int hi = f->endCodes[r] < last ? f->endCodes[r] : last;
            for (unsigned int c = lo; c <= hi && lo <= hi; c++) {
                bits[(c - first) >> 3] |= (unsigned char)(1 << ((c - first) & 7));
            }
        }
    } else {
        for (unsigned int c = first; c <= last; c++) {
            char src[TCL_UTF_MAX];
            char dst[16];
            int len = Tcl_UniCharToUtf((int)c, src);
            int read, wrote, chars;
            if (c > 0 &&
                Tcl_UtfToExternal(NULL, f->encoding, src, len, TCL_ENCODING_STOPONERROR, NULL, dst,
                                  sizeof(dst), &read, &wrote, &chars) == TCL_OK) {
                bits[(c - first) >> 3] |= (unsigned char)(1 << ((c - first) & 7));
            }
        }
    }
    f->pages[page] = bits;
    return bits;
}

/* Whether a family's map has a character. */
GV_LOCAL int GvFamilyHasChar(GvFontFamily *f, unsigned int ch)
{
    if (f == NULL || ch > 0xffff) {
        return 0;
    }
    unsigned char *bits = GvFamilyPage(f, ch / GV_MAP_PAGE_CHARS);
    unsigned int i = ch % GV_MAP_PAGE_CHARS;
    return (bits[i >> 3] >> (i & 7)) & 1;
}

/* Enters a character in a family's map (a character no face has: the base face shows it). */
GV_LOCAL void GvFamilyAddChar(GvFontFamily *f, unsigned int ch)
{
    if (f == NULL || ch > 0xffff) {
        return;
    }
    unsigned char *bits = GvFamilyPage(f, ch / GV_MAP_PAGE_CHARS);
    unsigned int i = ch % GV_MAP_PAGE_CHARS;
    bits[i >> 3] |= (unsigned char)(1 << (i & 7));
}

/* Callback of EnumFontFamiliesW: appends a family name, once, to the list of the
 * GvFamilyList in lParam. */
typedef struct GvFamilyList {
    Tcl_Obj *list;      /* the names in the order GDI reports them */
    Tcl_HashTable seen; /* name -> nothing: each family once (GDI repeats them per charset) */
} GvFamilyList;
GV_LOCAL int CALLBACK GvWinFamilyListProc(const LOGFONTW *lfPtr, const TEXTMETRICW *, DWORD,
                                          LPARAM lParam)
{
    GvFamilyList *fl = (GvFamilyList *)lParam;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    for (int i = 0; i < LF_FACESIZE && lfPtr->lfFaceName[i] != 0; i++) {
        char buf[TCL_UTF_MAX];
        int len = Tcl_UniCharToUtf(lfPtr->lfFaceName[i], buf);
        Tcl_DStringAppend(&ds, buf, len);
    }
    int isNew;
    Tcl_CreateHashEntry(&fl->seen, Tcl_DStringValue(&ds), &isNew);
    if (isNew) {
        Tcl_ListObjAppendElement(NULL, fl->list,
                                 Tcl_NewStringObj(Tcl_DStringValue(&ds), Tcl_DStringLength(&ds)));
    }
    Tcl_DStringFree(&ds);
    return 1;
}

/*
 * GvListFamilies --
 *	A new list (reference count 0) of the installed families, each once.
 */
GV_LOCAL Tcl_Obj *GvListFamilies(HDC dc)
{
    GvFamilyList fl;
    fl.list = Tcl_NewListObj(0, NULL);
    Tcl_InitHashTable(&fl.seen, TCL_STRING_KEYS);
    EnumFontFamiliesW(dc, NULL, (FONTENUMPROCW)GvWinFamilyListProc, (LPARAM)&fl);
    Tcl_DeleteHashTable(&fl.seen);
    return fl.list;
}

/*
 * GvSubFontSearch: the state of one search for a face that has a character: the font, the
 * character, and the faces already tried (lower-case names -> nothing). A plain local value.
 */
typedef struct GvSubFontSearch {
    GvWinFont *fontPtr;
    unsigned int ch;
    Tcl_HashTable tried;
} GvSubFontSearch;

/*
 * GvMakeFace --
 *	A screen font of the face with the font's attributes and base pixel size.
 */
GV_LOCAL HFONT GvMakeFace(GvWinFont *fontPtr, const char *faceName)
{
    LOGFONTW lf;
    memset(&lf, 0, sizeof(lf));
    lf.lfHeight = -fontPtr->pixelSize;
    lf.lfWeight = fontPtr->weight;
    lf.lfItalic = (BYTE)fontPtr->italic;
    lf.lfUnderline = (BYTE)fontPtr->underline;
    lf.lfStrikeOut = (BYTE)fontPtr->font.fa.overstrike;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    Tcl_DString ds;
    int n = GvUtfToWide(faceName, (int)strlen(faceName), &ds);
    if (n > LF_FACESIZE - 1) {
        n = LF_FACESIZE - 1;
    }
    memcpy(lf.lfFaceName, Tcl_DStringValue(&ds), (size_t)n * sizeof(WCHAR));
    lf.lfFaceName[n] = 0;
    Tcl_DStringFree(&ds);
    return CreateFontIndirectW(&lf);
}

/*
 * GvAddSubFont --
 *	Appends a sub-font (the array grows by one past the built-in slots); returns its index.
 */
GV_LOCAL int GvAddSubFont(GvWinFont *fontPtr, HFONT hFont, GvFontFamily *familyPtr)
{
    if (fontPtr->numSubFonts >= fontPtr->maxSubFonts) {
        int max = fontPtr->numSubFonts + 1;
        GvSubFont *subs = (GvSubFont *)Tcl_Alloc((unsigned)(max * sizeof(GvSubFont)));
        memcpy(subs, fontPtr->subFonts, (size_t)fontPtr->numSubFonts * sizeof(GvSubFont));
        if (fontPtr->subFonts != fontPtr->staticSubFonts) {
            Tcl_Free((char *)fontPtr->subFonts);
        }
        fontPtr->subFonts = subs;
        fontPtr->maxSubFonts = max;
    }
    fontPtr->subFonts[fontPtr->numSubFonts].hFont = hFont;
    fontPtr->subFonts[fontPtr->numSubFonts].family = familyPtr;
    fontPtr->subFonts[fontPtr->numSubFonts].widths = NULL;
    fontPtr->subFonts[fontPtr->numSubFonts].tableExact = 0;
    fontPtr->subFonts[fontPtr->numSubFonts].pages = NULL;
    return fontPtr->numSubFonts++;
}

/* Thread exit handler: frees the face table and what it holds. */
GV_LOCAL void GvFamilyExit(ClientData)
{
    GvFamilyState *st = (GvFamilyState *)Tcl_GetThreadData(&familyKey, sizeof(GvFamilyState));
    if (!st->facesInit) {
        return;
    }
    Tcl_HashSearch search;
    for (Tcl_HashEntry *h = Tcl_FirstHashEntry(&st->faces, &search); h != NULL;
         h = Tcl_NextHashEntry(&search)) {
        GvReleaseFamily((GvFontFamily *)Tcl_GetHashValue(h));
    }
    Tcl_DeleteHashTable(&st->faces);
    if (st->installed != NULL) {
        Tcl_DecrRefCount(st->installed);
        st->installed = NULL;
    }
    st->facesInit = 0;
}

/* The thread's family state with its face table ready. */
GV_LOCAL GvFamilyState *GvFaceState(void)
{
    GvFamilyState *st = (GvFamilyState *)Tcl_GetThreadData(&familyKey, sizeof(GvFamilyState));
    if (!st->facesInit) {
        Tcl_InitHashTable(&st->faces, TCL_STRING_KEYS);
        Tcl_CreateThreadExitHandler(GvFamilyExit, NULL);
        st->facesInit = 1;
    }
    return st;
}

/*
 * GvFaceFamily --
 *	The family of an installed face (by name, lower-case in lowerName), or NULL when the face
 *	is not installed; learnt once per thread through a screen font made for it.
 */
GV_LOCAL GvFontFamily *GvFaceFamily(GvWinFont *fontPtr, const char *faceName, const char *lowerName)
{
    GvFamilyState *st = GvFaceState();
    int isNew;
    Tcl_HashEntry *h = Tcl_CreateHashEntry(&st->faces, lowerName, &isNew);
    if (!isNew) {
        return (GvFontFamily *)Tcl_GetHashValue(h);
    }
    Tcl_SetHashValue(h, NULL);
    HDC dc = GvMeasureDC(fontPtr->hFont);
    if (dc == NULL || !GvFamilyExists(dc, faceName)) {
        return NULL;
    }
    HFONT hFont = GvMakeFace(fontPtr, faceName);
    if (hFont == NULL) {
        return NULL;
    }
    dc = GvMeasureDC(hFont);
    WCHAR face[LF_FACESIZE + 1];
    int n = GetTextFaceW(dc, LF_FACESIZE, face);
    face[n > 0 ? (n < LF_FACESIZE ? n : LF_FACESIZE) : 0] = 0;
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    for (int i = 0; face[i] != 0; i++) {
        char buf[TCL_UTF_MAX];
        Tcl_DStringAppend(&ds, buf, Tcl_UniCharToUtf(face[i], buf));
    }
    GvFontFamily *familyPtr = GvFindFamily(dc, Gv_GetUid(Tcl_DStringValue(&ds)));
    Tcl_DStringFree(&ds);
    GvMeasureForget(hFont);
    DeleteObject(hFont);
    Tcl_SetHashValue(h, familyPtr);
    return familyPtr;
}

/*
 * GvTryFace --
 *	Whether the face (not tried before in this search) exists and shows the character; a
 *	symbol face never serves characters below 256. Makes it a new sub-font then and returns
 *	its index, else -1.
 */
GV_LOCAL int GvTryFace(GvSubFontSearch *sp, const char *faceName)
{
    if (faceName == NULL || faceName[0] == '\0' || faceName[0] == '@') {
        return -1; /* "@" names are the vertical forms of faces: never for horizontal text */
    }
    Tcl_DString lower;
    Tcl_DStringInit(&lower);
    Tcl_DStringAppend(&lower, faceName, -1);
    Tcl_UtfToLower(Tcl_DStringValue(&lower));
    int isNew;
    Tcl_CreateHashEntry(&sp->tried, Tcl_DStringValue(&lower), &isNew);
    GvFontFamily *familyPtr =
        isNew ? GvFaceFamily(sp->fontPtr, faceName, Tcl_DStringValue(&lower)) : NULL;
    Tcl_DStringFree(&lower);
    if (familyPtr == NULL || !GvFamilyHasChar(familyPtr, sp->ch) ||
        (familyPtr->isSymbolFont && sp->ch < 256)) {
        return -1;
    }
    HFONT hFont = GvMakeFace(sp->fontPtr, faceName);
    if (hFont == NULL) {
        return -1;
    }
    familyPtr->refCount++;
    return GvAddSubFont(sp->fontPtr, hFont, familyPtr);
}

/* GvTryFace for a face and then each of its aliases. */
GV_LOCAL int GvTryFaceAndAliases(GvSubFontSearch *sp, const char *faceName)
{
    int index = GvTryFace(sp, faceName);
    const char *const *aliases = GvFontGetAliasList(faceName);
    for (int i = 0; index < 0 && aliases != NULL && aliases[i] != NULL; i++) {
        index = GvTryFace(sp, aliases[i]);
    }
    return index;
}

/* Whether a fallback row holds the name or one of its aliases. */
GV_LOCAL int GvRowHolds(const char *const *row, const char *name)
{
    if (name == NULL) {
        return 0;
    }
    const char *const *aliases = GvFontGetAliasList(name);
    for (int j = 0; row[j] != NULL; j++) {
        if (strcasecmp(row[j], name) == 0) {
            return 1;
        }
        for (int k = 0; aliases != NULL && aliases[k] != NULL; k++) {
            if (strcasecmp(row[j], aliases[k]) == 0) {
                return 1;
            }
        }
    }
    return 0;
}

/*
 * GvFindSubFont --
 *	The index of the sub-font that draws a character: the base for ASCII, else the first
 *	sub-font whose face has it, else a new sub-font found by trying, in order, the faces of
 *	every fallback row that holds the font's family (asked for or obtained) or an alias of
 *	it, the faces of the global class, and every installed family. When no face has the
 *	character it is entered in the base face's map (so the search is not repeated) and the
 *	base draws it.
 */
GV_LOCAL int GvFindSubFont(GvWinFont *fontPtr, unsigned int ch)
{
    if (ch < 128 || fontPtr->numSubFonts == 0) {
        return 0;
    }
    for (int i = 0; i < fontPtr->numSubFonts; i++) {
        if (GvFamilyHasChar(fontPtr->subFonts[i].family, ch)) {
            return i;
        }
    }
    GvSubFontSearch search;
    search.fontPtr = fontPtr;
    search.ch = ch;
    Tcl_InitHashTable(&search.tried, TCL_STRING_KEYS);
    int index = -1;
    const char *const *const *rows = GvFontGetFallbacks();
    for (int i = 0; index < 0 && rows[i] != NULL; i++) {
        if (!GvRowHolds(rows[i], fontPtr->requested) && !GvRowHolds(rows[i], fontPtr->faceName)) {
            continue;
        }
        for (int j = 0; index < 0 && rows[i][j] != NULL; j++) {
            index = GvTryFaceAndAliases(&search, rows[i][j]);
        }
    }
    const char *const *global = GvFontGetGlobalClass();
    for (int i = 0; index < 0 && global[i] != NULL; i++) {
        index = GvTryFaceAndAliases(&search, global[i]);
    }
    if (index < 0) {
        GvFamilyState *st = GvFaceState();
        HDC dc = GvMeasureDC(fontPtr->hFont);
        if (st->installed == NULL && dc != NULL) {
            st->installed = GvListFamilies(dc);
            Tcl_IncrRefCount(st->installed);
        }
        if (st->installed != NULL) {
            Tcl_Obj *families = st->installed;
            Tcl_IncrRefCount(families);
            int objc;
            Tcl_Obj **objv;
            Tcl_ListObjGetElements(NULL, families, &objc, &objv);
            for (int i = 0; index < 0 && i < objc; i++) {
                index = GvTryFace(&search, Tcl_GetString(objv[i]));
            }
            Tcl_DecrRefCount(families);
        }
    }
    Tcl_DeleteHashTable(&search.tried);
    if (index < 0) {
        GvFamilyAddChar(fontPtr->subFonts[0].family, ch);
        index = 0;
    }
    return index;
}

/*
 * GvSubRunWidth --
 *	Width of numBytes of UTF-8 text drawn with one sub-font, converted as its family wants.
 */
GV_LOCAL int GvSubRunWidth(GvSubFont *subPtr, const char *source, int numBytes)
{
    HDC dc = GvMeasureDC(subPtr->hFont);
    SIZE size;
    size.cx = 0;
    if (dc == NULL) {
        return 0;
    }
    Tcl_DString ds;
    if (subPtr->family != NULL && subPtr->family->encoding != NULL) {
        Tcl_UtfToExternalDString(subPtr->family->encoding, source, numBytes, &ds);
        GetTextExtentPoint32A(dc, Tcl_DStringValue(&ds), Tcl_DStringLength(&ds), &size);
    } else {
        int n = GvUtfToWide(source, numBytes, &ds);
        GetTextExtentPoint32W(dc, (const WCHAR *)Tcl_DStringValue(&ds), n, &size);
    }
    Tcl_DStringFree(&ds);
    return size.cx;
}

/*
 * GvNextRun --
 *	The length in bytes of the run of characters from source (numBytes left, at least one
 *	character) that one sub-font draws; its index goes to *subPtr.
 */
GV_LOCAL int GvNextRun(GvWinFont *fontPtr, const char *source, int numBytes, int *subPtr)
{
    const char *p = source;
    const char *end = source + numBytes;
    int sub = -1;
    while (p < end) {
        Tcl_UniChar ch;
        int len = Tcl_UtfToUniChar(p, &ch);
        int s = GvFindSubFont(fontPtr, ch);
        if (sub >= 0 && s != sub) {
            break;
        }
        sub = s;
        p += len;
    }
    *subPtr = (sub < 0) ? 0 : sub;
    return (int)(p - source);
}

/*
 * GvMeasureTable --
 *	Fills widths[] (GV_TABLE_CHARS entries) with the advance widths of the face selected
 *	into dc and returns the GV_TABLE_* ranges whose runs GDI measures as the sum of those
 *	widths (GDI sums advance widths when it does not kern: checked once on the whole
 *	printable ASCII range and on the Latin characters the face has).
 */
GV_LOCAL int GvMeasureTable(HDC dc, GvFontFamily *family, int *widths)
{
    if (!GetCharWidthW(dc, 0, GV_TABLE_CHARS - 1, widths)) {
        for (int i = 0; i < GV_TABLE_CHARS; i++) {
            WCHAR c = (WCHAR)i;
            SIZE size;
            size.cx = 0;
            GetTextExtentPoint32W(dc, &c, 1, &size);
            widths[i] = size.cx;
        }
    }
    int exact = 0;
    WCHAR run[GV_TABLE_CHARS];
    int count = 0, sum = 0;
    for (int i = GV_ASCII_FIRST; i <= GV_ASCII_LAST; i++) {
        run[count++] = (WCHAR)i;
        sum += widths[i];
    }
    SIZE size;
    size.cx = -1;
    if (GetTextExtentPoint32W(dc, run, count, &size) && size.cx == sum) {
        exact |= GV_TABLE_ASCII;
    }
    if (family == NULL || family->encoding != NULL) {
        return exact;
    }
    count = sum = 0;
    for (int i = GV_LATIN_FIRST; i <= GV_LATIN_LAST; i++) {
        if (GvFamilyHasChar(family, (unsigned int)i)) {
            run[count++] = (WCHAR)i;
            sum += widths[i];
        }
    }
    size.cx = -1;
    if (count > 0 && GetTextExtentPoint32W(dc, run, count, &size) && size.cx == sum) {
        exact |= GV_TABLE_LATIN;
    }
    return exact;
}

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
    fontPtr->weight = tm.tmWeight;
    fontPtr->italic = tm.tmItalic ? 1 : 0;
    fontPtr->underline = tm.tmUnderlined ? 1 : 0;
    fontPtr->subFonts = fontPtr->staticSubFonts;
    fontPtr->maxSubFonts = GV_SUBFONT_SLOTS;
    fontPtr->numSubFonts = 0;
    GvAddSubFont(fontPtr, hFont, GvFindFamily(dc, fontPtr->faceName));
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
    GvSubFont *base = &fontPtr->subFonts[0];
    base->widths = fontPtr->widths;
    base->tableExact = GvMeasureTable(dc, base->family, fontPtr->widths);
    fontPtr->asciiExact = (base->tableExact & GV_TABLE_ASCII) != 0;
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
    fontPtr->requested = faPtr->family;
    return &fontPtr->font;
}

/*
 * GvpDeleteFont --
 *	Releases the screen font and the sub-fonts of a record (the record itself stays).
 */
void GvpDeleteFont(GvFontRec *gvFontPtr)
{
    GvWinFont *fontPtr = (GvWinFont *)gvFontPtr;
    for (int i = 0; i < fontPtr->numSubFonts; i++) {
        GvSubFont *subPtr = &fontPtr->subFonts[i];
        if (i > 0 && subPtr->hFont != NULL) {
            GvMeasureForget(subPtr->hFont);
            DeleteObject(subPtr->hFont);
        }
        if (i > 0 && subPtr->widths != NULL) {
            Tcl_Free((char *)subPtr->widths);
        }
        if (subPtr->pages != NULL) {
            for (int page = 0; page < GV_WIDTH_PAGES; page++) {
                if (subPtr->pages[page] != NULL) {
                    Tcl_Free((char *)subPtr->pages[page]);
                }
            }
            Tcl_Free((char *)subPtr->pages);
            subPtr->pages = NULL;
        }
        GvReleaseFamily(subPtr->family);
    }
    if (fontPtr->subFonts != NULL && fontPtr->subFonts != fontPtr->staticSubFonts) {
        Tcl_Free((char *)fontPtr->subFonts);
    }
    fontPtr->subFonts = NULL;
    fontPtr->numSubFonts = 0;
    fontPtr->maxSubFonts = 0;
    if (fontPtr->hFont != NULL) {
        GvMeasureForget(fontPtr->hFont);
    }
    if (fontPtr->hFont != NULL && !fontPtr->stock) {
        DeleteObject(fontPtr->hFont);
    }
    fontPtr->hFont = NULL;
}

/*
 * GvpGetFontFamilies --
 *	Leaves the list of installed font families, each once, in the interpreter result.
 */
void GvpGetFontFamilies(Tcl_Interp *interp, Gv_Window)
{
    GvScreenDC sdc;
    Tcl_SetObjResult(interp, GvListFamilies(sdc.dc));
}

/*
 * GvpGetSubFonts --
 *	Leaves the face names of a font's sub-fonts (the base face first) in the interpreter
 *	result.
 */
void GvpGetSubFonts(Tcl_Interp *interp, Gv_Font gvfont)
{
    GvWinFont *fontPtr = (GvWinFont *)gvfont;
    Tcl_Obj *listPtr = Tcl_NewListObj(0, NULL);
    if (fontPtr->numSubFonts == 0) {
        Tcl_ListObjAppendElement(NULL, listPtr, Tcl_NewStringObj(fontPtr->faceName, -1));
    }
    for (int i = 0; i < fontPtr->numSubFonts; i++) {
        GvFontFamily *f = fontPtr->subFonts[i].family;
        Tcl_ListObjAppendElement(NULL, listPtr,
                                 Tcl_NewStringObj(f != NULL ? f->faceName : fontPtr->faceName, -1));
    }
    Tcl_SetObjResult(interp, listPtr);
}

/*
 * GvPagedChar --
 *	Whether a character at or above U+0300 is measured from width pages: letters and signs of
 *	scripts drawn one glyph after another without shaping or reordering (Greek, Cyrillic,
 *	Latin Extended Additional, punctuation, currency, letterlike signs, arrows, mathematical
 *	and technical signs, box drawing, shapes and symbols, CJK punctuation, kana, ideographs,
 *	Hangul syllables, full-width forms). Combining marks, invisible format and direction
 *	characters, and joining or right-to-left scripts are measured by GDI.
 */
GV_LOCAL int GvPagedChar(unsigned int ch)
{
    static const struct {
        unsigned int first, last;
    } ranges[] = {{0x0370, 0x0482}, {0x048a, 0x052f}, {0x1e00, 0x1fff}, {0x2010, 0x2027},
                  {0x2030, 0x205e}, {0x2070, 0x20cf}, {0x2100, 0x23ff}, {0x2460, 0x27bf},
                  {0x3000, 0x3029}, {0x3030, 0x3098}, {0x309b, 0x30ff}, {0x3400, 0x4dbf},
                  {0x4e00, 0x9fff}, {0xac00, 0xd7a3}, {0xff01, 0xffef}};
    for (size_t i = 0; i < sizeof(ranges) / sizeof(ranges[0]); i++) {
        if (ch < ranges[i].first) {
            return 0;
        }
        if (ch <= ranges[i].last) {
            return 1;
        }
    }
    return 0;
}

/*
 * GvPageWidth --
 *	The width of a paged character (GvPagedChar) in sub-font sub from its width page, read
 *	on first use, or -1 when the page is not known to sum as GDI measures (see GvWidthPage).
 */
GV_LOCAL int GvPageWidth(GvWinFont *fontPtr, int sub, unsigned int ch)
{
    GvSubFont *subPtr = &fontPtr->subFonts[sub];
    if (ch > 0xffff || (subPtr->family != NULL && subPtr->family->encoding != NULL)) {
        return -1;
    }
    if (subPtr->pages == NULL) {
        size_t size = GV_WIDTH_PAGES * sizeof(GvWidthPage *);
        subPtr->pages = (GvWidthPage **)Tcl_Alloc((unsigned)size);
        memset(subPtr->pages, 0, size);
    }
    unsigned int page = ch >> 8;
    GvWidthPage *pagePtr = subPtr->pages[page];
    if (pagePtr == NULL) {
        HDC dc = GvMeasureDC(subPtr->hFont);
        if (dc == NULL) {
            return -1;
        }
        pagePtr = (GvWidthPage *)Tcl_Alloc(sizeof(GvWidthPage));
        memset(pagePtr, 0, sizeof(GvWidthPage));
        subPtr->pages[page] = pagePtr;
        UINT first = page << 8;
        if (!GetCharWidth32W(dc, first, first + 255, pagePtr->widths)) {
            for (int i = 0; i < 256; i++) {
                WCHAR c = (WCHAR)(first + (UINT)i);
                SIZE size;
                size.cx = 0;
                GetTextExtentPoint32W(dc, &c, 1, &size);
                pagePtr->widths[i] = size.cx;
            }
        }
        WCHAR run[256];
        int count = 0, sum = 0;
        for (int i = 0; i < 256; i++) {
            unsigned int c = first + (UINT)i;
            if (GvPagedChar(c) && (subPtr->family == NULL || GvFamilyHasChar(subPtr->family, c))) {
                run[count++] = (WCHAR)c;
                sum += pagePtr->widths[i];
            }
        }
        SIZE size;
        size.cx = -1;
        pagePtr->exact =
            count > 0 && GetTextExtentPoint32W(dc, run, count, &size) && size.cx == sum;
    }
    return pagePtr->exact ? pagePtr->widths[ch & 0xff] : -1;
}

/*
 * GvTableCharWidth --
 *	Advance width of a character from the widths table of the sub-font that draws it (see
 *	GV_TABLE_CHARS; the table is measured on first use), or -1 when GDI must measure it.
 */
GV_LOCAL int GvTableCharWidth(GvWinFont *fontPtr, unsigned int ch)
{
    int range;
    if (ch >= GV_ASCII_FIRST && ch <= GV_ASCII_LAST) {
        range = GV_TABLE_ASCII;
    } else if (ch >= GV_LATIN_FIRST && ch <= GV_LATIN_LAST) {
        range = GV_TABLE_LATIN;
    } else if (GvPagedChar(ch) && fontPtr->numSubFonts > 0) {
        return GvPageWidth(fontPtr, GvFindSubFont(fontPtr, ch), ch);
    } else {
        return -1;
    }
    if (fontPtr->numSubFonts == 0) {
        return -1;
    }
    int sub = (ch < 128) ? 0 : GvFindSubFont(fontPtr, ch);
    GvSubFont *subPtr = &fontPtr->subFonts[sub];
    if (subPtr->widths == NULL) {
        HDC dc = GvMeasureDC(subPtr->hFont);
        if (dc == NULL) {
            return -1;
        }
        subPtr->widths = (int *)Tcl_Alloc(GV_TABLE_CHARS * sizeof(int));
        subPtr->tableExact = GvMeasureTable(dc, subPtr->family, subPtr->widths);
    }
    return (subPtr->tableExact & range) ? subPtr->widths[ch] : -1;
}

/*
 * GvRunTableCharWidth --
 *	The width of a character from the widths tables as GvTableRunWidth takes it, or -1 when
 *	GDI measures the run it is in.
 */
GV_LOCAL int GvRunTableCharWidth(GvWinFont *fontPtr, Tcl_UniChar ch)
{
    if (ch < 0x80) {
        return (ch >= GV_ASCII_FIRST && ch <= GV_ASCII_LAST && fontPtr->asciiExact)
                   ? fontPtr->widths[ch]
                   : -1;
    }
    return GvTableCharWidth(fontPtr, ch);
}

/*
 * NextTableWidth: the width of the character at *pp from the font's widths tables, or -1
 * when the tables cannot measure it; advances *pp past the character.
 */
static inline int NextTableWidth(GvWinFont *fontPtr, const char **pp)
{
    unsigned char c = (unsigned char)**pp;
    if (c < 0x80) {
        (*pp)++;
        return (c >= GV_ASCII_FIRST && c <= GV_ASCII_LAST && fontPtr->asciiExact)
                   ? fontPtr->widths[c]
                   : -1;
    }
    Tcl_UniChar ch;
    *pp += Tcl_UtfToUniChar(*pp, &ch);
    return GvTableCharWidth(fontPtr, ch);
}

/*
 * GvTableRunWidth --
 *	Width of numBytes of UTF-8 text summed from the widths table, or -1 when the run holds a
 *	character the table does not measure (see GvTableCharWidth).
 */
GV_LOCAL int GvTableRunWidth(GvWinFont *fontPtr, const char *source, int numBytes)
{
    if (fontPtr->numSubFonts == 0) {
        return -1;
    }
    const char *p = source;
    const char *end = source + numBytes;
    int width = 0;
    while (p < end) {
        int w = NextTableWidth(fontPtr, &p);
        if (w < 0) {
            return -1;
        }
        width += w;
    }
    return width;
}

/*
 * GvGdiRunWidth --
 *	Width of numBytes of a UTF-8 string as GDI measures it, run by run of the sub-fonts that
 *	draw its characters (runs that the widths tables measure from the tables).
 */
GV_LOCAL int GvGdiRunWidth(GvWinFont *fontPtr, const char *source, int numBytes)
{
    if (fontPtr->numSubFonts == 0) {
        return 0;
    }
    int width = 0;
    while (numBytes > 0) {
        int sub;
        int n = GvNextRun(fontPtr, source, numBytes, &sub);
        int w = GvTableRunWidth(fontPtr, source, n);
        width += (w >= 0) ? w : GvSubRunWidth(&fontPtr->subFonts[sub], source, n);
        source += n;
        numBytes -= n;
    }
    return width;
}

/*
 * GvRunMeasure: the state of measuring a string character by character with a limit, so
 * that every prefix gets the width that measuring it without a limit gives (GvGdiRunWidth):
 * the runs before the current one at their widths, the current run's part at its table sum
 * while every character of it has a table width, else at GDI's extent of that part. Lives on
 * the stack of Gv_MeasureChars; extents is freed by GvRunMeasureFree.
 */
typedef struct GvRunMeasure {
    GvWinFont *fontPtr;
    const char *end;      /* end of the string */
    int sub;              /* sub-font of the current run, -1 before the first character */
    const char *runStart; /* first byte of the current run */
    int runChars;         /* characters of the run taken so far */
    int runWidth;         /* width of the current run's characters taken so far */
    int byGdi;            /* 1: the current run is measured by GDI extents */
    Tcl_DString extents;  /* GDI: INT extents of the run's prefixes */
    int numExtents;       /* extents known */
} GvRunMeasure;

GV_LOCAL void GvRunMeasureInit(GvRunMeasure *m, GvWinFont *fontPtr, const char *end)
{
    m->fontPtr = fontPtr;
    m->end = end;
    m->sub = -1;
    m->runStart = NULL;
    m->runChars = 0;
    m->runWidth = 0;
    m->byGdi = 0;
    Tcl_DStringInit(&m->extents);
    m->numExtents = 0;
}

GV_LOCAL void GvRunMeasureFree(GvRunMeasure *m)
{
    Tcl_DStringFree(&m->extents);
}

/*
 * GvRunExtents --
 *	Makes GDI's extents of the current run's prefixes known for at least need characters,
 *	reading ahead (doubling, at least 32, only characters of the same sub-font), so that a
 *	long run costs a few GDI calls in all. 0 when GDI gave none.
 */
GV_LOCAL int GvRunExtents(GvRunMeasure *m, int need)
{
    if (need <= m->numExtents) {
        return 1;
    }
    int want = (2 * m->numExtents > need) ? 2 * m->numExtents : need;
    if (want < 32) {
        want = 32;
    }
    const char *p = m->runStart;
    int count = 0;
    while (p < m->end && count < want) {
        Tcl_UniChar ch;
        int len = Tcl_UtfToUniChar(p, &ch);
        if (GvFindSubFont(m->fontPtr, ch) != m->sub) {
            break;
        }
        p += len;
        count++;
    }
    HDC dc = (count >= need) ? GvMeasureDC(m->fontPtr->subFonts[m->sub].hFont) : NULL;
    if (dc == NULL) {
        return 0;
    }
    Tcl_DString ds;
    int units = GvUtfToWide(m->runStart, (int)(p - m->runStart), &ds);
    Tcl_DStringSetLength(&m->extents, (units + 1) * (int)sizeof(INT));
    SIZE size;
    int ok =
        units == count && GetTextExtentExPointW(dc, (const WCHAR *)Tcl_DStringValue(&ds), units, 0,
                                                NULL, (INT *)Tcl_DStringValue(&m->extents), &size);
    Tcl_DStringFree(&ds);
    m->numExtents = ok ? count : 0;
    return ok;
}

/*
 * GvRunMeasureNext --
 *	The width that the character at p (ch, len bytes) adds to the prefix before it.
 */
GV_LOCAL int GvRunMeasureNext(GvRunMeasure *m, const char *p, Tcl_UniChar ch, int len)
{
    GvWinFont *fontPtr = m->fontPtr;
    if (fontPtr->numSubFonts == 0) {
        return 0;
    }
    int sub = GvFindSubFont(fontPtr, ch);
    if (sub != m->sub) {
        m->sub = sub;
        m->runStart = p;
        m->runChars = 0;
        m->runWidth = 0;
        m->byGdi = 0;
        m->numExtents = 0;
    }
    GvSubFont *subPtr = &fontPtr->subFonts[sub];
    int before = m->runWidth;
    int w = m->byGdi ? -1 : GvRunTableCharWidth(fontPtr, ch);
    if (w >= 0) {
        m->runWidth += w;
    } else {
        m->byGdi = 1;
        if (subPtr->family != NULL && subPtr->family->encoding != NULL) {
            /* Drawn through an encoding: the run's part measured as it grows. */
            m->runWidth = GvSubRunWidth(subPtr, m->runStart, (int)(p + len - m->runStart));
        } else if (GvRunExtents(m, m->runChars + 1)) {
            m->runWidth = ((INT *)Tcl_DStringValue(&m->extents))[m->runChars];
        } else {
            m->runWidth += GvSubRunWidth(subPtr, p, len);
        }
    }
    m->runChars++;
    return m->runWidth - before;
}

/*
 * Gv_MeasureChars --
 *	How many of the first numBytes bytes of a string fit in maxLength pixels (-1: no limit)
 *	under the GV_WHOLE_WORDS, GV_AT_LEAST_ONE and GV_PARTIAL_OK rules; the width of those
 *	bytes is stored in *lengthPtr. Returns the bytes taken. With a limit, every prefix is
 *	taken at the width that measuring it without a limit gives (GvRunMeasure).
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
        curX = GvTableRunWidth(fontPtr, source, numBytes);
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
        int stopWidth = 0; /* width of the character that did not fit */
        GvRunMeasure m;
        GvRunMeasureInit(&m, fontPtr, end);
        while (p < end) {
            Tcl_UniChar ch;
            int len = Tcl_UtfToUniChar(p, &ch);
            int w = GvRunMeasureNext(&m, p, ch, len);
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
                stopWidth = w;
                break;
            }
            curX += w;
            p += len;
        }
        GvRunMeasureFree(&m);
        int allFit = (p >= end);
        if ((flags & GV_PARTIAL_OK) && !allFit && curX < maxLength) {
            Tcl_UniChar ch;
            int len = Tcl_UtfToUniChar(p, &ch);
            curX += stopWidth;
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
 * GvpCharAdvances --
 *	When every character of numBytes of UTF-8 is measured from the widths tables (printable
 *	ASCII and the Latin range, in faces whose tables are known to equal GDI), stores each
 *	character's advance in advances (one entry per character) and returns 1: every prefix of
 *	such text is then as wide as the sum of its advances, with a limit and without, and is
 *	drawn so. Else returns 0 (what was stored is of no use): callers measure through layouts.
 */
int GvpCharAdvances(Gv_Font gvfont, const char *source, int numBytes, int *advances)
{
    GvWinFont *fontPtr = (GvWinFont *)gvfont;
    if (fontPtr == NULL || fontPtr->numSubFonts == 0) {
        return 0;
    }
    const char *p = source;
    const char *end = source + numBytes;
    while (p < end) {
        int w = NextTableWidth(fontPtr, &p);
        if (w < 0) {
            return 0;
        }
        *advances++ = w;
    }
    return 1;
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
 * GvpDrawableClipBox --
 *	What of the drawable can show: its device context's clip box (the visible part of a
 *	window, a pixmap's whole extent). Results as declared in gvPort.h.
 */
int GvpDrawableClipBox(Display *display, Drawable d, int *leftPtr, int *topPtr, int *rightPtr,
                       int *bottomPtr)
{
    if (d == None) {
        return 0;
    }
    GvWinDCState state;
    HDC dc = GvWinGetDrawableDC(display, d, &state);
    if (dc == NULL) {
        return -1;
    }
    RECT clip;
    int region = GetClipBox(dc, &clip);
    GvWinReleaseDrawableDC(d, dc, &state);
    if (region == NULLREGION) {
        return 0;
    }
    if (region != SIMPLEREGION && region != COMPLEXREGION) {
        return -1;
    }
    *leftPtr = clip.left;
    *topPtr = clip.top;
    *rightPtr = clip.right;
    *bottomPtr = clip.bottom;
    return 1;
}

/*
 * GvVisibleRun --
 *	For a run of one sub-font that the widths tables measure: the part of it that can show
 *	between the pixel columns left and right when the run starts at *xPtr. Stores its first
 *	byte and length through firstPtr and numBytesPtr and moves *xPtr to where that part
 *	starts; returns 1 when the run goes on beyond right (nothing after it shows). Returns -1,
 *	and changes nothing, when a character of the run needs GDI to measure it.
 */
GV_LOCAL int GvVisibleRun(GvWinFont *fontPtr, const char *source, int numBytes, int left, int right,
                          int *xPtr, const char **firstPtr, int *numBytesPtr)
{
    const char *p = source;
    const char *end = source + numBytes;
    const char *first = NULL;
    int x = *xPtr, firstX = x;
    while (p < end && x < right) {
        Tcl_UniChar ch;
        int len = Tcl_UtfToUniChar(p, &ch);
        int w = GvTableCharWidth(fontPtr, ch);
        if (w < 0) {
            return -1;
        }
        if (first == NULL && x + w > left) {
            first = p;
            firstX = x;
        }
        x += w;
        p += len;
    }
    if (first == NULL) {
        first = p;
        firstX = x;
    }
    *firstPtr = first;
    *numBytesPtr = (int)(p - first);
    *xPtr = firstX;
    return p < end;
}

/*
 * Gv_DrawChars --
 *	Draws numBytes of a string with its baseline at (x, y) in the GC's foreground, each run
 *	of characters in the sub-font that has them. Only what can show inside the drawable's
 *	clip box is handed to GDI (whose cost grows with every character, drawn or not), where
 *	the widths table can place it exactly; a run that needs GDI to measure it is drawn whole.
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
    /* Glyphs may reach beyond their advance (italics, overhangs): keep a margin. */
    RECT clip;
    int region = GetClipBox(dc, &clip);
    if (region == NULLREGION) {
        numBytes = 0; /* nothing of the drawable shows */
    }
    int clipped = (region == SIMPLEREGION || region == COMPLEXREGION);
    int margin = fontPtr->font.fm.maxWidth + fontPtr->pixelSize;
    if (margin < 0 || margin > 4096) {
        margin = 4096;
    }
    int left = clipped ? clip.left - margin : INT_MIN;
    int right = clipped ? clip.right + margin : INT_MAX;
    int rop = (gc->function >= 0 && gc->function < 16) ? gvWinRop2[gc->function] : R2_COPYPEN;
    int oldRop = SetROP2(dc, rop);
    UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_BASELINE | TA_NOUPDATECP);
    COLORREF oldColor = SetTextColor(dc, (COLORREF)(gc->foreground & 0xffffff));
    int oldMode = SetBkMode(dc, TRANSPARENT);
    HFONT oldFont = (HFONT)SelectObject(dc, fontPtr->hFont);
    while (numBytes > 0 && fontPtr->numSubFonts > 0 && x < right) {
        /* One run per sub-font, each placed at the measured end of the one before. */
        int sub;
        int n = GvNextRun(fontPtr, source, numBytes, &sub);
        const char *draw = source;
        int drawBytes = n, drawX = x, beyond = -1;
        if (clipped) {
            beyond = GvVisibleRun(fontPtr, source, n, left, right, &drawX, &draw, &drawBytes);
            if (beyond < 0) {
                draw = source;
                drawBytes = n;
                drawX = x;
            }
        }
        GvSubFont *subPtr = &fontPtr->subFonts[sub];
        if (drawBytes > 0) {
            SelectObject(dc, subPtr->hFont);
            Tcl_DString ds;
            if (subPtr->family != NULL && subPtr->family->encoding != NULL) {
                Tcl_UtfToExternalDString(subPtr->family->encoding, draw, drawBytes, &ds);
                TextOutA(dc, drawX, y, Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
            } else {
                int units = GvUtfToWide(draw, drawBytes, &ds);
                TextOutW(dc, drawX, y, (const WCHAR *)Tcl_DStringValue(&ds), units);
            }
            Tcl_DStringFree(&ds);
        }
        if (beyond > 0) {
            break;
        }
        if (n < numBytes) {
            int w = GvTableRunWidth(fontPtr, source, n);
            x += (w >= 0) ? w : GvSubRunWidth(subPtr, source, n);
        }
        source += n;
        numBytes -= n;
    }
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    SetTextAlign(dc, oldAlign);
    SetROP2(dc, oldRop);
    GvWinReleaseDrawableDC(drawable, dc, &state);
}

/*
 * GvpGetSystemDefault --
 *	A platform default for an option, or NULL. Only windows of class "Menu" have system
 *	defaults here (border widths and the font, read from the system by the menu code).
 */
Tcl_Obj *GvpGetSystemDefault(Gv_Window gvwin, const char *dbName, const char *className)
{
    if (gvwin == NULL || Gv_Class(gvwin) == NULL || strcmp(Gv_Class(gvwin), "Menu") != 0) {
        return NULL;
    }
    return GvWinGetMenuSystemDefault(gvwin, dbName, className);
}
