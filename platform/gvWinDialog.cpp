/*
 * gvWinDialog.cpp --
 *
 *	The standard dialogs: colour chooser, file open and save, directory chooser and message
 *	box. Each command parses its options, runs the system dialog modally while Tcl events keep
 *	being serviced, and returns the answer (empty for cancel). In debug mode every dialog
 *	publishes its window handle in the global variable "gv_dialog" so that tests can drive it.
 */
#include "gvWin.h"
#include "gvFilter.h"
#include <commdlg.h>
#include <stdio.h>

/* This thread's dialog state (zero-filled at first use, lives as long as the thread). */
typedef struct GvDialogThreadData {
    int debugEnabled;        /* publish dialog handles in "gv_dialog" */
    Tcl_Interp *debugInterp; /* where the next publication sets the variable */
    UINT selChangeMessage;   /* "commdlg_LBSelChangedNotify", 0 until registered */
} GvDialogThreadData;

static Tcl_ThreadDataKey dialogKey;

GV_LOCAL GvDialogThreadData *DialogData(void)
{
    return (GvDialogThreadData *)Tcl_GetThreadData(&dialogKey, sizeof(GvDialogThreadData));
}

/*
 * The common dialog library, loaded at the first dialog that needs it rather than with the
 * toolkit: it brings the shell and the common controls with it, which cost every start a
 * good part of its DLL loading. One record for the process, filled once under
 * commonDialogsMutex; the library stays loaded until the process ends. The entry points are
 * NULL until a load succeeded.
 */
typedef BOOL(WINAPI *GvChooseColorAProc)(LPCHOOSECOLORA);
typedef BOOL(WINAPI *GvFileNameAProc)(LPOPENFILENAMEA);
typedef BOOL(WINAPI *GvFileNameWProc)(LPOPENFILENAMEW);
typedef struct GvCommonDialogs {
    int loaded;                      /* 1 once every entry below is set */
    GvChooseColorAProc chooseColorA; /* ChooseColorA, and so on */
    GvFileNameAProc getOpenFileNameA, getSaveFileNameA;
    GvFileNameWProc getOpenFileNameW, getSaveFileNameW;
} GvCommonDialogs;

static GvCommonDialogs commonDialogs;
TCL_DECLARE_MUTEX(commonDialogsMutex)

/* CommonDialogEntry: the address of a comdlg32 function, NULL when it has none. */
GV_LOCAL void *CommonDialogEntry(HMODULE module, const char *name)
{
    return (void *)GetProcAddress(module, name);
}

/*
 * LoadCommonDialogs --
 *	Makes sure comdlg32.dll is loaded and its entry points are in commonDialogs. Returns
 *	TCL_OK, or TCL_ERROR with a message in interp when the library or an entry is missing.
 */
GV_LOCAL int LoadCommonDialogs(Tcl_Interp *interp)
{
    Tcl_MutexLock(&commonDialogsMutex);
    if (!commonDialogs.loaded) {
        HMODULE module = LoadLibraryA("comdlg32.dll");
        if (module != NULL) {
            GvCommonDialogs *d = &commonDialogs;
            d->chooseColorA = (GvChooseColorAProc)CommonDialogEntry(module, "ChooseColorA");
            d->getOpenFileNameA = (GvFileNameAProc)CommonDialogEntry(module, "GetOpenFileNameA");
            d->getSaveFileNameA = (GvFileNameAProc)CommonDialogEntry(module, "GetSaveFileNameA");
            d->getOpenFileNameW = (GvFileNameWProc)CommonDialogEntry(module, "GetOpenFileNameW");
            d->getSaveFileNameW = (GvFileNameWProc)CommonDialogEntry(module, "GetSaveFileNameW");
            d->loaded = d->chooseColorA != NULL && d->getOpenFileNameA != NULL &&
                        d->getSaveFileNameA != NULL && d->getOpenFileNameW != NULL &&
                        d->getSaveFileNameW != NULL;
        }
    }
    int loaded = commonDialogs.loaded;
    Tcl_MutexUnlock(&commonDialogsMutex);
    if (!loaded) {
        Tcl_SetObjResult(interp,
                         Tcl_NewStringObj("cannot load the common dialogs (comdlg32.dll)", -1));
        Tcl_SetErrorCode(interp, "GV", "DIALOG", "LIBRARY", NULL);
        return TCL_ERROR;
    }
    return TCL_OK;
}

/* The colour chooser's memory, shared by the whole process. */
static COLORREF customColors[16];
static COLORREF lastChosenColor;
static int colorsInitialized;

/* State of one open directory dialog (lives in the command's frame). */
typedef struct GvChooseDirState {
    Tcl_Interp *interp;
    int lastControl;     /* 0, 1161 (name field), 1121 (directory list) or 1 (typed dir applied) */
    int lastListIndex;   /* last selected directory-list item; 1000 at start */
    char path[MAX_PATH]; /* the directory to return, system encoding */
} GvChooseDirState;

enum { DIR_NAME_FIELD = 1161, DIR_LIST = 1121, DRIVE_LIST = 1137, FILE_NAME_FIELD = 1152 };
enum { DIR_TEMPLATE = 1536 };

/* The interpreter of the dialog command running now (for hooks that get no client data). */
static Tcl_ThreadDataKey runningKey;

GV_LOCAL Tcl_Interp *DialogInterp(void)
{
    return *(Tcl_Interp **)Tcl_GetThreadData(&runningKey, sizeof(Tcl_Interp *));
}

GV_LOCAL void SetDialogInterp(Tcl_Interp *interp)
{
    *(Tcl_Interp **)Tcl_GetThreadData(&runningKey, sizeof(Tcl_Interp *)) = interp;
}

/*
 * GvWinDialogDebug --
 *	Turns this thread's publication of dialog handles on or off.
 */
extern "C" void GvWinDialogDebug(int enable)
{
    DialogData()->debugEnabled = enable;
}

/* Idle callback of a publication: sets "gv_dialog" to the handle. */
GV_LOCAL void SetDialogVariable(ClientData clientData)
{
    GvDialogThreadData *tsdPtr = DialogData();
    if (tsdPtr->debugInterp != NULL) {
        char buf[32];
        snprintf(buf, sizeof(buf), "0x%08x", (unsigned int)(size_t)clientData);
        Tcl_SetVar(tsdPtr->debugInterp, "gv_dialog", buf, TCL_GLOBAL_ONLY);
    }
}

/* Publishes a dialog's handle (debug mode only). */
GV_LOCAL void PublishDialog(Tcl_Interp *interp, HWND hwnd)
{
    GvDialogThreadData *tsdPtr = DialogData();
    if (tsdPtr->debugEnabled) {
        tsdPtr->debugInterp = interp;
        Tcl_DoWhenIdle(SetDialogVariable, (ClientData)hwnd);
    }
}

/*
 * DialogParent --
 *	Looks up "-parent" and makes its native window exist; the main window when objPtr is
 *	NULL. NULL with a message on failure, also when the window's Configure bindings
 *	destroyed it meanwhile.
 */
GV_LOCAL Gv_Window DialogParent(Tcl_Interp *interp, Gv_Window mainWin, Tcl_Obj *objPtr)
{
    if (objPtr == NULL) {
        return mainWin;
    }
    Gv_Window parent = Gv_NameToWindow(interp, Tcl_GetString(objPtr), mainWin);
    if (parent != NULL && !GvMakeWindowExistChecked(interp, parent, NULL)) {
        return NULL;
    }
    return parent;
}

/*
 * DialogOwner --
 *	Makes the parent's native window exist and returns the top-level window that owns the
 *	dialog (Windows disables it while the dialog runs).
 */
GV_LOCAL HWND DialogOwner(Gv_Window parent)
{
    if (!GvMakeWindowExistChecked(NULL, parent, NULL)) {
        return NULL;
    }
    HWND hwnd = (HWND)Gv_GetHWND(Gv_WindowId(parent));
    HWND root = hwnd != NULL ? GetAncestor(hwnd, GA_ROOT) : NULL;
    return root != NULL ? root : hwnd;
}

/*
 * Runs a dialog function with Tcl servicing all events meanwhile, then enables the owner again.
 * The guard restores the old service mode on every path.
 */
struct GvDialogServiceGuard {
    int oldMode;
    HWND owner;
    explicit GvDialogServiceGuard(HWND o) : oldMode(Tcl_SetServiceMode(TCL_SERVICE_ALL)), owner(o) {}
    ~GvDialogServiceGuard()
    {
        Tcl_SetServiceMode(oldMode);
        if (owner != NULL) {
            EnableWindow(owner, TRUE);
        }
    }
};

/* The option/value pairs of one command call (owned by the caller's frame). */
struct GvDialogOptions {
    int count;
    int *indices;
    Tcl_Obj **values;
    explicit GvDialogOptions(int objc)
        : count(0), indices((int *)Tcl_Alloc(sizeof(int) * (objc / 2 + 1))),
          values((Tcl_Obj **)Tcl_Alloc(sizeof(Tcl_Obj *) * (objc / 2 + 1)))
    {
    }
    ~GvDialogOptions()
    {
        Tcl_Free((char *)indices);
        Tcl_Free((char *)values);
    }
};

/*
 * ParseOptionPairs --
 *	Walks option/value pairs: each option is looked up in table (any unique abbreviation, or
 *	the full word only with exact) and its index and value stored in order through the
 *	callback-free arrays indices/values. Returns the number of pairs, or -1 with a message.
 */
GV_LOCAL int ParseOptionPairs(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                              const char *const *table, int exact, int *indices, Tcl_Obj **values)
{
    int n = 0;
    for (int i = 1; i < objc; i += 2) {
        int index;
        if (Tcl_GetIndexFromObj(interp, objv[i], table, "option", exact ? TCL_EXACT : 0, &index) !=
            TCL_OK) {
            return -1;
        }
        if (i + 1 == objc) {
            Tcl_AppendResult(interp, "value for \"", Tcl_GetString(objv[i]), "\" missing",
                             (char *)NULL);
            return -1;
        }
        indices[n] = index;
        values[n] = objv[i + 1];
        n++;
    }
    return n;
}

/* Converts UTF-8 to the system encoding into a fixed buffer, cut where it is full. */
GV_LOCAL void ToSystem(const char *utf, char *buf, int size)
{
    Tcl_DString ds;
    Tcl_UtfToExternalDString(NULL, utf, -1, &ds);
    lstrcpynA(buf, Tcl_DStringValue(&ds), size);
    Tcl_DStringFree(&ds);
}

/* Sets the result to a path in the system encoding with "/" separators. */
GV_LOCAL void SetPathResult(Tcl_Interp *interp, const char *path)
{
    Tcl_DString ds;
    Tcl_ExternalToUtfDString(NULL, path, -1, &ds);
    for (char *p = Tcl_DStringValue(&ds); *p; p++) {
        if (*p == '\\') {
            *p = '/';
        }
    }
    Tcl_DStringResult(interp, &ds);
}

/* ---------------------------------------------------------------------------------------------
 * The colour chooser.
 */

/* The colour dialog's hook: sets the title and publishes the handle at initialisation. */
GV_LOCAL UINT_PTR CALLBACK ColorHookProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        CHOOSECOLORA *ccPtr = (CHOOSECOLORA *)lParam;
        const char *title = (const char *)ccPtr->lCustData;
        if (title != NULL && title[0] != '\0') {
            char buf[512];
            ToSystem(title, buf, sizeof(buf));
            SetWindowTextA(hwnd, buf);
        }
        PublishDialog(DialogInterp(), hwnd);
        return TRUE;
    }
    return FALSE;
}

/*
 * Gv_ChooseColorObjCmd --
 *	"gv_chooseColor ?-initialcolor C? ?-parent W? ?-title T?": #rrggbb, or empty for cancel.
 */
extern "C" int Gv_ChooseColorObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                    Tcl_Obj *const objv[])
{
    static const char *const options[] = {"-initialcolor", "-parent", "-title", NULL};
    enum { COLOR_INITIAL, COLOR_PARENT, COLOR_TITLE };
    Gv_Window mainWin = (Gv_Window)clientData;
    GvDialogOptions opts(objc);
    int *indices = opts.indices;
    Tcl_Obj **values = opts.values;
    int n = ParseOptionPairs(interp, objc, objv, options, 1, indices, values);
    if (n < 0) {
        return TCL_ERROR;
    }
    if (LoadCommonDialogs(interp) != TCL_OK) {
        return TCL_ERROR;
    }
    if (!colorsInitialized) {
        for (int i = 0; i < 16; i++) {
            customColors[i] = RGB(255 - 10 * i, i, 10 * i);
        }
        lastChosenColor = RGB(160, 160, 160);
        colorsInitialized = 1;
    }
    COLORREF initial = lastChosenColor;
    Gv_Window parent = mainWin;
    const char *title = "";
    for (int k = 0; k < n; k++) {
        switch (indices[k]) {
        case COLOR_INITIAL: {
            XColor *colorPtr = Gv_GetColor(interp, mainWin, Gv_GetUid(Tcl_GetString(values[k])));
            if (colorPtr == NULL) {
                return TCL_ERROR;
            }
            initial = RGB(colorPtr->red >> 8, colorPtr->green >> 8, colorPtr->blue >> 8);
            Gv_FreeColor(colorPtr);
            break;
        }
        case COLOR_PARENT:
            parent = DialogParent(interp, mainWin, values[k]);
            if (parent == NULL) {
                return TCL_ERROR;
            }
            break;
        case COLOR_TITLE:
            title = Tcl_GetString(values[k]);
            break;
        }
    }

    CHOOSECOLORA cc;
    memset(&cc, 0, sizeof(cc));
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = DialogOwner(parent);
    cc.rgbResult = initial;
    cc.lpCustColors = customColors;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    cc.lCustData = (LPARAM)title;
    cc.lpfnHook = ColorHookProc;
    BOOL ok;
    SetDialogInterp(interp);
    {
        GvDialogServiceGuard guard(cc.hwndOwner);
        ok = commonDialogs.chooseColorA(&cc);
    }
    Tcl_ResetResult(interp);
    if (ok) {
        char buf[16];
        snprintf(buf, sizeof(buf), "#%02x%02x%02x", GetRValue(cc.rgbResult),
                 GetGValue(cc.rgbResult), GetBValue(cc.rgbResult));
        lastChosenColor = cc.rgbResult;
        Tcl_SetObjResult(interp, Tcl_NewStringObj(buf, -1));
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------------
 * File open and save.
 */

/*
 * The file dialogs' hook (debug mode only): publishes the dialog frame (the hook window's
 * parent) once it is positioned. Some hosts never send the hook a position change, so the
 * frame is also published when the hook window is initialised; publishing twice is harmless.
 */
GV_LOCAL UINT_PTR CALLBACK FileHookProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_WINDOWPOSCHANGED || message == WM_INITDIALOG) {
        HWND frame = GetParent(hwnd);
        if (frame != NULL) {
            PublishDialog(DialogInterp(), frame);
        }
    }
    return 0;
}

/* Converts UTF-8 to UTF-16 through Tcl's "unicode" encoding; the result is in dsPtr. */
GV_LOCAL const WCHAR *ToWide(Tcl_Encoding unicode, const char *utf, int length, Tcl_DString *dsPtr)
{
    Tcl_UtfToExternalDString(unicode, utf, length, dsPtr);
    /* Two more NULs end the wide string even when the encoder added only one byte. */
    Tcl_DStringAppend(dsPtr, "\0\0", 2);
    return (const WCHAR *)Tcl_DStringValue(dsPtr);
}

/*
 * GetFileName --
 *	The body of gv_getOpenFile (open != 0) and gv_getSaveFile.
 */
GV_LOCAL int GetFileName(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[],
                         int open)
{
    static const char *const options[] = {"-defaultextension", "-filetypes", "-initialdir",
                                          "-initialfile", "-parent", "-title", NULL};
    enum { FILE_DEFAULT, FILE_TYPES, FILE_INITDIR, FILE_INITFILE, FILE_PARENT, FILE_TITLE };
    Gv_Window mainWin = (Gv_Window)clientData;
    GvDialogOptions opts(objc);
    int *indices = opts.indices;
    Tcl_Obj **values = opts.values;
    int n = ParseOptionPairs(interp, objc, objv, options, 0, indices, values);
    if (n < 0) {
        return TCL_ERROR;
    }
    if (LoadCommonDialogs(interp) != TCL_OK) {
        return TCL_ERROR;
    }

    int wide = (GvWinGetPlatformId() == VER_PLATFORM_WIN32_NT);
    Tcl_Encoding unicode = wide ? Tcl_GetEncoding(NULL, "unicode") : NULL;
    Tcl_DString filter, initDir, initFile, extension, title;
    Tcl_DStringInit(&filter);
    Tcl_DStringInit(&initDir);
    Tcl_DStringInit(&initFile);
    Tcl_DStringInit(&extension);
    Tcl_DStringInit(&title);
    int haveFilter = 0, haveDir = 0, haveFile = 0, haveExt = 0, haveTitle = 0;
    Gv_Window parent = mainWin;
    int code = TCL_OK;

    for (int k = 0; k < n && code == TCL_OK; k++) {
        const char *value = Tcl_GetString(values[k]);
        switch (indices[k]) {
        case FILE_DEFAULT:
            if (value[0] == '.') {
                value++;
            }
            Tcl_DStringSetLength(&extension, 0);
            Tcl_DStringAppend(&extension, value, -1);
            haveExt = 1;
            break;
        case FILE_TYPES: {
            GvFileTypeList list;
            GvInitFileFilters(&list);
            code = GvGetFileFilters(interp, &list, value, 1);
            if (code == TCL_OK) {
                Tcl_DStringSetLength(&filter, 0);
                GvMakeFilterText(&list, &filter);
                haveFilter = 1;
            }
            GvFreeFileFilters(&list);
            break;
        }
        case FILE_INITDIR:
        case FILE_INITFILE: {
            Tcl_DString ds;
            if (Tcl_TranslateFileName(interp, value, &ds) == NULL) {
                code = TCL_ERROR;
                break;
            }
            Tcl_DString *target = (indices[k] == FILE_INITDIR) ? &initDir : &initFile;
            Tcl_DStringSetLength(target, 0);
            Tcl_DStringAppend(target, Tcl_DStringValue(&ds), Tcl_DStringLength(&ds));
            Tcl_DStringFree(&ds);
            if (indices[k] == FILE_INITDIR) {
                haveDir = Tcl_DStringLength(&initDir) > 0;
            } else {
                haveFile = 1;
            }
            break;
        }
        case FILE_PARENT:
            parent = DialogParent(interp, mainWin, values[k]);
            if (parent == NULL) {
                code = TCL_ERROR;
            }
            break;
        case FILE_TITLE:
            Tcl_DStringSetLength(&title, 0);
            Tcl_DStringAppend(&title, value, -1);
            haveTitle = 1;
            break;
        }
    }

    if (code == TCL_OK) {
        if (!haveFilter) {
            GvFileTypeList list;
            GvInitFileFilters(&list);
            GvMakeFilterText(&list, &filter);
        }
        HWND owner = DialogOwner(parent);
        HINSTANCE instance =
            owner != NULL ? (HINSTANCE)GetWindowLongPtrA(owner, GWLP_HINSTANCE) : NULL;
        DWORD flags = open ? (OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST |
                              OFN_HIDEREADONLY | OFN_NOCHANGEDIR)
                           : (OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                              OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT);
        GvDialogThreadData *tsdPtr = DialogData();
        if (tsdPtr->debugEnabled) {
            flags |= OFN_ENABLEHOOK;
        }
        BOOL ok;
        SetDialogInterp(interp);
        Tcl_ResetResult(interp);
        if (wide) {
            Tcl_DString dsFilter, dsDir, dsFile, dsExt, dsTitle;
            Tcl_DStringInit(&dsDir);
            Tcl_DStringInit(&dsExt);
            Tcl_DStringInit(&dsTitle);
            WCHAR file[MAX_PATH];
            file[0] = 0;
            if (haveFile) {
                const WCHAR *w = ToWide(unicode, Tcl_DStringValue(&initFile),
                                        Tcl_DStringLength(&initFile), &dsFile);
                lstrcpynW(file, w, MAX_PATH);
                Tcl_DStringFree(&dsFile);
            }
            OPENFILENAMEW ofn;
            memset(&ofn, 0, sizeof(ofn));
            /* the size without the Windows 2000 additions (76 bytes on 32-bit Windows) */
            ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
            ofn.hwndOwner = owner;
            ofn.hInstance = instance;
            ofn.lpstrFilter = ToWide(unicode, Tcl_DStringValue(&filter),
                                     Tcl_DStringLength(&filter), &dsFilter);
            ofn.lpstrFile = file;
            ofn.nMaxFile = MAX_PATH;
            if (haveDir) {
                ofn.lpstrInitialDir = ToWide(unicode, Tcl_DStringValue(&initDir), -1, &dsDir);
            }
            if (haveTitle) {
                ofn.lpstrTitle = ToWide(unicode, Tcl_DStringValue(&title), -1, &dsTitle);
            }
            if (haveExt) {
                ofn.lpstrDefExt = ToWide(unicode, Tcl_DStringValue(&extension), -1, &dsExt);
            }
            ofn.Flags = flags;
            ofn.lpfnHook = (flags & OFN_ENABLEHOOK) ? FileHookProc : NULL;
            {
                GvDialogServiceGuard guard(owner);
                ok = open ? commonDialogs.getOpenFileNameW(&ofn)
                          : commonDialogs.getSaveFileNameW(&ofn);
            }
            Tcl_DStringFree(&dsFilter);
            Tcl_DStringFree(&dsDir);
            Tcl_DStringFree(&dsExt);
            Tcl_DStringFree(&dsTitle);
            if (ok) {
                Tcl_DString ds;
                Tcl_ExternalToUtfDString(unicode, (const char *)file,
                                         lstrlenW(file) * (int)sizeof(WCHAR), &ds);
                for (char *p = Tcl_DStringValue(&ds); *p; p++) {
                    if (*p == '\\') {
                        *p = '/';
                    }
                }
                Tcl_DStringResult(interp, &ds);
            }
        } else {
            char file[MAX_PATH], dir[MAX_PATH], ext[MAX_PATH], titleBuf[512], cwd[MAX_PATH];
            file[0] = dir[0] = ext[0] = titleBuf[0] = '\0';
            if (haveFile) {
                ToSystem(Tcl_DStringValue(&initFile), file, MAX_PATH);
            }
            Tcl_DString dsFilter;
            Tcl_UtfToExternalDString(NULL, Tcl_DStringValue(&filter), Tcl_DStringLength(&filter),
                                     &dsFilter);
            OPENFILENAMEA ofn;
            memset(&ofn, 0, sizeof(ofn));
            ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
            ofn.hwndOwner = owner;
            ofn.hInstance = instance;
            ofn.lpstrFilter = Tcl_DStringValue(&dsFilter);
            ofn.lpstrFile = file;
            ofn.nMaxFile = MAX_PATH;
            if (haveDir) {
                ToSystem(Tcl_DStringValue(&initDir), dir, MAX_PATH);
                ofn.lpstrInitialDir = dir;
            }
            if (haveTitle) {
                ToSystem(Tcl_DStringValue(&title), titleBuf, sizeof(titleBuf));
                ofn.lpstrTitle = titleBuf;
            }
            if (haveExt) {
                ToSystem(Tcl_DStringValue(&extension), ext, MAX_PATH);
                ofn.lpstrDefExt = ext;
            }
            ofn.Flags = flags;
            ofn.lpfnHook = (flags & OFN_ENABLEHOOK) ? FileHookProc : NULL;
            DWORD cwdLength = GetCurrentDirectoryA(MAX_PATH, cwd);
            {
                GvDialogServiceGuard guard(owner);
                ok = open ? commonDialogs.getOpenFileNameA(&ofn)
                          : commonDialogs.getSaveFileNameA(&ofn);
            }
            if (cwdLength > 0 && cwdLength < MAX_PATH) {
                SetCurrentDirectoryA(cwd);
            }
            Tcl_DStringFree(&dsFilter);
            if (ok) {
                SetPathResult(interp, file);
            }
        }
    }

    Tcl_DStringFree(&filter);
    Tcl_DStringFree(&initDir);
    Tcl_DStringFree(&initFile);
    Tcl_DStringFree(&extension);
    Tcl_DStringFree(&title);
    if (unicode != NULL) {
        Tcl_FreeEncoding(unicode);
    }
    return code;
}

/* "gv_getOpenFile ?option value ...?": the chosen path, or empty. */
extern "C" int Gv_GetOpenFileObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                    Tcl_Obj *const objv[])
{
    return GetFileName(clientData, interp, objc, objv, 1);
}

/* "gv_getSaveFile ?option value ...?": the chosen path, or empty. */
extern "C" int Gv_GetSaveFileObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                    Tcl_Obj *const objv[])
{
    return GetFileName(clientData, interp, objc, objv, 0);
}

/* ---------------------------------------------------------------------------------------------
 * The directory chooser: the classic open dialog with the library's template 1536.
 */

/* Puts the state's path into the name field and selects all of it. */
GV_LOCAL void ShowPath(HWND hwnd, GvChooseDirState *statePtr)
{
    SetDlgItemTextA(hwnd, DIR_NAME_FIELD, statePtr->path);
    SendDlgItemMessageA(hwnd, DIR_NAME_FIELD, EM_SETSEL, 0, -1);
}

/* The current directory of the process, into the state's path. */
GV_LOCAL void PathFromCurrentDirectory(GvChooseDirState *statePtr)
{
    DWORD n = GetCurrentDirectoryA(MAX_PATH, statePtr->path);
    if (n == 0 || n >= MAX_PATH) {
        statePtr->path[0] = '\0';
    }
}

/*
 * ChooseDirHookProc --
 *	The directory dialog's hook: keeps the name field in step with the directory list,
 *	accepts a directory on a second selection of the same item or on OK, and lets a typed
 *	directory be entered first and accepted with the next OK.
 */
GV_LOCAL UINT_PTR CALLBACK ChooseDirHookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    OPENFILENAMEA *ofnPtr;
    GvChooseDirState *statePtr;

    if (message == WM_INITDIALOG) {
        ofnPtr = (OPENFILENAMEA *)lParam;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)ofnPtr);
        statePtr = (GvChooseDirState *)ofnPtr->lCustData;
        statePtr->lastControl = 0;
        statePtr->lastListIndex = 1000;
        if (ofnPtr->lpstrInitialDir != NULL) {
            lstrcpynA(statePtr->path, ofnPtr->lpstrInitialDir, MAX_PATH);
        } else {
            PathFromCurrentDirectory(statePtr);
        }
        ShowPath(hwnd, statePtr);
        PublishDialog(statePtr->interp, hwnd);
        return FALSE;
    }
    ofnPtr = (OPENFILENAMEA *)GetWindowLongPtrA(hwnd, GWLP_USERDATA);
    if (ofnPtr == NULL) {
        return FALSE;
    }
    statePtr = (GvChooseDirState *)ofnPtr->lCustData;
    GvDialogThreadData *tsdPtr = DialogData();

    if (tsdPtr->selChangeMessage != 0 && message == tsdPtr->selChangeMessage) {
        PathFromCurrentDirectory(statePtr);
        if ((int)wParam == DIR_LIST) {
            int index = LOWORD(lParam);
            if (index == statePtr->lastListIndex) {
                EndDialog(hwnd, IDOK);
                return TRUE;
            }
            statePtr->lastListIndex = index;
        }
        ShowPath(hwnd, statePtr);
        return FALSE;
    }
    if (message != WM_COMMAND) {
        return FALSE;
    }
    int id = LOWORD(wParam), notify = HIWORD(wParam);
    if (id == IDOK && notify == 0) {
        if (statePtr->lastControl != DIR_NAME_FIELD) {
            PathFromCurrentDirectory(statePtr);
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
        char text[MAX_PATH];
        GetDlgItemTextA(hwnd, DIR_NAME_FIELD, text, MAX_PATH);
        if (text[0] == '\0') {
            return FALSE;
        }
        int changed = (strcmp(text, statePtr->path) != 0);
        lstrcpynA(statePtr->path, text, MAX_PATH);
        BOOL entered = SetCurrentDirectoryA(statePtr->path);
        if (!entered && (ofnPtr->Flags & OFN_PATHMUSTEXIST)) {
            char msg[300];
            snprintf(msg, sizeof(msg), "Cannot change directory to \"%.200s\".", statePtr->path);
            MessageBoxA(hwnd, msg, NULL, MB_OK);
            SendDlgItemMessageA(hwnd, DIR_NAME_FIELD, EM_SETSEL, 0, -1);
            return FALSE;
        }
        if (!entered && changed) {
            SendDlgItemMessageA(hwnd, DIR_NAME_FIELD, EM_SETSEL, 0, -1);
            return FALSE;
        }
        if (!changed) {
            EndDialog(hwnd, IDOK);
            return TRUE;
        }
        statePtr->lastControl = 1;
        SetDlgItemTextA(hwnd, FILE_NAME_FIELD, statePtr->path);
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(DRIVE_LIST, 0x8003),
                     (LPARAM)GetDlgItem(hwnd, DRIVE_LIST));
        return FALSE;
    }
    if (id == DIR_LIST || id == DIR_NAME_FIELD) {
        statePtr->lastControl = id;
    }
    return FALSE;
}

/*
 * Gv_ChooseDirectoryObjCmd --
 *	"gv_chooseDirectory ?-initialdir D? ?-mustexist B? ?-parent W? ?-title T?": the chosen
 *	directory, or empty.
 */
extern "C" int Gv_ChooseDirectoryObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                        Tcl_Obj *const objv[])
{
    static const char *const options[] = {"-initialdir", "-mustexist", "-parent", "-title", NULL};
    enum { DIR_INITDIR, DIR_MUSTEXIST, DIR_PARENT, DIR_TITLE };
    Gv_Window mainWin = (Gv_Window)clientData;
    GvDialogOptions opts(objc);
    int *indices = opts.indices;
    Tcl_Obj **values = opts.values;
    int n = ParseOptionPairs(interp, objc, objv, options, 0, indices, values);
    if (n < 0) {
        return TCL_ERROR;
    }
    if (LoadCommonDialogs(interp) != TCL_OK) {
        return TCL_ERROR;
    }
    char dir[MAX_PATH], titleBuf[512];
    dir[0] = titleBuf[0] = '\0';
    int mustExist = 0, haveTitle = 0;
    Gv_Window parent = mainWin;
    for (int k = 0; k < n; k++) {
        switch (indices[k]) {
        case DIR_INITDIR: {
            Tcl_DString ds;
            if (Tcl_TranslateFileName(interp, Tcl_GetString(values[k]), &ds) == NULL) {
                return TCL_ERROR;
            }
            ToSystem(Tcl_DStringValue(&ds), dir, MAX_PATH);
            Tcl_DStringFree(&ds);
            break;
        }
        case DIR_MUSTEXIST:
            if (Tcl_GetBooleanFromObj(interp, values[k], &mustExist) != TCL_OK) {
                return TCL_ERROR;
            }
            break;
        case DIR_PARENT:
            parent = DialogParent(interp, mainWin, values[k]);
            if (parent == NULL) {
                return TCL_ERROR;
            }
            break;
        case DIR_TITLE:
            ToSystem(Tcl_GetString(values[k]), titleBuf, sizeof(titleBuf));
            haveTitle = 1;
            break;
        }
    }
    GvDialogThreadData *tsdPtr = DialogData();
    if (tsdPtr->selChangeMessage == 0) {
        tsdPtr->selChangeMessage = RegisterWindowMessageA("commdlg_LBSelChangedNotify");
    }

    GvChooseDirState state;
    memset(&state, 0, sizeof(state));
    state.interp = interp;
    HWND owner = DialogOwner(parent);
    OPENFILENAMEA ofn;
    memset(&ofn, 0, sizeof(ofn));
    ofn.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    ofn.hwndOwner = owner;
    ofn.hInstance = (HINSTANCE)Gv_GetHINSTANCE();
    ofn.nMaxFile = MAX_PATH;
    if (dir[0] != '\0') {
        ofn.lpstrInitialDir = dir;
    }
    if (haveTitle) {
        ofn.lpstrTitle = titleBuf;
    }
    ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    if (mustExist) {
        ofn.Flags |= OFN_PATHMUSTEXIST;
    }
    ofn.lpTemplateName = MAKEINTRESOURCEA(DIR_TEMPLATE);
    ofn.lpfnHook = ChooseDirHookProc;
    ofn.lCustData = (LPARAM)&state;
    /* The classic dialog wants a file buffer; the template keeps its file part out of sight. */
    char file[MAX_PATH];
    file[0] = '\0';
    ofn.lpstrFile = file;

    char cwd[MAX_PATH];
    DWORD cwdLength = GetCurrentDirectoryA(MAX_PATH, cwd);
    BOOL ok;
    SetDialogInterp(interp);
    {
        GvDialogServiceGuard guard(owner);
        ok = commonDialogs.getOpenFileNameA(&ofn);
    }
    if (cwdLength > 0 && cwdLength < MAX_PATH) {
        SetCurrentDirectoryA(cwd);
    }
    Tcl_ResetResult(interp);
    if (ok) {
        SetPathResult(interp, state.path);
    }
    return TCL_OK;
}

/* ---------------------------------------------------------------------------------------------
 * The message box.
 */

static const GvStateMapEntry typeMap[] = {
    {MB_ABORTRETRYIGNORE, "abortretryignore"},
    {MB_OK, "ok"},
    {MB_OKCANCEL, "okcancel"},
    {MB_RETRYCANCEL, "retrycancel"},
    {MB_YESNO, "yesno"},
    {MB_YESNOCANCEL, "yesnocancel"},
    {-1, NULL}};
static const GvStateMapEntry iconMap[] = {{MB_ICONERROR, "error"},
                                          {MB_ICONINFORMATION, "info"},
                                          {MB_ICONQUESTION, "question"},
                                          {MB_ICONWARNING, "warning"},
                                          {-1, NULL}};
static const GvStateMapEntry buttonMap[] = {{IDABORT, "abort"}, {IDRETRY, "retry"},
                                            {IDIGNORE, "ignore"}, {IDOK, "ok"},
                                            {IDCANCEL, "cancel"}, {IDNO, "no"},
                                            {IDYES, "yes"},     {-1, NULL}};

/* The buttons of each type, in order (indexed by the type's value). */
static const int typeButtons[6][3] = {
    {IDOK, 0, 0},                  /* MB_OK */
    {IDOK, IDCANCEL, 0},           /* MB_OKCANCEL */
    {IDABORT, IDRETRY, IDIGNORE},  /* MB_ABORTRETRYIGNORE */
    {IDYES, IDNO, IDCANCEL},       /* MB_YESNOCANCEL */
    {IDYES, IDNO, 0},              /* MB_YESNO */
    {IDRETRY, IDCANCEL, 0},        /* MB_RETRYCANCEL */
};

/*
 * Gv_MessageBoxObjCmd --
 *	"gv_messageBox ?-default B? ?-icon I? ?-message M? ?-parent W? ?-title T? ?-type T?": the
 *	name of the button pressed.
 */
extern "C" int Gv_MessageBoxObjCmd(ClientData clientData, Tcl_Interp *interp, int objc,
                                   Tcl_Obj *const objv[])
{
    static const char *const options[] = {"-default", "-icon",  "-message", "-parent",
                                          "-title",   "-type", NULL};
    enum { MSG_DEFAULT, MSG_ICON, MSG_MESSAGE, MSG_PARENT, MSG_TITLE, MSG_TYPE };
    Gv_Window mainWin = (Gv_Window)clientData;
    GvDialogOptions opts(objc);
    int *indices = opts.indices;
    Tcl_Obj **values = opts.values;
    int n = ParseOptionPairs(interp, objc, objv, options, 1, indices, values);
    if (n < 0) {
        return TCL_ERROR;
    }
    int type = MB_OK, icon = MB_ICONINFORMATION, defaultButton = -1;
    Tcl_Obj *defaultObj = NULL;
    const char *message = "", *title = "";
    Gv_Window parent = mainWin;
    for (int k = 0; k < n; k++) {
        switch (indices[k]) {
        case MSG_DEFAULT:
            defaultButton = GvFindStateNumObj(interp, objv[1 + 2 * k], buttonMap, values[k]);
            if (defaultButton < 0) {
                return TCL_ERROR;
            }
            defaultObj = values[k];
            break;
        case MSG_ICON:
            icon = GvFindStateNumObj(interp, objv[1 + 2 * k], iconMap, values[k]);
            if (icon < 0) {
                return TCL_ERROR;
            }
            break;
        case MSG_MESSAGE:
            message = Tcl_GetString(values[k]);
            break;
        case MSG_PARENT:
            parent = DialogParent(interp, mainWin, values[k]);
            if (parent == NULL) {
                return TCL_ERROR;
            }
            break;
        case MSG_TITLE:
            title = Tcl_GetString(values[k]);
            break;
        case MSG_TYPE:
            type = GvFindStateNumObj(interp, objv[1 + 2 * k], typeMap, values[k]);
            if (type < 0) {
                return TCL_ERROR;
            }
            break;
        }
    }
    UINT flags = 0;
    if (defaultObj != NULL) {
        int position = -1;
        for (int i = 0; i < 3; i++) {
            if (typeButtons[type][i] == defaultButton) {
                position = i;
                break;
            }
        }
        if (position < 0) {
            Tcl_AppendResult(interp, "invalid default button \"", Tcl_GetString(defaultObj), "\"",
                             (char *)NULL);
            return TCL_ERROR;
        }
        static const UINT defaultFlags[3] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
        flags = defaultFlags[position];
    }
    Tcl_DString dsMessage, dsTitle;
    Tcl_UtfToExternalDString(NULL, message, -1, &dsMessage);
    Tcl_UtfToExternalDString(NULL, title, -1, &dsTitle);
    HWND owner = DialogOwner(parent);
    int answer;
    {
        GvDialogServiceGuard guard(owner);
        answer = MessageBoxA(owner, Tcl_DStringValue(&dsMessage), Tcl_DStringValue(&dsTitle),
                             (UINT)type | (UINT)icon | flags | MB_SYSTEMMODAL);
    }
    Tcl_DStringFree(&dsMessage);
    Tcl_DStringFree(&dsTitle);
    Tcl_ResetResult(interp);
    const char *word = GvFindStateString(buttonMap, answer);
    if (word != NULL) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(word, -1));
    }
    return TCL_OK;
}
