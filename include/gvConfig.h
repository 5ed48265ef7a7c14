/*
 * gvConfig.h --
 *
 *	The configuration engines and the option database: option templates and their compiled
 *	tables for the object engine (config/gvConfig.cpp), configuration templates for the
 *	string engine (config/gvOldConfig.cpp), and the option database lookups
 *	(config/gvOption.cpp). Widgets include this header.
 */
#ifndef GV_CONFIG_H
#define GV_CONFIG_H

#include "gv.h"

/* ---------------------------------------------------------------------------------------- */
/* The object engine.                                                                        */

/* Type codes of Gv_OptionTemplate.type. */
#define GV_OPT_BOOLEAN 0
#define GV_OPT_INT 1
#define GV_OPT_DOUBLE 2
#define GV_OPT_STRING 3
#define GV_OPT_STRING_TABLE 4
#define GV_OPT_COLOR 5
#define GV_OPT_FONT 6
#define GV_OPT_BITMAP 7
#define GV_OPT_BORDER 8
#define GV_OPT_RELIEF 9
#define GV_OPT_CURSOR 10
#define GV_OPT_JUSTIFY 11
#define GV_OPT_ANCHOR 12
#define GV_OPT_SYNONYM 13
#define GV_OPT_PIXELS 14
#define GV_OPT_WINDOW 15
#define GV_OPT_END 16

/* Gv_OptionTemplate.flags. */
#define GV_OPT_NULL_OK 0x1
#define GV_OPT_DONT_SET_DEFAULT 0x8

/*
 * Gv_OptionTemplate: one option of a configurable thing. Arrays of these are static data of
 * the widget class, ended by an entry of type GV_OPT_END; the engine never changes them.
 */
typedef struct Gv_OptionTemplate {
    int type;                  /* GV_OPT_* */
    const char *switchName;    /* "-background" */
    const char *resourceName;  /* database name; NULL: no database lookup */
    const char *resourceClass; /* database class, or NULL */
    const char *defaultText;   /* default value, or NULL */
    int valueObjSlot;          /* offset of a Tcl_Obj* member keeping the value object, or -1 */
    int internalSlot;          /* offset of the member keeping the internal form, or -1 */
    int flags;                 /* GV_OPT_NULL_OK, GV_OPT_DONT_SET_DEFAULT */
    const void *clientData;    /* string table, monochrome default, synonym target, chain */
    int changeMask;            /* ORed into Gv_SetOptions' mask when the option is set */
} Gv_OptionTemplate;

/* The needs-freeing mark of GvCompiledOption.flags. */
#define GV_OPTION_NEEDS_FREEING 0x1

/*
 * GvCompiledOption: one template entry as compiled for an interpreter. Part of the options
 * array of its Gv_OptionTable; the defaultObj and extra objects hold references of the table.
 */
typedef struct GvCompiledOption {
    const Gv_OptionTemplate *templ; /* the template entry */
    Gv_Uid resourceNameUid;         /* or NULL */
    Gv_Uid resourceClassUid;        /* or NULL */
    Tcl_Obj *defaultObj;            /* default value object, or NULL */
    union {
        Tcl_Obj *monoColorPtr;               /* colour, border: monochrome default or NULL */
        struct GvCompiledOption *synonymPtr; /* synonym: the option it stands for */
    } extra;
    int flags; /* GV_OPTION_NEEDS_FREEING */
} GvCompiledOption;

/*
 * GvOptionTable: a compiled template. Allocated by Gv_CreateOptionTable (Tcl_Alloc), freed by
 * the matching last Gv_DeleteOptionTable or when the interpreter is deleted. next NULL: no
 * chained template.
 */
typedef struct GvOptionTable {
    int refCount;                /* creations not yet matched by deletions */
    Tcl_HashEntry *hashEntry;    /* entry in the interpreter's registry */
    struct GvOptionTable *next;  /* the chained template's table, or NULL */
    int numOptions;              /* entries before GV_OPT_END */
    unsigned long serial;        /* unique among the tables ever made; names it in cached lookups */
    GvCompiledOption options[1]; /* numOptions entries */
} GvOptionTable;
typedef GvOptionTable *Gv_OptionTable;

/* One recorded change of a Gv_SavedOptions block. */
typedef struct GvSavedOptionItem {
    GvCompiledOption *option; /* never a synonym */
    Tcl_Obj *valueObj;        /* the previous value object (its reference), or NULL */
    union {
        int intValue;
        double doubleValue;
        void *pointerValue;
        char bytes[8];
    } internalForm; /* the previous internal form */
} GvSavedOptionItem;

#define GV_NUM_SAVED_OPTIONS 20

/*
 * Gv_SavedOptions: the changes of one Gv_SetOptions call, supplied by the caller (usually on
 * its stack) and filled by Gv_SetOptions; overflow blocks (next) are allocated by
 * Gv_SetOptions and freed by Gv_RestoreSavedOptions or Gv_FreeSavedOptions, one of which
 * the caller must call exactly once. next NULL: no overflow.
 */
typedef struct Gv_SavedOptions {
    void *record;     /* the widget record */
    Gv_Window window; /* window passed to Gv_SetOptions */
    int numItems;     /* used items */
    GvSavedOptionItem items[GV_NUM_SAVED_OPTIONS];
    struct Gv_SavedOptions *next;
} Gv_SavedOptions;

GV_EXTERN Gv_OptionTable Gv_CreateOptionTable(Tcl_Interp *interp,
                                              const Gv_OptionTemplate *templatePtr);
GV_EXTERN void Gv_DeleteOptionTable(Gv_OptionTable optionTable);
GV_EXTERN int Gv_InitOptions(Tcl_Interp *interp, char *recordPtr, Gv_OptionTable optionTable,
                             Gv_Window gvwin);
GV_EXTERN int Gv_SetOptions(Tcl_Interp *interp, char *recordPtr, Gv_OptionTable optionTable,
                            int objc, Tcl_Obj *const objv[], Gv_Window gvwin,
                            Gv_SavedOptions *savePtr, int *maskPtr);
GV_EXTERN void Gv_RestoreSavedOptions(Gv_SavedOptions *savePtr);
GV_EXTERN void Gv_FreeSavedOptions(Gv_SavedOptions *savePtr);
GV_EXTERN void Gv_FreeConfigOptions(char *recordPtr, Gv_OptionTable optionTable, Gv_Window gvwin);
GV_EXTERN Tcl_Obj *Gv_GetOptionInfo(Tcl_Interp *interp, char *recordPtr, Gv_OptionTable optionTable,
                                    Tcl_Obj *namePtr, Gv_Window gvwin);
GV_EXTERN Tcl_Obj *Gv_GetOptionValue(Tcl_Interp *interp, char *recordPtr,
                                     Gv_OptionTable optionTable, Tcl_Obj *namePtr, Gv_Window gvwin);
GV_EXTERN Tcl_Obj *GvDebugConfig(Tcl_Interp *interp, Gv_OptionTable table);

/* ---------------------------------------------------------------------------------------- */
/* The string engine.                                                                        */

#define GV_CFG_BOOLEAN 0
#define GV_CFG_INT 1
#define GV_CFG_DOUBLE 2
#define GV_CFG_STRING 3
#define GV_CFG_UID 4
#define GV_CFG_COLOR 5
#define GV_CFG_FONT 6
#define GV_CFG_BITMAP 7
#define GV_CFG_BORDER 8
#define GV_CFG_RELIEF 9
#define GV_CFG_CURSOR 10
#define GV_CFG_ACTIVE_CURSOR 11
#define GV_CFG_JUSTIFY 12
#define GV_CFG_ANCHOR 13
#define GV_CFG_SYNONYM 14
#define GV_CFG_CAP_STYLE 15
#define GV_CFG_JOIN_STYLE 16
#define GV_CFG_PIXELS 17
#define GV_CFG_MM 18
#define GV_CFG_WINDOW 19
#define GV_CFG_CUSTOM 20
#define GV_CFG_END 21

/* Gv_ConfigTemplate.specFlags. */
#define GV_CFG_NULL_OK 0x1
#define GV_CFG_COLOR_ONLY 0x2
#define GV_CFG_MONO_ONLY 0x4
#define GV_CFG_DONT_SET_DEFAULT 0x8
#define GV_CFG_SPECIFIED 0x10
#define GV_CFG_INITIALISED 0x20
#define GV_CFG_USER_BIT 0x100

/* Flags of Gv_ConfigureWidget and friends. */
#define GV_CFG_ARGV_ONLY 0x1
#define GV_CFG_OBJS 0x80

/* Custom option procedures (the procedure types are in gvInt.h's spirit, public here). */
typedef int(Gv_CustomParseProc)(ClientData clientData, Tcl_Interp *interp, Gv_Window gvwin,
                                const char *value, char *widgRec, int offset);
typedef const char *(Gv_CustomPrintProc)(ClientData clientData, Gv_Window gvwin, char *widgRec,
                                         int offset, Tcl_FreeProc **freeProcPtr);

/* Gv_CustomOptionProcs: static data of the widget class. */
typedef struct Gv_CustomOptionProcs {
    Gv_CustomParseProc *parseFunc;
    Gv_CustomPrintProc *printFunc;
    ClientData clientData;
} Gv_CustomOptionProcs;

/*
 * Gv_ConfigTemplate: one option of a string-configured thing. Arrays of these are static
 * writable data of the class, ended by GV_CFG_END; the first use turns the name, class and
 * default strings into uids in place (GV_CFG_INITIALISED) and every call rewrites
 * GV_CFG_SPECIFIED.
 */
typedef struct Gv_ConfigTemplate {
    int type;                     /* GV_CFG_* */
    const char *switchName;       /* "-width"; NULL continues the previous named entry */
    const char *resourceName;     /* database name (synonym: the target's resourceName) */
    const char *resourceClass;    /* database class */
    const char *defaultText;      /* default, or NULL */
    int offset;                   /* member offset in the widget record */
    int specFlags;                /* GV_CFG_* flags and widget selection bits */
    Gv_CustomOptionProcs *custom; /* GV_CFG_CUSTOM: the procedures; else NULL */
} Gv_ConfigTemplate;

GV_EXTERN int Gv_ConfigureWidget(Tcl_Interp *interp, Gv_Window gvwin, Gv_ConfigTemplate *specs,
                                 int argc, const char **argv, char *widgRec, int flags);
GV_EXTERN int Gv_ConfigureInfo(Tcl_Interp *interp, Gv_Window gvwin, Gv_ConfigTemplate *specs,
                               char *widgRec, const char *argvName, int flags);
GV_EXTERN int Gv_ConfigureValue(Tcl_Interp *interp, Gv_Window gvwin, Gv_ConfigTemplate *specs,
                                char *widgRec, const char *argvName, int flags);
GV_EXTERN void Gv_FreeOptions(Gv_ConfigTemplate *specs, char *widgRec, Display *display,
                              int needFlags);

/* ---------------------------------------------------------------------------------------- */
/* The option database (config/gvOption.cpp).                                                */

GV_EXTERN Gv_Uid Gv_GetOption(Gv_Window gvwin, const char *name, const char *className);
GV_EXTERN int Gv_OptionObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                              Tcl_Obj *const objv[]);

/* System defaults of the platform (NULL: none). */
GV_EXTERN Tcl_Obj *GvpGetSystemDefault(Gv_Window gvwin, const char *dbName, const char *className);

#endif /* GV_CONFIG_H */
