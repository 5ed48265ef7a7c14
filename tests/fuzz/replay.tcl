# replay.tcl --
#
#	Runs a call log of fuzz.tcl again, call by call, each in catch:
#
#	    tclsh replay.tcl LOGFILE ?FIRST? ?LAST?
#
#	The prelude (the lines before the first call) always runs; FIRST and LAST (1-based call
#	numbers) narrow the calls, which is how a crash is reduced by hand or by bisection.
#	"# replayed N" is printed before the process exits.

set f [open [lindex $argv 0]]
fconfigure $f -encoding utf-8
set text [read $f]
close $f
set first [expr {[llength $argv] > 1 ? [lindex $argv 1] : 1}]
set last [expr {[llength $argv] > 2 ? [lindex $argv 2] : 1 << 30}]

# Split into complete commands; the prelude ends before the first discovery call.
set commands {}
set current {}
foreach line [split $text \n] {
    append current $line \n
    if {[info complete $current]} {
        set c [string trim $current]
        if {$c ne "" && [string index $c 0] ne "#"} {
            lappend commands $c
        }
        set current {}
    }
}
set prelude {}
while {[llength $commands] > 0 && ![string match "wm geometry . *" [lindex $commands 0]]} {
    lappend prelude [lindex $commands 0]
    set commands [lrange $commands 1 end]
}
lappend prelude [lindex $commands 0]
set commands [lrange $commands 1 end]
foreach c $prelude {
    uplevel #0 $c
}
set n 0
foreach c $commands {
    incr n
    if {$n < $first || $n > $last} {
        continue
    }
    catch {uplevel #0 $c}
}
puts "# replayed $n"
flush stdout
exit 0
