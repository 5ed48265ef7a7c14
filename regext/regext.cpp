// The registry package: the `registry` command, which reads, writes, lists and deletes keys and
// values of the Windows registry on this machine or on a remote one.
//
// Strings cross the registry in the system's native character form: UTF-16 with the wide entry
// points (Windows NT), the ANSI code page otherwise. Tcl_WinUtfToTChar and Tcl_WinTCharToUtf do
// the conversions; the entry-point table chosen at load time decides how lengths are counted.
#include <windows.h>
#include <tcl.h>

#include <stdio.h>
#include <string.h>

// ---------------------------------------------------------------------------------------------
// Registry entry points of one character form.
//
// Two constant instances exist, gvRegAnsiProcs and gvRegWideProcs (static data, never allocated
// or freed). Registry_Init points gvRegProcs at one of them for the whole process; gvRegProcs is
// NULL only before the first initialisation. String arguments are native strings of the table's
// character form, passed as untyped pointers.
typedef LONG WINAPI GvRegConnectRegistryProc(const void *machineName, HKEY key, PHKEY resultPtr);
typedef LONG WINAPI GvRegCreateKeyExProc(HKEY key, const void *subKey, DWORD reserved,
                                         const void *className, DWORD options, REGSAM access,
                                         SECURITY_ATTRIBUTES *security, PHKEY resultPtr,
                                         DWORD *dispositionPtr);
typedef LONG WINAPI GvRegDeleteKeyProc(HKEY key, const void *subKey);
typedef LONG WINAPI GvRegDeleteValueProc(HKEY key, const void *valueName);
typedef LONG WINAPI GvRegEnumKeyProc(HKEY key, DWORD index, void *name, DWORD nameSize);
typedef LONG WINAPI GvRegEnumKeyExProc(HKEY key, DWORD index, void *name, DWORD *nameSizePtr,
                                       DWORD *reserved, void *className, DWORD *classSizePtr,
                                       FILETIME *lastWritePtr);
typedef LONG WINAPI GvRegEnumValueProc(HKEY key, DWORD index, void *name, DWORD *nameSizePtr,
                                       DWORD *reserved, DWORD *typePtr, BYTE *data,
                                       DWORD *dataSizePtr);
typedef LONG WINAPI GvRegOpenKeyExProc(HKEY key, const void *subKey, DWORD options, REGSAM access,
                                       PHKEY resultPtr);
typedef LONG WINAPI GvRegQueryInfoKeyProc(HKEY key, void *className, DWORD *classSizePtr,
                                          DWORD *reserved, DWORD *subKeysPtr,
                                          DWORD *maxSubKeyLenPtr, DWORD *maxClassLenPtr,
                                          DWORD *valuesPtr, DWORD *maxValueNameLenPtr,
                                          DWORD *maxValueLenPtr, DWORD *securityDescriptorPtr,
                                          FILETIME *lastWritePtr);
typedef LONG WINAPI GvRegQueryValueExProc(HKEY key, const void *valueName, DWORD *reserved,
                                          DWORD *typePtr, BYTE *data, DWORD *dataSizePtr);
typedef LONG WINAPI GvRegSetValueExProc(HKEY key, const void *valueName, DWORD reserved, DWORD type,
                                        const BYTE *data, DWORD dataSize);

typedef struct GvRegProcs {
    int useWide; // 1: the functions take UTF-16 strings and count characters of 2 bytes
    GvRegConnectRegistryProc *regConnectRegistryProc;
    GvRegCreateKeyExProc *regCreateKeyExProc;
    GvRegDeleteKeyProc *regDeleteKeyProc;
    GvRegDeleteValueProc *regDeleteValueProc;
    GvRegEnumKeyProc *regEnumKeyProc;
    GvRegEnumKeyExProc *regEnumKeyExProc;
    GvRegEnumValueProc *regEnumValueProc;
    GvRegOpenKeyExProc *regOpenKeyExProc;
    GvRegQueryInfoKeyProc *regQueryInfoKeyProc;
    GvRegQueryValueExProc *regQueryValueExProc;
    GvRegSetValueExProc *regSetValueExProc;
} GvRegProcs;

// Converts an entry point of either character form into the untyped form of the table.
// The A and W functions differ only in the type of their string pointers.
typedef void (*GvRegAnyProc)(void);
struct GvRegProcCast {
    GvRegAnyProc proc;
    template <typename T> operator T() const
    {
        return reinterpret_cast<T>(proc);
    }
};
#define GV_REG_PROC(f) (GvRegProcCast{reinterpret_cast<GvRegAnyProc>(f)})

static const GvRegProcs gvRegAnsiProcs = {
    0,
    GV_REG_PROC(RegConnectRegistryA),
    GV_REG_PROC(RegCreateKeyExA),
    GV_REG_PROC(RegDeleteKeyA),
    GV_REG_PROC(RegDeleteValueA),
    GV_REG_PROC(RegEnumKeyA),
    GV_REG_PROC(RegEnumKeyExA),
    GV_REG_PROC(RegEnumValueA),
    GV_REG_PROC(RegOpenKeyExA),
    GV_REG_PROC(RegQueryInfoKeyA),
    GV_REG_PROC(RegQueryValueExA),
    GV_REG_PROC(RegSetValueExA),
};

static const GvRegProcs gvRegWideProcs = {
    1,
    GV_REG_PROC(RegConnectRegistryW),
    GV_REG_PROC(RegCreateKeyExW),
    GV_REG_PROC(RegDeleteKeyW),
    GV_REG_PROC(RegDeleteValueW),
    GV_REG_PROC(RegEnumKeyW),
    GV_REG_PROC(RegEnumKeyExW),
    GV_REG_PROC(RegEnumValueW),
    GV_REG_PROC(RegOpenKeyExW),
    GV_REG_PROC(RegQueryInfoKeyW),
    GV_REG_PROC(RegQueryValueExW),
    GV_REG_PROC(RegSetValueExW),
};

static const GvRegProcs *gvRegProcs = NULL;

// Root names (matched exactly) and the predefined keys they stand for, in the same order.
static const char *const gvRegRootNames[] = {"HKEY_LOCAL_MACHINE",  "HKEY_USERS",
                                             "HKEY_CLASSES_ROOT",   "HKEY_CURRENT_USER",
                                             "HKEY_CURRENT_CONFIG", "HKEY_PERFORMANCE_DATA",
                                             "HKEY_DYN_DATA",       NULL};
static const HKEY gvRegRootKeys[] = {HKEY_LOCAL_MACHINE, HKEY_USERS,          HKEY_CLASSES_ROOT,
                                     HKEY_CURRENT_USER,  HKEY_CURRENT_CONFIG, HKEY_PERFORMANCE_DATA,
                                     HKEY_DYN_DATA};

// Names of the value types, indexed by type number.
static const char *const gvRegTypeNames[] = {
    "none", "sz",       "expand_sz",     "binary", "dword", "dword_big_endian",
    "link", "multi_sz", "resource_list", NULL};
#define GV_REG_LAST_TYPE 8

// Subcommands, in the order of the lookup table.
static const char *const gvRegCommandNames[] = {"delete", "get",    "keys", "set",
                                                "type",   "values", NULL};
enum GvRegCommand {
    GV_REG_DELETE,
    GV_REG_GET,
    GV_REG_KEYS,
    GV_REG_SET,
    GV_REG_TYPE,
    GV_REG_VALUES
};

// ---------------------------------------------------------------------------------------------
// Small helpers.

// Closes an open registry key when the scope ends; NULL means nothing to close.
struct GvRegKeyGuard {
    HKEY key;
    explicit GvRegKeyGuard(HKEY k) : key(k) {}
    ~GvRegKeyGuard()
    {
        if (key != NULL) {
            RegCloseKey(key);
        }
    }
    GvRegKeyGuard(const GvRegKeyGuard &) = delete;
    GvRegKeyGuard &operator=(const GvRegKeyGuard &) = delete;
};

// Initialises a dynamic string and frees it when the scope ends.
struct GvRegDStringGuard {
    Tcl_DString *ds;
    explicit GvRegDStringGuard(Tcl_DString *d) : ds(d)
    {
        Tcl_DStringInit(ds);
    }
    ~GvRegDStringGuard()
    {
        Tcl_DStringFree(ds);
    }
    GvRegDStringGuard(const GvRegDStringGuard &) = delete;
    GvRegDStringGuard &operator=(const GvRegDStringGuard &) = delete;
};

// Size in bytes of one native character.
static int GvRegCharSize(void)
{
    return gvRegProcs->useWide ? 2 : 1;
}

// Converts a UTF-8 string of LENGTH bytes (-1: up to its end) into the native form in *dsPtr
// (initialised here; the caller frees it). Returns the native string.
static const void *GvRegToNative(const char *utf, int length, Tcl_DString *dsPtr)
{
    return Tcl_WinUtfToTChar(utf, length, dsPtr);
}

// Converts a native string of BYTES bytes (-1: up to its terminator) into UTF-8 in *dsPtr
// (initialised here; the caller frees it). Returns the UTF-8 string.
static const char *GvRegFromNative(const void *native, int bytes, Tcl_DString *dsPtr)
{
    return Tcl_WinTCharToUtf(static_cast<const TCHAR *>(native), bytes, dsPtr);
}

// Returns 1 when the native string is absent or empty.
static int GvRegNativeIsEmpty(const void *native)
{
    if (native == NULL) {
        return 1;
    }
    if (gvRegProcs->useWide) {
        return *static_cast<const WCHAR *>(native) == 0;
    }
    return *static_cast<const char *>(native) == 0;
}

// Appends the text of system error ERROR to the interpreter's result and sets the error code to
// {WINDOWS number message}. The text comes from the system in the user's language; when it has
// none the result gets a fixed text instead.
static void GvRegAppendSystemError(Tcl_Interp *interp, DWORD error)
{
    const DWORD flags =
        FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD language = 0x400; // the user's default language
    WCHAR *wide = NULL;
    DWORD length =
        FormatMessageW(flags, NULL, error, language, reinterpret_cast<WCHAR *>(&wide), 0, NULL);
    if (length == 0) {
        char *ansi = NULL;
        length =
            FormatMessageA(flags, NULL, error, language, reinterpret_cast<char *>(&ansi), 0, NULL);
        if (length > 0) {
            int count = MultiByteToWideChar(CP_ACP, 0, ansi, (int)length, NULL, 0);
            wide = static_cast<WCHAR *>(LocalAlloc(LMEM_FIXED, (count + 1) * sizeof(WCHAR)));
            if (wide != NULL && count > 0) {
                MultiByteToWideChar(CP_ACP, 0, ansi, (int)length, wide, count);
                length = (DWORD)count;
            } else {
                length = 0;
            }
        }
        if (ansi != NULL) {
            LocalFree(ansi);
        }
    }

    Tcl_DString message;
    Tcl_DStringInit(&message);
    GvRegDStringGuard messageGuard(&message);
    if (length > 0 && wide != NULL) {
        int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, (int)length, NULL, 0, NULL, NULL);
        if (bytes > 0) {
            Tcl_DStringSetLength(&message, bytes);
            WideCharToMultiByte(CP_UTF8, 0, wide, (int)length, Tcl_DStringValue(&message), bytes,
                                NULL, NULL);
        }
        int end = Tcl_DStringLength(&message);
        const char *text = Tcl_DStringValue(&message);
        if (end > 0 && text[end - 1] == '\n') {
            end--;
        }
        if (end > 0 && text[end - 1] == '\r') {
            end--;
        }
        Tcl_DStringSetLength(&message, end);
    }
    if (wide != NULL) {
        LocalFree(wide);
    }
    if (Tcl_DStringLength(&message) == 0) {
        if (error == ERROR_CALL_NOT_IMPLEMENTED) {
            Tcl_DStringAppend(&message, "function not supported under Win32s", -1);
        } else {
            char text[40];
            snprintf(text, sizeof(text), "unknown error: %d", (int)error);
            Tcl_DStringAppend(&message, text, -1);
        }
    }

    char number[24];
    snprintf(number, sizeof(number), "%lu", (unsigned long)error);
    Tcl_SetErrorCode(interp, "WINDOWS", number, Tcl_DStringValue(&message), (char *)NULL);
    Tcl_AppendResult(interp, Tcl_DStringValue(&message), (char *)NULL);
}

// ---------------------------------------------------------------------------------------------
// Key names and opening keys.

// The parts of a key name. Lives on the caller's stack; the strings point into the private copy
// held in the caller's Tcl_DString, so they are valid as long as that string is.
typedef struct GvRegKeyName {
    const char *hostName; // "\\machine" of a remote name; NULL for this machine
    HKEY rootKey;         // the predefined key of the root name
    const char *keyPath;  // the path below the root, possibly empty
} GvRegKeyName;

// Splits the key name NAMEOBJ into host, root and path. COPYPTR receives a private copy of the
// name that the parts point into (initialised here; the caller frees it in every case).
// Returns TCL_OK, or TCL_ERROR with a message in the interpreter for a missing or unknown root.
static int GvRegParseKeyName(Tcl_Interp *interp, Tcl_Obj *nameObj, Tcl_DString *copyPtr,
                             GvRegKeyName *namePtr)
{
    int nameLength;
    const char *original = Tcl_GetStringFromObj(nameObj, &nameLength);
    Tcl_DStringInit(copyPtr);
    char *name = Tcl_DStringAppend(copyPtr, original, nameLength);

    namePtr->hostName = NULL;
    namePtr->rootKey = NULL;
    namePtr->keyPath = "";

    char *rootName = name;
    if (name[0] == '\\') {
        if (name[1] != '\\') {
            Tcl_AppendResult(interp, "bad key \"", original, "\": must start with a valid root",
                             (char *)NULL);
            return TCL_ERROR;
        }
        // Remote: the machine name runs up to the next backslash and keeps its two leading ones.
        namePtr->hostName = name;
        char *end = strchr(name + 2, '\\');
        if (end != NULL) {
            *end = '\0';
            rootName = end + 1;
        } else {
            rootName = name + strlen(name);
        }
    }

    char *pathStart = strchr(rootName, '\\');
    if (pathStart != NULL) {
        *pathStart = '\0';
        namePtr->keyPath = pathStart + 1;
    }

    Tcl_Obj *rootObj = Tcl_NewStringObj(rootName, -1);
    Tcl_IncrRefCount(rootObj);
    int index;
    int code = Tcl_GetIndexFromObj(interp, rootObj, gvRegRootNames, "root name", TCL_EXACT, &index);
    Tcl_DecrRefCount(rootObj);
    if (code != TCL_OK) {
        return TCL_ERROR;
    }
    namePtr->rootKey = gvRegRootKeys[index];
    return TCL_OK;
}

// Opens (or, with CREATE, creates) the key PATH below ROOTKEY, on the machine HOSTNAME when that
// is not NULL, with the access rights ACCESS; *keyPtr receives the key, which the caller closes.
// Returns a system error number (ERROR_SUCCESS when the key is open).
static LONG GvRegOpenSubKey(const char *hostName, HKEY rootKey, const char *path, REGSAM access,
                            int create, HKEY *keyPtr)
{
    LONG result;
    HKEY connected = NULL;
    *keyPtr = NULL;

    if (hostName != NULL) {
        Tcl_DString nativeHost;
        const void *host = GvRegToNative(hostName, -1, &nativeHost);
        result = gvRegProcs->regConnectRegistryProc(host, rootKey, &connected);
        Tcl_DStringFree(&nativeHost);
        if (result != ERROR_SUCCESS) {
            return result;
        }
        rootKey = connected;
    }

    Tcl_DString nativePath;
    const void *subKey = GvRegToNative(path, -1, &nativePath);
    if (create) {
        DWORD disposition;
        static const WCHAR noClass[1] = {0}; // empty in either character form
        result =
            gvRegProcs->regCreateKeyExProc(rootKey, subKey, 0, noClass, REG_OPTION_NON_VOLATILE,
                                           access, NULL, keyPtr, &disposition);
    } else if (rootKey == HKEY_PERFORMANCE_DATA) {
        // The performance data is not a real key: it is used as it is.
        *keyPtr = HKEY_PERFORMANCE_DATA;
        result = ERROR_SUCCESS;
    } else {
        result = gvRegProcs->regOpenKeyExProc(rootKey, subKey, 0, access, keyPtr);
    }
    Tcl_DStringFree(&nativePath);

    if (connected != NULL) {
        RegCloseKey(connected);
    }
    if (result != ERROR_SUCCESS) {
        *keyPtr = NULL;
    }
    return result;
}

// Opens the key named by KEYNAMEOBJ with the access rights ACCESS (creating it with CREATE).
// Returns TCL_OK with the key in *keyPtr (the caller closes it), or TCL_ERROR with a message.
static int GvRegOpenKey(Tcl_Interp *interp, Tcl_Obj *keyNameObj, REGSAM access, int create,
                        HKEY *keyPtr)
{
    Tcl_DString copy;
    GvRegDStringGuard copyGuard(&copy);
    GvRegKeyName name;
    *keyPtr = NULL;
    if (GvRegParseKeyName(interp, keyNameObj, &copy, &name) != TCL_OK) {
        return TCL_ERROR;
    }
    LONG result =
        GvRegOpenSubKey(name.hostName, name.rootKey, name.keyPath, access, create, keyPtr);
    if (result != ERROR_SUCCESS) {
        Tcl_AppendResult(interp, "unable to open key: ", (char *)NULL);
        GvRegAppendSystemError(interp, (DWORD)result);
        return TCL_ERROR;
    }
    return TCL_OK;
}

// ---------------------------------------------------------------------------------------------
// Subcommands.

// Deletes the subkey NAME (native) of STARTKEY with everything below it. Returns a system error
// number: ERROR_SUCCESS when deleted, ERROR_BADKEY for an absent or empty name,
// ERROR_FILE_NOT_FOUND when there is no such subkey, or the first failure met on the way.
static LONG GvRegDeleteKeyTree(HKEY startKey, const void *name)
{
    if (GvRegNativeIsEmpty(name)) {
        return ERROR_BADKEY;
    }
    HKEY key;
    LONG result = gvRegProcs->regOpenKeyExProc(
        startKey, name, 0, DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE, &key);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    GvRegKeyGuard keyGuard(key);

    DWORD maxSubKeyLength = 0;
    result = gvRegProcs->regQueryInfoKeyProc(key, NULL, NULL, NULL, NULL, &maxSubKeyLength, NULL,
                                             NULL, NULL, NULL, NULL, NULL);
    if (result != ERROR_SUCCESS) {
        return result;
    }
    Tcl_DString buffer;
    Tcl_DStringInit(&buffer);
    GvRegDStringGuard bufferGuard(&buffer);
    Tcl_DStringSetLength(&buffer, (int)((maxSubKeyLength + 1) * GvRegCharSize()));

    for (;;) {
        // Always index 0: each deletion moves the next subkey to the front.
        DWORD size = maxSubKeyLength + 1;
        result = gvRegProcs->regEnumKeyExProc(key, 0, Tcl_DStringValue(&buffer), &size, NULL, NULL,
                                              NULL, NULL);
        if (result == ERROR_NO_MORE_ITEMS) {
            result = gvRegProcs->regDeleteKeyProc(startKey, name);
            break;
        }
        if (result != ERROR_SUCCESS) {
            break;
        }
        result = GvRegDeleteKeyTree(key, Tcl_DStringValue(&buffer));
        if (result != ERROR_SUCCESS) {
            // A subkey that cannot go would be found again and again: give up here.
            break;
        }
    }
    return result;
}

// registry delete keyName: deletes the key with everything below it. A key that does not exist
// is not an error; a root key is refused.
static int GvRegDeleteKey(Tcl_Interp *interp, Tcl_Obj *keyNameObj)
{
    Tcl_DString copy;
    GvRegDStringGuard copyGuard(&copy);
    GvRegKeyName name;
    if (GvRegParseKeyName(interp, keyNameObj, &copy, &name) != TCL_OK) {
        return TCL_ERROR;
    }
    if (name.keyPath[0] == '\0') {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("bad key: cannot delete root keys", -1));
        return TCL_ERROR;
    }

    // Split the path at its last backslash into the parent path and the key to delete.
    char *path = const_cast<char *>(name.keyPath);
    char *tail = strrchr(path, '\\');
    const char *parentPath;
    if (tail != NULL) {
        *tail++ = '\0';
        parentPath = path;
    } else {
        tail = path;
        parentPath = "";
    }

    HKEY parent;
    LONG result = GvRegOpenSubKey(name.hostName, name.rootKey, parentPath,
                                  DELETE | KEY_ENUMERATE_SUB_KEYS, 0, &parent);
    if (result != ERROR_SUCCESS) {
        if (result == ERROR_FILE_NOT_FOUND) {
            return TCL_OK;
        }
        Tcl_AppendResult(interp, "unable to delete key: ", (char *)NULL);
        GvRegAppendSystemError(interp, (DWORD)result);
        return TCL_ERROR;
    }
    GvRegKeyGuard parentGuard(parent);

    Tcl_DString nativeTail;
    GvRegDStringGuard tailGuard(&nativeTail);
    result = GvRegDeleteKeyTree(parent, GvRegToNative(tail, -1, &nativeTail));
    if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) {
        Tcl_AppendResult(interp, "unable to delete key: ", (char *)NULL);
        GvRegAppendSystemError(interp, (DWORD)result);
        return TCL_ERROR;
    }
    return TCL_OK;
}

// registry delete keyName valueName: deletes one value of the key.
static int GvRegDeleteValue(Tcl_Interp *interp, Tcl_Obj *keyNameObj, Tcl_Obj *valueNameObj)
{
    HKEY key;
    if (GvRegOpenKey(interp, keyNameObj, KEY_SET_VALUE, 0, &key) != TCL_OK) {
        return TCL_ERROR;
    }
    GvRegKeyGuard keyGuard(key);

    int length;
    const char *valueName = Tcl_GetStringFromObj(valueNameObj, &length);
    Tcl_DString native;
    GvRegDStringGuard nativeGuard(&native);
    LONG result = gvRegProcs->regDeleteValueProc(key, GvRegToNative(valueName, length, &native));
    if (result != ERROR_SUCCESS) {
        Tcl_AppendResult(interp, "unable to delete value \"", valueName, "\" from key \"",
                         Tcl_GetString(keyNameObj), "\": ", (char *)NULL);
        GvRegAppendSystemError(interp, (DWORD)result);
        return TCL_ERROR;
    }
    return TCL_OK;
}

// Converts the registry data DATA of LENGTH bytes and type TYPE into its script form.
// Returns a new object with reference count 0.
static Tcl_Obj *GvRegDataToObj(DWORD type, const BYTE *data, DWORD length)
{
    switch (type) {
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        BYTE bytes[4] = {0, 0, 0, 0};
        memcpy(bytes, data, length < 4 ? length : 4);
        DWORD value;
        if (type == REG_DWORD) {
            value = (DWORD)bytes[0] | ((DWORD)bytes[1] << 8) | ((DWORD)bytes[2] << 16) |
                    ((DWORD)bytes[3] << 24);
        } else {
            value = (DWORD)bytes[3] | ((DWORD)bytes[2] << 8) | ((DWORD)bytes[1] << 16) |
                    ((DWORD)bytes[0] << 24);
        }
        return Tcl_NewIntObj((int)value);
    }
    case REG_MULTI_SZ: {
        // One element per string; an empty string or the end of the data ends the list.
        Tcl_Obj *listObj = Tcl_NewObj();
        int charSize = GvRegCharSize();
        DWORD count = length / charSize;
        DWORD start = 0;
        while (start < count) {
            DWORD end = start;
            if (charSize == 2) {
                const WCHAR *chars = reinterpret_cast<const WCHAR *>(data);
                while (end < count && chars[end] != 0) {
                    end++;
                }
            } else {
                while (end < count && data[end] != 0) {
                    end++;
                }
            }
            if (end == start) {
                break;
            }
            Tcl_DString utf;
            GvRegFromNative(data + start * charSize, (int)((end - start) * charSize), &utf);
            Tcl_ListObjAppendElement(
                NULL, listObj, Tcl_NewStringObj(Tcl_DStringValue(&utf), Tcl_DStringLength(&utf)));
            Tcl_DStringFree(&utf);
            start = end + 1;
        }
        return listObj;
    }
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // The stored terminator (if any) is not part of the string.
        int charSize = GvRegCharSize();
        DWORD count = length / charSize;
        if (charSize == 2) {
            const WCHAR *chars = reinterpret_cast<const WCHAR *>(data);
            while (count > 0 && chars[count - 1] == 0) {
                count--;
            }
        } else {
            while (count > 0 && data[count - 1] == 0) {
                count--;
            }
        }
        Tcl_DString utf;
        GvRegFromNative(data, (int)(count * charSize), &utf);
        Tcl_Obj *stringObj = Tcl_NewStringObj(Tcl_DStringValue(&utf), Tcl_DStringLength(&utf));
        Tcl_DStringFree(&utf);
        return stringObj;
    }
    default:
        return Tcl_NewByteArrayObj(data, (int)length);
    }
}

// registry get keyName valueName: the value's data, converted by its type.
static int GvRegGetValue(Tcl_Interp *interp, Tcl_Obj *keyNameObj, Tcl_Obj *valueNameObj)
{
    HKEY key;
    if (GvRegOpenKey(interp, keyNameObj, KEY_QUERY_VALUE, 0, &key) != TCL_OK) {
        return TCL_ERROR;
    }

    int nameLength;
    const char *valueName = Tcl_GetStringFromObj(valueNameObj, &nameLength);
    Tcl_DString native;
    GvRegDStringGuard nativeGuard(&native);
    const void *nativeName = GvRegToNative(valueName, nameLength, &native);

    // Start small and grow while the system asks for more room. The reported size is doubled
    // because some data (the performance data) grows between calls.
    Tcl_DString data;
    Tcl_DStringInit(&data);
    GvRegDStringGuard dataGuard(&data);
    Tcl_DStringSetLength(&data, TCL_DSTRING_STATIC_SIZE - 1);
    DWORD type = REG_NONE;
    DWORD length = (DWORD)Tcl_DStringLength(&data);
    LONG result;
    for (;;) {
        result = gvRegProcs->regQueryValueExProc(key, nativeName, NULL, &type,
                                                 reinterpret_cast<BYTE *>(Tcl_DStringValue(&data)),
                                                 &length);
        if (result != ERROR_MORE_DATA) {
            break;
        }
        if (length > 0x3fffffff) {
            result = ERROR_NOT_ENOUGH_MEMORY;
            break;
        }
        length *= 2;
        Tcl_DStringSetLength(&data, (int)length);
        length = (DWORD)Tcl_DStringLength(&data);
    }
    RegCloseKey(key);

    if (result != ERROR_SUCCESS) {
        Tcl_AppendResult(interp, "unable to get value \"", valueName, "\" from key \"",
                         Tcl_GetString(keyNameObj), "\": ", (char *)NULL);
        GvRegAppendSystemError(interp, (DWORD)result);
        return TCL_ERROR;
    }
    if (length > (DWORD)Tcl_DStringLength(&data)) {
        length = (DWORD)Tcl_DStringLength(&data);
    }
    Tcl_SetObjResult(
        interp,
        GvRegDataToObj(type, reinterpret_cast<const BYTE *>(Tcl_DStringValue(&data)), length));
    return TCL_OK;
}

// registry type keyName valueName: the value's type name, or its number above the known ones.
static int GvRegGetType(Tcl_Interp *interp, Tcl_Obj *keyNameObj, Tcl_Obj *valueNameObj)
{
    HKEY key;
    if (GvRegOpenKey(interp, keyNameObj, KEY_QUERY_VALUE, 0, &key) != TCL_OK) {
        return TCL_ERROR;
    }

    int nameLength;
    const char *valueName = Tcl_GetStringFromObj(valueNameObj, &nameLength);
    Tcl_DString native;
    GvRegDStringGuard nativeGuard(&native);
    DWORD type = REG_NONE;
    LONG result = gvRegProcs->regQueryValueExProc(
        key, GvRegToNative(valueName, nameLength, &native), NULL, &type, NULL, NULL);
    RegCloseKey(key);

    if (result != ERROR_SUCCESS) {
        Tcl_AppendResult(interp, "unable to get type of value \"", valueName, "\" from key \"",
                         Tcl_GetString(keyNameObj), "\": ", (char *)NULL);
        GvRegAppendSystemError(interp, (DWORD)result);
        return TCL_ERROR;
    }
    if (type > GV_REG_LAST_TYPE) {
        char number[24];
        snprintf(number, sizeof(number), "%lu", (unsigned long)type);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(number, -1));
    } else {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(gvRegTypeNames[type], -1));
    }
    return TCL_OK;
}

// Appends the name NATIVE (LENGTH bytes, -1: up to its terminator) of a subkey or value to
// LISTOBJ when it matches PATTERN (NULL: every name matches).
static void GvRegAppendMatch(Tcl_Obj *listObj, const void *native, int length, const char *pattern)
{
    Tcl_DString utf;
    GvRegFromNative(native, length, &utf);
    if (pattern == NULL || Tcl_StringMatch(Tcl_DStringValue(&utf), pattern)) {
        Tcl_ListObjAppendElement(NULL, listObj,
                                 Tcl_NewStringObj(Tcl_DStringValue(&utf), Tcl_DStringLength(&utf)));
    }
    Tcl_DStringFree(&utf);
}

// registry keys keyName ?pattern?: the names of the key's direct subkeys that match the pattern.
static int GvRegGetKeys(Tcl_Interp *interp, Tcl_Obj *keyNameObj, Tcl_Obj *patternObj)
{
    HKEY key;
    if (GvRegOpenKey(interp, keyNameObj, KEY_ENUMERATE_SUB_KEYS, 0, &key) != TCL_OK) {
        return TCL_ERROR;
    }
    GvRegKeyGuard keyGuard(key);
    const char *pattern = patternObj != NULL ? Tcl_GetString(patternObj) : NULL;

    // Key names have at most 255 characters; the buffer leaves room beyond that.
    const DWORD bufferChars = MAX_PATH + 1;
    Tcl_DString buffer;
    Tcl_DStringInit(&buffer);
    GvRegDStringGuard bufferGuard(&buffer);
    Tcl_DStringSetLength(&buffer, (int)(bufferChars * GvRegCharSize()));

    Tcl_Obj *listObj = Tcl_NewObj();
    for (DWORD index = 0;; index++) {
        if (gvRegProcs->regEnumKeyProc(key, index, Tcl_DStringValue(&buffer), bufferChars) !=
            ERROR_SUCCESS) {
            break;
        }
        GvRegAppendMatch(listObj, Tcl_DStringValue(&buffer), -1, pattern);
    }
    Tcl_SetObjResult(interp, listObj);
    return TCL_OK;
}

// registry values keyName ?pattern?: the names of the key's values that match the pattern.
static int GvRegGetValues(Tcl_Interp *interp, Tcl_Obj *keyNameObj, Tcl_Obj *patternObj)
{
    HKEY key;
    if (GvRegOpenKey(interp, keyNameObj, KEY_QUERY_VALUE, 0, &key) != TCL_OK) {
        return TCL_ERROR;
    }
    GvRegKeyGuard keyGuard(key);
    const char *pattern = patternObj != NULL ? Tcl_GetString(patternObj) : NULL;

    DWORD maxNameLength = 0;
    LONG result = gvRegProcs->regQueryInfoKeyProc(key, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                                  &maxNameLength, NULL, NULL, NULL);
    if (result != ERROR_SUCCESS) {
        Tcl_AppendResult(interp, "unable to query key \"", Tcl_GetString(keyNameObj),
                         "\": ", (char *)NULL);
        GvRegAppendSystemError(interp, (DWORD)result);
        return TCL_ERROR;
    }
    const DWORD bufferChars = maxNameLength + 1;
    Tcl_DString buffer;
    Tcl_DStringInit(&buffer);
    GvRegDStringGuard bufferGuard(&buffer);
    Tcl_DStringSetLength(&buffer, (int)(bufferChars * GvRegCharSize()));

    Tcl_Obj *listObj = Tcl_NewObj();
    for (DWORD index = 0;; index++) {
        DWORD size = bufferChars;
        if (gvRegProcs->regEnumValueProc(key, index, Tcl_DStringValue(&buffer), &size, NULL, NULL,
                                         NULL, NULL) != ERROR_SUCCESS) {
            break;
        }
        GvRegAppendMatch(listObj, Tcl_DStringValue(&buffer), (int)(size * GvRegCharSize()),
                         pattern);
    }
    Tcl_SetObjResult(interp, listObj);
    return TCL_OK;
}

// Writes the value VALUENAMEOBJ of the open KEY from DATAOBJ as type TYPE. Returns TCL_OK, or
// TCL_ERROR with a message for data that does not fit the type or a failed write.
static int GvRegWriteValue(Tcl_Interp *interp, HKEY key, Tcl_Obj *valueNameObj, Tcl_Obj *dataObj,
                           DWORD type)
{
    int nameLength;
    const char *valueName = Tcl_GetStringFromObj(valueNameObj, &nameLength);
    Tcl_DString nativeName;
    GvRegDStringGuard nameGuard(&nativeName);
    const void *name = GvRegToNative(valueName, nameLength, &nativeName);

    LONG result;
    if (type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN) {
        int value;
        if (Tcl_GetIntFromObj(interp, dataObj, &value) != TCL_OK) {
            return TCL_ERROR;
        }
        DWORD v = (DWORD)value;
        BYTE bytes[4];
        if (type == REG_DWORD) {
            bytes[0] = (BYTE)v, bytes[1] = (BYTE)(v >> 8), bytes[2] = (BYTE)(v >> 16);
            bytes[3] = (BYTE)(v >> 24);
        } else {
            bytes[3] = (BYTE)v, bytes[2] = (BYTE)(v >> 8), bytes[1] = (BYTE)(v >> 16);
            bytes[0] = (BYTE)(v >> 24);
        }
        result = gvRegProcs->regSetValueExProc(key, name, 0, type, bytes, 4);
    } else if (type == REG_MULTI_SZ) {
        int count;
        Tcl_Obj **elements;
        if (Tcl_ListObjGetElements(interp, dataObj, &count, &elements) != TCL_OK) {
            return TCL_ERROR;
        }
        // Each string followed by a zero character, and one more zero at the end.
        Tcl_DString joined;
        Tcl_DStringInit(&joined);
        GvRegDStringGuard joinedGuard(&joined);
        for (int i = 0; i < count; i++) {
            int length;
            const char *element = Tcl_GetStringFromObj(elements[i], &length);
            Tcl_DStringAppend(&joined, element, length);
            Tcl_DStringSetLength(&joined, Tcl_DStringLength(&joined) + 1);
        }
        Tcl_DStringSetLength(&joined, Tcl_DStringLength(&joined) + 1);
        Tcl_DString native;
        GvRegDStringGuard nativeGuard(&native);
        const void *nativeData =
            GvRegToNative(Tcl_DStringValue(&joined), Tcl_DStringLength(&joined), &native);
        result =
            gvRegProcs->regSetValueExProc(key, name, 0, type, static_cast<const BYTE *>(nativeData),
                                          (DWORD)Tcl_DStringLength(&native));
    } else if (type == REG_SZ || type == REG_EXPAND_SZ) {
        int length;
        const char *string = Tcl_GetStringFromObj(dataObj, &length);
        Tcl_DString native;
        GvRegDStringGuard nativeGuard(&native);
        const void *nativeData = GvRegToNative(string, length, &native);
        // With the terminating zero character.
        result =
            gvRegProcs->regSetValueExProc(key, name, 0, type, static_cast<const BYTE *>(nativeData),
                                          (DWORD)(Tcl_DStringLength(&native) + GvRegCharSize()));
    } else {
        int length;
        const unsigned char *bytes = Tcl_GetByteArrayFromObj(dataObj, &length);
        result = gvRegProcs->regSetValueExProc(key, name, 0, type, bytes, (DWORD)length);
    }

    if (result != ERROR_SUCCESS) {
        Tcl_AppendResult(interp, "unable to set value: ", (char *)NULL);
        GvRegAppendSystemError(interp, (DWORD)result);
        return TCL_ERROR;
    }
    return TCL_OK;
}

// registry set keyName ?valueName data ?type??: creates the key if needed and, given a value
// name, stores the value (type "sz" by default; a number names any other type).
static int GvRegSetKeyOrValue(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc == 3) {
        HKEY key;
        if (GvRegOpenKey(interp, objv[2], KEY_ALL_ACCESS, 1, &key) != TCL_OK) {
            return TCL_ERROR;
        }
        RegCloseKey(key);
        return TCL_OK;
    }

    DWORD type = REG_SZ;
    if (objc == 6) {
        int index;
        if (Tcl_GetIndexFromObj(interp, objv[5], gvRegTypeNames, "type", 0, &index) == TCL_OK) {
            type = (DWORD)index;
        } else {
            int number;
            if (Tcl_GetIntFromObj(NULL, objv[5], &number) != TCL_OK) {
                return TCL_ERROR;
            }
            Tcl_ResetResult(interp);
            type = (DWORD)number;
        }
    }

    HKEY key;
    if (GvRegOpenKey(interp, objv[2], KEY_ALL_ACCESS, 1, &key) != TCL_OK) {
        return TCL_ERROR;
    }
    GvRegKeyGuard keyGuard(key);
    return GvRegWriteValue(interp, key, objv[3], objv[4], type);
}

// ---------------------------------------------------------------------------------------------
// The command.

// The registry command: checks the word count of the subcommand and dispatches to its helper.
static int GvRegistryObjCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "option ?arg arg ...?");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], gvRegCommandNames, "option", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }

    switch (index) {
    case GV_REG_DELETE:
        if (objc == 3) {
            return GvRegDeleteKey(interp, objv[2]);
        }
        if (objc == 4) {
            return GvRegDeleteValue(interp, objv[2], objv[3]);
        }
        Tcl_WrongNumArgs(interp, 2, objv, "keyName ?valueName?");
        return TCL_ERROR;
    case GV_REG_GET:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "keyName valueName");
            return TCL_ERROR;
        }
        return GvRegGetValue(interp, objv[2], objv[3]);
    case GV_REG_KEYS:
        if (objc != 3 && objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "keyName ?pattern?");
            return TCL_ERROR;
        }
        return GvRegGetKeys(interp, objv[2], objc == 4 ? objv[3] : NULL);
    case GV_REG_SET:
        if (objc != 3 && objc != 5 && objc != 6) {
            Tcl_WrongNumArgs(interp, 2, objv, "keyName ?valueName data ?type??");
            return TCL_ERROR;
        }
        return GvRegSetKeyOrValue(interp, objc, objv);
    case GV_REG_TYPE:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "keyName valueName");
            return TCL_ERROR;
        }
        return GvRegGetType(interp, objv[2], objv[3]);
    case GV_REG_VALUES:
        if (objc != 3 && objc != 4) {
            Tcl_WrongNumArgs(interp, 2, objv, "keyName ?pattern?");
            return TCL_ERROR;
        }
        return GvRegGetValues(interp, objv[2], objc == 4 ? objv[3] : NULL);
    }
    return TCL_ERROR;
}

// Returns 1 when the system is of the Windows NT family (platform id 2), whose registry
// functions take UTF-16 strings.
static int GvRegIsWindowsNT(void)
{
    OSVERSIONINFOA info;
    memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(&info)) {
        return 0;
    }
    return info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

// Package entry point: binds Tcl (8.0 or later) through its stubs, chooses the registry entry
// points for this system, creates the registry command and provides the package registry 1.0.
extern "C" __declspec(dllexport) int Registry_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.0", 0) == NULL) {
        return TCL_ERROR;
    }
    gvRegProcs = GvRegIsWindowsNT() ? &gvRegWideProcs : &gvRegAnsiProcs;
    Tcl_CreateObjCommand(interp, "registry", GvRegistryObjCmd, NULL, NULL);
    return Tcl_PkgProvide(interp, "registry", "1.0");
}
