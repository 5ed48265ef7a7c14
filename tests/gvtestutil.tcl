# gvtestutil.tcl --
#
#	Sourced by the test files that need the toolkit: loads Gv and the test-only extension,
#	and offers small helpers shared by those files.

package require tcltest 2.5
namespace import ::tcltest::*

# The build folder is the first entry of TCLLIBPATH (set by scripts/test).
set gvBuildDir [lindex $::env(TCLLIBPATH) 0]
set gvDll [file join $gvBuildDir gvlib.dll]
package require Gv
load [file join $gvBuildDir gvtest.dll] Gvtest

# gvLog script --
#	Runs script with an empty gvtest::log and returns what was logged.
proc gvLog {script} {
    set ::gvtest::log {}
    uplevel 1 $script
    return $::gvtest::log
}

# gvChild ?args? --
#	A new interpreter with Gv loaded into it (argv set from args); returns its name.
proc gvChild {args} {
    set i [interp create]
    $i eval [list set argv $args]
    $i eval [list set argv0 [info script]]
    load $::gvDll Gv $i
    return $i
}

# gvCleanup --
#	Destroys every child of "." so that each test starts from a bare main window.
proc gvCleanup {} {
    foreach w [winfo children .] {
        destroy $w
    }
    update
    set ::gvtest::log {}
}

# gvXdotool ?args? --
#	Runs xdotool (a Linux program) with the arguments and waits for it: real input through
#	the X server. Keys reach a window only once it has the X focus ("windowfocus --sync").
proc gvXdotool {args} {
    exec start.exe /wait /unix /usr/bin/xdotool {*}$args
}

# gvWaitFor cond ?ms? --
#	Serves events until the condition (an expression evaluated at global level) holds, at
#	most about ms milliseconds (default 2000).
proc gvWaitFor {cond {ms 2000}} {
    for {set i 0} {$i < $ms / 20 && ![uplevel #0 [list expr $cond]]} {incr i} {
        after 20
        update
    }
}
