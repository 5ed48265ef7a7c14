/*
 * gvtestMem.cpp --
 *
 *	"gvtest::memory": the process's working set and private bytes, in kilobytes, for the
 *	benches that report memory growth.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <tcl.h>

// Static initialisation hands GvtestMemInit to GvtestRegister; that init function adds the command
// to the interpreter it is given. Each call of the command looks up the system function afresh, so
// no state is kept between calls.
extern "C" int GvtestRegister(int (*init)(Tcl_Interp *));

/* The layout of PROCESS_MEMORY_COUNTERS, as the system fills it in. */
struct MemCounters {
    DWORD cb;
    DWORD PageFaultCount;
    SIZE_T PeakWorkingSetSize;
    SIZE_T WorkingSetSize;
    SIZE_T QuotaPeakPagedPoolUsage;
    SIZE_T QuotaPagedPoolUsage;
    SIZE_T QuotaPeakNonPagedPoolUsage;
    SIZE_T QuotaNonPagedPoolUsage;
    SIZE_T PagefileUsage;
    SIZE_T PeakPagefileUsage;
};
typedef BOOL(WINAPI MemInfoProc)(HANDLE, MemCounters *, DWORD);

static int MemoryCmd(ClientData, Tcl_Interp *interp, int, Tcl_Obj *const[])
{
    // Looked up by name at run time, so a system without this export gives a Tcl error instead of
    // failing to load the module.
    MemInfoProc *proc = (MemInfoProc *)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
                                                              "K32GetProcessMemoryInfo");
    MemCounters mc;
    mc.cb = sizeof(mc);
    // The NULL test must come first, as it guards the call through proc.
    if (proc == NULL || !proc(GetCurrentProcess(), &mc, sizeof(mc))) {
        Tcl_SetResult(interp, (char *)"memory counters not available", TCL_STATIC);
        return TCL_ERROR;
    }
    Tcl_Obj *r = Tcl_NewListObj(0, NULL);
    // Whole kilobytes, rounded down: 2047 bytes give 1. The wide integer keeps 64-bit sizes
    // intact.
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewWideIntObj((Tcl_WideInt)(mc.WorkingSetSize / 1024)));
    Tcl_ListObjAppendElement(NULL, r, Tcl_NewWideIntObj((Tcl_WideInt)(mc.PagefileUsage / 1024)));
    Tcl_SetObjResult(interp, r);
    return TCL_OK;
}

static int GvtestMemInit(Tcl_Interp *interp)
{
    Tcl_CreateObjCommand(interp, "gvtest::memory", MemoryCmd, NULL, NULL);
    return TCL_OK;
}

static int registered = GvtestRegister(GvtestMemInit);
