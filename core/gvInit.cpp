/*
 * gvInit.cpp --
 *
 *	Gv_Init and Gv_SafeInit: binding Tcl's stubs, the start-up options in argv, creating the
 *	main window, providing the package with its stubs tables, and the start-up script that
 *	sources the script library.
 */
#include "gvPort.h"
#include <stdio.h>

/* The stubs tables (core/gvStubInit.cpp). */
extern "C" const struct GvStubsTable gvStubs;
// The secondary tables that hang off the main one. Their layouts don't matter here, so they are
// held as plain addresses.
struct GvStubHooks {
    const void *platStubs, *intStubs, *intPlatStubs, *intXlibStubs;
};
// The leading part of the main stubs table. BindOwnStubs casts the package's client data to this
// type, so the two fields must stay in the order and size in which the table itself begins.
struct GvStubsHeader {
    int magic;
    const struct GvStubHooks *hooks;
};

/* The tables bound through the package, as an extension compiled against us would. */
static const struct GvStubsHeader *boundStubs;
// Filled from the hooks in BindOwnStubs, and left NULL when the main table has no hooks.
static const void *boundPlatStubs, *boundIntStubs, *boundIntPlatStubs, *boundIntXlibStubs;

/*
 * BindOwnStubs --
 *	Requires the package just provided and keeps its stubs tables. Leaves a message when the
 *	package carries none; the result code of the caller is not changed by this.
 */
GV_LOCAL void BindOwnStubs(Tcl_Interp *interp)
{
    // Starts as NULL so that the test after the call can tell a package provided without client
    // data from one that carries a table.
    ClientData clientData = NULL;
    // The exact flag asks for GV_VERSION itself, which Initialize has just provided in this
    // interpreter, so the request is met by that copy. On failure Tcl's message is left in interp.
    if (Tcl_PkgRequireEx(interp, "Gv", GV_VERSION, 1, &clientData) == NULL) {
        return;
    }
    if (clientData == NULL) {
        Tcl_SetResult(interp, (char *)"This implementation of Gv does not support stubs",
                      TCL_STATIC);
        return;
    }
    boundStubs = (const struct GvStubsHeader *)clientData;
    if (boundStubs->hooks != NULL) {
        boundPlatStubs = boundStubs->hooks->platStubs;
        boundIntStubs = boundStubs->hooks->intStubs;
        boundIntPlatStubs = boundStubs->hooks->intPlatStubs;
        boundIntXlibStubs = boundStubs->hooks->intXlibStubs;
    }
}

/*
 * StartupOptions --
 *	The values of the start-up options for one initialisation (pointers into the split
 *	argument array, or NULL when not given).
 */
typedef struct StartupOptions {
    // The strings belong to the array split from argv in Initialize and die with it at the end of
    // that function, so copy a value that must live longer.
    const char *colormap;
    const char *display;
    const char *geometry;
    const char *name;
    const char *visual;
    const char *use;
    // Zero unless -sync was given; the table below stores its constant 1 here.
    intptr_t synchronize;
    int rest;
} StartupOptions;

/*
 * Initialize --
 *	The initialisation shared by Gv_Init and Gv_SafeInit (see gvInit's steps). Returns a Tcl
 *	result code with the message in interp.
 */
GV_LOCAL int Initialize(Tcl_Interp *interp)
{
    // Comes before the other Tcl calls, because those go through the table it binds. It can return
    // directly since nothing has been allocated yet.
    if (Tcl_InitStubs(interp, "8.6", 1) == NULL) {
        return TCL_ERROR;
    }

    StartupOptions opts;
    // Zero and NULL stand for "not given" in each later test of an option, so this must come
    // before the parse.
    memset(&opts, 0, sizeof(opts));
    // Built anew on each call, not static, because its rows hold the addresses of the local opts.
    // The row with a NULL name ends the table.
    const Gv_ArgvInfo argTable[] = {
        {"-colormap", GV_ARGV_STRING, NULL, &opts.colormap, "Colormap for main window"},
        {"-display", GV_ARGV_STRING, NULL, &opts.display, "Display to use"},
        {"-geometry", GV_ARGV_STRING, NULL, &opts.geometry, "Initial geometry for window"},
        {"-name", GV_ARGV_STRING, NULL, &opts.name, "Name to use for application"},
        {"-sync", GV_ARGV_CONSTANT, (void *)1, &opts.synchronize,
         "Use synchronous mode for display server"},
        {"-visual", GV_ARGV_STRING, NULL, &opts.visual, "Visual for main window"},
        {"-use", GV_ARGV_STRING, NULL, &opts.use, "Id of window in which to embed application"},
        {"--", GV_ARGV_REST, (void *)1, &opts.rest,
         "Pass all remaining arguments through to script"},
        {NULL, GV_ARGV_END, NULL, NULL, NULL},
    };
    Tcl_ResetResult(interp);

    // Failure is assumed until the last step: each jump to done returns TCL_ERROR without setting
    // it. The variables released at done are likewise initialised before the first jump.
    int code = TCL_ERROR;
    const char **argv = NULL;
    Tcl_DString className, appName;
    Tcl_DStringInit(&className);
    Tcl_DStringInit(&appName);
    Tcl_Obj *argString = NULL;

    /* The argument string: from the master's ::safe::GvInit, or the global argv. */
    if (Tcl_IsSafe(interp)) {
        // Climbs to the nearest ancestor that is not safe. For a safe interpreter b inside a safe
        // a inside the main one, the loop passes a and stops at the main one.
        Tcl_Interp *master = interp;
        for (;;) {
            master = Tcl_GetMaster(master);
            if (master == NULL) {
                Tcl_SetResult(interp, (char *)"NULL master", TCL_STATIC);
                goto done;
            }
            if (!Tcl_IsSafe(master)) {
                break;
            }
        }
        // Leaves the path from master down to interp as master's result, where the list built
        // below picks it up. Nothing may run in master between the two.
        if (Tcl_GetInterpPath(master, interp) != TCL_OK) {
            Tcl_SetResult(interp, (char *)"error in Tcl_GetInterpPath", TCL_STATIC);
            goto done;
        }
        // Built as a list so that a path of several names stays one argument: the path "a b" gives
        // ::safe::GvInit {a b}.
        Tcl_Obj *cmd = Tcl_NewListObj(0, NULL);
        Tcl_ListObjAppendElement(NULL, cmd, Tcl_NewStringObj("::safe::GvInit", -1));
        Tcl_ListObjAppendElement(NULL, cmd, Tcl_GetObjResult(master));
        Tcl_IncrRefCount(cmd);
        int rc = Tcl_EvalObjEx(master, cmd, TCL_EVAL_GLOBAL);
        Tcl_DecrRefCount(cmd);
        // The master's own error text is dropped, and the safe interpreter sees only the general
        // refusal.
        if (rc != TCL_OK) {
            Tcl_ResetResult(master);
            Tcl_SetResult(interp, (char *)"not allowed to start Gv by master's safe::GvInit",
                          TCL_STATIC);
            goto done;
        }
        /* The master is still inside its "load": its result must not keep the arguments. */
        argString = Tcl_GetObjResult(master);
        // Taken before the reset, which gives up the interpreter's own reference and could
        // otherwise free the object.
        Tcl_IncrRefCount(argString);
        Tcl_ResetResult(master);
    } else {
        // With no global argv this is NULL and no error: parsing is skipped, all options stay
        // unset, and argv and argc are not written.
        argString = Tcl_GetVar2Ex(interp, "argv", NULL, TCL_GLOBAL_ONLY);
        if (argString != NULL) {
            // Needed because argv is set again below, which drops the variable's reference to this
            // object. It is given back at done.
            Tcl_IncrRefCount(argString);
        }
    }

    if (argString != NULL) {
        int argc;
        // One allocation holds both the pointers and the strings, so a single Tcl_Free at done
        // releases it.
        if (Tcl_SplitList(interp, Tcl_GetString(argString), &argc, &argv) != TCL_OK) {
        argError:
            // Reached from a malformed list and from a failed parse. It extends only the stack
            // trace; the message already in interp stays.
            Tcl_AddErrorInfo(interp, "\n    (processing arguments in argv variable)");
            goto done;
        }
        // The global argv has no program name in front, so its first element is parsed too. Both
        // argc and argv are updated in place.
        if (Gv_ParseArgv(interp, NULL, &argc, argv, argTable,
                         GV_ARGV_DONT_SKIP_FIRST_ARG | GV_ARGV_NO_DEFAULTS) != TCL_OK) {
            goto argError;
        }
        // The script sees just what the parser left: "-geometry 200x100 a b" becomes argv "a b"
        // with argc 2. Merging quotes each element, so words with spaces survive.
        char *merged = Tcl_Merge(argc, argv);
        Tcl_SetVar2(interp, "argv", NULL, merged, TCL_GLOBAL_ONLY);
        Tcl_Free(merged);
        char buf[TCL_INTEGER_SPACE];
        snprintf(buf, sizeof(buf), "%d", argc);
        Tcl_SetVar2(interp, "argc", NULL, buf, TCL_GLOBAL_ONLY);
    }

    /* Application name and class. */
    if (opts.name == NULL) {
        GvpGetAppName(interp, &appName);
    } else {
        Tcl_DStringAppend(&appName, opts.name, -1);
    }
    Tcl_DStringAppend(&className, Tcl_DStringValue(&appName), Tcl_DStringLength(&appName));
    if (Tcl_DStringLength(&className) > 0) {
        // The conversion works in place and returns the new byte length, which can be smaller. It
        // raises the first letter and lowers the rest, so the name myApp gives the class Myapp.
        Tcl_DStringSetLength(&className, Tcl_UtfToTitle(Tcl_DStringValue(&className)));
    }

    {
        const char *args[12];
        int n = 0;
        args[n++] = "toplevel";
        args[n++] = ".";
        args[n++] = "-class";
        args[n++] = Tcl_DStringValue(&className);
        if (opts.display != NULL) {
            args[n++] = "-screen";
            args[n++] = opts.display;
            // The env array is tied to the process environment, which all applications in the
            // process share, so only the first one's -display is written there.
            if (Gv_GetNumMainWindows() == 0) {
                Tcl_SetVar2(interp, "env", "DISPLAY", opts.display, TCL_GLOBAL_ONLY);
            }
        }
        if (opts.colormap != NULL) {
            args[n++] = "-colormap";
            args[n++] = opts.colormap;
        }
        if (opts.use != NULL) {
            args[n++] = "-use";
            args[n++] = opts.use;
        }
        if (opts.visual != NULL) {
            args[n++] = "-visual";
            args[n++] = opts.visual;
        }
        args[n] = NULL;
        // The class travels among the options but the application name is passed separately, in
        // its original case.
        if (GvCreateFrame(NULL, interp, n, args, 1, Tcl_DStringValue(&appName)) != TCL_OK) {
            goto done;
        }
    }
    Tcl_ResetResult(interp);
    if (opts.synchronize) {
        // Must follow the creation of the main window, whose display connection it uses.
        GvpSync(Gv_MainWindow(interp)->xDisplay);
    }

    if (opts.geometry != NULL) {
        // Set before the wm command runs, so scripts can read the requested geometry. If wm
        // refuses the value, the whole initialisation fails with its message.
        Tcl_SetVar2(interp, "geometry", NULL, opts.geometry, TCL_GLOBAL_ONLY);
        Tcl_DString cmd;
        Tcl_DStringInit(&cmd);
        Tcl_DStringAppend(&cmd, "wm geometry . ", -1);
        Tcl_DStringAppend(&cmd, opts.geometry, -1);
        int rc = Tcl_EvalEx(interp, Tcl_DStringValue(&cmd), -1, TCL_EVAL_GLOBAL);
        Tcl_DStringFree(&cmd);
        if (rc != TCL_OK) {
            goto done;
        }
    }

    /* The 8.6 line of Tcl, whatever its patch level ("exact 8.6" would refuse 8.6.13). */
    if (Tcl_PkgRequire(interp, "Tcl", "8.6", 0) == NULL) {
        goto done;
    }
    // The address given here is what a later package request hands back as client data, so this
    // must precede BindOwnStubs.
    if (Tcl_PkgProvideEx(interp, "Gv", GV_VERSION, (ClientData)&gvStubs) != TCL_OK) {
        goto done;
    }
    BindOwnStubs(interp);

    // The one step whose result replaces the TCL_ERROR set at the start.
    code = GvpInit(interp);

done:
    // The strings in opts end here. The name and class were copied into their own buffers, which
    // are freed below.
    if (argv != NULL) {
        Tcl_Free((char *)argv);
    }
    if (argString != NULL) {
        Tcl_DecrRefCount(argString);
    }
    Tcl_DStringFree(&className);
    Tcl_DStringFree(&appName);
    return code;
}

// Tcl's load command finds this entry by its name, so the name must stay exported.
// Gv_CreateConsoleWindow also calls it for its new interpreter, where no argv has been set and so
// no options apply.
extern "C" __declspec(dllexport) int Gv_Init(Tcl_Interp *interp)
{
    return Initialize(interp);
}

// The entry that load uses for a safe interpreter. The body is shared because Initialize itself
// asks Tcl_IsSafe where the arguments come from.
extern "C" __declspec(dllexport) int Gv_SafeInit(Tcl_Interp *interp)
{
    return Initialize(interp);
}

/*
 * The start-up procedure: finds the script library and evaluates gv.tcl, the way
 * tcl_findLibrary does (which it falls back to for whatever is out of the ordinary).
 */
static const char initScript[] =
    "if {[info proc gvInit] eq \"\"} {\n"
    "    proc gvInit {} {\n"
    "        global gv_library gv_version gv_patchLevel env auto_path\n"
    "        rename gvInit {}\n"
    "        # The folders of tcl_findLibrary's search, in its order; the first that holds gv.tcl\n"
    "        # has it read and evaluated straight from a channel (\"source\" asks for the file's\n"
    "        # status first, a few file-system round trips). A safe interpreter, a package\n"
    "        # configuration command or a gv.tcl that fails go to tcl_findLibrary itself.\n"
    "        if {![interp issafe] && [info commands ::gv::pkgconfig] eq \"\"} {\n"
    "            if {[info exists gv_library] && $gv_library ne \"\"} {\n"
    "                set dirs [list $gv_library]\n"
    "            } else {\n"
    "                set dirs {}\n"
    "                if {[info exists env(GV_LIBRARY)]} {\n"
    "                    lappend dirs $env(GV_LIBRARY)\n"
    "                }\n"
    "                foreach d $auto_path {\n"
    "                    lappend dirs [file join $d gv$gv_version]\n"
    "                }\n"
    "                set p [file dirname [file dirname [info nameofexecutable]]]\n"
    "                lappend dirs [file join $p lib gv$gv_version] \\\n"
    "                    [file join [file dirname $p] lib gv$gv_version] [file join $p library]\n"
    "            }\n"
    "            foreach d $dirs {\n"
    "                # (normalised once here, the library's own file names cost a lookup of\n"
    "                # their last part only)\n"
    "                set f [file join $d gv.tcl]\n"
    "                if {[catch {file normalize $d}] || ![file exists $f] || [catch {\n"
    "                    set ch [open $f]\n"
    "                    fconfigure $ch -eofchar \\x1a\n"
    "                    set script [read $ch]\n"
    "                    close $ch\n"
    "                }]} {\n"
    "                    continue\n"
    "                }\n"
    "                set preset [info exists gv_library]\n"
    "                set old [expr {$preset ? $gv_library : \"\"}]\n"
    "                set gv_library $d\n"
    "                set saved [info script $f]\n"
    "                set code [catch {uplevel #0 $script}]\n"
    "                info script $saved\n"
    "                if {!$code} {\n"
    "                    return\n"
    "                }\n"
    "                if {$preset} {\n"
    "                    set gv_library $old\n"
    "                } else {\n"
    "                    unset gv_library\n"
    "                }\n"
    "                break\n"
    "            }\n"
    "        }\n"
    "        tcl_findLibrary gv $gv_version $gv_patchLevel gv.tcl GV_LIBRARY gv_library\n"
    "    }\n"
    "}\n"
    "gvInit";

/*
 * GvRunStartupScript --
 *	Defines gvInit unless the application did, and calls it. Returns its result code.
 */
int GvRunStartupScript(Tcl_Interp *interp)
{
    // The procedure deletes itself when called, so a later call defines it afresh. A non-empty
    // gv_library is the only folder tried. Otherwise GV_LIBRARY comes first, then auto_path, then
    // folders near the executable: for /usr/bin/app these are /usr/lib/gvVERSION, /lib/gvVERSION
    // and /usr/library. A folder whose gv.tcl is absent or unreadable is passed over. One whose
    // gv.tcl fails ends the search, gv_library is put back as it was, and tcl_findLibrary takes
    // over and supplies the final result.
    return Tcl_EvalEx(interp, initScript, -1, TCL_EVAL_GLOBAL);
}
