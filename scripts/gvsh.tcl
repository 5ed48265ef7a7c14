# The windowing shell used by scripts/gvsh: loads the toolkit, runs the script named by the
# first argument (or reads commands from standard input), then serves events until "." is gone.
set gvshScript [lindex $argv 0]
set argv [lrange $argv 1 end]
set argc [llength $argv]
if {$gvshScript ne ""} {
    set argv0 $gvshScript
}
package require Gv
if {$gvshScript ne ""} {
    if {[catch {uplevel #0 [list source $gvshScript]} msg opts]} {
        puts stderr [dict get $opts -errorinfo]
        exit 1
    }
} else {
    set tcl_interactive 0
    set gvshCommand ""
    while {[gets stdin line] >= 0} {
        append gvshCommand $line \n
        if {[info complete $gvshCommand]} {
            if {[catch {uplevel #0 $gvshCommand} msg]} {
                puts stderr $msg
            } elseif {$msg ne ""} {
                puts $msg
            }
            set gvshCommand ""
        }
    }
}
if {[winfo exists .]} {
    gvwait window .
}
exit 0
