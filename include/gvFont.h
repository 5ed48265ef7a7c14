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

/* Flags of Gv_MeasureChars and Gv_ComputeTextLayout. */
#define GV_WHOLE_WORDS 0x1
#define GV_AT_LEAST_ONE 0x2
#define GV_PARTIAL_OK 0x4
#define GV_IGNORE_TABS 0x8
#define GV_IGNORE_NEWLINES 0x10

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

/* GvFontMetrics: what Gv_GetFontMetrics reports. */
typedef struct GvFontMetrics {
    int ascent;
    int descent;
    int linespace;
} GvFontMetrics;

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
GV_EXTERN int Gv_FontObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                            Tcl_Obj *const objv[]);
GV_EXTERN Gv_Font Gv_GetFont(Tcl_Interp *interp, Gv_Window gvwin, const char *string);
GV_EXTERN Gv_Font Gv_AllocFontFromObj(Tcl_Interp *interp, Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN Gv_Font Gv_GetFontFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN void Gv_FreeFont(Gv_Font gvfont);
GV_EXTERN void Gv_FreeFontFromObj(Gv_Window gvwin, Tcl_Obj *objPtr);
GV_EXTERN const char *Gv_NameOfFont(Gv_Font gvfont);
GV_EXTERN Font Gv_FontId(Gv_Font gvfont);
GV_EXTERN void Gv_GetFontMetrics(Gv_Font gvfont, GvFontMetrics *fmPtr);
GV_EXTERN int Gv_TextWidth(Gv_Font gvfont, const char *string, int numBytes);
GV_EXTERN void Gv_UnderlineChars(Display *display, Drawable drawable, GC gc, Gv_Font gvfont,
                                 const char *string, int x, int y, int firstByte, int lastByte);
GV_EXTERN int Gv_PostscriptFontName(Gv_Font gvfont, Tcl_DString *dsPtr);
GV_INTERN int GvFontParseXLFD(const char *string, GvFontAttributes *faPtr, GvXLFDAttributes *xaPtr);
GV_INTERN int GvFontGetPixels(Gv_Window gvwin, int size);
GV_INTERN int GvFontGetPoints(Gv_Window gvwin, int size);
GV_INTERN Tcl_Obj *GvDebugFont(Gv_Window gvwin, const char *name);
GV_INTERN const char *const *GvFontGetAliasList(const char *faceName);
GV_INTERN const char *const *const *GvFontGetFallbacks(void);
GV_INTERN const char *const *GvFontGetGlobalClass(void);
GV_INTERN const char *const *GvFontGetSymbolClass(void);

/* The platform font layer (platform/gvWinFont.cpp). */
GV_EXTERN int Gv_MeasureChars(Gv_Font gvfont, const char *source, int numBytes, int maxLength,
                              int flags, int *lengthPtr);
GV_EXTERN void Gv_DrawChars(Display *display, Drawable drawable, GC gc, Gv_Font gvfont,
                            const char *source, int numBytes, int x, int y);
GV_INTERN void GvpFontPkgInit(GvAppInfo *mainPtr);
GV_INTERN GvFontRec *GvpGetNativeFont(Gv_Window gvwin, const char *name);
GV_INTERN GvFontRec *GvpGetFontFromAttributes(GvFontRec *fontPtr, Gv_Window gvwin,
                                              const GvFontAttributes *faPtr);
GV_INTERN void GvpDeleteFont(GvFontRec *fontPtr);
GV_INTERN void GvpGetFontFamilies(Tcl_Interp *interp, Gv_Window gvwin);
GV_INTERN void GvpGetSubFonts(Tcl_Interp *interp, Gv_Font gvfont);

/* Text layout (config/gvTextLayout.cpp). */
typedef struct Gv_TextLayout_ *Gv_TextLayout;
GV_EXTERN Gv_TextLayout Gv_ComputeTextLayout(Gv_Font font, const char *string, int numChars,
                                             int wrapLength, Gv_Justify justify, int flags,
                                             int *widthPtr, int *heightPtr);
GV_EXTERN void Gv_FreeTextLayout(Gv_TextLayout textLayout);
GV_EXTERN void Gv_DrawTextLayout(Display *display, Drawable drawable, GC gc, Gv_TextLayout layout,
                                 int x, int y, int firstChar, int lastChar);
GV_EXTERN void Gv_UnderlineTextLayout(Display *display, Drawable drawable, GC gc,
                                      Gv_TextLayout layout, int x, int y, int underline);
GV_EXTERN int Gv_PointToChar(Gv_TextLayout layout, int x, int y);
GV_EXTERN int Gv_CharBbox(Gv_TextLayout layout, int index, int *xPtr, int *yPtr, int *widthPtr,
                          int *heightPtr);
GV_EXTERN int Gv_DistanceToTextLayout(Gv_TextLayout layout, int x, int y);
GV_EXTERN int Gv_IntersectTextLayout(Gv_TextLayout layout, int x, int y, int width, int height);
GV_EXTERN void Gv_TextLayoutToPostscript(Tcl_Interp *interp, Gv_TextLayout layout);

#endif /* GV_FONT_H */
