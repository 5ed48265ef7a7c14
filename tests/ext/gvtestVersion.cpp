/*
 * gvtestVersion.cpp --
 *
 *	"gvtest::fileversion FILE": the version resource of a DLL or program as the system reads
 *	it (GetFileVersionInfo), for the test that every shipped binary carries one.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <tcl.h>

// Adds one Tcl command that reads a file's version resource through the Win32 version API and
// returns it as a dictionary. A static initialiser hands the init procedure to GvtestRegister, and
// that procedure creates the command in the interpreter it receives. Each call copies the resource
// into one buffer, queries it first for the fixed block and then for the strings, and frees it
// once the dictionary is built.
extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* The string values the test reads, under the US English, Unicode translation. */
static const wchar_t *const stringNames[] = {L"CompanyName",   L"FileDescription",  L"FileVersion",
                                             L"InternalName",  L"OriginalFilename", L"ProductName",
                                             L"ProductVersion"};

/*
 * FileVersionCmd --
 *	Returns a dictionary: "fixed" (the binary file version a.b.c.d), "product" (the binary
 *	product version), "type" (dll, app or the number) and each string value present. An error
 *	when the file has no version resource.
 */
static int FileVersionCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "file");
        return TCL_ERROR;
    }
    // The native form is a wide string on Windows. It stays owned by the path object, so it is not
    // freed here.
    const wchar_t *path = (const wchar_t *)Tcl_FSGetNativePath(objv[1]);
    if (path == NULL) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad path \"%s\"", Tcl_GetString(objv[1])));
        return TCL_ERROR;
    }
    DWORD handle = 0;
    // Zero is the API's answer for any failure, so a file that does not exist gets the same
    // message as one without the resource.
    DWORD size = GetFileVersionInfoSizeW(path, &handle);
    if (size == 0) {
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("no version resource in \"%s\"", Tcl_GetString(objv[1])));
        return TCL_ERROR;
    }
    char *data = Tcl_Alloc(size);
    if (!GetFileVersionInfoW(path, 0, size, data)) {
        Tcl_Free(data);
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("cannot read the version resource of \"%s\"",
                                               Tcl_GetString(objv[1])));
        return TCL_ERROR;
    }
    Tcl_Obj *dict = Tcl_NewDictObj();
    VS_FIXEDFILEINFO *fixed = NULL;
    UINT len = 0;
    // The root query returns a pointer into data, not a copy. If the block is absent or too short,
    // the three keys are left out and the command still succeeds.
    if (VerQueryValueW(data, L"\\", (void **)&fixed, &len) && len >= sizeof(*fixed)) {
        Tcl_DictObjPut(NULL, dict, Tcl_NewStringObj("fixed", -1),
                       Tcl_ObjPrintf("%lu.%lu.%lu.%lu",
                                     (unsigned long)HIWORD(fixed->dwFileVersionMS),
                                     (unsigned long)LOWORD(fixed->dwFileVersionMS),
                                     (unsigned long)HIWORD(fixed->dwFileVersionLS),
                                     (unsigned long)LOWORD(fixed->dwFileVersionLS)));
        Tcl_DictObjPut(NULL, dict, Tcl_NewStringObj("product", -1),
                       Tcl_ObjPrintf("%lu.%lu.%lu.%lu",
                                     (unsigned long)HIWORD(fixed->dwProductVersionMS),
                                     (unsigned long)LOWORD(fixed->dwProductVersionMS),
                                     (unsigned long)HIWORD(fixed->dwProductVersionLS),
                                     (unsigned long)LOWORD(fixed->dwProductVersionLS)));
        Tcl_Obj *type = fixed->dwFileType == VFT_DLL   ? Tcl_NewStringObj("dll", -1)
                        : fixed->dwFileType == VFT_APP ? Tcl_NewStringObj("app", -1)
                                                       : Tcl_NewLongObj((long)fixed->dwFileType);
        Tcl_DictObjPut(NULL, dict, Tcl_NewStringObj("type", -1), type);
    }
    for (const wchar_t *name : stringNames) {
        wchar_t query[96];
        // wsprintfW does not check the buffer size. The longest name, OriginalFilename, needs 25 +
        // 16 characters plus the terminator, 42 of the 96.
        wsprintfW(query, L"\\StringFileInfo\\040904b0\\%s", name);
        wchar_t *value = NULL;
        len = 0;
        if (VerQueryValueW(data, query, (void **)&value, &len) && value != NULL) {
            Tcl_DString ds, key;
            Tcl_DStringInit(&ds);
            Tcl_DStringInit(&key);
            Tcl_WinTCharToUtf((const TCHAR *)value, -1, &ds);
            Tcl_WinTCharToUtf((const TCHAR *)name, -1, &key);
            // Tcl_NewStringObj copies its bytes, so both DStrings can be freed straight
            // afterwards.
            Tcl_DictObjPut(NULL, dict, Tcl_NewStringObj(Tcl_DStringValue(&key), -1),
                           Tcl_NewStringObj(Tcl_DStringValue(&ds), -1));
            Tcl_DStringFree(&ds);
            Tcl_DStringFree(&key);
        }
    }
    // fixed and value point into this buffer, so it must outlive the last query.
    Tcl_Free(data);
    Tcl_SetObjResult(interp, dict);
    return TCL_OK;
}

static int GvtestVersionInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::fileversion", FileVersionCmd, NULL, NULL);
    return TCL_OK;
}

// The initialiser's call does the work, during static initialisation. C++ sets no order between
// source files there, so GvtestRegister must not depend on another file's dynamically initialised
// objects.
static int registered = GvtestRegister(GvtestVersionInit);
