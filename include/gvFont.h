/*
 * gvFont.h --
 *
 *	Fonts and text layout: font attributes and records, the font package of an application
 *	(config/gvFont.cpp), the platform font layer (platform/gvWinFont.cpp) and multi-line
 *	text layouts (config/gvTextLayout.cpp).
 */
#ifndef GV_FONT_H
#define GV_FONT_H

#include "gvInt.h"

/* Weights and slants of GvFontAttributes. */
#define GV_FW_NORMAL 0
#define GV_FW_BOLD 1
#define GV_FS_ROMAN 0
#define GV_FS_ITALIC 1

/* GvFontAttributes: what a font description asks for (or what a font got). A plain value. */
typedef struct GvFontAttributes {
    Gv_Uid family;  /* face name, NULL for the platform default */
    int size;       /* > 0 points, < 0 pixels, 0 default */
    int weight;     /* GV_FW_* */
    int slant;      /* GV_FS_* */
    int underline;  /* boolean */
    int overstrike; /* boolean */
} GvFontAttributes;

/* GvXLFDAttributes: the extra fields of an X logical font description. A plain value. */
typedef struct GvXLFDAttributes {
    Gv_Uid foundry; /* or NULL */
    int slant;      /* 0 "r", 1 "i", 2 "o" */
    int setwidth;   /* 0 normal, 1 narrow/condensed, 3 other */
    Gv_Uid charset; /* default "iso8859-1" */
} GvXLFDAttributes;

/* The actual metrics kept in a font record. */
typedef struct GvFontRecMetrics {
    int ascent;
    int descent;
    int maxWidth;
    int fixed; /* 1 for a fixed-pitch font */
} GvFontRecMetrics;

/*
 * GvFontRec: one font (handle Gv_Font). The first member of the platform's font record,
 * which allocates the whole block (GvpGetFontFromAttributes, GvpGetNativeFont); freed by
 * config/gvFont.cpp (Tcl_Free) once both counts are 0, after GvpDeleteFont released the
 * platform part. namedEntry NULL: not made from a named font.
 */
typedef struct GvFontRec {
    int resourceRefCount;      /* holders */
    int objRefCount;           /* Tcl objects pointing here */
    Tcl_HashEntry *cacheEntry; /* description -> first font, in the font cache */
    Tcl_HashEntry *namedEntry; /* the named font it was made from, or NULL */
    Screen *screen;            /* screen it was made for */
    int tabWidth;              /* pixels between tab stops */
    int underlinePos;          /* underline offset below the baseline */
    int underlineHeight;       /* underline thickness */
    Font fid;                  /* id for GCs: the record's address */
    GvFontAttributes fa;       /* the attributes actually obtained */
    GvFontRecMetrics fm;       /* actual metrics */
    struct GvFontRec *next;    /* same description, another screen */
} GvFontRec;

/* GvNamedFont: one named font. Allocated by the font command, freed when deleted and unused. */
typedef struct GvNamedFont {
    int refCount;      /* fonts made from it */
    int deletePending; /* deleted while still in use */
    GvFontAttributes fa;
} GvNamedFont;

/*
 * GvFontInfo (GvFontState): an application's font package. Allocated by GvFontPkgInit,
 * freed by GvFontPkgFree; the application record's fontState.
 */
typedef struct GvFontInfo {
    Tcl_HashTable fontCache;  /* description -> first GvFontRec */
    Tcl_HashTable namedTable; /* name -> GvNamedFont* */
    GvAppInfo *mainPtr;
    int updatePending; /* a world-changed pass is scheduled */
} GvFontState;

/* Fonts (config/gvFont.cpp). */
GV_INTERN int GvFontParseXLFD(const char *string, GvFontAttributes *faPtr, GvXLFDAttributes *xaPtr);
GV_INTERN int GvFontGetPixels(Gv_Window gvwin, int size);
GV_INTERN int GvFontGetPoints(Gv_Window gvwin, int size);
GV_INTERN Tcl_Obj *GvDebugFont(Gv_Window gvwin, const char *name);
GV_INTERN const char *const *GvFontGetAliasList(const char *faceName);
GV_INTERN const char *const *const *GvFontGetFallbacks(void);
GV_INTERN const char *const *GvFontGetGlobalClass(void);
GV_INTERN const char *const *GvFontGetSymbolClass(void);

/* The platform font layer (platform/gvWinFont.cpp). */
GV_INTERN void GvpFontPkgInit(GvAppInfo *mainPtr);
GV_INTERN GvFontRec *GvpGetNativeFont(Gv_Window gvwin, const char *name);
GV_INTERN GvFontRec *GvpGetFontFromAttributes(GvFontRec *fontPtr, Gv_Window gvwin,
                                              const GvFontAttributes *faPtr);
GV_INTERN void GvpDeleteFont(GvFontRec *fontPtr);
GV_INTERN void GvpGetFontFamilies(Tcl_Interp *interp, Gv_Window gvwin);
GV_INTERN void GvpGetSubFonts(Tcl_Interp *interp, Gv_Font gvfont);
GV_INTERN int GvpCharAdvances(Gv_Font gvfont, const char *source, int numBytes, int *advances);

/* Text layout (config/gvTextLayout.cpp). */

#endif /* GV_FONT_H */
