/*
 * gvMenu.h --
 *
 *	Menus: the records shared by the portable menu machinery (menus/gvMenu.cpp) and the
 *	platform menu layer (platform/gvWinMenu.cpp).
 */
#ifndef GV_MENU_H
#define GV_MENU_H

#include "gvConfig.h"
#include "gvInt.h"
#include "gvImage.h"

/* Entry types, in the order of their option tables. */
enum {
    GV_MENU_CASCADE,
    GV_MENU_CHECKBUTTON,
    GV_MENU_COMMAND,
    GV_MENU_RADIOBUTTON,
    GV_MENU_SEPARATOR,
    GV_MENU_TEAROFF
};

/* Entry states (the order of gvMenuStateStrings). */
enum { GV_MENU_ENTRY_ACTIVE, GV_MENU_ENTRY_NORMAL, GV_MENU_ENTRY_DISABLED };

/* Menu kinds (GvMenuRec.menuKind). */
enum { GV_MENU_KIND_UNKNOWN = -1, GV_MENU_KIND_NORMAL, GV_MENU_KIND_TEAROFF, GV_MENU_KIND_MENUBAR };

/* GvMenuRec.stateBits */
#define GV_MENU_REDRAW_QUEUED 0x1
#define GV_MENU_LAYOUT_QUEUED 0x2
#define GV_MENU_KILLING_CLONES 0x4
#define GV_MENU_NATIVE_QUEUED 0x20000000
#define GV_MENU_IS_SYSMENU 0x40000000

/* GvMenuEntryRec.entryBits */
#define GV_MENUITEM_ON 0x1
#define GV_MENUITEM_DIRTY 0x2
#define GV_MENUITEM_RIGHTMOST_COLUMN 0x4

struct GvMenuRec;
struct GvMenuReferences;

/*
 * GvMenuEntryRec: one entry of one menu instance. Allocated (Tcl_Alloc, zeroed) by
 * CreateMenuEntry, freed through Tcl_EventuallyFree by FreeMenuEntry when the entry is
 * deleted or its menu destroyed. The Tcl_Obj members are owned by the object engine; NULL
 * means the option is not set. submenuLink is NULL unless a cascade names a menu.
 */
typedef struct GvMenuEntryRec {
    int type;                               /* GV_MENU_CASCADE .. GV_MENU_TEAROFF */
    struct GvMenuRec *menu;                 /* the menu holding the entry */
    Gv_OptionTable optionTable;             /* the option table of its type */
    Tcl_Obj *labelObj;                      /* -label */
    int labelBytes;                         /* byte length of the label */
    int state;                              /* GV_MENU_ENTRY_* */
    int underline;                          /* -underline, -1 none */
    Tcl_Obj *bitmapObj;                     /* -bitmap */
    Tcl_Obj *imageObj;                      /* -image */
    Tcl_Obj *selectImageObj;                /* -selectimage */
    Tcl_Obj *acceleratorObj;                /* -accelerator */
    int acceleratorBytes;                   /* byte length of the accelerator */
    int indicatorOn;                        /* -indicatoron */
    Tcl_Obj *backgroundObj;                 /* -background */
    Tcl_Obj *foregroundObj;                 /* -foreground */
    Tcl_Obj *activeBackgroundObj;           /* -activebackground */
    Tcl_Obj *activeForegroundObj;           /* -activeforeground */
    Tcl_Obj *selectColorObj;                /* -selectcolor */
    Tcl_Obj *fontObj;                       /* -font */
    int columnBreak;                        /* -columnbreak */
    int hideMargin;                         /* -hidemargin */
    int checkRoom;                          /* set by the platform geometry */
    int labelRoom;                          /* set by the platform geometry */
    Tcl_Obj *commandObj;                    /* -command */
    Tcl_Obj *linkObj;                       /* -variable (check, radio) or -menu (cascade) */
    Tcl_Obj *onValueObj;                    /* -onvalue / -value */
    Tcl_Obj *offValueObj;                   /* -offvalue */
    int width, x, height, y;                /* geometry within the menu window */
    unsigned entryBits;                     /* GV_MENUITEM_* */
    int index;                              /* position in the menu, equal to the array index */
    struct GvMenuReferences *submenuLink;   /* cascade: references of the submenu's name */
    struct GvMenuEntryRec *nextSameSubmenu; /* next cascade naming the same submenu */
    int nativeId;                           /* platform: the native command id (0: none) */
    int traced;                             /* 1 while a variable trace is installed */
    Gv_Image image;       /* instance of -image; NULL without one; freed with the entry */
    Gv_Image selectImage; /* instance of -selectimage; NULL without one; likewise */
    /* The entry's own GCs (shared GC cache), made by GvMenuConfigureEntryDrawOptions only when
     * the entry has its own colours or font, freed with the entry; NULL: the menu's are used. */
    GC textGC;
    GC activeGC;
    GC grayedGC;
    GC checkGC;
} GvMenuEntryRec;

/*
 * GvMenuOptionTables: the compiled option tables of an interpreter (the menu's, then one per
 * entry type). Allocated by GvCreateMenuCmd, freed with the interpreter.
 */
typedef struct GvMenuOptionTables {
    Gv_OptionTable menuTable;
    Gv_OptionTable entryTables[6];
} GvMenuOptionTables;

/*
 * GvMenuRec: one menu instance (master or clone). Allocated (Tcl_Alloc, zeroed) by the menu
 * command, freed through Tcl_EventuallyFree after its window is destroyed. entryList has
 * exactly entryCount slots (NULL when empty) and owns the entries. The Tcl_Obj members are
 * owned by the object engine. nativeHandle belongs to the platform layer (NULL: none).
 */
typedef struct GvMenuRec {
    Gv_Window window; /* NULL once the window is being destroyed */
    Display *display;
    Tcl_Interp *interp;
    Tcl_Command instanceCmd;
    GvMenuEntryRec **entryList;
    int entryCount;
    int activeIndex; /* -1: none */
    int menuKind;    /* GV_MENU_KIND_* */
    Tcl_Obj *typeObj;
    Tcl_Obj *backgroundObj;
    Tcl_Obj *borderWidthObj;
    Tcl_Obj *activeBackgroundObj;
    Tcl_Obj *activeBorderWidthObj;
    Tcl_Obj *reliefObj;
    Tcl_Obj *fontObj;
    Tcl_Obj *foregroundObj;
    Tcl_Obj *disabledForegroundObj;
    Tcl_Obj *activeForegroundObj;
    Tcl_Obj *selectColorObj;
    int contentWidth, contentHeight; /* set by the platform geometry */
    int hasTearoff;                  /* -tearoff */
    Tcl_Obj *titleObj;
    Tcl_Obj *tearoffCommandObj;
    Tcl_Obj *takeFocusObj;
    Tcl_Obj *cursorObj;
    Tcl_Obj *postCommandObj;
    int preparePass;
    unsigned stateBits;          /* GV_MENU_* */
    GvMenuEntryRec *openCascade; /* the cascade whose submenu is posted, or NULL */
    struct GvMenuRec *nextClone; /* next instance of the chain, or NULL */
    struct GvMenuRec *chainHead; /* the master (itself for a master) */
    GvMenuOptionTables *tableSet;
    Gv_Window ownerToplevel; /* menubar clone: its toplevel, else NULL */
    struct GvMenuReferences *nameLink;
    void *nativeHandle; /* platform: the native menu handle */
    /* Drawing state (GvMenuConfigureDrawOptions; freed by GvMenuFreeDrawOptions when the menu
     * is destroyed). GCs come from the shared GC cache; NULL or None until first made. */
    Pixmap grayStipple; /* "gray50", fetched on first need */
    GC textGC;          /* normal text */
    GC grayedGC;        /* disabled text, or the stipple without -disabledforeground */
    GC activeGC;        /* text of the active entry */
    GC checkGC;         /* check and radio indicators */
    GC grayedImageGC;   /* stipple laid over disabled images */
} GvMenuRec;

/* GvMenuTopLevelList: one toplevel whose -menu names a path. */
typedef struct GvMenuTopLevelList {
    struct GvMenuTopLevelList *next;
    Gv_Window toplevel;
} GvMenuTopLevelList;

/*
 * GvMenuReferences: what refers to one menu path name. Allocated by GvCreateMenuReferences,
 * freed by GvFreeMenuReferences once menu, toplevels and cascades are all empty.
 */
typedef struct GvMenuReferences {
    GvMenuRec *menu;               /* the menu of that name, or NULL */
    GvMenuTopLevelList *toplevels; /* toplevels whose -menu names it */
    GvMenuEntryRec *cascades;      /* first cascade naming it (then nextSameSubmenu) */
    Tcl_HashEntry *tableEntry;     /* its entry in the table */
} GvMenuReferences;

/* Portable operations (menus/gvMenu.cpp). */
GV_EXTERN const char *const gvMenuStateStrings[];
GV_INTERN void GvMenuInit(void);
GV_INTERN int GvGetMenuIndex(Tcl_Interp *interp, GvMenuRec *menuPtr, Tcl_Obj *objPtr, int lastOK,
                             int *indexPtr);
GV_INTERN int GvActivateMenuEntry(GvMenuRec *menuPtr, int index);
GV_INTERN int GvInvokeMenu(Tcl_Interp *interp, GvMenuRec *menuPtr, int index);
GV_INTERN int GvPostCommand(GvMenuRec *menuPtr);
GV_INTERN int GvPreprocessMenu(GvMenuRec *menuPtr);
GV_INTERN int GvPostSubmenu(Tcl_Interp *interp, GvMenuRec *menuPtr, GvMenuEntryRec *entryPtr);
GV_INTERN int GvPostTearoffMenu(Tcl_Interp *interp, GvMenuRec *menuPtr, int x, int y);
GV_INTERN Tcl_HashTable *GvGetMenuHashTable(Tcl_Interp *interp);
GV_INTERN GvMenuReferences *GvCreateMenuReferences(Tcl_Interp *interp, const char *name);
GV_INTERN GvMenuReferences *GvFindMenuReferences(Tcl_Interp *interp, const char *name);
GV_INTERN int GvFreeMenuReferences(GvMenuReferences *refPtr);
GV_INTERN void GvEventuallyRedrawMenu(GvMenuRec *menuPtr, GvMenuEntryRec *entryPtr);
GV_INTERN void GvEventuallyRecomputeMenu(GvMenuRec *menuPtr);
GV_INTERN void GvRecomputeMenu(GvMenuRec *menuPtr);
GV_INTERN int GvMenuPixels(GvMenuRec *menuPtr, Tcl_Obj *objPtr);
GV_INTERN void GvMenuConfigureDrawOptions(GvMenuRec *menuPtr);
GV_INTERN void GvMenuConfigureEntryDrawOptions(GvMenuEntryRec *entryPtr);
GV_INTERN void GvMenuFreeDrawOptions(GvMenuRec *menuPtr);
GV_INTERN void GvMenuEntryFreeDrawOptions(GvMenuEntryRec *entryPtr);
GV_INTERN void GvMenuDisplayIdle(ClientData clientData);

/* Platform menu layer (platform/gvWinMenu.cpp). */
GV_INTERN void GvpMenuInit(void);
GV_INTERN void GvpMenuThreadInit(void);
GV_INTERN int GvpNewMenu(GvMenuRec *menuPtr);
GV_INTERN void GvpDestroyMenu(GvMenuRec *menuPtr);
GV_INTERN int GvpMenuNewEntry(GvMenuEntryRec *entryPtr);
GV_INTERN void GvpDestroyMenuEntry(GvMenuEntryRec *entryPtr);
GV_INTERN int GvpConfigureMenuEntry(GvMenuEntryRec *entryPtr);
GV_INTERN int GvpPostMenu(Tcl_Interp *interp, GvMenuRec *menuPtr, int x, int y);
GV_INTERN void GvpSetWindowMenuBar(Gv_Window toplevel, GvMenuRec *menuPtr);
GV_INTERN void GvpComputeStandardMenuGeometry(GvMenuRec *menuPtr);
GV_INTERN void GvpDrawMenuEntry(GvMenuEntryRec *entryPtr, Drawable d, Gv_Font font,
                                const GvFontMetrics *fmPtr, int x, int y, int width, int height,
                                int strictMotif, int drawArrow);
GV_INTERN void GvpMakeMenuWindow(Gv_Window gvwin, int transient);
GV_INTERN int GvSetWindowMenuBar(Tcl_Interp *interp, Gv_Window toplevel, const char *oldName,
                                 const char *newName);

#endif /* GV_MENU_H */
