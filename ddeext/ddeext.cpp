// The dde package: the `dde` command and the "TclEval" DDE server.
//
// A client side (execute, poke, request, services, eval) talks to DDE servers through the DDE
// management library; a server side makes every interpreter that was given a name with
// `dde servername` a topic of the service "TclEval", so that other processes can run scripts in
// it and read its global variables. Everything runs in the thread of the calling interpreter:
// DDEML calls GvDdeServerProc from within that thread's message processing (the Tcl event loop,
// or the modal loop of a synchronous transaction).
//
// Handle ownership, which every path below keeps:
// - a string handle made here is freed here, right after the call that needs it;
// - a data handle made here is either handed to DDEML (DdeClientTransaction, or the return value
//   of the server callback), which then owns and frees it, or freed here if it was never handed
//   over;
// - a data handle received as a reply to a request is freed here after it has been read; the
//   handle of an incoming execute belongs to DDEML and is only read.
#include <windows.h>
#include <ddeml.h>
#include <limits.h>
#include <string.h>
#include <tcl.h>

namespace
{

// The item that names the return package of a conversation's last execute.
const char GV_DDE_RESULT_ITEM[] = "$TCLEVAL$EXECUTE$RESULT";
const char GV_DDE_SERVICE[] = "TclEval";

// Timeouts of synchronous transactions, in milliseconds.
const DWORD GV_DDE_EXEC_TIMEOUT = 30000;
const DWORD GV_DDE_SHORT_TIMEOUT = 5000;

// Length argument of DdeClientTransaction meaning "the data pointer is a data handle".
const DWORD GV_DDE_DATA_HANDLE = 0xFFFFFFFF;

// The size of the conversation record that `dde services` hands to DDEML on 32-bit Windows.
static_assert(sizeof(void *) != 4 || sizeof(CONVINFO) == 96, "unexpected CONVINFO layout");

struct GvDdeInterp;

// GvDdeConv: one open server-side conversation. Allocated by the server callback on
// XTYP_CONNECT_CONFIRM and put at the head of the thread's conversation list; unlinked and freed
// on XTYP_DISCONNECT. riPtr NULL: the interpreter it talked to has given up its name (its dde
// command was deleted), so the conversation serves nothing but the last return package.
// returnPackage NULL: no script has been executed yet; otherwise a reference held by the record.
struct GvDdeConv {
    GvDdeConv *nextPtr;
    HCONV hConv;
    GvDdeInterp *riPtr;
    Tcl_Obj *returnPackage;
};

// GvDdeInterp: an interpreter with a server name. Allocated by `dde servername`, which puts it at
// the head of the thread's list and makes it the client data of the interpreter's new dde
// command; that command's delete procedure unlinks it and releases it with Tcl_EventuallyFree,
// so that a record held with Tcl_Preserve during an evaluation survives until Tcl_Release.
// GvDdeFreeInterp frees the name and the topic handle. topicHsz is 0 until a wild connect first
// needs a string handle for the name.
struct GvDdeInterp {
    GvDdeInterp *nextPtr;
    char *name;
    Tcl_Interp *interp;
    Tcl_Command token;
    HSZ topicHsz;
};

// Per-thread lists, through Tcl_GetThreadData (zero-filled on first use).
struct GvDdeThreadData {
    GvDdeConv *convList;
    GvDdeInterp *interpList;
};

Tcl_ThreadDataKey gvDdeDataKey;

// Process-wide DDE state: the DDEML instance (0 until first use), the string handle of the
// service "TclEval" (0 until the process first becomes a server), and whether the service name
// has been registered. gvDdeExitHandlerSet tells whether GvDdeExitProc is registered with Tcl.
DWORD gvDdeInstance = 0;
HSZ gvDdeServiceName = 0;
int gvDdeIsServer = 0;
int gvDdeExitHandlerSet = 0;
TCL_DECLARE_MUTEX(gvDdeMutex)

const char *const gvDdeCommands[] = {"servername", "execute", "poke", "request",
                                     "services",   "eval",    NULL};
enum {
    GV_DDE_SERVERNAME,
    GV_DDE_EXECUTE,
    GV_DDE_POKE,
    GV_DDE_REQUEST,
    GV_DDE_SERVICES,
    GV_DDE_EVAL
};
const char *const gvDdeOptions[] = {"-async", NULL};

int GvDdeObjCmd(ClientData clientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[]);
HDDEDATA CALLBACK GvDdeServerProc(UINT type, UINT format, HCONV hConv, HSZ hsz1, HSZ hsz2,
                                  HDDEDATA hData, ULONG_PTR data1, ULONG_PTR data2);

GvDdeThreadData *GvDdeGetThreadData()
{
    return static_cast<GvDdeThreadData *>(
        Tcl_GetThreadData(&gvDdeDataKey, (int)sizeof(GvDdeThreadData)));
}

// GvDdeExitProc: process exit. Unregisters every service name of the instance and ends it.
void GvDdeExitProc(ClientData)
{
    Tcl_MutexLock(&gvDdeMutex);
    if (gvDdeInstance != 0) {
        DdeNameService(gvDdeInstance, 0, 0, DNS_UNREGISTER);
        DdeUninitialize(gvDdeInstance);
        gvDdeInstance = 0;
    }
    // DdeUninitialize freed the instance's string handles.
    gvDdeServiceName = 0;
    gvDdeIsServer = 0;
    gvDdeExitHandlerSet = 0;
    Tcl_MutexUnlock(&gvDdeMutex);
}

// GvDdeSetExitHandler: registers GvDdeExitProc once. Caller holds gvDdeMutex.
void GvDdeSetExitHandler()
{
    if (!gvDdeExitHandlerSet) {
        gvDdeExitHandlerSet = 1;
        Tcl_CreateExitHandler(GvDdeExitProc, NULL);
    }
}

// GvDdeInitialise: makes the DDEML instance if there is none (it stays 0 if that fails) and,
// the first time this thread has a registered interpreter, registers the service "TclEval".
void GvDdeInitialise()
{
    GvDdeThreadData *tsdPtr = GvDdeGetThreadData();
    Tcl_MutexLock(&gvDdeMutex);
    if (gvDdeInstance == 0) {
        DWORD inst = 0;
        if (DdeInitializeA(&inst, GvDdeServerProc,
                           CBF_SKIP_REGISTRATIONS | CBF_SKIP_UNREGISTRATIONS | CBF_FAIL_POKES,
                           0) == DMLERR_NO_ERROR) {
            gvDdeInstance = inst;
        }
    }
    if (gvDdeInstance != 0 && gvDdeServiceName == 0 && tsdPtr->interpList != NULL) {
        gvDdeIsServer = 1;
        GvDdeSetExitHandler();
        gvDdeServiceName = DdeCreateStringHandleA(gvDdeInstance, GV_DDE_SERVICE, CP_WINANSI);
        if (gvDdeServiceName != 0) {
            DdeNameService(gvDdeInstance, gvDdeServiceName, 0, DNS_REGISTER);
        }
    }
    Tcl_MutexUnlock(&gvDdeMutex);
}

// GvDdeNamesMatch: whether two names are equal, ignoring case.
bool GvDdeNamesMatch(const char *a, const char *b)
{
    int n = Tcl_NumUtfChars(a, -1);
    return n == Tcl_NumUtfChars(b, -1) && Tcl_UtfNcasecmp(a, b, (unsigned long)n) == 0;
}

// GvDdeFindName: the first registered interpreter of the thread whose name matches, or NULL.
GvDdeInterp *GvDdeFindName(const char *name)
{
    for (GvDdeInterp *riPtr = GvDdeGetThreadData()->interpList; riPtr; riPtr = riPtr->nextPtr) {
        if (GvDdeNamesMatch(riPtr->name, name)) {
            return riPtr;
        }
    }
    return NULL;
}

// GvDdeFindConv: the thread's record of a server-side conversation, or NULL.
GvDdeConv *GvDdeFindConv(HCONV hConv)
{
    for (GvDdeConv *convPtr = GvDdeGetThreadData()->convList; convPtr; convPtr = convPtr->nextPtr) {
        if (convPtr->hConv == hConv) {
            return convPtr;
        }
    }
    return NULL;
}

// GvDdeHszString: the text of a string handle, appended to an initialised dynamic string.
// Returns the text (empty for a null or unknown handle).
const char *GvDdeHszString(HSZ hsz, Tcl_DString *dsPtr)
{
    DWORD len = hsz ? DdeQueryStringA(gvDdeInstance, hsz, NULL, 0, CP_WINANSI) : 0;
    if (len > 0) {
        int old = Tcl_DStringLength(dsPtr);
        Tcl_DStringSetLength(dsPtr, old + (int)len + 1);
        DWORD got =
            DdeQueryStringA(gvDdeInstance, hsz, Tcl_DStringValue(dsPtr) + old, len + 1, CP_WINANSI);
        Tcl_DStringSetLength(dsPtr, old + (int)(got <= len ? got : 0));
    }
    return Tcl_DStringValue(dsPtr);
}

// GvDdeDataString: a new string object with the bytes of a data handle up to its first zero
// byte (all of them if there is none). Returns NULL if the data cannot be read.
Tcl_Obj *GvDdeDataString(HDDEDATA hData)
{
    DWORD len = 0;
    LPBYTE bytes = DdeAccessData(hData, &len);
    if (bytes == NULL) {
        return NULL;
    }
    const void *zero = memchr(bytes, 0, len);
    size_t n = zero ? (size_t)(static_cast<const BYTE *>(zero) - bytes) : (size_t)len;
    Tcl_Obj *objPtr = NULL;
    if (n <= (size_t)INT_MAX) {
        objPtr = Tcl_NewStringObj(reinterpret_cast<const char *>(bytes), (int)n);
    }
    DdeUnaccessData(hData);
    return objPtr;
}

// GvDdeTextData: a new data handle holding a string and its terminating zero, tagged with an
// item (may be 0) and CF_TEXT; 0 on failure.
HDDEDATA GvDdeTextData(const char *bytes, int len, HSZ item)
{
    return DdeCreateDataHandle(gvDdeInstance, (LPBYTE)bytes, (DWORD)len + 1, 0, item, CF_TEXT, 0);
}

// ---------------------------------------------------------------------------------------------
// Server side.

// GvDdeReturnPackage: the list {code result ?errorCode errorInfo?} after a script ran in an
// interpreter with completion code `code`; a new object with no references.
Tcl_Obj *GvDdeReturnPackage(Tcl_Interp *interp, int code)
{
    Tcl_Obj *packagePtr = Tcl_NewListObj(0, NULL);
    Tcl_ListObjAppendElement(NULL, packagePtr, Tcl_NewIntObj(code));
    Tcl_ListObjAppendElement(NULL, packagePtr, Tcl_GetObjResult(interp));
    if (code == TCL_ERROR) {
        Tcl_Obj *objPtr = Tcl_GetVar2Ex(interp, "errorCode", NULL, TCL_GLOBAL_ONLY);
        Tcl_ListObjAppendElement(NULL, packagePtr, objPtr ? objPtr : Tcl_NewObj());
        objPtr = Tcl_GetVar2Ex(interp, "errorInfo", NULL, TCL_GLOBAL_ONLY);
        Tcl_ListObjAppendElement(NULL, packagePtr, objPtr ? objPtr : Tcl_NewObj());
    }
    return packagePtr;
}

// GvDdeServeExecute: runs the script of an execute transaction in the conversation's interpreter
// and keeps the return package. Returns DDE_FACK, or 0 (not processed) for an unknown or orphaned
// conversation or unreadable data.
HDDEDATA GvDdeServeExecute(HCONV hConv, HDDEDATA hData)
{
    GvDdeConv *convPtr = GvDdeFindConv(hConv);
    if (convPtr == NULL || convPtr->riPtr == NULL) {
        return (HDDEDATA)DDE_FNOTPROCESSED;
    }
    Tcl_Obj *scriptPtr = GvDdeDataString(hData);
    if (scriptPtr == NULL) {
        return (HDDEDATA)DDE_FNOTPROCESSED;
    }
    Tcl_IncrRefCount(scriptPtr);
    if (convPtr->returnPackage != NULL) {
        Tcl_DecrRefCount(convPtr->returnPackage);
        convPtr->returnPackage = NULL;
    }

    // The script may delete the interpreter, unregister it, or end this very conversation.
    GvDdeInterp *riPtr = convPtr->riPtr;
    Tcl_Interp *interp = riPtr->interp;
    Tcl_Preserve(riPtr);
    Tcl_Preserve(interp);
    int code = Tcl_EvalObjEx(interp, scriptPtr, TCL_EVAL_GLOBAL);
    Tcl_Obj *packagePtr = GvDdeReturnPackage(interp, code);
    Tcl_IncrRefCount(packagePtr);
    Tcl_DecrRefCount(scriptPtr);

    convPtr = GvDdeFindConv(hConv);
    if (convPtr != NULL) {
        if (convPtr->returnPackage != NULL) {
            // A nested execute in the same conversation finished first; the later one wins.
            Tcl_DecrRefCount(convPtr->returnPackage);
        }
        convPtr->returnPackage = packagePtr;
    } else {
        Tcl_DecrRefCount(packagePtr);
    }
    Tcl_Release(interp);
    Tcl_Release(riPtr);
    return (HDDEDATA)DDE_FACK;
}

// GvDdeServeRequest: the data for a request: the return package for the result item, else the
// value of the named global variable. Returns a new data handle (owned by DDEML once returned),
// or 0 when there is nothing to serve.
HDDEDATA GvDdeServeRequest(HCONV hConv, HSZ item)
{
    GvDdeConv *convPtr = GvDdeFindConv(hConv);
    if (convPtr == NULL) {
        return NULL;
    }
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    const char *itemName = GvDdeHszString(item, &ds);
    HDDEDATA hReply = NULL;
    int len;
    if (GvDdeNamesMatch(itemName, GV_DDE_RESULT_ITEM)) {
        if (convPtr->returnPackage != NULL) {
            const char *bytes = Tcl_GetStringFromObj(convPtr->returnPackage, &len);
            hReply = GvDdeTextData(bytes, len, item);
        }
    } else if (convPtr->riPtr != NULL && itemName[0] != '\0') {
        // A read trace may run a script; keep the interpreter alive around it.
        Tcl_Interp *interp = convPtr->riPtr->interp;
        Tcl_Preserve(interp);
        Tcl_Obj *valuePtr = Tcl_GetVar2Ex(interp, itemName, NULL, TCL_GLOBAL_ONLY);
        if (valuePtr != NULL) {
            const char *bytes = Tcl_GetStringFromObj(valuePtr, &len);
            hReply = GvDdeTextData(bytes, len, item);
        }
        Tcl_Release(interp);
    }
    Tcl_DStringFree(&ds);
    return hReply;
}

// GvDdeServeWildConnect: a data handle with one pair ("TclEval", name) per registered
// interpreter of the thread, in list order, ended by a pair of null handles. The topic handles
// stay with their records (DDEML reads them after the callback returns).
HDDEDATA GvDdeServeWildConnect()
{
    GvDdeThreadData *tsdPtr = GvDdeGetThreadData();
    int count = 0;
    for (GvDdeInterp *riPtr = tsdPtr->interpList; riPtr; riPtr = riPtr->nextPtr) {
        count++;
    }
    HSZPAIR *pairs = reinterpret_cast<HSZPAIR *>(Tcl_Alloc((count + 1) * sizeof(HSZPAIR)));
    int i = 0;
    for (GvDdeInterp *riPtr = tsdPtr->interpList; riPtr; riPtr = riPtr->nextPtr) {
        if (riPtr->topicHsz == 0) {
            riPtr->topicHsz = DdeCreateStringHandleA(gvDdeInstance, riPtr->name, CP_WINANSI);
        }
        if (riPtr->topicHsz != 0) {
            pairs[i].hszSvc = gvDdeServiceName;
            pairs[i].hszTopic = riPtr->topicHsz;
            i++;
        }
    }
    pairs[i].hszSvc = 0;
    pairs[i].hszTopic = 0;
    HDDEDATA hData = DdeCreateDataHandle(gvDdeInstance, reinterpret_cast<LPBYTE>(pairs),
                                         (DWORD)((i + 1) * sizeof(HSZPAIR)), 0, 0, 0, 0);
    Tcl_Free(reinterpret_cast<char *>(pairs));
    return hData;
}

// GvDdeServerProc: the DDEML callback of the instance (see the header of this file).
HDDEDATA CALLBACK GvDdeServerProc(UINT type, UINT format, HCONV hConv, HSZ hsz1, HSZ hsz2,
                                  HDDEDATA hData, ULONG_PTR, ULONG_PTR)
{
    GvDdeThreadData *tsdPtr = GvDdeGetThreadData();
    switch (type) {
    case XTYP_CONNECT:
    case XTYP_CONNECT_CONFIRM: {
        Tcl_DString ds;
        Tcl_DStringInit(&ds);
        GvDdeInterp *riPtr = GvDdeFindName(GvDdeHszString(hsz1, &ds));
        Tcl_DStringFree(&ds);
        if (type == XTYP_CONNECT) {
            return (HDDEDATA)(ULONG_PTR)(riPtr != NULL);
        }
        if (riPtr != NULL) {
            GvDdeConv *convPtr = reinterpret_cast<GvDdeConv *>(Tcl_Alloc(sizeof(GvDdeConv)));
            convPtr->hConv = hConv;
            convPtr->riPtr = riPtr;
            convPtr->returnPackage = NULL;
            convPtr->nextPtr = tsdPtr->convList;
            tsdPtr->convList = convPtr;
        }
        return (HDDEDATA)TRUE;
    }
    case XTYP_DISCONNECT:
        for (GvDdeConv **linkPtr = &tsdPtr->convList; *linkPtr; linkPtr = &(*linkPtr)->nextPtr) {
            GvDdeConv *convPtr = *linkPtr;
            if (convPtr->hConv == hConv) {
                *linkPtr = convPtr->nextPtr;
                if (convPtr->returnPackage != NULL) {
                    Tcl_DecrRefCount(convPtr->returnPackage);
                }
                Tcl_Free(reinterpret_cast<char *>(convPtr));
                break;
            }
        }
        return (HDDEDATA)TRUE;
    case XTYP_EXECUTE:
        return GvDdeServeExecute(hConv, hData);
    case XTYP_REQUEST:
        if (format != CF_TEXT) {
            return NULL;
        }
        return GvDdeServeRequest(hConv, hsz2);
    case XTYP_WILDCONNECT:
        return GvDdeServeWildConnect();
    default:
        return NULL;
    }
}

// ---------------------------------------------------------------------------------------------
// Client side.

// GvDdeClient: the handles one client subcommand holds; whatever is still set when it goes out
// of scope is given back. `data` is a data handle this side owns: one made but not yet handed to
// DDEML, or a reply not yet freed.
struct GvDdeClient {
    HCONV conv = 0;
    HSZ item = 0;
    HDDEDATA data = 0;

    ~GvDdeClient()
    {
        if (data != 0) {
            DdeFreeDataHandle(data);
        }
        if (item != 0) {
            DdeFreeStringHandle(gvDdeInstance, item);
        }
        if (conv != 0) {
            DdeDisconnect(conv);
        }
    }
};

// GvDdeMakeHsz: a string handle for a name; 0 (which DDEML reads as "any") for an empty one.
HSZ GvDdeMakeHsz(const char *name)
{
    if (name[0] == '\0') {
        return 0;
    }
    return DdeCreateStringHandleA(gvDdeInstance, name, CP_WINANSI);
}

// GvDdeConnect: opens a conversation with a service and topic (empty: any). The string handles
// live only for the attempt. Returns the conversation or 0.
HCONV GvDdeConnect(const char *service, const char *topic)
{
    HSZ hszService = GvDdeMakeHsz(service);
    HSZ hszTopic = GvDdeMakeHsz(topic);
    HCONV hConv = 0;
    if ((hszService != 0 || service[0] == '\0') && (hszTopic != 0 || topic[0] == '\0')) {
        hConv = DdeConnect(gvDdeInstance, hszService, hszTopic, NULL);
    }
    if (hszService != 0) {
        DdeFreeStringHandle(gvDdeInstance, hszService);
    }
    if (hszTopic != 0) {
        DdeFreeStringHandle(gvDdeInstance, hszTopic);
    }
    return hConv;
}

// GvDdeError: leaves the message for the instance's last DDEML error in the interpreter.
// Returns TCL_ERROR.
int GvDdeError(Tcl_Interp *interp)
{
    const char *msg;
    switch (gvDdeInstance ? DdeGetLastError(gvDdeInstance) : DMLERR_NO_ERROR) {
    case DMLERR_BUSY:
        msg = "remote server is busy";
        break;
    case DMLERR_DATAACKTIMEOUT:
    case DMLERR_EXECACKTIMEOUT:
    case DMLERR_POKEACKTIMEOUT:
        msg = "remote interpreter did not respond";
        break;
    case DMLERR_NOTPROCESSED:
        msg = "remote server cannot handle this command";
        break;
    default:
        msg = "dde command failed";
        break;
    }
    Tcl_SetObjResult(interp, Tcl_NewStringObj(msg, -1));
    return TCL_ERROR;
}

// GvDdeSendExecute: sends a script as an execute transaction on an open conversation: handed
// over as a data handle, abandoned at once with `async`, else waited for up to `timeout` ms.
// Returns TCL_OK, or TCL_ERROR with the DDE error message.
int GvDdeSendExecute(Tcl_Interp *interp, GvDdeClient &client, Tcl_Obj *scriptPtr, bool async,
                     DWORD timeout)
{
    int len;
    const char *bytes = Tcl_GetStringFromObj(scriptPtr, &len);
    client.data = GvDdeTextData(bytes, len, 0);
    if (client.data == 0) {
        return GvDdeError(interp);
    }
    DWORD transaction = 0;
    HDDEDATA hData = client.data;
    client.data = 0; // DDEML owns it from here on, whatever the outcome.
    HDDEDATA reply =
        DdeClientTransaction((LPBYTE)hData, GV_DDE_DATA_HANDLE, client.conv, 0, CF_TEXT,
                             XTYP_EXECUTE, async ? TIMEOUT_ASYNC : timeout, &transaction);
    if (reply == 0) {
        return GvDdeError(interp);
    }
    if (async) {
        DdeAbandonTransaction(gvDdeInstance, client.conv, transaction);
    }
    // The script may have run in this very interpreter (a conversation with this process).
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// GvDdeExecute: `dde execute ?-async? service topic value`.
int GvDdeExecute(Tcl_Interp *interp, bool async, Tcl_Obj *const objv[])
{
    Tcl_Obj *valuePtr = objv[2];
    int len;
    Tcl_GetStringFromObj(valuePtr, &len);
    if (len == 0) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("cannot execute null data", -1));
        return TCL_ERROR;
    }
    GvDdeClient client;
    client.conv = GvDdeConnect(Tcl_GetString(objv[0]), Tcl_GetString(objv[1]));
    if (client.conv == 0) {
        return GvDdeError(interp);
    }
    return GvDdeSendExecute(interp, client, valuePtr, async, GV_DDE_EXEC_TIMEOUT);
}

// GvDdeOpenItem: for the commands on one item (objv: service topic item ...), refuses an empty
// item with nullMessage, else connects to the service and topic and makes the item's string
// handle, both kept in *clientPtr (which lets go of them). TCL_ERROR with the message in interp.
int GvDdeOpenItem(Tcl_Interp *interp, Tcl_Obj *const objv[], const char *nullMessage,
                  GvDdeClient *clientPtr)
{
    const char *item = Tcl_GetString(objv[2]);
    if (item[0] == '\0') {
        Tcl_SetObjResult(interp, Tcl_NewStringObj(nullMessage, -1));
        return TCL_ERROR;
    }
    clientPtr->conv = GvDdeConnect(Tcl_GetString(objv[0]), Tcl_GetString(objv[1]));
    if (clientPtr->conv == 0) {
        return GvDdeError(interp);
    }
    clientPtr->item = GvDdeMakeHsz(item);
    if (clientPtr->item == 0) {
        return GvDdeError(interp);
    }
    return TCL_OK;
}

// GvDdePoke: `dde poke service topic item value`.
int GvDdePoke(Tcl_Interp *interp, Tcl_Obj *const objv[])
{
    GvDdeClient client;
    if (GvDdeOpenItem(interp, objv, "cannot have a null item", &client) != TCL_OK) {
        return TCL_ERROR;
    }
    int len;
    const char *bytes = Tcl_GetStringFromObj(objv[3], &len);
    if (DdeClientTransaction((LPBYTE)bytes, (DWORD)len + 1, client.conv, client.item, CF_TEXT,
                             XTYP_POKE, GV_DDE_SHORT_TIMEOUT, NULL) == 0) {
        return GvDdeError(interp);
    }
    Tcl_ResetResult(interp);
    return TCL_OK;
}

// GvDdeRequest: `dde request service topic item`; the result is the data as a string.
int GvDdeRequest(Tcl_Interp *interp, Tcl_Obj *const objv[])
{
    GvDdeClient client;
    if (GvDdeOpenItem(interp, objv, "cannot request value of null data", &client) != TCL_OK) {
        return TCL_ERROR;
    }
    client.data = DdeClientTransaction(NULL, 0, client.conv, client.item, CF_TEXT, XTYP_REQUEST,
                                       GV_DDE_SHORT_TIMEOUT, NULL);
    if (client.data == 0) {
        return GvDdeError(interp);
    }
    Tcl_Obj *resultPtr = GvDdeDataString(client.data);
    if (resultPtr == NULL) {
        return GvDdeError(interp);
    }
    Tcl_SetObjResult(interp, resultPtr);
    return TCL_OK;
}

// GvDdeServices: `dde services service topic`: a list of {service topic} pairs, one for every
// server that answers (empty names match everything).
int GvDdeServices(Tcl_Interp *interp, Tcl_Obj *const objv[])
{
    HSZ hszService = GvDdeMakeHsz(Tcl_GetString(objv[0]));
    HSZ hszTopic = GvDdeMakeHsz(Tcl_GetString(objv[1]));
    HCONVLIST hList = DdeConnectList(gvDdeInstance, hszService, hszTopic, 0, NULL);
    if (hszService != 0) {
        DdeFreeStringHandle(gvDdeInstance, hszService);
    }
    if (hszTopic != 0) {
        DdeFreeStringHandle(gvDdeInstance, hszTopic);
    }
    Tcl_Obj *resultPtr = Tcl_NewListObj(0, NULL);
    if (hList != 0) {
        HCONV hConv = 0;
        while ((hConv = DdeQueryNextServer(hList, hConv)) != 0) {
            CONVINFO info;
            memset(&info, 0, sizeof(info));
            info.cb = sizeof(CONVINFO);
            if (!DdeQueryConvInfo(hConv, QID_SYNC, &info)) {
                continue;
            }
            Tcl_DString ds;
            Tcl_DStringInit(&ds);
            Tcl_Obj *pairPtr = Tcl_NewListObj(0, NULL);
            Tcl_ListObjAppendElement(NULL, pairPtr,
                                     Tcl_NewStringObj(GvDdeHszString(info.hszSvcPartner, &ds), -1));
            Tcl_DStringSetLength(&ds, 0);
            Tcl_ListObjAppendElement(NULL, pairPtr,
                                     Tcl_NewStringObj(GvDdeHszString(info.hszTopic, &ds), -1));
            Tcl_DStringFree(&ds);
            Tcl_ListObjAppendElement(NULL, resultPtr, pairPtr);
        }
        DdeDisconnectList(hList);
    }
    Tcl_SetObjResult(interp, resultPtr);
    return TCL_OK;
}

// GvDdeEvalLocal: evaluates a script at global level in a registered interpreter of this thread;
// the caller gets that interpreter's result, error information and error code. Returns the
// evaluation's completion code.
int GvDdeEvalLocal(Tcl_Interp *interp, GvDdeInterp *riPtr, Tcl_Obj *scriptPtr)
{
    Tcl_Interp *target = riPtr->interp;
    Tcl_Preserve(riPtr);
    Tcl_Preserve(target);
    int code = Tcl_EvalObjEx(target, scriptPtr, TCL_EVAL_GLOBAL);
    if (target != interp) {
        Tcl_Obj *resultPtr = Tcl_GetObjResult(target);
        Tcl_IncrRefCount(resultPtr);
        if (code == TCL_ERROR) {
            Tcl_ResetResult(interp);
            Tcl_Obj *objPtr = Tcl_GetVar2Ex(target, "errorInfo", NULL, TCL_GLOBAL_ONLY);
            if (objPtr != NULL) {
                int len;
                const char *info = Tcl_GetStringFromObj(objPtr, &len);
                Tcl_AddObjErrorInfo(interp, info, len);
            }
            objPtr = Tcl_GetVar2Ex(target, "errorCode", NULL, TCL_GLOBAL_ONLY);
            if (objPtr != NULL) {
                Tcl_SetObjErrorCode(interp, objPtr);
            }
        }
        Tcl_SetObjResult(interp, resultPtr);
        Tcl_DecrRefCount(resultPtr);
    }
    Tcl_Release(target);
    Tcl_Release(riPtr);
    return code;
}

// GvDdeInvalidData: the error for a reply that is not a return package. Returns TCL_ERROR.
int GvDdeInvalidData(Tcl_Interp *interp)
{
    Tcl_SetObjResult(interp, Tcl_NewStringObj("invalid data returned from server", -1));
    return TCL_ERROR;
}

// GvDdeUnpack: takes a return package apart into the caller's result (and, for an error, its
// error information and code). Returns the package's completion code, or TCL_ERROR with
// "invalid data returned from server" when it is no return package.
int GvDdeUnpack(Tcl_Interp *interp, Tcl_Obj *packagePtr)
{
    int objc, code;
    Tcl_Obj **objv;
    if (Tcl_ListObjGetElements(NULL, packagePtr, &objc, &objv) != TCL_OK || objc < 2 ||
        Tcl_GetIntFromObj(NULL, objv[0], &code) != TCL_OK) {
        return GvDdeInvalidData(interp);
    }
    if (code == TCL_ERROR) {
        if (objc < 4) {
            return GvDdeInvalidData(interp);
        }
        Tcl_ResetResult(interp);
        int len;
        const char *info = Tcl_GetStringFromObj(objv[3], &len);
        Tcl_AddObjErrorInfo(interp, info, len);
        Tcl_SetObjErrorCode(interp, objv[2]);
    }
    Tcl_SetObjResult(interp, objv[1]);
    return code;
}

// GvDdeEvalRemote: runs a script in the interpreter that another process registered under
// `name`: an execute transaction, then a request of the return package (skipped with `async`,
// which returns an empty result). Returns the remote completion code or TCL_ERROR.
int GvDdeEvalRemote(Tcl_Interp *interp, const char *name, Tcl_Obj *scriptPtr, bool async)
{
    GvDdeClient client;
    client.conv = GvDdeConnect(GV_DDE_SERVICE, name);
    if (client.conv == 0) {
        Tcl_Obj *msgPtr = Tcl_NewStringObj("no registered server named \"", -1);
        Tcl_AppendStringsToObj(msgPtr, name, "\"", (char *)NULL);
        Tcl_SetObjResult(interp, msgPtr);
        return TCL_ERROR;
    }
    if (GvDdeSendExecute(interp, client, scriptPtr, async, GV_DDE_EXEC_TIMEOUT) != TCL_OK) {
        return TCL_ERROR;
    }
    if (async) {
        return TCL_OK;
    }
    client.item = GvDdeMakeHsz(GV_DDE_RESULT_ITEM);
    if (client.item == 0) {
        return GvDdeError(interp);
    }
    client.data = DdeClientTransaction(NULL, 0, client.conv, client.item, CF_TEXT, XTYP_REQUEST,
                                       GV_DDE_EXEC_TIMEOUT, NULL);
    if (client.data == 0) {
        return GvDdeError(interp);
    }
    Tcl_Obj *packagePtr = GvDdeDataString(client.data);
    if (packagePtr == NULL) {
        return GvDdeInvalidData(interp);
    }
    Tcl_IncrRefCount(packagePtr);
    int code = GvDdeUnpack(interp, packagePtr);
    Tcl_DecrRefCount(packagePtr);
    return code;
}

// GvDdeEval: `dde eval ?-async? serviceName arg ?arg ...?` with the words after the name.
int GvDdeEval(Tcl_Interp *interp, bool async, int objc, Tcl_Obj *const objv[])
{
    const char *name = Tcl_GetString(objv[0]);
    Tcl_Obj *scriptPtr = (objc == 2) ? objv[1] : Tcl_ConcatObj(objc - 1, objv + 1);
    Tcl_IncrRefCount(scriptPtr);
    int code;
    GvDdeInterp *riPtr = GvDdeFindName(name);
    if (riPtr != NULL) {
        code = GvDdeEvalLocal(interp, riPtr, scriptPtr);
    } else {
        code = GvDdeEvalRemote(interp, name, scriptPtr, async);
    }
    Tcl_DecrRefCount(scriptPtr);
    return code;
}

// GvDdeFreeInterp: the free procedure of a registered-interpreter record.
void GvDdeFreeInterp(char *blockPtr)
{
    GvDdeInterp *riPtr = reinterpret_cast<GvDdeInterp *>(blockPtr);
    if (riPtr->topicHsz != 0 && gvDdeInstance != 0) {
        DdeFreeStringHandle(gvDdeInstance, riPtr->topicHsz);
    }
    Tcl_Free(riPtr->name);
    Tcl_Free(blockPtr);
}

// GvDdeUnlinkInterp: takes a record out of the thread's list (if it is there) and detaches the
// conversations that talk to it.
void GvDdeUnlinkInterp(GvDdeInterp *riPtr)
{
    GvDdeThreadData *tsdPtr = GvDdeGetThreadData();
    for (GvDdeInterp **linkPtr = &tsdPtr->interpList; *linkPtr; linkPtr = &(*linkPtr)->nextPtr) {
        if (*linkPtr == riPtr) {
            *linkPtr = riPtr->nextPtr;
            break;
        }
    }
    riPtr->nextPtr = NULL;
    for (GvDdeConv *convPtr = tsdPtr->convList; convPtr; convPtr = convPtr->nextPtr) {
        if (convPtr->riPtr == riPtr) {
            convPtr->riPtr = NULL;
        }
    }
}

// GvDdeDeleteProc: the delete procedure of a registered interpreter's dde command: the name is
// given up and the record released.
void GvDdeDeleteProc(ClientData clientData)
{
    GvDdeInterp *riPtr = static_cast<GvDdeInterp *>(clientData);
    GvDdeUnlinkInterp(riPtr);
    Tcl_EventuallyFree(riPtr, GvDdeFreeInterp);
}

// GvDdeServername: `dde servername ?name?`: registers the interpreter under a non-empty name
// (returned), or returns its current name (empty if none).
int GvDdeServername(Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    const char *name = (objc == 3) ? Tcl_GetString(objv[2]) : "";
    GvDdeThreadData *tsdPtr = GvDdeGetThreadData();
    GvDdeInterp *oldPtr = NULL;
    for (oldPtr = tsdPtr->interpList; oldPtr; oldPtr = oldPtr->nextPtr) {
        if (oldPtr->interp == interp) {
            break;
        }
    }
    if (name[0] == '\0') {
        if (oldPtr != NULL) {
            Tcl_SetObjResult(interp, Tcl_NewStringObj(oldPtr->name, -1));
        } else {
            Tcl_ResetResult(interp);
        }
        return TCL_OK;
    }
    Tcl_Obj *namePtr = objv[2];
    Tcl_IncrRefCount(namePtr);
    bool safe = Tcl_IsSafe(interp) != 0;
    if (oldPtr != NULL) {
        GvDdeUnlinkInterp(oldPtr);
        if (safe) {
            // The old command is hidden, where a new one cannot replace it: delete it first.
            Tcl_DeleteCommandFromToken(interp, oldPtr->token);
        }
    }

    GvDdeInterp *riPtr = reinterpret_cast<GvDdeInterp *>(Tcl_Alloc(sizeof(GvDdeInterp)));
    size_t len = strlen(name);
    riPtr->name = Tcl_Alloc((unsigned)len + 1);
    memcpy(riPtr->name, name, len + 1);
    riPtr->interp = interp;
    riPtr->topicHsz = 0;
    riPtr->nextPtr = tsdPtr->interpList;
    tsdPtr->interpList = riPtr;
    riPtr->token = Tcl_CreateObjCommand(interp, "dde", GvDdeObjCmd, riPtr, GvDdeDeleteProc);
    if (safe && Tcl_HideCommand(interp, "dde", "dde") != TCL_OK) {
        // Never leave the command exposed in a safe interpreter.
        Tcl_Obj *errPtr = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(errPtr);
        Tcl_DeleteCommandFromToken(interp, riPtr->token);
        Tcl_SetObjResult(interp, errPtr);
        Tcl_DecrRefCount(errPtr);
        Tcl_DecrRefCount(namePtr);
        return TCL_ERROR;
    }
    GvDdeInitialise();
    Tcl_SetObjResult(interp, namePtr);
    Tcl_DecrRefCount(namePtr);
    return TCL_OK;
}

// GvDdeIsAsync: whether a word is the option -async (or a unique prefix of it).
bool GvDdeIsAsync(Tcl_Obj *objPtr)
{
    int index;
    return Tcl_GetIndexFromObj(NULL, objPtr, gvDdeOptions, "option", 0, &index) == TCL_OK;
}

// GvDdeObjCmd: the `dde` command: checks the words and dispatches to the subcommands.
int GvDdeObjCmd(ClientData, Tcl_Interp *interp, int objc, Tcl_Obj *const objv[])
{
    if (objc < 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "?-async? serviceName topicName value");
        return TCL_ERROR;
    }
    int index;
    if (Tcl_GetIndexFromObj(interp, objv[1], gvDdeCommands, "command", 0, &index) != TCL_OK) {
        return TCL_ERROR;
    }
    bool async = objc >= 3 && GvDdeIsAsync(objv[2]);
    switch (index) {
    case GV_DDE_SERVERNAME:
        if (objc != 2 && objc != 3) {
            Tcl_WrongNumArgs(interp, 1, objv, "servername ?serverName?");
            return TCL_ERROR;
        }
        GvDdeInitialise();
        return GvDdeServername(interp, objc, objv);
    case GV_DDE_EXECUTE:
        if (objc != 5 && !(objc == 6 && async)) {
            Tcl_WrongNumArgs(interp, 1, objv, "execute ?-async? serviceName topicName value");
            return TCL_ERROR;
        }
        GvDdeInitialise();
        return GvDdeExecute(interp, objc == 6, objv + objc - 3);
    case GV_DDE_POKE:
        if (objc != 6) {
            Tcl_WrongNumArgs(interp, 1, objv, "poke serviceName topicName item value");
            return TCL_ERROR;
        }
        GvDdeInitialise();
        return GvDdePoke(interp, objv + 2);
    case GV_DDE_REQUEST:
        if (objc != 5) {
            Tcl_WrongNumArgs(interp, 1, objv, "request serviceName topicName value");
            return TCL_ERROR;
        }
        GvDdeInitialise();
        return GvDdeRequest(interp, objv + 2);
    case GV_DDE_SERVICES:
        if (objc != 4) {
            Tcl_WrongNumArgs(interp, 1, objv, "services serviceName topicName");
            return TCL_ERROR;
        }
        GvDdeInitialise();
        return GvDdeServices(interp, objv + 2);
    case GV_DDE_EVAL:
        if (objc < 4 || (async && objc < 5)) {
            Tcl_WrongNumArgs(interp, 1, objv, "eval ?-async? serviceName args");
            return TCL_ERROR;
        }
        GvDdeInitialise();
        if (async) {
            return GvDdeEval(interp, true, objc - 3, objv + 3);
        }
        return GvDdeEval(interp, false, objc - 2, objv + 2);
    }
    return TCL_OK;
}

} // namespace

// Dde_Init: the package's entry point: binds Tcl, creates the dde command, registers the exit
// handler and provides the package.
extern "C" __declspec(dllexport) int Dde_Init(Tcl_Interp *interp)
{
    if (Tcl_InitStubs(interp, "8.0", 0) == NULL) {
        return TCL_ERROR;
    }
    Tcl_CreateObjCommand(interp, "dde", GvDdeObjCmd, NULL, NULL);
    Tcl_MutexLock(&gvDdeMutex);
    GvDdeSetExitHandler();
    Tcl_MutexUnlock(&gvDdeMutex);
    return Tcl_PkgProvide(interp, "dde", "1.1");
}
