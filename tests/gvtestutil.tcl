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

# gvRunUnix command --
#	Runs a shell command line of Linux programs (paths as Linux sees them) and returns
#	{exitcode output}, output being what it wrote to stdout and stderr. Wine's start /unix
#	does not wait for a Linux program, so the shell leaves a marker file when it is done;
#	the wait is at most 15 s (exit code -1 then).
proc gvRunUnix {command} {
    set dir [tcltest::temporaryDirectory]
    regsub -nocase {^[a-z]:} [file normalize $dir] {} udir
    file delete [file join $dir unix.out] [file join $dir unix.done]
    exec start.exe /wait /unix /bin/sh -c "( $command ) >$udir/unix.out 2>&1;\
        echo \$? >$udir/unix.tmp; mv $udir/unix.tmp $udir/unix.done"
    set done [file join $dir unix.done]
    for {set i 0} {$i < 300 && ![file exists $done]} {incr i} {
        after 50
    }
    set code -1
    if {[file exists $done]} {
        set f [open $done]
        set code [string trim [read $f]]
        close $f
    }
    set out {}
    if {[file exists [file join $dir unix.out]]} {
        set f [open [file join $dir unix.out]]
        set out [read $f]
        close $f
    }
    file delete [file join $dir unix.out] $done
    list $code $out
}

# gvUnixPath name --
#	The Linux path of a file in this test file's temporary folder.
proc gvUnixPath {name} {
    regsub -nocase {^[a-z]:} [file normalize [file join [tcltest::temporaryDirectory] $name]] {} p
    return $p
}

# The kinds of option values gvCheckOptions knows: for each, a good value, what cget answers
# for it, and a bad value with its error ("-" when every value is good).
set gvOptionKinds {
    color {#102030 #102030 bogus {unknown color name "bogus"}}
    pixels {3 3 xyz {bad screen distance "xyz"}}
    cursor {watch watch bogus {bad cursor spec "bogus"}}
    font {{Courier 9} {Courier 9} {Courier -zork} {expected integer but got "-zork"}}
    boolean {yes 1 maybe {expected boolean value but got "maybe"}}
    int {2 2 1.5 {expected integer but got "1.5"}}
    string {{a b} {a b} - -}
    relief {ridge ridge bogus {bad relief "bogus": must be flat, groove, raised, ridge, solid, or sunken}}
    bitmap {gray50 gray50 bogus {bitmap "bogus" not defined}}
    image {gvOptImage gvOptImage bogus {image "bogus" doesn't exist}}
    anchor {nw nw middle {bad anchor "middle": must be n, ne, e, se, s, sw, w, nw, or center}}
    justify {right right top {bad justification "top": must be left, right, or center}}
}

# gvCheckOptions configure cget rows ?kinds? --
#	Checks a table of options {option kind ?good expected bad error?} of one widget or item,
#	reached through the command prefixes configure and cget: a bad value fails with its
#	error and leaves the value as it was; a good value is taken and answered by cget and by
#	configure of that option alone; every option that configure lists is in the table and
#	the other way round. A row's own values replace its kind's. Returns the differences
#	found (empty when all is well).
proc gvCheckOptions {configure cget rows} {
    if {"gvOptImage" ni [image names]} {
        image create photo gvOptImage -width 4 -height 4
    }
    set found {}
    set listed {}
    foreach row $rows {
        set opt [lindex $row 0]
        lappend listed $opt
        if {[llength $row] > 2} {
            lassign [lrange $row 1 end] good expect bad error
        } else {
            lassign [dict get $::gvOptionKinds [lindex $row 1]] good expect bad error
        }
        set before [{*}$cget $opt]
        if {$bad ne "-"} {
            set code [catch {{*}$configure $opt $bad} msg]
            if {!$code || $msg ne $error} {
                lappend found [list $opt $bad gave $code $msg]
            }
            if {[{*}$cget $opt] ne $before} {
                lappend found [list $opt $bad changed $before to [{*}$cget $opt]]
            }
        }
        if {[catch {{*}$configure $opt $good} msg]} {
            lappend found [list $opt $good failed $msg]
        } elseif {[{*}$cget $opt] ne $expect || [lindex [{*}$configure $opt] end] ne $expect} {
            lappend found [list $opt $good answered [{*}$cget $opt] [{*}$configure $opt]]
        }
    }
    foreach item [{*}$configure] {
        if {[llength $item] > 2 && [lindex $item 0] ni $listed} {
            lappend found [list [lindex $item 0] not in the table]
        }
    }
    foreach opt $listed {
        if {[catch {{*}$cget $opt}]} {
            lappend found [list $opt not an option]
        }
    }
    return $found
}
