# Round trips per second of `dde eval`: to an interpreter of a second tclsh process (a DDE
# execute and request each), and locally, to this interpreter's own name and to a second
# interpreter of this process. Usage: tclsh dde.tcl ?SECONDS? (per measurement, default 2).
package require dde 1.1

set seconds [expr {[llength $argv] ? [lindex $argv 0] : 2}]
set tmp [file join [file normalize $::env(TEMP)] gvddebench-[pid]]
file mkdir $tmp
set server [file join $tmp server.tcl]
set ready [file join $tmp ready]
set name gvddebench-[pid]
set f [open $server w]
puts $f {
    package require dde 1.1
    lassign $argv name ready
    dde servername $name
    close [open $ready w]
    after 600000 {set ::done timeout}
    vwait ::done
    after 300 {set ::finished 1}
    vwait ::finished
}
close $f

# measure LABEL SCRIPT: runs SCRIPT repeatedly for about $seconds and prints the rate.
proc measure {label script} {
    set n 0
    set start [clock microseconds]
    set end [expr {$start + int($::seconds * 1e6)}]
    while {[set now [clock microseconds]] < $end} {
        uplevel #0 $script
        incr n
    }
    set elapsed [expr {($now - $start) / 1e6}]
    puts [format "%-40s %10.1f round trips/s  (%d in %.2f s)" $label [expr {$n / $elapsed}] \
        $n $elapsed]
}

set pid [exec [info nameofexecutable] $server $name $ready >& [file join $tmp server.log] \
    << {} &]
set deadline [expr {[clock milliseconds] + 10000}]
while {![file exists $ready]} {
    if {[clock milliseconds] > $deadline} {
        catch {exec taskkill /F /PID $pid}
        puts stderr "the server process did not start"
        exit 1
    }
    after 20
}

dde servername $name-local
interp create child
child eval {package require dde 1.1}
child eval [list dde servername $name-child]

dde eval $name {set x 1}
measure "dde eval, other process" [list dde eval $name {set x 1}]
measure "dde request, other process" [list dde request TclEval $name x]
measure "dde eval, own name" [list dde eval $name-local {set x 1}]
measure "dde eval, other interpreter" [list dde eval $name-child {set x 1}]

if {[catch {dde execute TclEval $name {set ::done 1}}]} {
    catch {exec taskkill /F /PID $pid}
}
for {set i 0} {[catch {file delete -force $tmp}] && $i < 50} {incr i} {
    after 20
}
